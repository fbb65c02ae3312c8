// The two redraws of the graph screen.
#include "display/redraw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "display/axis_labels.h"
#include "display/graph_views.h"
#include "display/limit_lines.h"
#include "platform/console.h"

namespace {

// The layer page's clear colour: no curve is drawn in it.
constexpr int kClear = 255;

CurveKey curveKey(const Viewer& v) {
    const ViewerState& st = v.st;
    const int m = (st.displayMode >= 0 && st.displayMode < kMaxModes) ? st.displayMode : 0;
    CurveKey c;
    c.program = &v.prog;
    c.view = st.graphView;
    c.displayMode = st.displayMode;
    c.scales[0] = st.scale1Max[m];
    c.scales[1] = st.scale1Min[m];
    c.scales[2] = st.scale2Max[m];
    c.scales[3] = st.scale2Min[m];
    c.showMode = st.showMode;
    c.axisLabels = st.axisLabels;
    c.axis = st.axis;
    c.graphOrigin = st.graphOrigin;
    c.graphWidth = st.graphWidth;
    c.graphHeight = st.graphHeight;
    c.scanDone = st.scanDone;
    c.lastPoint = st.lastPoint;
    c.traceCount = v.sd.shownCount;
    int n = 0;
    for (int i = 0; i < v.sd.shownCount; ++i) c.traceVersions[n++] = v.sd.shown(i).version;
    for (const auto& f : v.sd.others)
        if (const Trace* t = f->shown()) c.traceVersions[n++] = t->version;
    if (v.sd.memory)
        if (const Trace* t = v.sd.memory->shown()) c.traceVersions[n++] = t->version;
    c.difference = st.difference;
    return c;
}

// The rows every marker line and curve pixel lies in (they run from graphOrigin to
// graphOrigin + graphHeight, rounded), with a row to spare on either side; false when they do
// not lie above the readout on the page, or cannot be told.
bool graphRows(const ViewerState& st, int& top, int& bottom) {
    const double y0 = st.graphOrigin, y1 = y0 + st.graphHeight;
    constexpr int kReadoutTop = 44 * 16;  // the first pixel row of text row 45
    if (!(y0 >= 1 && y1 >= y0 && y1 < kReadoutTop - 2)) return false;
    top = static_cast<int>(std::floor(y0)) - 1;
    bottom = static_cast<int>(std::ceil(y1)) + 1;
    return true;
}

// The record after a redraw that left page 1 as copyPage(2, 1), the readout and the curves
// leave it, and page 0 a copy of it.
void recordComposition(Viewer& v) {
    GraphPages& g = v.graphPages;
    g.composed = true;
    g.settings = curveKey(v);
    g.markerCount = v.st.markerCount;
    for (int i = 0; i < v.st.markerCount; ++i) g.markerOffsets[i] = v.st.markers[i].offset;
    g.compositionVersion = v.con.pageVersion(1);
    g.backgroundVersion = v.con.pageVersion(2);
    g.shownVersion = v.con.pageVersion(0);
}

// The curves alone on the layer page, with the axis labels drawn over them as drawCurves
// draws them, every other pixel clear.
void drawLayer(Viewer& v) {
    Console& con = v.con;
    con.setPages(Console::kLayerPage, con.visiblePage());
    con.fillBox(0, 0, Console::kWidth - 1, Console::kHeight - 1, kClear);
    drawCurveLines(v);
    drawAxisLabels(v);
    drawLimitLines(v);
    v.graphPages.layered = true;
    v.graphPages.layerVersion = con.pageVersion(Console::kLayerPage);
    v.graphPages.layerKey = curveKey(v);
}

// True when the layer page holds the curves as they are now.
bool layerHolds(const Viewer& v) {
    const GraphPages& g = v.graphPages;
    return g.layered && g.layerVersion == v.con.pageVersion(Console::kLayerPage) &&
           g.layerKey == curveKey(v);
}

// The marker lines and the curves on page 1 as drawCurves draws them, the curves laid over
// from the layer page, which holds what drawCurveLines drew (drawn there first when it does not
// hold the curves of now); then page 1 shown on page 0.
void drawCurvesFromLayer(Viewer& v) {
    Console& con = v.con;
    if (!layerHolds(v)) drawLayer(v);
    con.setPages(1, 0);
    drawMarkerLines(v);
    con.overlayBox(Console::kLayerPage, 1, kClear, 0, 0, Console::kWidth - 1, Console::kHeight - 1);
    con.setPages(0, 0);
    con.copyPage(1, 0);
}

// The boxes of rows top .. bottom that hold the old and the new marker lines: their columns
// on the page, neighbours within a cache line's reach taken together with the columns between
// them. (A column between two marker lines holds the background and the curves only, so it is
// set again as any other.) Returns how many boxes there are.
int markerBoxes(const Viewer& v, int boxes[2 * kMaxMarkers][2]) {
    const GraphPages& g = v.graphPages;
    const int64_t origin = v.st.graphOrigin;
    int64_t xs[2 * kMaxMarkers];
    int count = 0;
    for (int i = 0; i < g.markerCount; ++i) xs[count++] = origin + g.markerOffsets[i];
    for (int i = 0; i < v.st.markerCount; ++i) xs[count++] = origin + v.st.markers[i].offset;
    std::sort(xs, xs + count);
    int n = 0;
    for (int j = 0; j < count; ++j) {
        const int64_t x = xs[j];
        if (x < 0 || x >= Console::kWidth) continue;
        if (n > 0 && x - boxes[n - 1][1] < 64) {
            boxes[n - 1][1] = static_cast<int>(x);
            continue;
        }
        boxes[n][0] = boxes[n][1] = static_cast<int>(x);
        ++n;
    }
    return n;
}

// The readout and the boxes of the old and new marker lines set again on page 1, then shown on
// page 0: only those parts when page 0 still holds the last redraw's picture.
void moveMarkers(Viewer& v, int top, int bottom) {
    Console& con = v.con;
    const int below = bottom + 1, last = Console::kHeight - 1, right = Console::kWidth - 1;
    int boxes[2 * kMaxMarkers][2];
    const int n = markerBoxes(v, boxes);
    con.copyBox(2, 1, 0, below, right, last);
    // The marker table, when it is shown or was: set again from the background.
    const bool table = v.st.markerCount > 2 || v.graphPages.markerCount > 2;
    int tableBox[4];
    markerTableBox(v.st, tableBox);
    if (table) con.copyBox(2, 1, tableBox[0], tableBox[1], tableBox[2], tableBox[3]);
    drawMarkerReadout(v);
    for (int i = 0; i < n; ++i) con.copyBox(2, 1, boxes[i][0], top, boxes[i][1], bottom);
    con.setPages(1, 0);
    drawMarkerLines(v);
    for (int i = 0; i < n; ++i)
        con.overlayBox(Console::kLayerPage, 1, kClear, boxes[i][0], top, boxes[i][1], bottom);
    const bool shown = con.pageVersion(0) == v.graphPages.shownVersion;
    con.setPages(0, 0);
    if (!shown) {
        con.copyPage(1, 0);
        return;
    }
    con.copyBox(1, 0, 0, below, right, last);
    if (table) con.copyBox(1, 0, tableBox[0], tableBox[1], tableBox[2], tableBox[3]);
    for (int i = 0; i < n; ++i) con.copyBox(1, 0, boxes[i][0], top, boxes[i][1], bottom);
}

}  // namespace

// Every redraw of the graph screen (loop, dialogs closing, recomputes) comes through these
// two, so the view shown holds for all of them, and for the pictures taken of the screen.
void fullRedraw(Viewer& v) {
    GraphPages& g = v.graphPages;
    g.composed = false;
    graphView(v.st).fullRedraw(v);
}

void markerRedraw(Viewer& v) {
    graphView(v.st).markerRedraw(v);
}

void curvesFullRedraw(Viewer& v) {
    drawPanel(v);
    drawGraphGrid(v);
    drawMarkerReadout(v);
    // The curves of several files are many: they are drawn once onto the layer page and laid
    // over from there until they change, as they are whenever the layer already holds them.
    // Limit lines are drawn with the curves on the layer, so that a marker's move keeps them.
    if (!v.limits.empty() || (!v.st.stepping && (v.sd.fileCount() > 1 || layerHolds(v))))
        drawCurvesFromLayer(v);
    else
        drawCurves(v);
    recordComposition(v);
}

void curvesMarkerRedraw(Viewer& v) {
    GraphPages& g = v.graphPages;
    int top = 0, bottom = 0;
    const bool kept = g.composed && v.st.stepping == 0 &&
                      g.compositionVersion == v.con.pageVersion(1) &&
                      g.backgroundVersion == v.con.pageVersion(2) && g.settings == curveKey(v) &&
                      graphRows(v.st, top, bottom);
    if (!kept) {
        v.con.copyPage(2, 1);
        drawMarkerReadout(v);
        if (!v.limits.empty())
            drawCurvesFromLayer(v);
        else
            drawCurves(v);
        recordComposition(v);
        return;
    }
    if (!layerHolds(v)) drawLayer(v);
    moveMarkers(v, top, bottom);
    recordComposition(v);
}
