// The Smith chart: its circles and arcs against the chart's geometry worked in floating point,
// its labels, loads whose place on the chart is known exactly, traces clipped at the rim, the
// marker crosses, and the chart view's two redraws.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "display/smith.h"
#include "display_fixture.h"
#include "platform/font.h"

using display_test::Screen;

namespace {

using cplx = std::complex<double>;

constexpr int kBackground = 7, kLine = 8, kMidLine = 9, kLabel = 16;
constexpr int kYellow = 14, kOlive = 1, kMarker1 = 12, kMarker2 = 13;
constexpr double kPi = 3.14159265358979323846;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The chart of the viewers' graph area, worked by hand: the area spans x 3 .. 803 and
// y 3 .. 693, so its middle pixel is (403, 348); the unit circle has radius 330.
constexpr int kCx = 403, kCy = 348, kR = 330;

const double kChartValues[] = {0.2, 0.5, 1, 2, 5};

// One curve of the chart: a circle (the arcs with the part inside the unit circle only), or
// the real axis when radius is 0.
struct Curve {
    double cx, cy, radius;
    bool clipped;
};

std::vector<Curve> chartCurves() {
    std::vector<Curve> c;
    c.push_back({kCx, kCy, kR, false});  // r = 0
    for (double r : kChartValues) c.push_back({kCx + kR * r / (1 + r), kCy, kR / (1 + r), false});
    for (double x : kChartValues)
        for (double s : {1.0, -1.0}) c.push_back({kCx + kR, kCy - s * kR / x, kR / x, true});
    c.push_back({kCx, kCy, 3, false});  // the centre mark
    c.push_back({0, kCy, 0, false});    // the real axis
    return c;
}

double distToUnitCentre(double x, double y) {
    return std::hypot(x - kCx, y - kCy);
}

// Less than half a pixel from the curve (and, for an arc, inside the unit circle by the same
// half pixel).
bool onCurve(const Curve& c, int x, int y) {
    if (c.radius == 0) return y == kCy && x >= kCx - kR && x <= kCx + kR;
    if (std::fabs(std::hypot(x - c.cx, y - c.cy) - c.radius) >= 0.5) return false;
    return !c.clipped || distToUnitCentre(x, y) < kR + 0.5;
}

// Points along a curve every quarter pixel or so, in floating point.
std::vector<std::pair<double, double>> samples(const Curve& c) {
    std::vector<std::pair<double, double>> out;
    if (c.radius == 0) {
        for (double x = kCx - kR; x <= kCx + kR; x += 0.25) out.push_back({x, kCy});
        return out;
    }
    const int n = static_cast<int>(2 * kPi * c.radius * 4);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n;
        const double x = c.cx + c.radius * std::cos(a), y = c.cy + c.radius * std::sin(a);
        if (c.clipped && distToUnitCentre(x, y) > kR) continue;
        out.push_back({x, y});
    }
    return out;
}

// A label found on a page: its first cell (row, col from 1) and its width in pixels.
struct Found {
    int row = 0, col = 0, width = 0;
    bool found = false;
    double centreX() const { return (col - 1) * 8 + width / 2.0; }
    double centreY() const { return (row - 1) * 16 + 8; }
};

bool cellShows(const Console& con, int page, int row, int col, uint8_t ch, int fg, int bg) {
    const uint8_t* p = con.page(page);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool on = kFontGlyphs[ch][y] & (0x80 >> x);
            const int pixel = p[((row - 1) * 16 + y) * Console::kWidth + (col - 1) * 8 + x];
            if (pixel != (on ? fg : bg)) return false;
        }
    return true;
}

bool labelInk(const Console& con, int page, int row, int col) {
    if (col < 1 || col > Console::kCols) return false;
    const uint8_t* p = con.page(page);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            if (p[((row - 1) * 16 + y) * Console::kWidth + (col - 1) * 8 + x] == kLabel)
                return true;
    return false;
}

Found findLabel(const Console& con, int page, const std::string& text) {
    Found f;
    const int len = static_cast<int>(text.size());
    for (int row = 1; row <= Console::kRows; ++row)
        for (int col = 1; col + len - 1 <= Console::kCols; ++col) {
            bool all = true;
            for (int i = 0; i < len && all; ++i)
                all = cellShows(con, page, row, col + i, static_cast<uint8_t>(text[i]), kLabel,
                                kBackground);
            // A whole label: no label ink in the cells before and after it.
            all = all && !labelInk(con, page, row, col - 1) && !labelInk(con, page, row, col + len);
            if (all) {
                EXPECT_FALSE(f.found) << "\"" << text << "\" twice";
                f = {row, col, 8 * len, true};
            }
        }
    return f;
}

// Every label with the point of the chart it belongs to.
struct LabelPlace {
    std::string text;
    double x, y;
};

std::vector<LabelPlace> labelPlaces() {
    std::vector<LabelPlace> out = {{"0", kCx - kR, kCy}, {"\xEC", kCx + kR, kCy}};
    const char* names[] = {"0.2", "0.5", "1", "2", "5"};
    for (int i = 0; i < 5; ++i) {
        const double r = kChartValues[i], x = kChartValues[i];
        out.push_back({names[i], kCx + kR * (r - 1) / (r + 1), kCy});
        // The arc of x meets the rim at G = (x^2 - 1 + 2jx) / (x^2 + 1).
        const double re = (x * x - 1) / (x * x + 1), im = 2 * x / (x * x + 1);
        out.push_back({std::string("+j") + names[i], kCx + kR * re, kCy - kR * im});
        out.push_back({std::string("-j") + names[i], kCx + kR * re, kCy + kR * im});
    }
    return out;
}

// dB and degrees of G as the reader stores them (an exact zero as -400 dB).
void storeOf(cplx g, float& db, float& deg) {
    const double m = std::abs(g);
    db = m == 0 ? -400.0f : static_cast<float>(20 * std::log10(m));
    deg = static_cast<float>(std::arg(g) * 180 / kPi);
}

// Pixels of one colour inside the graph area of a page.
std::vector<std::pair<int, int>> pixelsOf(const Console& con, int page, int colour) {
    std::vector<std::pair<int, int>> out;
    const uint8_t* p = con.page(page);
    for (int y = 3; y <= 693; ++y)
        for (int x = 3; x <= 803; ++x)
            if (p[y * Console::kWidth + x] == colour) out.push_back({x, y});
    return out;
}

int countColour(const Console& con, int page, int colour) {
    return static_cast<int>(pixelsOf(con, page, colour).size());
}

// The loads whose place is known: G against 50 ohms and the pixel it rounds to.
struct Load {
    const char* name;
    cplx z;
    int x, y;
};
const double kOpen = std::numeric_limits<double>::infinity();
const Load kLoads50[] = {
    {"matched", {50, 0}, 403, 348},
    {"short", {0, 0}, 73, 348},
    {"open", {kOpen, 0}, 733, 348},
    {"+j50", {0, 50}, 403, 18},
    {"-j50", {0, -50}, 403, 678},
    {"25 ohms, r = 0.5", {25, 0}, 293, 348},
    {"100 ohms, r = 2", {100, 0}, 513, 348},
};

}  // namespace

TEST(DisplaySmith, GeometryIsTheGraphAreasMiddlePixel) {
    ViewerState st;
    const SmithGeometry g = smithGeometry(st);
    EXPECT_EQ(g.cx, kCx);
    EXPECT_EQ(g.cy, kCy);
    EXPECT_EQ(g.radius, kR);
    // Every circle and arc on whole pixels.
    for (const Curve& c : chartCurves()) {
        EXPECT_EQ(c.cx, std::round(c.cx));
        EXPECT_EQ(c.cy, std::round(c.cy));
        EXPECT_NEAR(c.radius, std::round(c.radius), 1e-9);
    }
}

// Every pixel the chart sets lies on one of its curves or in a label; every curve is drawn
// all along; the lines through the centre (r = 1 and the real axis) in the mid-line colour;
// nothing outside the graph area changes.
TEST(DisplaySmith, ChartIsItsCirclesArcsAndLabels) {
    Console con;
    con.fillBox(0, 0, Console::kWidth - 1, Console::kHeight - 1, 3);
    ViewerState st;
    drawSmithChart(con, st);
    const uint8_t* p = con.page(0);

    std::vector<Found> labels;
    for (const LabelPlace& l : labelPlaces()) {
        const Found f = findLabel(con, 0, l.text);
        ASSERT_TRUE(f.found) << "label \"" << l.text << "\"";
        labels.push_back(f);
    }
    auto inLabel = [&](int x, int y) {
        for (const Found& f : labels) {
            const int left = (f.col - 1) * 8, top = (f.row - 1) * 16;
            if (x >= left && x < left + f.width && y >= top && y < top + 16) return true;
        }
        return false;
    };

    const std::vector<Curve> curves = chartCurves();
    for (int y = 0; y < Console::kHeight; ++y)
        for (int x = 0; x < Console::kWidth; ++x) {
            const int c = p[y * Console::kWidth + x];
            const bool inArea = x >= 3 && x <= 803 && y >= 3 && y <= 693;
            if (!inArea) {
                ASSERT_EQ(c, 3) << x << ", " << y;
                continue;
            }
            if (c == kBackground || inLabel(x, y)) continue;
            ASSERT_TRUE(c == kLine || c == kMidLine) << x << ", " << y;
            bool near = false;
            for (const Curve& cv : curves) near = near || onCurve(cv, x, y);
            ASSERT_TRUE(near) << "a pixel on no curve: " << x << ", " << y;
        }

    // Along every curve a drawn pixel is never more than a pixel away, except under a label.
    for (const Curve& cv : curves)
        for (const auto& s : samples(cv)) {
            const int x = static_cast<int>(std::lround(s.first));
            const int y = static_cast<int>(std::lround(s.second));
            bool lit = false, covered = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int c = p[(y + dy) * Console::kWidth + x + dx];
                    lit = lit || c == kLine || c == kMidLine;
                    covered = covered || inLabel(x + dx, y + dy);
                }
            ASSERT_TRUE(lit || covered) << "curve (" << cv.cx << ", " << cv.cy << ", " << cv.radius
                                        << ") missing at " << s.first << ", " << s.second;
        }

    EXPECT_EQ(p[183 * Console::kWidth + 568], kMidLine);            // top of r = 1
    EXPECT_EQ(p[kCy * Console::kWidth + 350], kMidLine);            // the real axis
    EXPECT_EQ(p[238 * Console::kWidth + 623], kLine);               // top of r = 2
    EXPECT_EQ(p[678 * Console::kWidth + 403], kLine);               // bottom of the rim
    EXPECT_EQ(p[(kCy - 2) * Console::kWidth + kCx + 2], kMidLine);  // the centre mark
    EXPECT_EQ(p[(kCy + 2) * Console::kWidth + kCx - 2], kMidLine);
}

// Each label sits in whole text cells inside the graph area, close to the point of the chart
// it names, with no curve of the chart passing through its cells.
TEST(DisplaySmith, LabelsSitInFreeCellsBesideWhatTheyName) {
    Console con;
    ViewerState st;
    drawSmithChart(con, st);
    const std::vector<Curve> curves = chartCurves();
    for (const LabelPlace& l : labelPlaces()) {
        const Found f = findLabel(con, 0, l.text);
        ASSERT_TRUE(f.found) << l.text;
        const int left = (f.col - 1) * 8, top = (f.row - 1) * 16;
        EXPECT_GE(left, 3);
        EXPECT_LE(left + f.width - 1, 803);
        EXPECT_GE(top, 3);
        EXPECT_LE(top + 15, 693);
        EXPECT_LT(std::hypot(f.centreX() - l.x, f.centreY() - l.y), 60) << l.text;
        for (const Curve& cv : curves)
            for (const auto& s : samples(cv))
                ASSERT_FALSE(s.first > left - 0.5 && s.first < left + f.width - 0.5 &&
                             s.second > top - 0.5 && s.second < top + 15.5)
                    << "a curve through \"" << l.text << "\" at " << s.first << ", " << s.second;
    }
}

TEST(DisplaySmith, ReflectionOfImpedancesWorkedByHand) {
    struct Case {
        cplx z;
        double z0;
        cplx g;
    };
    const Case cases[] = {
        {{50, 0}, 50, {0, 0}},
        {{0, 0}, 50, {-1, 0}},
        {{0, 50}, 50, {0, 1}},
        {{0, -50}, 50, {0, -1}},
        {{25, 0}, 50, {-1.0 / 3, 0}},
        {{100, 0}, 50, {1.0 / 3, 0}},
        {{50, 50}, 50, {0.2, 0.4}},  // j50 / (100 + j50)
        {{75, 0}, 75, {0, 0}},
        {{25, 0}, 75, {-0.5, 0}},
        {{100, 0}, 75, {1.0 / 7, 0}},
        {{0, 50}, 75, {-5.0 / 13, 12.0 / 13}},  // (-75 + j50) / (75 + j50)
        {{0, -50}, 75, {-5.0 / 13, -12.0 / 13}},
        {{-25, 0}, 50, {-3, 0}},  // a negative resistance lies outside the unit circle
    };
    for (const Case& c : cases) {
        const cplx g = reflectionOfImpedance(c.z, c.z0);
        EXPECT_NEAR(g.real(), c.g.real(), 1e-15) << c.z << " against " << c.z0;
        EXPECT_NEAR(g.imag(), c.g.imag(), 1e-15) << c.z << " against " << c.z0;
    }
    EXPECT_EQ(reflectionOfImpedance({kOpen, 0}, 50), cplx(1, 0));
    EXPECT_EQ(reflectionOfImpedance({0, kOpen}, 75), cplx(1, 0));
    EXPECT_TRUE(std::isnan(reflectionOfImpedance({-50, 0}, 50).real()));
    EXPECT_TRUE(std::isnan(reflectionOfImpedance({kNaN, 0}, 50).real()));

    float db = 0, deg = 0;
    storeOf({0, 1}, db, deg);
    const cplx top = reflectionOfDbDeg(db, deg);
    EXPECT_NEAR(top.real(), 0, 1e-6);
    EXPECT_NEAR(top.imag(), 1, 1e-6);
    EXPECT_NEAR(std::abs(reflectionOfDbDeg(-400, 37)), 1e-20, 1e-33);
}

// Each load as a one-point trace sets exactly the pixel worked out by hand, from G directly
// and from the stores in dB and degrees; with 75 ohms as the reference the same impedances lie
// where (Z - 75) / (Z + 75) puts them.
TEST(DisplaySmith, LoadsLieWhereTheirReflectionPutsThem) {
    const SmithGeometry g = smithGeometry(ViewerState{});
    const Load loads75[] = {
        {"matched", {75, 0}, 403, 348},   {"short", {0, 0}, 73, 348},
        {"open", {kOpen, 0}, 733, 348},   {"25 ohms", {25, 0}, 238, 348},
        {"100 ohms", {100, 0}, 450, 348}, {"+j50", {0, 50}, 276, 43},
        {"-j50", {0, -50}, 276, 653},
    };
    struct Set {
        const Load* loads;
        int n;
        double z0;
    };
    for (const Set& set : {Set{kLoads50, 7, 50}, Set{loads75, 7, 75}})
        for (int i = 0; i < set.n; ++i) {
            const Load& l = set.loads[i];
            const cplx gm = reflectionOfImpedance(l.z, set.z0);
            Console direct, stored;
            drawSmithTrace(direct, g, &gm, 1, kYellow);
            float db = 0, deg = 0;
            storeOf(gm, db, deg);
            drawSmithTraceDbDeg(stored, g, &db, &deg, 1, kYellow);
            for (const Console* con : {&direct, &stored}) {
                const auto px = pixelsOf(*con, 0, kYellow);
                ASSERT_EQ(px.size(), 1u) << l.name << " against " << set.z0;
                EXPECT_EQ(px[0], std::make_pair(l.x, l.y)) << l.name << " against " << set.z0;
            }
        }

    // On the chart the 50-ohm loads fall on the lines that name them: the rim, the real axis,
    // and the r = 0.5 and r = 2 circles where they cross it.
    Console chart;
    drawSmithChart(chart, ViewerState{});
    for (const Load& l : kLoads50)
        if (l.z != cplx(50, 0)) {
            EXPECT_NE(chart.getPixel(l.x, l.y), kBackground) << l.name;
        }
    Console r05;
    r05.drawCircle(513, 348, 220, 1);
    EXPECT_EQ(r05.getPixel(293, 348), 1);
    Console r2;
    r2.drawCircle(623, 348, 110, 1);
    EXPECT_EQ(r2.getPixel(513, 348), 1);
}

// 25 ohms in series with an inductor swept from 0 to a reactance of 2000 ohms: the trace runs
// along the upper half of the r = 0.5 circle from the real axis to near the open end; with a
// capacitor it runs along the lower half.
TEST(DisplaySmith, SeriesRLTracesAnArcOfItsResistanceCircle) {
    const SmithGeometry g = smithGeometry(ViewerState{});
    for (double sign : {1.0, -1.0}) {
        std::vector<cplx> gm;
        for (int k = 0; k <= 800; ++k)
            gm.push_back(reflectionOfImpedance({25, sign * 2000.0 * k * k / (800.0 * 800.0)}, 50));
        Console con;
        drawSmithTrace(con, g, gm.data(), static_cast<int>(gm.size()), kYellow);
        const auto px = pixelsOf(con, 0, kYellow);
        ASSERT_GT(px.size(), 500u);
        int minX = 10000, maxX = 0;
        for (const auto& p : px) {
            EXPECT_LT(std::fabs(std::hypot(p.first - 513.0, p.second - 348.0) - 220), 1.0)
                << p.first << ", " << p.second;
            EXPECT_TRUE(sign > 0 ? p.second <= 348 : p.second >= 348);
            minX = std::min(minX, p.first);
            maxX = std::max(maxX, p.first);
        }
        EXPECT_EQ(minX, 293);  // from the real axis
        EXPECT_GE(maxX, 725);  // to near the open end: x = 40 has G = 0.998 + 0.050j
        // Through the top (bottom) of the circle, x = 1.5 (-1.5): G = (1 + 2j) / 3 (conjugate).
        const int apex = sign > 0 ? 128 : 568;
        bool passed = false;
        for (const auto& p : px)
            passed = passed || (std::abs(p.first - 513) <= 1 && std::abs(p.second - apex) <= 1);
        EXPECT_TRUE(passed);
    }
}

// Points outside the unit circle: a trace to them runs to the rim and stops; every trace pixel
// keeps the rim's half-pixel rule; segments with an end that is not a number are left out.
TEST(DisplaySmith, TracesAreClippedAtTheRim) {
    const SmithGeometry g = smithGeometry(ViewerState{});

    // From the centre to G = -3 (a negative resistance of 25 ohms): the real axis up to the rim.
    const cplx toLeft[] = {0, reflectionOfImpedance({-25, 0}, 50)};
    Console left;
    EXPECT_EQ(left.getPixel(73, 348), 0);
    drawSmithTrace(left, g, toLeft, 2, kYellow);
    const auto px = pixelsOf(left, 0, kYellow);
    EXPECT_EQ(px.size(), 331u);
    for (const auto& p : px) EXPECT_TRUE(p.second == 348 && p.first >= 73 && p.first <= 403);

    // An active part going outside the rim and back: a thousand points on a loop of radius 0.9
    // around G = 0.5, reaching |G| = 1.4, and a far point beyond.
    std::vector<cplx> loop;
    for (int k = 0; k < 1000; ++k) loop.push_back(0.5 + std::polar(0.9, 2 * kPi * k / 999));
    loop.push_back({1e300, -1e300});
    loop.push_back({0.2, 0.1});
    Console active;
    drawSmithTrace(active, g, loop.data(), static_cast<int>(loop.size()), kYellow);
    const auto apx = pixelsOf(active, 0, kYellow);
    ASSERT_GT(apx.size(), 100u);
    int rimPixels = 0;
    for (const auto& p : apx) {
        const int64_t d2 = (p.first - 403) * (p.first - 403) + (p.second - 348) * (p.second - 348);
        ASSERT_LE(d2, 330 * 330 + 330) << p.first << ", " << p.second;
        rimPixels += d2 > 330 * 330 - 330;
    }
    EXPECT_GT(rimPixels, 2);  // the trace reaches the rim where it leaves and enters

    const cplx gaps[] = {{-0.5, 0}, {kNaN, 0}, {0.5, 0}, {0.5, 0.5}};
    Console gapped;
    drawSmithTrace(gapped, g, gaps, 4, kYellow);
    Console expected;
    expected.drawLine(568, 348, 568, 183, kYellow);
    EXPECT_EQ(std::memcmp(gapped.page(0), expected.page(0), Console::kPageBytes), 0);
}

TEST(DisplaySmith, MarkerCrossesSitOnTheirPoints) {
    const SmithGeometry g = smithGeometry(ViewerState{});
    Console con;
    drawSmithMarker(con, g, {0.5, 0.5}, kMarker1);  // (568, 183)
    drawSmithMarker(con, g, {-3, 0}, kMarker2);     // outside: on the rim at (73, 348)
    drawSmithMarker(con, g, {kNaN, 0}, kMarker2);
    for (int d = -4; d <= 4; ++d) {
        EXPECT_EQ(con.getPixel(568 + d, 183), kMarker1);
        EXPECT_EQ(con.getPixel(568, 183 + d), kMarker1);
        EXPECT_EQ(con.getPixel(73 + d, 348), kMarker2);
        EXPECT_EQ(con.getPixel(73, 348 + d), kMarker2);
    }
    EXPECT_EQ(countColour(con, 0, kMarker1), 17);
    EXPECT_EQ(countColour(con, 0, kMarker2), 17);
}

namespace {

// A one-port sweep whose every point is the load z (against 50 ohms), and, for a two-port
// file, s22 every point the load z2.
void fillLoads(Screen& s, cplx z, cplx z2) {
    Trace& s11 = s.first();
    Trace& s22 = s.second();
    for (int k = 0; k < s.v.sd.pointCount; ++k) {
        storeOf(reflectionOfImpedance(z, 50), s11.db[k], s11.deg[k]);
        storeOf(reflectionOfImpedance(z2, 50), s22.db[k], s22.deg[k]);
    }
    s11.valuesChanged();
    s22.valuesChanged();
}

// 25 ohms with a reactance rising from -200 to +200 ohms over the sweep.
void fillSeriesRx(Screen& s) {
    Trace& s11 = s.first();
    Trace& s22 = s.second();
    const int n = s.v.sd.pointCount;
    for (int k = 0; k < n; ++k) {
        const cplx z(25, -200 + 400.0 * k / (n - 1));
        storeOf(reflectionOfImpedance(z, 50), s11.db[k], s11.deg[k]);
        storeOf(reflectionOfImpedance(z * 4.0, 50), s22.db[k], s22.deg[k]);
    }
    s11.valuesChanged();
    s22.valuesChanged();
}

bool samePage(const Console& a, int pa, const Console& b, int pb) {
    return std::memcmp(a.page(pa), b.page(pb), Console::kPageBytes) == 0;
}

}  // namespace

// The view on the graph screen: chart and traces on the background page, markers on top, the
// panel and readout as in the curves view.
TEST(DisplaySmith, FullRedrawShowsTheShownParameterAndTheMarkers) {
    Screen s(reflviewProgram());
    fillLoads(s, {100, 0}, {25, 0});
    smithFullRedraw(s.v);
    // Page 2: the trace (every point the same: one pixel), no marker.
    EXPECT_EQ(s.pixel(2, 513, 348), kYellow);
    EXPECT_EQ(countColour(s.con, 2, kYellow), 1);
    EXPECT_EQ(countColour(s.con, 2, kMarker1) + countColour(s.con, 2, kMarker2), 0);
    // Page 0: both markers on that point, the second drawn last.
    EXPECT_EQ(s.pixel(0, 513, 348), kMarker2);
    EXPECT_EQ(s.pixel(0, 513 + 4, 348), kMarker2);
    EXPECT_EQ(s.con.workPage(), 0);
    EXPECT_EQ(s.con.visiblePage(), 0);

    // The panel and readout are those of the curves view.
    Screen curves(reflviewProgram());
    fillLoads(curves, {100, 0}, {25, 0});
    fullRedraw(curves.v);
    for (int row = 1; row <= 48; ++row)
        EXPECT_EQ(s.text(0, row, 102, 27), curves.text(0, row, 102, 27)) << "row " << row;
    for (int row = 45; row <= 47; ++row)
        EXPECT_EQ(s.text(0, row, 1, 100), curves.text(0, row, 1, 100)) << "row " << row;

    // The second parameter alone in the first colour; both in the curves' two colours.
    s.v.st.portCount = 2;
    s.v.st.paramChoice = kParamSecond;
    s.show();
    smithFullRedraw(s.v);
    EXPECT_EQ(s.pixel(2, 293, 348), kYellow);
    EXPECT_EQ(countColour(s.con, 2, kYellow), 1);
    s.v.st.paramChoice = kParamBoth;
    s.show();
    smithFullRedraw(s.v);
    EXPECT_EQ(s.pixel(2, 513, 348), kYellow);
    EXPECT_EQ(s.pixel(2, 293, 348), kOlive);
    EXPECT_EQ(s.pixel(0, 293 - 4, 348), kMarker2);  // crosses on both traces
    EXPECT_EQ(s.pixel(0, 513 - 4, 348), kMarker2);
}

// A marker move redraws only the markers over the background: the same picture as a full
// redraw with the marker there.
TEST(DisplaySmith, MarkerRedrawGivesTheFullRedrawsPicture) {
    Screen s(reflviewProgram());
    fillSeriesRx(s);
    smithFullRedraw(s.v);
    for (int offset : {0, 37, 400, 799, 800}) {
        s.v.st.markers[0].offset = offset;
        s.v.st.markers[0].index = markerIndex(s.v.st, s.v.sd, offset);
        smithMarkerRedraw(s.v);
        Screen full(reflviewProgram());
        fillSeriesRx(full);
        full.v.st.markers[0].offset = offset;
        full.v.st.markers[0].index = s.v.st.markers[0].index;
        smithFullRedraw(full.v);
        EXPECT_TRUE(samePage(s.con, 0, full.con, 0)) << "offset " << offset;
        EXPECT_TRUE(samePage(s.con, 2, full.con, 2));
    }
}

// While points are stepped the background holds the chart alone and every marker redraw draws
// the trace up to the last point written; markers beyond it are not shown yet.
TEST(DisplaySmith, SteppedPointsGrowTheTrace) {
    Screen s(reflviewProgram());
    fillSeriesRx(s);
    Screen finished(reflviewProgram());
    fillSeriesRx(finished);
    smithFullRedraw(finished.v);

    s.v.st.stepping = 1;
    s.v.st.scanDone = 0;
    s.v.st.lastPoint = 0;
    smithFullRedraw(s.v);
    EXPECT_EQ(countColour(s.con, 2, kYellow), 0);
    EXPECT_EQ(countColour(s.con, 0, kMarker1), 0);

    s.v.st.lastPoint = 150;  // marker 1 is at point 50, marker 2 at point 100
    smithMarkerRedraw(s.v);
    EXPECT_EQ(countColour(s.con, 2, kYellow), 0);
    EXPECT_GT(countColour(s.con, 0, kMarker1), 0);
    EXPECT_GT(countColour(s.con, 0, kMarker2), 0);
    const int partial = countColour(s.con, 0, kYellow);
    EXPECT_GT(partial, 0);

    s.v.st.lastPoint = 75;
    smithMarkerRedraw(s.v);
    EXPECT_EQ(countColour(s.con, 0, kMarker2), 0);
    EXPECT_LT(countColour(s.con, 0, kYellow), partial);

    // Stepping done: the last full redraw puts the whole trace into the background.
    s.v.st.stepping = 0;
    s.v.st.scanDone = 1;
    smithFullRedraw(s.v);
    EXPECT_TRUE(samePage(s.con, 2, finished.con, 2));
    EXPECT_TRUE(samePage(s.con, 0, finished.con, 0));
}

// Stores holding anything a file or an earlier sweep can leave: every trace and marker pixel
// still keeps the rim's rule, nothing lands outside the chart, nothing breaks.
TEST(DisplaySmith, HostileStoresStayInsideTheRim) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    const float dbs[] = {0, inf, -inf, nan, 3e38f, -3e38f, 6, -400, 1e-30f, 200};
    const float degs[] = {0, 90, inf, nan, 1e30f, -1e30f, -180, 180, 45, 720};
    std::vector<float> db, deg;
    for (float d : dbs)
        for (float a : degs) {
            db.push_back(d);
            deg.push_back(a);
        }
    Screen s(reflviewProgram());
    s.linearSweep(static_cast<int>(db.size()), 1e6, 5e6);
    s.first().db = db;
    s.first().deg = deg;
    s.first().valuesChanged();
    for (int m : {0, 37, 99}) {
        s.v.st.markers[0].index = m;
        s.v.st.markers[1].index = m + 1;
        smithFullRedraw(s.v);
        for (const auto& p : pixelsOf(s.con, 2, kYellow)) {
            const int64_t d2 =
                (p.first - 403) * (p.first - 403) + (p.second - 348) * (p.second - 348);
            ASSERT_LE(d2, 330 * 330 + 330) << p.first << ", " << p.second;
        }
        for (int colour : {kMarker1, kMarker2})
            for (const auto& p : pixelsOf(s.con, 0, colour)) {
                const double d = std::hypot(p.first - 403.0, p.second - 348.0);
                ASSERT_LE(d, 330 + 4 * std::sqrt(2.0) + 0.5) << p.first << ", " << p.second;
            }
    }
    EXPECT_GT(countColour(s.con, 2, kYellow), 100);
}
