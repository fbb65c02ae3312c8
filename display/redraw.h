// The graph screen's drawing: panel and grid on the background page 2, readout and curves on
// the composition page 1, shown on page 0. After any redraw page 0 is work and visible page.
#pragma once

#include "core/viewer.h"

void drawPanel(Viewer& v);          // clears page 2 and draws the settings panel on it
void drawGraphGrid(Viewer& v);      // frame and grid on page 2, then page 2 copied to page 1
void drawMarkerReadout(Viewer& v);  // the readout values on page 1
void drawCurves(Viewer& v);         // marker lines and curves on page 1, then page 1 to page 0

// drawPanel, drawGraphGrid, drawMarkerReadout, drawCurves; in the Smith chart view
// smithFullRedraw (display/smith.h).
void fullRedraw(Viewer& v);
// copyPage(2, 1), drawMarkerReadout, drawCurves: the background is not drawn again. In the
// Smith chart view smithMarkerRedraw.
void markerRedraw(Viewer& v);
