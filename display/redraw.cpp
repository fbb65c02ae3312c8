// The two redraws of the graph screen.
#include "display/redraw.h"

#include "platform/console.h"

void fullRedraw(Viewer& v) {
    drawPanel(v);
    drawGraphGrid(v);
    drawMarkerReadout(v);
    drawCurves(v);
}

void markerRedraw(Viewer& v) {
    v.con.copyPage(2, 1);
    drawMarkerReadout(v);
    drawCurves(v);
}
