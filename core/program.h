// Program: the record that describes one of the two viewers to the shared code. Everything
// the two programs do differently is data reached from here: one entry per display mode (its
// default scales, its texts on the screen, its unit letters and error reasons, and the
// function that computes its two quantities), and the program's screen texts, field specs,
// help page and Save As texts. The tables themselves live in apps/<program>/.
#pragma once

#include <string>
#include <vector>

#include "core/sweep_data.h"
#include "core/time_response.h"
#include "core/viewer_state.h"

// Default scale limits of one display mode.
struct ModeDefaults {
    double scale1Max;
    double scale1Min;
    double scale2Max;
    double scale2Min;
};

// How the -3 dB band of a mode's first quantity is found: around its largest value (a gain)
// or its smallest (a reflection), in dB (3 dB away) or as a ratio (a factor of the square
// root of 2 away); None in a mode without one.
enum class BandSearch { None, PeakDb, PeakRatio, DipDb, DipRatio };

// The small circuit drawn after the title of the component modes.
enum class CircuitSymbol { None, SeriesC, SeriesL, ParallelC, ParallelL };

// A number printed in the readout: first column and printNumber pattern.
struct ReadoutField {
    int col;
    const char* pattern;
};

// Blanks over a readout value field whose point is not present yet.
struct BlankField {
    int col;
    int width;
};

// Readout rows 45 ... 47 of a mode: the template from column 13 on (the label comes before
// it), the units printed over it in the curves' colours, and the value fields.
struct ReadoutLayout {
    const char* tail;
    const char* leftUnitText;
    int leftUnitCol;
    const char* rightUnitText;
    int rightUnitCol;
    ReadoutField leftField;
    ReadoutField rightField;
    BlankField leftBlank;
    BlankField rightBlank;
};

// A letter that ends a typed entry with a multiplier; letter 0 ends a list.
struct UnitLetter {
    char letter;
    double multiplier;
};
constexpr int kMaxUnitLetters = 5;

// What a conversion needs besides the trace itself.
struct ConvertContext {
    int delayAperture = 2;  // group-delay aperture in points
};

// Everything one display mode is: the limits it starts with, what the graph screen shows for
// it, how its scales are typed, and how its two quantities are computed.
struct DisplayMode : ModeDefaults {
    // Title rows 1, 2 and 3 from column 103, 25 cells each; nullptr where nothing is printed.
    // A row that names the parameter shown names the program's first one ("s11"): the panel
    // writes the parameters the curves show in its place.
    const char* title[3];
    CircuitSymbol symbol;

    // Scale names and units: left scale rows 6 and 7, right scale rows 10 and 11.
    const char* leftName;
    const char* leftUnit;
    const char* rightName;
    const char* rightUnit;
    bool divLines;    // the "/div:" lines under both scales
    bool logLeft;     // the left scale, its grid lines and its limits are logarithmic
    bool delayCurve;  // the right curve is the group delay over the aperture, whose row shows

    // The display row's value from column 113, 14 cells: for showMode 0 (both curves) and 1
    // (the first only).
    const char* showBoth;
    const char* showFirst;

    ReadoutLayout readout;

    // Letters ending a typed entry of the curve-1 and of the curve-2 pair of fields (empty
    // lists: only Enter ends an entry).
    UnitLetter units1[kMaxUnitLetters];
    UnitLetter units2[kMaxUnitLetters];
    // The 23-character reasons of the error box when a pair of limits is crossed.
    const char* reason1;
    const char* reason2;

    // Converts points first .. end - 1 of one trace, in rising order, into its q1 and q2.
    void (*convert)(const ConvertContext& ctx, Trace& t, int first, int end);

    // The -3 dB band the `b` key finds on the first quantity.
    BandSearch band = BandSearch::None;
    // The right scale is an angle: autoscale keeps the default limits while every angle fits.
    bool angleRight = false;
};

// One S-parameter that a program shows.
struct ShownParameter {
    int row;  // S(row, col) of the file, ports counted from 1
    int col;
};

// The program's own tables of the layers above; each layer's header defines its record and
// the accessor that reaches it from a Program.
struct DisplayTables;
struct ShellTexts;
struct FieldTables;
struct HelpPage;
struct SaveAsTexts;

struct Program {
    const char* name;          // the program's own name, as its window and reports show it
    int modeCount;             // entries of modes, at most kMaxModes
    const DisplayMode* modes;  // indexed by display mode
    const char* filePattern;   // the chooser's wildcards, separated by ";"

    // Loading a file (shell/load_sweep.h). A version 1 file has the port count its name
    // declares (".s3p"), or this one when the name declares none.
    int filePorts;
    // The reason a file is refused whose ports do not hold the first parameter.
    const char* fewPortsReason;
    // The first and the second parameter; one beyond the file's ports is left unfilled.
    ShownParameter shown[2];
    // Runs once a file is read and its frequency range known, before any point is converted;
    // nullptr when the program has nothing to prepare.
    void (*afterLoad)(ViewerState& st, SweepData& sd);

    const DisplayTables* display;
    const ShellTexts* shell;
    const FieldTables* fields;
    const HelpPage* help;
    const SaveAsTexts* saveAs;

    // The graph area can show the shown parameter's reflection on a Smith chart instead of the
    // curves (display/graph_views.h).
    bool hasSmithView;
    // The time view's response of a trace (quantities/time_domain.h), kept in the record
    // passed and made again only when the trace or the window changed.
    const TimeResponse& (*timeResponse)(const Trace& t, double beta, TimeResponse& r) = nullptr;

    // The display mode's entry for any value of displayMode (an out-of-range mode reads
    // mode 0).
    const DisplayMode& mode(int m) const { return modes[(m >= 0 && m < modeCount) ? m : 0]; }
    // Converts point st.pointIdx of every shown trace in the current display mode; a mode
    // outside the table converts nothing. The traces of the "Parameter:" choice are shown
    // first (a parameter shown for the first time is filled then).
    void convertPoint(ViewerState& st, SweepData& sd) const {
        convertPoints(st, sd, st.pointIdx, st.pointIdx + 1);
    }
    // convertPoint for each of points first .. end - 1 in turn, in one pass per trace. A
    // trace asked for every point is passed over when it already holds them converted as now
    // asked (its stamp): a change of scales or of the display row converts nothing, a change
    // of mode or parameter only the traces shown.
    void convertPoints(ViewerState& st, SweepData& sd, int first, int end) const {
        if (first >= end) return;
        sd.show(st.paramChoice);
        if (!(st.displayMode >= 0 && st.displayMode < modeCount)) return;
        ConvertContext ctx;
        ctx.delayAperture = st.delayAperture;
        for (int i = 0; i < sd.shownCount; ++i) convertTrace(ctx, st, sd.shown(i), first, end);
        // The files beside the active one are converted whole when a pass begins: they are not
        // stepped.
        if (first == 0) {
            for (const std::unique_ptr<FileData>& f : sd.others)
                if (Trace* t = f->shown()) convertTrace(ctx, st, *t, 0, t->count());
            if (sd.memory)
                if (Trace* t = sd.memory->shown()) convertTrace(ctx, st, *t, 0, t->count());
        }
    }
    // Points first .. end - 1 of one trace in the current display mode; nothing when the trace
    // already holds every point as the mode and aperture ask.
    void convertTrace(const ConvertContext& ctx, const ViewerState& st, Trace& t, int first,
                      int end) const {
        const DisplayMode& md = modes[st.displayMode];
        const size_t n = t.db.size();
        ConversionStamp asked;
        asked.mode = st.displayMode;
        asked.aperture = md.delayCurve ? st.delayAperture : 0;
        asked.plot = t.sweep != nullptr ? t.sweep->plotVersion : 0;
        const bool whole = first <= 0 && end >= static_cast<int>(n);
        const bool sized = t.q1.size() == n && t.q2.size() == n;
        if (whole && sized && t.converted == asked) return;
        if (t.q1.size() != n) t.q1.assign(n, kUndefined);
        if (t.q2.size() != n) t.q2.assign(n, kUndefined);
        md.convert(ctx, t, first, end);
        t.version = nextTraceVersion();
        // Points converted as the others were keep the trace whole; any other conversion of
        // some points leaves it holding none.
        if (whole)
            t.converted = asked;
        else if (!(sized && t.converted == asked))
            t.converted = ConversionStamp{};
    }
};
