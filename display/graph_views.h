// The views of the graph area: the curves of the display mode over frequency, and the Smith
// chart. Each view is an entry of one table: how it draws the whole screen and a marker move,
// whether a marker line under the pointer can be caught there, which of the graph screen's keys
// act on it, the key that shows it, and the export option that chooses it. Everything else asks
// the table; nothing tests which view is shown.
#pragma once

#include "core/viewer.h"

struct GraphView {
    const char* name;
    // The whole screen in this view, and the picture after a marker moved (display/redraw.h).
    void (*fullRedraw)(Viewer& v);
    void (*markerRedraw)(Viewer& v);
    // True when the pointer is within the catch zone of the marker's line; nullptr in a view
    // whose markers cannot be dragged.
    bool (*markerHit)(const ViewerState& st, const Marker& m);
    // The scale keys (autoscale and the defaults) act on what this view shows.
    bool scaleKeys;
    // The key L writes the values of the grid lines on this view (display/axis_labels.h).
    bool axisLabels;
    // The key that shows this view, and shows the curves again when pressed in it; 0 for none.
    char key;
    // The export's option that shows this view ("--smith", "--time step"); nullptr for none.
    const char* exportOption;
    // True when the program has this view.
    bool (*available)(const Program& prog);
    // The limit lines of --limits are drawn on this view (display/limit_lines.h).
    bool limitLines;
};

enum GraphViewId : int32_t {
    kCurvesView = 0,
    kSmithView = 1,
    kStepView = 2,
    kImpulseView = 3,
    kGraphViewCount = 4
};

extern const GraphView kGraphViews[kGraphViewCount];

// The view st.graphView names (an unknown one reads as the curves).
const GraphView& graphView(const ViewerState& st);

// The view a key leads to from the one shown: the key's first view; from one of the key's
// views the next of them, and the curves after the last; -1 when the key shows no view of
// this program.
int viewForKey(const Program& prog, const ViewerState& st, char key);

// The view whose export option is `option`, where the program has it; -1 otherwise.
int viewForOption(const Program& prog, const char* option);
