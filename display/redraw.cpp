// The two redraws of the graph screen.
#include "display/redraw.h"

#include "display/smith.h"
#include "platform/console.h"

// Every redraw of the graph screen (loop, dialogs closing, recomputes) comes through these
// two, so the view chosen with `s` holds for all of them, and for the pictures taken of the
// screen.
void fullRedraw(Viewer& v) {
    if (v.st.smithView == 1) {
        smithFullRedraw(v);
        return;
    }
    drawPanel(v);
    drawGraphGrid(v);
    drawMarkerReadout(v);
    drawCurves(v);
}

void markerRedraw(Viewer& v) {
    if (v.st.smithView == 1) {
        smithMarkerRedraw(v);
        return;
    }
    v.con.copyPage(2, 1);
    drawMarkerReadout(v);
    drawCurves(v);
}
