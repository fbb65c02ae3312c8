// ViewerState: every setting and piece of user-interface state of one running viewer.
// One instance per running program (held in Viewer, core/viewer.h); every routine reads and
// writes its fields in place.
#pragma once

#include <cstdint>
#include <string>

#include "core/frequency_axis.h"
#include "core/press.h"

// The largest number of display modes a program may have (its mode table holds at most this many).
constexpr int kMaxModes = 12;

// The most markers the graph holds.
constexpr int kMaxMarkers = 8;
// The markers there are after a load, at these offsets.
constexpr int kDefaultMarkers = 2;
constexpr int32_t kDefaultMarkerOffsets[kDefaultMarkers] = {100, 200};
// The markers' colours, in the order they are added: the default markers' two, then six
// palette entries of their own, set when a third marker appears.
constexpr int kMarkerColours[kMaxMarkers] = {12, 13, 33, 34, 35, 36, 37, 38};

// One frequency marker: the point it stands on (of the active trace) and where its line is.
struct Marker {
    int32_t offset = 0;  // the line's column, in pixels from the graph's left edge
    int32_t index = 0;   // the point it stands on
    int32_t grab = 0;    // 1 while the pointer has caught it
    int colour = 0;
};

// The values the time view's velocity factor and window beta may take, lowest and highest.
constexpr double kVelocityRange[2] = {0.1, 1.0};
constexpr double kWindowRange[2] = {0.0, 20.0};

// Which S-parameter the curves show: 1 first (s11 / s21), 2 second (s22 / s12), 3 both.
enum ParameterChoice : int32_t { kParamFirst = 1, kParamSecond = 2, kParamBoth = 3 };

struct ViewerState {
    // Geometry (constants; GraphArea is built from the first three).
    int32_t graphOrigin = 3;
    double graphWidth = 800.0;
    double graphHeight = 690.0;
    int32_t panelCol = 101;

    // Sweep, set when a file is loaded.
    double freqMin = 0.0;
    double freqMax = 0.0;
    double center = 0.0;
    double span = 0.0;
    int32_t sweepLog = 0;
    // What the x axis spans: after a load the whole sweep, with its law.
    FrequencyAxis axis;
    int16_t pointIdx = 0;
    int32_t lastPoint = 0;
    int32_t scanDone = 0;
    uint8_t stepping = 0;

    // Display.
    int32_t displayMode = 0;
    int32_t paramChoice = kParamFirst;
    int32_t portCount = 1;  // the loaded file's ports
    // For a file of more than two ports, the "Parameter:" field's choice (core/port_choices.h):
    // paramChoice is then kParamFirst for a single parameter and kParamBoth for a pair, held
    // in the first and second trace (SweepData::param).
    int32_t portChoice = 1;
    int32_t showMode = 0;  // 0 both curves, 1 the first curve only
    double scale1Max[kMaxModes] = {};
    double scale1Min[kMaxModes] = {};
    double scale2Max[kMaxModes] = {};
    double scale2Min[kMaxModes] = {};
    int32_t delayAperture = 2;  // group-delay aperture in points
    // The graph view shown (display/graph_views.h): the curves of the mode, or another view.
    int32_t graphView = 0;
    // The time view's velocity factor of the line (distances) and its Kaiser window's beta.
    double velocityFactor = 1.0;
    double windowBeta = 6.0;
    // 1 after the key a in a time view: the reflection's step scales fitted to its values
    // (A, or leaving the time views, gives the fixed 0 .. 2 Z0 and -1 .. 1 back).
    int32_t timeFitted = 0;
    // 1 while every file is shown as its difference with the memory trace.
    int32_t difference = 0;
    // 1 while the start screen's list adds a file to the graph instead of opening one.
    int32_t addingFile = 0;
    // The folder the graph's files were shown from, while the list adding one may move.
    std::string addFolder;
    // 1 while the curves view writes the values of its grid lines on the graph (the key L,
    // display/axis_labels.h); kept from file to file.
    int32_t axisLabels = 0;

    // The aperture latched by the last full redraw of the grid (0 outside a group-delay mode).
    int32_t delayTrim = 0;

    // Markers.
    Marker markers[kMaxMarkers] = {{kDefaultMarkerOffsets[0], 0, 0, kMarkerColours[0]},
                                   {kDefaultMarkerOffsets[1], 0, 0, kMarkerColours[1]}};
    int32_t markerCount = kDefaultMarkers;
    // The marker the keys move and search with, by its place in the list: the first after a
    // load, then the one last dragged or moved, or chosen with Tab.
    int32_t activeMarker = 0;
    // 1 once a marker or scale key was used since the load: from then on the readout marks
    // the active marker.
    int32_t markerKeysUsed = 0;
    // The two panel rows of what the last search or autoscale has to say (empty: nothing),
    // kept until the next key or click.
    std::string markerNote[2];
    // The markers on their frequency points while a time view shows them on time points
    // (their index a point of the response): given back when the curves are shown again.
    Marker frequencyMarkers[kMaxMarkers] = {};
    int32_t frequencyMarkerCount = 0;
    int32_t frequencyActiveMarker = 0;

    // Files.
    std::string fileName = "noname";
    std::string chosenFile;

    // Requests passed between routines.
    int32_t recalc = 0;
    int32_t quitRequest = 0;
    int32_t typedStart = 0;
    int32_t bmpRequested = 0;
    int32_t scale1Error = 0;
    int32_t scale2Error = 0;
    int32_t freqError = 0;
    // A value typed into the time view's velocity (1) or window (2) field was refused: the
    // error box names its range until the next entry.
    int32_t timeFieldError = 0;
    // The last screen copy could not be written: its note stays in the panel until the next.
    int32_t saveFailed = 0;

    // Input state: the last results of pollMouse and pollKey.
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    int32_t mouseWheel = 0;
    int32_t mouseButtons = 0;
    std::string keyText;
    int32_t leftLatch = 0;
    int32_t rightLatch = 0;

    // Hover flags: 1 while the field is drawn highlighted under the pointer.
    int32_t hoverMode = 0;
    int32_t hoverS1Max = 0;
    int32_t hoverS1Min = 0;
    int32_t hoverS2Max = 0;
    int32_t hoverS2Min = 0;
    int32_t hoverParam = 0;
    int32_t hoverShow = 0;
    int32_t hoverCopy = 0;
    int32_t hoverHelp = 0;
    int32_t hoverFileAccess = 0;
    int32_t hoverExit = 0;
    int32_t hoverAperture = 0;
    int32_t hoverFreqMax = 0;
    int32_t hoverFreqMin = 0;
    int32_t hoverVelocity = 0;  // the time view's velocity and window fields
    int32_t hoverWindow = 0;

    // Wheel counts each wheel-driven field saw last.
    int32_t wheelSeenMode = 0;
    int32_t wheelSeen1Max = 0;
    int32_t wheelSeen1Min = 0;
    int32_t wheelSeen2Max = 0;
    int32_t wheelSeen2Min = 0;
    int32_t wheelSeenFreqMax = 0;
    int32_t wheelSeenFreqMin = 0;
    int32_t wheelSeenGraph = 0;
    double wheelStep = 0.0;

    // Marker dragging: the pointer's x of the last drag step.
    int32_t markerDragX = 0;

    // ---- The press of the pointer's buttons, shared by every screen ----
    // Each screen tracks it on every poll. A screen opens by handing a press that is still
    // held to nobody, and closes the same way, so the screen after it never acts on a press
    // that began on the one before.
    Press press;
};

// Sets every hover flag to 0, so that the next loop pass highlights the field under the
// pointer again on a freshly drawn picture.
void clearHoverFlags(ViewerState& st);
