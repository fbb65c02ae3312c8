// The graph screen's drawing: panel and grid on the background page 2, readout and curves on
// the composition page 1, shown on page 0. After any redraw page 0 is work and visible page.
#pragma once

#include "core/viewer.h"

void drawPanel(Viewer& v);          // page 2 cleared around the graph area, the panel on it
void drawGraphGrid(Viewer& v);      // frame and grid on page 2, then page 2 copied to page 1
void drawMarkerReadout(Viewer& v);  // the readout values on page 1
// With more than two markers the readout lists every one in the panel, in this box of pixels
// (left, top, right, bottom), which it sets from the background before.
constexpr int kMarkerTableRow = 29;
inline void markerTableBox(const ViewerState& st, int box[4]) {
    box[0] = st.panelCol * 8;
    box[1] = 16 * (kMarkerTableRow - 1);
    box[2] = 1023;
    box[3] = box[1] + 16 * kMaxMarkers - 1;
}
void drawCurves(Viewer& v);  // marker lines, curves and axis labels on page 1, then page 1 to 0
void drawMarkerLines(Viewer& v);  // the marker lines on the work page, each on the ones before
void drawCurveLines(Viewer& v);   // the curves alone on the work page

// The whole graph screen in the view shown (display/graph_views.h).
void fullRedraw(Viewer& v);
// The picture copyPage(2, 1), drawMarkerReadout and drawCurves would leave, the background not
// drawn again. When page 1 still holds the last redraw's picture and the curves' settings are
// the same (v.graphPages), only the readout and the columns of the old and new marker lines
// are set again: such a column is taken from page 2, the marker lines are drawn, and the
// curves' pixels of the column are laid over it from the layer page, which holds what the
// curves drew (drawn there at the first such marker redraw after a full redraw). So the
// curves are taken as the last full redraw drew them, unless points are being stepped
// (st.stepping), when they are drawn again every time. Another view's marker redraw in that view.
void markerRedraw(Viewer& v);

// The curves view's two redraws: drawPanel, drawGraphGrid, drawMarkerReadout, drawCurves; and
// the marker redraw described above.
void curvesFullRedraw(Viewer& v);
void curvesMarkerRedraw(Viewer& v);
