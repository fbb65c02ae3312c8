// The time view (see time_view.h): the panel with the time rows in place of the frequency
// rows, the grid of the curves, the curves drawn column by column, the marker lines and their
// readout of time, distance and both quantities.
#include "display/time_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "display/graph_views.h"
#include "display/panel.h"
#include "display/redraw.h"
#include "platform/console.h"

namespace {

constexpr int kBackground = 7;
constexpr int kLine = 8;
constexpr int kMidLine = 9;
constexpr int kTextColour = 15;
constexpr int kLeftColour = 14;
constexpr int kRightColour = 10;
constexpr int kTitleColour = 14;
constexpr int kNoteColour = 6;
constexpr double kLight = 299792458.0;  // metres a second
// Text rows count from 1, so row 45 starts at pixel (45 - 1) * 16 = 704, under a graph area of 690
// pixels that starts at 3 and ends at 693.
constexpr int kReadoutRow = 45;
constexpr int kReadoutRows = 3;
constexpr int kCellH = 16;
constexpr int kCellW = 8;

// A reflection is seen over the round trip (its distances halved) and as an impedance.
bool reflection(const Viewer& v) {
    return v.prog.hasSmithView;
}

struct Unit {
    double scale;
    const char* name;
};
// The unit a time range reads best in.
Unit timeUnit(double range) {
    // The limits keep the printed range at 2 or more: 1.5e-9 s reads 1500 ps, while 2e-9 s reads 2
    // ns.
    if (range < 2e-9) return {1e12, "ps"};
    if (range < 2e-6) return {1e9, "ns"};
    return {1e6, "\xE6s"};
}

// The least "nice" number (1, 2 or 5 times a power of ten) not below x.
double niceAbove(double x) {
    // Zero, negative, infinite and NaN input gives 1, so a caller always gets a usable step.
    if (!(x > 0) || !std::isfinite(x)) return 1;
    const double p = std::pow(10.0, std::floor(std::log10(x)));
    // For x = 0.37, p is 0.1 and the first multiple not below x is 0.5; for x = 7 it is 10. The
    // tiny tolerance keeps an x that is already 1, 2 or 5 times p from being pushed to the next
    // step by rounding.
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * p >= x * (1 - 1e-12)) return m * p;
    return 10 * p;
}

struct Scales {
    double max1, min1, max2, min2;
};

// The values' span and round limits round it: ten divisions of a 1, 2 or 5 step at most.
struct Span {
    // The limits start crossed over, so hi < lo means no finite value was taken; top() and
    // bottom() then give 1 and -1.
    double lo = INFINITY, hi = -INFINITY;
    void take(double x) {
        if (!std::isfinite(x)) return;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    // With values from 43 to 57 the tenth is 1.4 and the step 2, so bottom() gives 42 and top()
    // 58.
    double step() const { return hi > lo ? niceAbove((hi - lo) / 10) : 1; }
    double top() const { return hi >= lo ? std::ceil(hi / step()) * step() : 1; }
    double bottom() const { return hi >= lo ? std::floor(lo / step()) * step() : -1; }
};

// The limits of both quantities, max1 and min1 for the left one. The panel and the curves each
// call this with the same arguments, and that is what makes the printed scale true for the curve
// drawn. A bandpass step response takes the impulse branch at the end, as it does in timeValues
// and namesOf.
Scales timeScales(const Viewer& v, const TimeResponse& r, TimeKind kind) {
    const int n = r.count();
    if (kind == TimeKind::Step && !r.bandpass) {
        if (reflection(v)) {
            const double z0 = v.sd.active().refImpedance;
            // Not fitted, a matched load lies on the middle line in both scales: with z0 = 50, Z
            // runs from 0 to 100 and rho from -1 to 1.
            if (v.st.timeFitted == 0) return {2 * z0, 0, 1, -1};
            Span z, rho;
            for (int k = 0; k < n; ++k) {
                const TimeValues tv = timeValues(v, r, kind, k);
                // Where rho is 1 or more, q1 is only a filler 0 and would drag the impedance scale
                // down.
                if (tv.q1Defined) z.take(tv.q1);
                rho.take(tv.q2);
            }
            return {z.top(), z.bottom(), rho.top(), rho.bottom()};
        }
        // Starting from 0 and 1 keeps both levels in the picture. The span is widened by a tenth
        // at each end and rounded outward to tenths: 0 to 1.04 becomes -0.2 to 1.2. Both
        // quantities get the same limits because both are the step itself.
        double lo = 0, hi = 1;
        for (int k = 0; k < n; ++k) {
            lo = std::min(lo, r.step[k]);
            hi = std::max(hi, r.step[k]);
        }
        const double pad = 0.1 * (hi - lo);
        const double top = std::ceil((hi + pad) * 10) / 10,
                     bottom = std::floor((lo - pad) * 10) / 10;
        return {top, bottom, top, bottom};
    }
    double peak = 0;
    for (int k = 0; k < n; ++k) peak = std::max(peak, r.impulseMag[k]);
    // Twice log10 is the level in tens of dB, rounded up here: a peak of 0.3 is -10.5 dB, so the
    // scale runs from -110 to -10, and the real part gets 0.5 either way. A peak of zero gives 0
    // dB and 1.
    const double topDb = peak > 0 ? 10 * std::ceil(2 * std::log10(peak)) : 0;
    const double re = niceAbove(peak);
    return {topDb, topDb - 100, re, -re};
}

void at(Console& con, int row, int col, const std::string& text) {
    con.moveTextCursor(row, col);
    con.printText(text);
}

std::string number(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

// A value in at most 12 cells, right-aligned.
std::string cell(double value, int decimals) {
    std::string s = number(value, decimals);
    // The fixed width lets a new number printed in the same place cover all of a longer old one.
    // Texts of 12 characters or more pass unchanged.
    if (s.size() < 12) s = std::string(12 - s.size(), ' ') + s;
    return s;
}

// The texts of the view's two quantities: their names and units.
struct Names {
    const char *left, *leftUnit, *right, *rightUnit;
};
// The cases must stay in step with timeValues: left names q1 and right names q2.
Names namesOf(const Viewer& v, TimeKind kind, bool bandpass) {
    if (kind == TimeKind::Impulse || bandpass) return {"\xB3h\xB3", "(dB)", "Re(h)", "(U)"};
    if (reflection(v)) return {"Z", "(\xEA)", "rho", "(U)"};
    return {"step", "(U)", "step", "(U)"};
}

// Writes on page 2 and must follow drawPanel, whose rows it clears and replaces.
void panelRows(Viewer& v, const TimeResponse* r, TimeKind kind) {
    Console& con = v.con;
    con.setPages(2, 0);
    // The title, the scales and the frequency rows of the curves' panel give way to the view's.
    con.fillBox((kPanelTitleCol - 2) * kCellW, 0, Console::kWidth - 1, 22 * kCellH - 1, 0);
    // Page 2 keeps the readout rows blank, so each copy of it to page 1 also wipes the previous
    // marker readout.
    con.fillBox(0, (kReadoutRow - 1) * kCellH, Console::kWidth - 1, Console::kHeight - 1, 0);
    con.setTextColour(kTitleColour, 0);
    const bool band = r && r->bandpass;
    const std::string what = kind == TimeKind::Step ? "step response" : "impulse response";
    const std::string rows[3] = {what, v.sd.shownCount > 0 ? v.sd.active().label : "",
                                 band ? "bandpass" : "lowpass"};
    for (int i = 0; i < 3; ++i) {
        // Centres the text in 25 cells: "step response" has 13 characters and gets 6 blanks before
        // it.
        std::string row = std::string((25 - rows[i].size()) / 2, ' ') + rows[i];
        at(con, kPanelTitleRow + i, kPanelTitleCol, row);
    }
    con.setTextColour(kTextColour, 0);
    // Without a usable response only the title rows stand; the names, scales and range below all
    // need its data.
    if (r == nullptr || !r->note.empty()) return;
    const Names names = namesOf(v, kind, band);
    const Scales s = timeScales(v, *r, kind);
    con.setTextColour(kLeftColour, 0);
    at(con, kPanelScale1Row, kPanelTitleCol, names.left);
    at(con, kPanelScale1Row + 1, kPanelTitleCol, names.leftUnit);
    con.setTextColour(kRightColour, 0);
    at(con, kPanelScale2Row, kPanelTitleCol, names.right);
    at(con, kPanelScale2Row + 1, kPanelTitleCol, names.rightUnit);
    con.setTextColour(kTextColour, 0);
    // The row travels with the limits as a double, exact for such small whole numbers, and is cast
    // back below.
    const double blocks[2][3] = {{s.max1, s.min1, kPanelScale1Row},
                                 {s.max2, s.min2, kPanelScale2Row}};
    for (const auto& b : blocks) {
        const int row = static_cast<int>(b[2]);
        at(con, row, kPanelTitleCol + 6, "Max:" + cell(b[0], 3));
        at(con, row + 1, kPanelTitleCol + 6, "MIN:" + cell(b[1], 3));
        // The grid has ten divisions, so limits of 0 and 100 print 10.000.
        at(con, row + 2, kPanelTitleCol + 5, "/div:" + cell((b[0] - b[1]) / 10, 3));
    }
    const Unit u = timeUnit(r->range);
    const double dist = timeDistance(v, r->range);
    at(con, 14, kPanelTitleCol, std::string("time  Max:") + cell(r->range * u.scale, 3));
    at(con, 15, kPanelTitleCol, std::string("(") + u.name + ")  Min:" + cell(0, 3));
    at(con, 16, kPanelTitleCol + 5, "/div:" + cell(r->range * u.scale / 10, 3));
    at(con, kTimeVelocityRow, kPanelTitleCol, "velocity:");
    // The label and its value are printed apart so that the value alone can be set again; it goes
    // to whichever page is the work page, here page 2.
    drawVelocityValue(v, false);
    at(con, 18, kPanelTitleCol, "range (m):" + cell(dist, 3));
    at(con, kTimeWindowRow, kPanelTitleCol, "window \xE1:");
    drawWindowValue(v, false);
    at(con, 21, kPanelTitleCol, "meas/scan: " + std::to_string(v.sd.pointCount));
}

// Page rows grow downward, so hi maps to the top edge: with lo 0, hi 100 and a 690 pixel area at
// 3, the value 75 gives 175.5 and row 176. Values beyond the limits are held at the edge, before
// the conversion to int.
int yOf(const ViewerState& st, double value, double lo, double hi) {
    const double h = st.graphHeight;
    double y = st.graphOrigin + h - (value - lo) * h / (hi - lo);
    y = std::max<double>(st.graphOrigin, std::min<double>(st.graphOrigin + h, y));
    return static_cast<int>(std::lround(y));
}

void grid(Viewer& v) {
    Console& con = v.con;
    const ViewerState& st = v.st;
    const double x0 = st.graphOrigin, y0 = st.graphOrigin, w = st.graphWidth, h = st.graphHeight;
    con.setPages(2, 0);
    double xs[11];
    int colours[11];
    for (int i = 0; i <= 10; ++i) {
        xs[i] = x0 + w * i / 10;
        colours[i] = i == 5 ? kMidLine : kLine;
    }
    // This fills the whole graph area, so the grid has to be drawn before the curves.
    con.fillBoxWithVerticalLines(x0, y0, x0 + w, y0 + h, kBackground, xs, colours, 11);
    for (int j = 0; j <= 10; ++j) {
        const double y = y0 + h * j / 10;
        con.drawLine(x0, y, x0 + w, y, j == 5 ? kMidLine : kLine);
    }
}

// One quantity's curve: at each column of the graph the span of its points' values, joined
// to the column before.
void curve(Viewer& v, const TimeResponse& r, TimeKind kind, bool first, double lo, double hi,
           int colour) {
    Console& con = v.con;
    con.setPages(2, 0);
    const ViewerState& st = v.st;
    const int n = r.count();
    const int width = static_cast<int>(st.graphWidth);
    // k runs on from column to column, so each point is looked at once; lastY is -1 until a column
    // has been drawn.
    int k = 0, lastY = -1;
    for (int c = 0; c <= width && k < n; ++c) {
        int top = 1 << 30, bottom = -1, firstY = -1, endY = -1;
        // A point belongs to the column nearest its place. With 1600 points on 800 pixels they lie
        // half a pixel apart: column 0 takes point 0, column 1 takes points 1 and 2.
        for (; k < n && static_cast<double>(k) * width / n < c + 0.5; ++k) {
            const TimeValues tv = timeValues(v, r, kind, k);
            // An impedance without a value, where rho reaches 1 or more, is drawn along the top
            // edge.
            const double value = first ? (tv.q1Defined ? tv.q1 : hi) : tv.q2;
            if (!std::isfinite(value)) continue;
            const int y = yOf(st, value, lo, hi);
            // The first and last rows are kept apart from the extremes: the joining line leaves
            // the old column at its last value and enters the new one at its first.
            if (firstY < 0) firstY = y;
            endY = y;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        if (firstY < 0) continue;
        const int x = st.graphOrigin + c;
        if (lastY >= 0) con.drawLine(x - 1, lastY, x, firstY, colour);
        con.drawLine(x, top, x, bottom, colour);
        lastY = endY;
    }
}

// Draws on the current work page, so callers select page 1 first; page 2 must stay free of marker
// lines for the next marker redraw.
void markerLines(Viewer& v) {
    const ViewerState& st = v.st;
    for (int i = 0; i < st.markerCount; ++i) {
        const int x = st.graphOrigin + st.markers[i].offset;
        v.con.drawLine(x, st.graphOrigin, x, st.graphOrigin + st.graphHeight, st.markers[i].colour);
    }
}

void readout(Viewer& v, const TimeResponse& r, TimeKind kind) {
    Console& con = v.con;
    const Unit u = timeUnit(r.range);
    const Names names = namesOf(v, kind, r.bandpass);
    // Further markers still get their lines, but no readout row.
    const int rows = std::min<int>(v.st.markerCount, kReadoutRows);
    for (int i = 0; i < rows; ++i) {
        const Marker& m = v.st.markers[i];
        // The index is held within the response's own points: 900 in a response of 512 points
        // reads point 511.
        const int k = std::max(0, std::min(r.count() - 1, static_cast<int>(m.index)));
        const TimeValues tv = timeValues(v, r, kind, k);
        con.setTextColour(m.colour, 0);
        std::string row = (i == v.st.activeMarker && v.st.markerKeysUsed ? ">" : " ");
        // Time and distance are those of the point read, not of the marker line's pixel. The row
        // is not padded to a fixed width, which works because page 1 was just copied from page 2
        // with these rows blank.
        row += "marker " + std::to_string(i + 1) + "  t:" + number(r.time(k) * u.scale, 3) + " " +
               u.name + "  d:" + number(timeDistance(v, r.time(k)), 4) + " m  " + names.left + ":" +
               (tv.q1Defined ? number(tv.q1, 3) : std::string("---")) + "  " + names.right + ":" +
               number(tv.q2, 4);
        at(con, kReadoutRow + i, 1, row);
    }
    con.setTextColour(kTextColour, 0);
}

void note(Viewer& v, const std::string& text) {
    Console& con = v.con;
    const ViewerState& st = v.st;
    con.setPages(1, 0);
    con.setTextColour(0, kNoteColour);
    const int row = static_cast<int>((st.graphOrigin + st.graphHeight / 2) / kCellH);
    // The 2 counts the blanks round the text: 18 characters take 20 cells, so the text starts 10
    // cells left of the middle.
    const int col = static_cast<int>((st.graphOrigin + st.graphWidth / 2) / kCellW) -
                    static_cast<int>(text.size() + 2) / 2;
    at(con, row, col, " " + text + " ");
    con.setTextColour(kTextColour, 0);
}

// Panel, grid and curves on the background page 2; the marker lines and the readout on page 1
// over a copy of it; then page 1 shown. A marker redraw sets page 1 again from page 2 while
// page 2 still holds what the last full redraw of this view left there.
void timeFullRedraw(Viewer& v, TimeKind kind) {
    const TimeResponse* r = shownTimeResponse(v);
    drawPanel(v);
    panelRows(v, r, kind);
    grid(v);
    Console& con = v.con;
    const bool shown = r != nullptr && r->note.empty();
    if (shown) {
        const Scales s = timeScales(v, *r, kind);
        curve(v, *r, kind, true, s.min1, s.max1, kLeftColour);
        // The right curve is drawn second and covers the left one where they meet.
        if (v.st.showMode == 0) curve(v, *r, kind, false, s.min2, s.max2, kRightColour);
    }
    con.setPages(1, 0);
    con.copyPage(2, 1);
    if (!shown) {
        note(v, r == nullptr ? "no parameter shown" : r->note + ": no time view");
    } else {
        markerLines(v);
        readout(v, *r, kind);
    }
    con.setPages(0, 0);
    con.copyPage(1, 0);
    GraphPages& g = v.graphPages;
    // Only a picture with curves may be reused. The version is read after the last drawing on page
    // 2, so that a later change to that page shows as a mismatch in timeMarkerRedraw.
    g.composed = shown;
    g.settings = CurveKey();
    g.settings.view = v.st.graphView;
    g.backgroundVersion = con.pageVersion(2);
}

void timeMarkerRedraw(Viewer& v, TimeKind kind) {
    const GraphPages& g = v.graphPages;
    Console& con = v.con;
    const TimeResponse* r = shownTimeResponse(v);
    // The step and impulse views share page 2, hence the check of the view besides the version. If
    // anything fails to match, the full redraw rebuilds page 2.
    if (!(g.composed && g.settings.view == v.st.graphView &&
          g.backgroundVersion == con.pageVersion(2) && r != nullptr && r->note.empty())) {
        timeFullRedraw(v, kind);
        return;
    }
    con.setPages(1, 0);
    // The copy removes the old marker lines and readout while leaving the curves, so these need
    // not be worked out again.
    con.copyPage(2, 1);
    markerLines(v);
    readout(v, *r, kind);
    con.setPages(0, 0);
    con.copyPage(1, 0);
}

}  // namespace

bool timeViewShown(const ViewerState& st) {
    return st.graphView == kStepView || st.graphView == kImpulseView;
}

// Lit swaps text and background colour. The value goes to the current work page, and the normal
// colours are set again afterwards.
void drawVelocityValue(Viewer& v, bool lit) {
    v.con.setTextColour(lit ? 0 : kTextColour, lit ? kTextColour : 0);
    at(v.con, kTimeVelocityRow, kTimeValueCol, cell(v.st.velocityFactor, 3));
    v.con.setTextColour(kTextColour, 0);
}

void drawWindowValue(Viewer& v, bool lit) {
    v.con.setTextColour(lit ? 0 : kTextColour, lit ? kTextColour : 0);
    at(v.con, kTimeWindowRow, kTimeValueCol, cell(v.st.windowBeta, 1));
    v.con.setTextColour(kTextColour, 0);
}

// Null when no parameter is shown or the program supplies no time response, so callers test it
// first. Even a response that is returned may carry a note instead of a picture. Only the active
// parameter is used, however many are shown.
const TimeResponse* shownTimeResponse(Viewer& v) {
    if (v.sd.shownCount < 1 || v.prog.timeResponse == nullptr) return nullptr;
    return &v.prog.timeResponse(v.sd.active(), v.st.windowBeta, v.timeResponse);
}

TimeValues timeValues(const Viewer& v, const TimeResponse& r, TimeKind kind, int k) {
    TimeValues tv;
    if (kind == TimeKind::Step && !r.bandpass) {
        const double rho = r.step[k];
        if (reflection(v)) {
            tv.q2 = rho;
            // With z0 = 50, rho = 0.5 gives 50 * 1.5 / 0.5 = 150. At rho = 1 the divisor is zero
            // and beyond it negative, so q1 is marked undefined there.
            tv.q1Defined = rho < 1;
            tv.q1 = tv.q1Defined ? v.sd.active().refImpedance * (1 + rho) / (1 - rho) : 0;
        } else {
            tv.q1 = tv.q2 = rho;
        }
        return tv;
    }
    const double mag = r.impulseMag[k];
    // The logarithm of zero would be infinite and curve would skip the point; a finite -400 is
    // drawn at the lower edge instead.
    tv.q1 = mag > 0 ? 20 * std::log10(mag) : -400;
    tv.q2 = r.impulseRe[k];
    return tv;
}

double timeDistance(const Viewer& v, double seconds) {
    // 10 ns at a velocity factor of 0.66 is 1.979 m of travel, shown as 0.989 m for a reflection.
    const double d = seconds * kLight * v.st.velocityFactor;
    return reflection(v) ? d / 2 : d;
}

int timeMarkerPoint(const Viewer& v, const TimeResponse& r, const Marker& m) {
    const int n = r.count();
    if (n < 1) return 0;
    // The line's pixel offset is taken as a share of the range: offset 400 of 800 in a 10 ns range
    // is 5 ns, which is point 250 at a step of 0.02 ns.
    const double t = m.offset / v.st.graphWidth * r.range;
    const long k = std::lround(t / r.timeStep);
    // At the right edge the rounding can land one past the end, as 500 in a response of 500
    // points, and is held at 499.
    return static_cast<int>(std::max(0L, std::min<long>(n - 1, k)));
}

void stepFullRedraw(Viewer& v) {
    timeFullRedraw(v, TimeKind::Step);
}
void impulseFullRedraw(Viewer& v) {
    timeFullRedraw(v, TimeKind::Impulse);
}
void stepMarkerRedraw(Viewer& v) {
    timeMarkerRedraw(v, TimeKind::Step);
}
void impulseMarkerRedraw(Viewer& v) {
    timeMarkerRedraw(v, TimeKind::Impulse);
}
