// The table of the graph area's views (see graph_views.h).
#include "display/graph_views.h"

#include <cstdlib>
#include <cstring>

#include "display/redraw.h"
#include "display/smith.h"

namespace {

// The pointer within 6 pixels of the marker's line, inside the graph's rows.
bool lineHit(const ViewerState& st, const Marker& m) {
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
// labels of its own, and no limit lines.
const GraphView kGraphViews[kGraphViewCount] = {
    {"curves", curvesFullRedraw, curvesMarkerRedraw, lineHit, true, true, 0, nullptr, always, true},
    {"smith", smithFullRedraw, smithMarkerRedraw, nullptr, false, false, 's', "--smith",
     smithAvailable, false},
};

const GraphView& graphView(const ViewerState& st) {
    const int id = st.graphView >= 0 && st.graphView < kGraphViewCount ? st.graphView : 0;
    return kGraphViews[id];
}

int viewForKey(const Program& prog, const ViewerState& st, char key) {
    if (key == 0) return -1;
    for (int id = 0; id < kGraphViewCount; ++id) {
        const GraphView& view = kGraphViews[id];
        if (view.key != key || !view.available(prog)) continue;
        return &graphView(st) == &view ? kCurvesView : id;
    }
    return -1;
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
