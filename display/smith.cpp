// The Smith chart view of the graph area: chart, traces and marker crosses.
//
// Geometry. A circle of constant resistance r has its centre at G = r / (1 + r) and radius
// 1 / (1 + r); an arc of constant reactance x has its centre at G = 1 + j / x and radius 1 / |x|.
// With r and x written as fractions p / q, the pixel offsets are kSmithRadius times q / (p + q),
// p / (p + q) and q / p. For the chart's values 0.2, 0.5, 1, 2 and 5 those are whole numbers when
// the radius is a multiple of 6 and of 5 (checked below for 330), so with a whole-pixel centre
// every circle and arc is drawn exactly by the console's midpoint circles.
#include "display/smith.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "display/redraw.h"
#include "platform/console.h"

namespace {

constexpr int kBackground = 7;
constexpr int kLine = 8;
constexpr int kMidLine = 9;
constexpr int kLabelColour = 16;
constexpr int kMarker1Colour = 12;
constexpr int kMarker2Colour = 13;
constexpr int kFirstColour = 14;   // the shown parameter, as the first curve
constexpr int kSecondColour = 1;   // the second parameter when both are shown
constexpr double kPi = 3.1415926;  // the viewers' own value of pi, as in the impedances
constexpr int kCrossArm = 4;

// The chart's resistances and reactances as fractions.
struct Fraction {
    int p, q;
    const char* text;
};
constexpr Fraction kValues[] = {
    {1, 5, "0.2"}, {1, 2, "0.5"}, {1, 1, "1"}, {2, 1, "2"}, {5, 1, "5"}};

constexpr bool wholePixels(int radius) {
    for (const Fraction& f : kValues)
        if ((radius * f.q) % (f.p + f.q) != 0 || (radius * f.q) % f.p != 0) return false;
    return true;
}
static_assert(wholePixels(kSmithRadius), "every circle and arc on whole pixels");

// Resistance circle of f: centre offset along the real axis and radius, in pixels.
int resistanceCentre(const Fraction& f) {
    return kSmithRadius * f.p / (f.p + f.q);
}
int resistanceRadius(const Fraction& f) {
    return kSmithRadius * f.q / (f.p + f.q);
}
// Reactance arc of f: its radius, which is also its centre's distance from the real axis.
int reactanceRadius(const Fraction& f) {
    return kSmithRadius * f.q / f.p;
}

// --- labels -----------------------------------------------------------------------------------

constexpr int kCellW = 8;
constexpr int kCellH = 16;

// A label in text cells: the cells that lie inside the graph area and hold only background
// pixels, with a little room round them (no line of the chart, no label placed before), as close as
// possible to where it belongs - the box centre nearest (idealX, idealY), looking a few cells
// around. A label that finds no such cells is left out.
class Labeller {
  public:
    Labeller(Console& con, const ViewerState& st)
        : con_(con),
          x0_(st.graphOrigin),
          y0_(st.graphOrigin),
          x1_(st.graphOrigin + static_cast<int>(st.graphWidth)),
          y1_(st.graphOrigin + static_cast<int>(st.graphHeight)) {}

    void place(const char* text, double idealX, double idealY) {
        const int len = static_cast<int>(std::strlen(text));
        const int w = len * kCellW;
        // Cell (row, col) from 1, as the text cursor counts: its left pixel (col - 1) * 8.
        const int colIdeal = static_cast<int>(std::lround((idealX - w / 2.0) / kCellW)) + 1;
        const int rowIdeal = static_cast<int>(std::lround((idealY - kCellH / 2.0) / kCellH)) + 1;
        constexpr int kColReach = 6, kRowReach = 3;
        struct Candidate {
            double dist2;
            int row, col;
        };
        Candidate cands[(2 * kColReach + 1) * (2 * kRowReach + 1)];
        int n = 0;
        for (int row = rowIdeal - kRowReach; row <= rowIdeal + kRowReach; ++row)
            for (int col = colIdeal - kColReach; col <= colIdeal + kColReach; ++col) {
                const int left = (col - 1) * kCellW, top = (row - 1) * kCellH;
                if (left < x0_ || left + w - 1 > x1_ || top < y0_ || top + kCellH - 1 > y1_)
                    continue;
                const double dx = left + w / 2.0 - idealX, dy = top + kCellH / 2.0 - idealY;
                cands[n++] = {dx * dx + dy * dy, row, col};
            }
        std::sort(cands, cands + n, [](const Candidate& a, const Candidate& b) {
            if (a.dist2 != b.dist2) return a.dist2 < b.dist2;
            return a.row != b.row ? a.row < b.row : a.col < b.col;
        });
        for (int i = 0; i < n; ++i) {
            if (!free(cands[i].row, cands[i].col, w)) continue;
            con_.moveTextCursor(cands[i].row, cands[i].col);
            con_.printText(text);
            return;
        }
    }

  private:
    // The label's cells and a margin of kMargin pixels round them, as far as it lies in the
    // graph area, hold only the background.
    bool free(int row, int col, int w) const {
        const int xa = std::max(x0_, (col - 1) * kCellW - kMargin);
        const int xb = std::min(x1_, (col - 1) * kCellW + w - 1 + kMargin);
        const int ya = std::max(y0_, (row - 1) * kCellH - kMargin);
        const int yb = std::min(y1_, (row - 1) * kCellH + kCellH - 1 + kMargin);
        const uint8_t* page = con_.page(con_.workPage());
        for (int y = ya; y <= yb; ++y) {
            const uint8_t* p = page + static_cast<size_t>(y) * Console::kWidth;
            for (int x = xa; x <= xb; ++x)
                if (p[x] != kBackground) return false;
        }
        return true;
    }

    static constexpr int kMargin = 1;
    Console& con_;
    int x0_, y0_, x1_, y1_;
};

// The labels: resistances below the real axis just right of where their circles cross it, the
// two ends of the axis beside the rim, reactances outside the rim where their arcs end on it.
void drawLabels(Console& con, const ViewerState& st, const SmithGeometry& g) {
    const int fg = con.textForeground(), bg = con.textBackground();
    con.setTextColour(kLabelColour, kBackground);
    Labeller labels(con, st);
    const double R = g.radius;
    labels.place("0", g.cx - R - 12, g.cy);
    labels.place("\xEC", g.cx + R + 12, g.cy);  // infinity
    for (const Fraction& f : kValues) {
        const int len = static_cast<int>(std::strlen(f.text));
        const double cross = g.cx + resistanceCentre(f) - resistanceRadius(f);
        labels.place(f.text, cross + 3 + len * kCellW / 2.0, g.cy + 10);
    }
    for (const Fraction& f : kValues) {
        const double x = static_cast<double>(f.p) / f.q;
        const double re = (x * x - 1) / (x * x + 1), im = 2 * x / (x * x + 1);
        for (int sign : {1, -1}) {
            const std::string text = std::string(sign > 0 ? "+j" : "-j") + f.text;
            const double ux = re, uy = -sign * im;  // outward, in page directions
            const double half =
                text.size() * kCellW / 2.0 * std::fabs(ux) + kCellH / 2.0 * std::fabs(uy);
            const double d = R + 3 + half;
            labels.place(text.c_str(), g.cx + d * ux, g.cy + d * uy);
        }
    }
    con.setTextColour(fg, bg);
}

// --- traces -----------------------------------------------------------------------------------

// Far points are brought in to this magnitude along their direction: the segments to them cross
// the rim at the same place to far less than a pixel, and the arithmetic stays finite.
constexpr double kFar = 1e6;

bool finiteGamma(std::complex<double> gm) {
    return std::isfinite(gm.real()) && std::isfinite(gm.imag());
}

std::complex<double> broughtIn(std::complex<double> gm) {
    const double m = std::abs(gm);
    return m > kFar ? gm * (kFar / m) : gm;
}

// G of magnitude m at an angle in degrees.
std::complex<double> atAngle(double m, float deg) {
    const double a = kPi * static_cast<double>(deg) / 180.0;
    return {m * std::cos(a), m * std::sin(a)};
}

double magnitudeOfDb(float db) {
    return std::pow(10.0, static_cast<double>(db) / 20.0);
}

// G of a store entry for the trace: the magnitude held at kFar at most.
std::complex<double> tracePoint(float db, float deg) {
    return atAngle(std::min(magnitudeOfDb(db), kFar), deg);
}

class TraceDrawer {
  public:
    TraceDrawer(Console& con, const SmithGeometry& g, int colour)
        : con_(con), g_(g), colour_(colour), reach_((g.radius + 1.0) / g.radius) {}

    // The segment from a to b, both finite and within kFar. It is first cut to the circle a
    // pixel beyond the rim, so that only a few pixels outside the rim are stepped; the console
    // keeps those of its pixels that pass the rim's rule.
    void segment(std::complex<double> a, std::complex<double> b) {
        const double r2 = reach_ * reach_;
        if (std::norm(a) > r2 || std::norm(b) > r2) {
            const std::complex<double> d = b - a;
            const double qa = std::norm(d), qb = 2 * (a.real() * d.real() + a.imag() * d.imag());
            const double qc = std::norm(a) - r2;
            if (qa == 0) return;  // one point, beyond the rim
            const double disc = qb * qb - 4 * qa * qc;
            if (!(disc >= 0)) return;
            const double s = std::sqrt(disc);
            const double t0 = std::max(0.0, (-qb - s) / (2 * qa));
            const double t1 = std::min(1.0, (-qb + s) / (2 * qa));
            if (!(t0 <= t1)) return;
            const std::complex<double> a2 = a + t0 * d, b2 = a + t1 * d;
            a = a2;
            b = b2;
        }
        const SmithPoint pa = smithPoint(g_, a), pb = smithPoint(g_, b);
        con_.drawLineInside(static_cast<int>(std::lround(pa.x)),
                            static_cast<int>(std::lround(pa.y)),
                            static_cast<int>(std::lround(pb.x)),
                            static_cast<int>(std::lround(pb.y)), g_.cx, g_.cy, g_.radius, colour_);
    }

    // Points given one after another: each joined to the one before it.
    void point(std::complex<double> gm) {
        const bool ok = finiteGamma(gm);
        gm = broughtIn(gm);
        if (ok && havePrev_) segment(prev_, gm);
        prev_ = gm;
        havePrev_ = ok;
    }

  private:
    Console& con_;
    const SmithGeometry& g_;
    int colour_;
    double reach_;
    std::complex<double> prev_;
    bool havePrev_ = false;
};

// The shown parameter's stores (and the second one's when both are shown), with their colours.
struct ShownTrace {
    const float* db;
    const float* deg;
    int colour;
};

int shownTraces(const Viewer& v, ShownTrace out[2]) {
    const SweepData& sd = v.sd;
    switch (v.st.paramChoice) {
        case kParamSecond:
            out[0] = {sd.s22Db.data(), sd.s22Deg.data(), kFirstColour};
            return 1;
        case kParamBoth:
            out[0] = {sd.s11Db.data(), sd.s11Deg.data(), kFirstColour};
            out[1] = {sd.s22Db.data(), sd.s22Deg.data(), kSecondColour};
            return 2;
        default:
            out[0] = {sd.s11Db.data(), sd.s11Deg.data(), kFirstColour};
            return 1;
    }
}

// The last point the traces run to: every point of a finished sweep, else the last one written.
int lastShownPoint(const Viewer& v) {
    const int count = v.sd.pointCount;
    int last = v.st.scanDone == 1 ? count - 1 : v.st.lastPoint;
    if (last > count - 1) last = count - 1;
    if (last > kMaxPoints) last = kMaxPoints;
    return last;
}

void drawShownTraces(Viewer& v) {
    const int last = lastShownPoint(v);
    if (last < 0) return;
    const SmithGeometry g = smithGeometry(v.st);
    ShownTrace traces[2];
    const int n = shownTraces(v, traces);
    for (int t = 0; t < n; ++t)
        drawSmithTraceDbDeg(v.con, g, traces[t].db, traces[t].deg, last + 1, traces[t].colour);
}

}  // namespace

SmithGeometry smithGeometry(const ViewerState& st) {
    SmithGeometry g;
    g.cx = st.graphOrigin + static_cast<int>(std::floor(st.graphWidth / 2));
    g.cy = st.graphOrigin + static_cast<int>(std::floor(st.graphHeight / 2));
    g.radius = kSmithRadius;
    return g;
}

std::complex<double> reflectionOfImpedance(std::complex<double> z, double z0) {
    if (std::isinf(z.real()) || std::isinf(z.imag())) {
        if (std::isnan(z.real()) || std::isnan(z.imag())) return {NAN, NAN};
        return 1.0;
    }
    const std::complex<double> den = z + z0;
    if (den == 0.0) return {NAN, NAN};
    return (z - z0) / den;
}

std::complex<double> reflectionOfDbDeg(float db, float deg) {
    return atAngle(magnitudeOfDb(db), deg);
}

SmithPoint smithPoint(const SmithGeometry& g, std::complex<double> gamma) {
    return {g.cx + g.radius * gamma.real(), g.cy - g.radius * gamma.imag()};
}

void drawSmithChart(Console& con, const ViewerState& st) {
    const SmithGeometry g = smithGeometry(st);
    const double x0 = st.graphOrigin, y0 = st.graphOrigin;
    con.fillBox(x0, y0, x0 + st.graphWidth, y0 + st.graphHeight, kBackground);

    const int R = g.radius;
    for (const Fraction& f : kValues) {
        const bool mid = f.p == f.q;
        if (!mid) con.drawCircle(g.cx + resistanceCentre(f), g.cy, resistanceRadius(f), kLine);
        const int xr = reactanceRadius(f);
        con.drawArcInside(g.cx + R, g.cy - xr, xr, g.cx, g.cy, R, kLine);
        con.drawArcInside(g.cx + R, g.cy + xr, xr, g.cx, g.cy, R, kLine);
    }
    con.drawCircle(g.cx, g.cy, R, kLine);  // r = 0, the rim
    // The lines through the centre: r = 1 and the real axis, x = 0.
    con.drawCircle(g.cx + R / 2, g.cy, R / 2, kMidLine);
    con.drawLine(g.cx - R, g.cy, g.cx + R, g.cy, kMidLine);
    con.drawCircle(g.cx, g.cy, 3, kMidLine);

    drawLabels(con, st, g);
}

void drawSmithTrace(Console& con, const SmithGeometry& g, const std::complex<double>* gammas,
                    int count, int colour) {
    if (count == 1) {
        if (finiteGamma(gammas[0]))
            TraceDrawer(con, g, colour).segment(broughtIn(gammas[0]), broughtIn(gammas[0]));
        return;
    }
    TraceDrawer trace(con, g, colour);
    for (int i = 0; i < count; ++i) trace.point(gammas[i]);
}

void drawSmithTraceDbDeg(Console& con, const SmithGeometry& g, const float* db, const float* deg,
                         int count, int colour) {
    if (count == 1) {
        const std::complex<double> gm = tracePoint(db[0], deg[0]);
        drawSmithTrace(con, g, &gm, 1, colour);
        return;
    }
    TraceDrawer trace(con, g, colour);
    for (int i = 0; i < count; ++i) trace.point(tracePoint(db[i], deg[i]));
}

void drawSmithMarker(Console& con, const SmithGeometry& g, std::complex<double> gamma, int colour) {
    if (!finiteGamma(gamma)) return;
    const double m = std::abs(gamma);
    if (m > 1) gamma /= m;
    const SmithPoint p = smithPoint(g, gamma);
    const double x = std::lround(p.x), y = std::lround(p.y);
    con.drawLine(x - kCrossArm, y, x + kCrossArm, y, colour);
    con.drawLine(x, y - kCrossArm, x, y + kCrossArm, colour);
}

void drawSmithBackground(Viewer& v) {
    Console& con = v.con;
    con.setPages(2, 0);
    drawSmithChart(con, v.st);
    if (v.st.stepping == 0) drawShownTraces(v);
    con.setPages(1, 0);
    con.copyPage(2, 1);
}

void drawSmithMarkers(Viewer& v) {
    Console& con = v.con;
    con.setPages(1, 0);
    if (v.st.stepping != 0) drawShownTraces(v);
    const int last = lastShownPoint(v);
    const SmithGeometry g = smithGeometry(v.st);
    ShownTrace traces[2];
    const int n = shownTraces(v, traces);
    const int markers[2][2] = {{v.st.marker1Index, kMarker1Colour},
                               {v.st.marker2Index, kMarker2Colour}};
    for (const auto& mk : markers) {
        const int k = mk[0];
        if (k < 0 || k > last) continue;
        for (int t = 0; t < n; ++t)
            drawSmithMarker(con, g, tracePoint(traces[t].db[k], traces[t].deg[k]), mk[1]);
    }
    con.setPages(0, 0);
    con.copyPage(1, 0);
}

void smithFullRedraw(Viewer& v) {
    drawPanel(v);
    drawSmithBackground(v);
    drawMarkerReadout(v);
    drawSmithMarkers(v);
}

void smithMarkerRedraw(Viewer& v) {
    v.con.copyPage(2, 1);
    drawMarkerReadout(v);
    drawSmithMarkers(v);
}
