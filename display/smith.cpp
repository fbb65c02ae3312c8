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
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "display/redraw.h"
#include "platform/console.h"

namespace {

constexpr int kBackground = 7;
constexpr int kLine = 8;
constexpr int kMidLine = 9;
constexpr int kLabelColour = 16;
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

// The places a label may take round its own cells, nearest first (eight pixels a column,
// sixteen a row), equally near ones upper first, then left.
struct CellOffset {
    int drow, dcol;
};
constexpr int kRowReach = 3, kColReach = 6;
constexpr int kOffsetCount = (2 * kRowReach + 1) * (2 * kColReach + 1);

constexpr bool before(const CellOffset& a, const CellOffset& b) {
    const int da = 64 * a.dcol * a.dcol + 256 * a.drow * a.drow;
    const int db = 64 * b.dcol * b.dcol + 256 * b.drow * b.drow;
    if (da != db) return da < db;
    return a.drow != b.drow ? a.drow < b.drow : a.dcol < b.dcol;
}

constexpr std::array<CellOffset, kOffsetCount> nearestFirst() {
    std::array<CellOffset, kOffsetCount> a{};
    int n = 0;
    for (int dr = -kRowReach; dr <= kRowReach; ++dr)
        for (int dc = -kColReach; dc <= kColReach; ++dc) {
            const CellOffset o{dr, dc};
            int j = n++;
            for (; j > 0 && before(o, a[j - 1]); --j) a[j] = a[j - 1];
            a[j] = o;
        }
    return a;
}
constexpr std::array<CellOffset, kOffsetCount> kNearestFirst = nearestFirst();

// A label in text cells: cells inside the graph area that hold only background pixels, with a
// little room round them (no line of the chart, no label placed before), as close as possible
// to where the label belongs - first the cells whose box centre is nearest (idealX, idealY),
// then the places round them nearest first. A label that finds no such cells is left out.
class Labeller {
  public:
    Labeller(Console& con, const ViewerState& st)
        : con_(con),
          x0_(st.graphOrigin),
          y0_(st.graphOrigin),
          x1_(st.graphOrigin + static_cast<int>(st.graphWidth)),
          y1_(st.graphOrigin + static_cast<int>(st.graphHeight)) {}

    void place(const char* text, double idealX, double idealY) {
        const int w = static_cast<int>(std::strlen(text)) * kCellW;
        // The cells whose box centre is nearest the ideal point; (row, col) from 1, as the text
        // cursor counts, the left pixel of column col being (col - 1) * 8.
        const int col0 = static_cast<int>(std::lround((idealX - w / 2.0) / kCellW)) + 1;
        const int row0 = static_cast<int>(std::lround((idealY - kCellH / 2.0) / kCellH)) + 1;
        for (const CellOffset& o : kNearestFirst) {
            const int row = row0 + o.drow, col = col0 + o.dcol;
            const int left = (col - 1) * kCellW, top = (row - 1) * kCellH;
            if (left < x0_ || left + w - 1 > x1_ || top < y0_ || top + kCellH - 1 > y1_) continue;
            if (!free(row, col, w)) continue;
            con_.moveTextCursor(row, col);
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
        constexpr uint64_t kEight = 0x0101010101010101ull * kBackground;
        for (int y = ya; y <= yb; ++y) {
            const uint8_t* p = page + static_cast<size_t>(y) * Console::kWidth;
            int x = xa;
            for (; x + 8 <= xb + 1; x += 8) {  // eight pixels at a time
                uint64_t eight;
                std::memcpy(&eight, p + x, 8);
                if (eight != kEight) return false;
            }
            for (; x <= xb; ++x)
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
    if (!(std::norm(gm) > kFar * kFar)) return gm;
    return gm * (kFar / std::abs(gm));
}

// G of magnitude m at an angle in degrees.
std::complex<double> atAngle(double m, float deg) {
    const double a = kPi * static_cast<double>(deg) / 180.0;
    return {m * std::cos(a), m * std::sin(a)};
}

// 10^(dB / 20), as e^(dB ln 10 / 20): the exponential is several times faster than the power.
constexpr double kLn10Over20 = 0.11512925464970229;
double magnitudeOfDb(float db) {
    return std::exp(static_cast<double>(db) * kLn10Over20);
}

// G of a store entry for the trace and its markers, worked in single precision like the stores
// themselves: nearly twice as fast as in double, and for angles within a turn either way within
// about 1e-6 of G, well under a thousandth of a pixel. The magnitude is held at kFar at most.
std::complex<double> tracePoint(float db, float deg) {
    constexpr float kLn10Over20f = static_cast<float>(kLn10Over20);
    constexpr float kRadPerDeg = static_cast<float>(kPi / 180);
    const float m = std::min(std::exp(db * kLn10Over20f), static_cast<float>(kFar));
    const float a = deg * kRadPerDeg;
    return {static_cast<double>(m * std::cos(a)), static_cast<double>(m * std::sin(a))};
}

// The nearest whole pixel of a coordinate within the page's reach, halves away from zero, as
// the console rounds line ends.
int nearestPixel(double v) {
    return v >= 0 ? static_cast<int>(v + 0.5) : -static_cast<int>(-v + 0.5);
}

// A trace drawn point by point. Runs of segments whose ends lie well inside the rim (so that
// every pixel of their lines passes the rim's rule) go to the console together as a polyline;
// a segment near or beyond the rim is clipped on its own.
class TraceDrawer {
  public:
    TraceDrawer(Console& con, const SmithGeometry& g, int colour)
        : con_(con),
          g_(g),
          colour_(colour),
          reach_((g.radius + 1.0) / g.radius),
          inner2_(static_cast<int64_t>(g.radius - 1) * (g.radius - 1)) {}
    ~TraceDrawer() { flush(); }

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
        con_.drawLineInside(nearestPixel(pa.x), nearestPixel(pa.y), nearestPixel(pb.x),
                            nearestPixel(pb.y), g_.cx, g_.cy, g_.radius, colour_);
    }

    // Points given one after another: each joined to the one before it.
    void point(std::complex<double> gm) {
        const bool ok = finiteGamma(gm);
        gm = broughtIn(gm);
        int x = 0, y = 0;
        bool inner = false;
        if (ok && std::norm(gm) < 1) {
            const SmithPoint p = smithPoint(g_, gm);
            x = nearestPixel(p.x);
            y = nearestPixel(p.y);
            const int64_t dx = x - g_.cx, dy = y - g_.cy;
            inner = dx * dx + dy * dy <= inner2_;
        }
        const bool inRun = inner && havePrev_ && prevInner_;
        if (!inRun) {
            flush();
            if (ok && havePrev_) segment(prev_, gm);
        }
        if (inner) append(x, y);
        prev_ = gm;
        havePrev_ = ok;
        prevInner_ = inner;
    }

  private:
    void append(int x, int y) {
        if (runLength_ == kRun) {  // the run goes on from its last point
            flush();
            cols_[0] = lastCol_;
            rows_[0] = lastRow_;
            runLength_ = 1;
        }
        cols_[runLength_] = x;
        rows_[runLength_] = y;
        ++runLength_;
        lastCol_ = x;
        lastRow_ = y;
    }

    void flush() {
        if (runLength_ >= 2) {
            const Console::PixelPolyline line{cols_, rows_, colour_};
            con_.drawPixelPolylines(&line, 1, runLength_);
        }
        runLength_ = 0;
    }

    static constexpr int kRun = 512;
    Console& con_;
    const SmithGeometry& g_;
    int colour_;
    double reach_;
    int64_t inner2_;  // (radius - 1)^2: a line between pixels this close to the centre stays inside
    std::complex<double> prev_;
    bool havePrev_ = false;
    bool prevInner_ = false;
    int32_t cols_[kRun], rows_[kRun];
    int runLength_ = 0;
    int32_t lastCol_ = 0, lastRow_ = 0;
};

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
    // The files beside the active one first, whole, then the active one's traces over them.
    for (const auto& f : v.sd.others)
        if (const Trace* t = f->shown())
            drawSmithTraceDbDeg(v.con, g, t->db.data(), t->deg.data(), t->count(), t->leftColour);
    for (int i = 0; i < v.sd.shownCount; ++i) {
        const Trace& t = v.sd.shown(i);
        const int n = std::min(last + 1, t.count());
        if (n > 0) drawSmithTraceDbDeg(v.con, g, t.db.data(), t.deg.data(), n, t.leftColour);
    }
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
        const bool mid = f.p == f.q;  // r = 1 goes with the lines through the centre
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
    for (int i = 0; i < v.st.markerCount; ++i) {
        const Marker& mk = v.st.markers[i];
        const int k = mk.index;
        if (k < 0 || k > last) continue;
        for (int j = 0; j < v.sd.shownCount; ++j) {
            const Trace& t = v.sd.shown(j);
            if (k < t.count()) drawSmithMarker(con, g, tracePoint(t.db[k], t.deg[k]), mk.colour);
        }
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
    v.graphPages.composed = false;
    v.con.copyPage(2, 1);
    drawMarkerReadout(v);
    drawSmithMarkers(v);
}
