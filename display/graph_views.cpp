// The table of the graph area's views (see graph_views.h).
#include "display/graph_views.h"

#include <cstdlib>
#include <cstring>

#include "display/redraw.h"
#include "display/smith.h"
#include "display/time_view.h"

namespace {

// The pointer within 6 pixels of the marker's line, inside the graph's rows. A marker whose
// point lies outside the span has no line to catch.
bool lineHit(const ViewerState& st, const Marker& m) {
    if (m.offset < 0 || m.offset > st.graphWidth) return false;
    const int markerX = st.graphOrigin + m.offset;
    return std::abs(st.mouseX - markerX) <= 6 && st.mouseY >= st.graphOrigin &&
           st.mouseY < st.graphOrigin + st.graphHeight + 1;
}

bool always(const Program&) {
    return true;
}
bool smithAvailable(const Program& prog) {
    return prog.hasSmithView;
}

}  // namespace

// The Smith chart has no frequency axis to drag a marker along, shows no scales and writes
// labels of its own and no limit lines. The time views show no scales to set, no labels and
// no limit lines either (their scales follow the response); their markers are dragged along the
// time axis.
const GraphView kGraphViews[kGraphViewCount] = {
    {"curves", curvesFullRedraw, curvesMarkerRedraw, lineHit, true, true, 0, nullptr, always, true},
    {"smith", smithFullRedraw, smithMarkerRedraw, nullptr, false, false, 's', "--smith",
     smithAvailable, false},
    {"step", stepFullRedraw, stepMarkerRedraw, lineHit, false, false, 't', "--time step", always,
     false},
    {"impulse", impulseFullRedraw, impulseMarkerRedraw, lineHit, false, false, 't',
     "--time impulse", always, false},
};

const GraphView& graphView(const ViewerState& st) {
    const int id = st.graphView >= 0 && st.graphView < kGraphViewCount ? st.graphView : 0;
    return kGraphViews[id];
}

int viewForKey(const Program& prog, const ViewerState& st, char key) {
    if (key == 0) return -1;
    const int shown = static_cast<int>(&graphView(st) - kGraphViews);
    int first = -1;
    for (int id = 0; id < kGraphViewCount; ++id) {
        const GraphView& view = kGraphViews[id];
        if (view.key != key || !view.available(prog)) continue;
        if (first < 0) first = id;
        if (kGraphViews[shown].key == key && id > shown) return id;
    }
    if (first < 0) return -1;
    return kGraphViews[shown].key == key ? kCurvesView : first;
}

int viewForOption(const Program& prog, const char* option) {
    for (int id = 0; id < kGraphViewCount; ++id) {
        const GraphView& view = kGraphViews[id];
        if (view.exportOption && std::strcmp(view.exportOption, option) == 0 &&
            view.available(prog))
            return id;
    }
    return -1;
}
