// The curves and marker lines on the composition page and the finished picture on page 0:
// positions, clamping, which curves are drawn, the trimmed delay curve, partial sweeps and
// values that have no place on a scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "apps/programs.h"
#include "display_fixture.h"

using display_test::px;
using display_test::Screen;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kYellow = 14, kOlive = 1, kBrightGreen = 10, kGreen = 2;

struct Extent {
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
};

// Where the pixels of one colour lie inside the graph rectangle of page 0.
Extent extentOf(const Screen& s, int colour) {
    Extent e;
    for (int y = 3; y <= 693; ++y)
        for (int x = 3; x <= 803; ++x)
            if (s.pixel(0, x, y) == colour) {
                e.minX = std::min(e.minX, x);
                e.maxX = std::max(e.maxX, x);
                e.minY = std::min(e.minY, y);
                e.maxY = std::max(e.maxY, y);
            }
    return e;
}

// A sweep whose values alternate between two levels, so that every point is a corner.
void zigzag(std::vector<double>& store, double even, double odd) {
    for (size_t k = 0; k < store.size(); ++k) store[k] = k % 2 ? odd : even;
}

// Every point of the shown traces converted in the display mode, as a load converts them.
void convertAll(Screen& s) {
    s.v.prog.convertPoints(s.v.st, s.v.sd, 0, s.v.sd.pointCount);
}

}  // namespace

TEST(DisplayCurves, PointsSpreadEvenlyAndValuesOutsideTheScaleSitOnTheBorders) {
    Screen s(reflviewProgram());  // mode 0: left scale 0 ... 100
    s.fill(0, kNaN, 0, 0);
    zigzag(s.first().q1, -50, 150);
    fullRedraw(s.v);
    for (int k = 0; k < 401; ++k) {
        const int x = 3 + 2 * k;
        EXPECT_EQ(s.pixel(0, x, k % 2 ? 3 : 693), kYellow) << k;
        EXPECT_NE(s.pixel(0, x, k % 2 ? 693 : 3), kYellow) << k;
    }
    const Extent e = extentOf(s, kYellow);
    EXPECT_EQ(e.minX, 3);
    EXPECT_EQ(e.maxX, 803);
    EXPECT_EQ(e.minY, 3);
    EXPECT_EQ(e.maxY, 693);
}

TEST(DisplayCurves, ValuesInsideTheScaleAndASegmentToAnOutsideValue) {
    Screen s(reflviewProgram());
    s.fill(50, kNaN, 0, 0);    // y = 3 + (100 - 50) * 6.9 = 348
    s.first().q1[100] = 10;    // y = 624
    s.first().q1[200] = 1000;  // above Max: the segment runs to (403, 3)
    fullRedraw(s.v);
    EXPECT_EQ(s.pixel(0, 50, 348), kYellow);
    EXPECT_EQ(s.pixel(0, 203, 624), kYellow);
    EXPECT_EQ(s.pixel(0, 403, 3), kYellow);
    EXPECT_EQ(s.pixel(0, 403, 2), 0);  // never past the border
    EXPECT_EQ(extentOf(s, kYellow).minY, 3);
}

TEST(DisplayCurves, LogScaleOfReflview) {
    Screen s(reflviewProgram());
    s.v.st.displayMode = 10;  // Min 1, Max 100: y = 3 + (2 - log10 v) * 345
    s.fill(10, kNaN, 0, 0);
    s.first().q1[50] = 100;  // on Max: top border
    s.first().q1[60] = 1;    // on Min: bottom border
    s.first().q1[300] = 0;   // no logarithm: bottom border
    s.first().q1[350] = -5;
    fullRedraw(s.v);
    EXPECT_EQ(s.pixel(0, 30, 348), kYellow);
    EXPECT_EQ(s.pixel(0, 103, 3), kYellow);
    EXPECT_EQ(s.pixel(0, 123, 693), kYellow);
    EXPECT_EQ(s.pixel(0, 603, 693), kYellow);
    EXPECT_EQ(s.pixel(0, 703, 693), kYellow);
}

TEST(DisplayCurves, EveryPointLiesOnThePixelOfItsPositionAndValue) {
    // Point counts whose column steps are whole, halves and other fractions of a pixel, on a
    // linear scale (mode 0, 0 ... 100) and on the logarithmic one (mode 10, 1 ... 100), with
    // values that also cross both borders.
    for (int mode : {0, 10})
        for (int points : {401, 601, 777, 801, 1601}) {
            Screen s(reflviewProgram());
            s.linearSweep(points, 1e6, 2e6);
            s.v.st.displayMode = mode;
            s.v.st.showMode = 1;
            s.v.st.markers[0].offset = s.v.st.markers[1].offset = 2000;  // off the page
            s.fill(0, 0, 0, 0);
            for (int k = 0; k < points; ++k) {
                const double wave = std::sin(k * 0.37);
                s.first().q1[k] = mode == 0 ? 50 + 70 * wave : std::pow(10.0, 1 + 1.2 * wave);
            }
            fullRedraw(s.v);
            for (int k = 0; k < points; ++k) {
                const double x = 3 + 800.0 * k / (points - 1);
                const double v = s.first().q1[k];
                double y = mode == 0 ? 3 + (100 - v) * 690 / 100 : 3 + (2 - std::log10(v)) * 345;
                y = std::min(std::max(y, 3.0), 693.0);
                EXPECT_EQ(s.pixel(0, px(x), px(y)), kYellow)
                    << "mode " << mode << " points " << points << " k " << k;
            }
        }
}

TEST(DisplayCurves, ShowModeOneHidesBothGreenCurves) {
    for (int showMode : {0, 1}) {
        Screen s(reflviewProgram());
        s.v.st.portCount = 2;
        s.v.st.paramChoice = kParamBoth;
        s.v.st.showMode = showMode;
        s.fill(20, 0, 60, 100);
        fullRedraw(s.v);
        EXPECT_GT(s.graphPixels(0, kYellow), 0);
        EXPECT_GT(s.graphPixels(0, kOlive), 0);
        EXPECT_EQ(s.graphPixels(0, kBrightGreen) > 0, showMode == 0);
        EXPECT_EQ(s.graphPixels(0, kGreen) > 0, showMode == 0);
    }
}

TEST(DisplayCurves, OnlyBothParametersDrawFourCurves) {
    for (int choice : {1, 2, 3}) {
        Screen s(transviewProgram());
        s.v.st.paramChoice = choice;
        s.fill(-20, 0, -60, 100);
        fullRedraw(s.v);
        EXPECT_GT(s.graphPixels(0, kYellow), 0) << choice;
        EXPECT_GT(s.graphPixels(0, kBrightGreen), 0) << choice;
        EXPECT_EQ(s.graphPixels(0, kOlive) > 0, choice == 3) << choice;
        EXPECT_EQ(s.graphPixels(0, kGreen) > 0, choice == 3) << choice;
    }
}

TEST(DisplayCurves, LaterCurvesLieOverEarlierOnes) {
    Screen s(reflviewProgram());
    s.v.st.portCount = 2;
    s.v.st.paramChoice = kParamBoth;
    s.fill(50, 0, 50, 100);  // both left curves on y = 348, the primary right curve too
    fullRedraw(s.v);
    EXPECT_EQ(s.pixel(0, 300, 348), kBrightGreen);
    s.fill(50, 100, 50, 100);  // right curves elsewhere: the second parameter's left curve wins
    fullRedraw(s.v);
    EXPECT_EQ(s.pixel(0, 300, 348), kOlive);
    EXPECT_EQ(s.pixel(0, 300, px(3 + 125 * 690.0 / 450)), kGreen);
}

TEST(DisplayCurves, TheDelayCurveCoversOnlyTheWrittenStretch) {
    struct Case {
        int points, aperture, firstPoint, lastPoint;
    };
    // Even apertures lose a / 2 points at each end; odd ones ceil(a / 2) at the start and
    // floor(a / 2) at the end. The conversion leaves those points without a delay, and the
    // curve runs over the points that have one.
    for (const Case c :
         {Case{401, 4, 2, 398}, Case{57, 9, 5, 52}, Case{301, 3, 2, 299}, Case{401, 2, 1, 399}}) {
        SCOPED_TRACE(testing::Message() << c.points << " points, aperture " << c.aperture);
        Screen s(transviewProgram());
        s.linearSweep(c.points, 1e6, 2e6);
        s.v.st.displayMode = 2;  // delay scale 0 ... 100
        s.v.st.delayAperture = c.aperture;
        s.fill(kNaN, 0, 0, 0);
        convertAll(s);
        // The gain curve away, and the delays that were written alternating across the scale.
        Trace& t = s.first();
        for (int k = 0; k < c.points; ++k) {
            t.q1[k] = kNaN;
            EXPECT_EQ(std::isnan(t.q2[k]), k < c.firstPoint || k > c.lastPoint) << k;
            if (!std::isnan(t.q2[k])) t.q2[k] = k % 2 ? 100 : 0;
        }
        fullRedraw(s.v);
        const Extent e = extentOf(s, kBrightGreen);
        EXPECT_EQ(e.minX, px(3 + 800.0 * c.firstPoint / (c.points - 1)));
        EXPECT_EQ(e.maxX, px(3 + 800.0 * c.lastPoint / (c.points - 1)));
    }
}

TEST(DisplayCurves, AnApertureAsWideAsTheSweepLeavesNoDelayCurve) {
    // 401 points: an aperture of 400 or more leaves at most one point with a delay, so no
    // segment; whatever the stores held before is converted away.
    for (const int aperture : {400, 401, 5243, 2147483646, 2147483647}) {
        Screen s(transviewProgram());
        s.v.st.displayMode = 2;
        s.v.st.delayAperture = aperture;
        s.fill(-50, 50, 0, 0);
        convertAll(s);
        fullRedraw(s.v);
        EXPECT_EQ(s.graphPixels(0, kBrightGreen), 0) << aperture;
        EXPECT_GT(s.graphPixels(0, kYellow), 0) << aperture;
    }
}

TEST(DisplayCurves, OnlyTheDelayModeTrimsTheRightCurve) {
    // Converted with an aperture of 16: the phase of mode 0 runs over the whole sweep, the
    // delay of mode 2 loses 8 points at each end.
    for (const int mode : {0, 2}) {
        Screen s(transviewProgram());
        s.v.st.displayMode = mode;
        s.v.st.delayAperture = 16;
        s.fill(-50, 0, 0, 0);
        convertAll(s);
        fullRedraw(s.v);
        const int trimmed = mode == 2 ? 8 : 0;
        EXPECT_EQ(extentOf(s, kBrightGreen).minX, 3 + 2 * trimmed) << mode;
        EXPECT_EQ(extentOf(s, kBrightGreen).maxX, 803 - 2 * trimmed) << mode;
    }
    // The curve draws the delays the stores hold: where every point has one, the delay curve
    // runs over the whole sweep whatever the aperture.
    Screen s(transviewProgram());
    s.v.st.displayMode = 2;
    s.v.st.delayAperture = 16;
    s.fill(-50, 50, 0, 0);
    fullRedraw(s.v);
    EXPECT_EQ(extentOf(s, kBrightGreen).minX, 3);
    EXPECT_EQ(extentOf(s, kBrightGreen).maxX, 803);
}

TEST(DisplayCurves, APartialSweepEndsAtTheLastPointComputed) {
    Screen s(reflviewProgram());
    s.v.st.scanDone = 0;
    s.v.st.lastPoint = 57;
    s.fill(50, 75, 0, 0);  // yellow on y = 348, green on y = 233
    fullRedraw(s.v);
    EXPECT_EQ(extentOf(s, kYellow).maxX, 3 + 2 * 57);
    EXPECT_EQ(extentOf(s, kBrightGreen).maxX, 3 + 2 * 57);
    EXPECT_EQ(s.pixel(0, 3 + 2 * 57, 348), kYellow);
    EXPECT_EQ(s.pixel(0, 3 + 2 * 57, 233), kBrightGreen);
    // The marker lines run the full height all the same.
    for (int y = 3; y <= 693; ++y) EXPECT_EQ(s.pixel(0, 203, y), 13) << y;
    EXPECT_EQ(s.pixel(0, 103, 3), 12);
    EXPECT_EQ(s.pixel(0, 103, 693), 12);
    EXPECT_EQ(s.v.st.scanDone, 0);
}

TEST(DisplayCurves, MarkerLinesStandAtTheirOffsets) {
    Screen s(transviewProgram());
    s.v.st.markers[0].offset = 0;
    s.v.st.markers[1].offset = 800;
    s.fill(kNaN, kNaN, kNaN, kNaN);
    fullRedraw(s.v);
    for (int y = 3; y <= 693; ++y) {
        EXPECT_EQ(s.pixel(0, 3, y), 12);
        EXPECT_EQ(s.pixel(0, 803, y), 13);
    }
    EXPECT_EQ(s.pixel(0, 3, 2), 0);
    EXPECT_EQ(s.pixel(0, 803, 694), 0);
}

TEST(DisplayCurves, EqualScaleLimitsPutTheCurveOnTheMiddleLine) {
    struct Case {
        int mode;
        double max, min;
    };
    for (const Case c :
         {Case{0, 5, 5}, Case{10, 20, 20}, Case{10, 100, 0}, Case{10, 100, -1}, Case{0, kInf, 0}}) {
        Screen s(reflviewProgram());
        s.v.st.displayMode = c.mode;
        s.v.st.scale1Max[c.mode] = c.max;
        s.v.st.scale1Min[c.mode] = c.min;
        s.v.st.scale2Max[c.mode] = 7;
        s.v.st.scale2Min[c.mode] = 7;
        s.fill(0, 0, 0, 0);
        for (int k = 0; k < 401; ++k) {
            s.first().q1[k] = k * 13.0 - 900;
            s.first().q2[k] = 1e6 - k;
        }
        s.first().q1[10] = kInf;
        s.v.st.showMode = 1;  // the yellow curve alone
        fullRedraw(s.v);
        const Extent yellow = extentOf(s, kYellow);
        EXPECT_EQ(yellow.minY, 348) << c.mode << " " << c.max << " " << c.min;
        EXPECT_EQ(yellow.maxY, 348);
        EXPECT_EQ(yellow.minX, 3);
        EXPECT_EQ(yellow.maxX, 803);
        s.v.st.showMode = 0;
        fullRedraw(s.v);
        const Extent green = extentOf(s, kBrightGreen);
        EXPECT_EQ(green.minY, 348);
        EXPECT_EQ(green.maxY, 348);
        EXPECT_EQ(green.minX, 3);
        EXPECT_EQ(green.maxX, 803);
    }
}

TEST(DisplayCurves, InfiniteValuesClampAndASegmentWithANaNEndIsLeftOut) {
    Screen s(reflviewProgram());
    s.fill(50, kNaN, 0, 0);
    s.first().q1[100] = kNaN;
    s.first().q1[150] = -kInf;
    s.first().q1[250] = kInf;
    fullRedraw(s.v);
    for (int x = 202; x <= 204; ++x) EXPECT_NE(s.pixel(0, x, 348), kYellow) << x;
    EXPECT_EQ(s.pixel(0, 201, 348), kYellow);
    EXPECT_EQ(s.pixel(0, 205, 348), kYellow);
    EXPECT_EQ(s.pixel(0, 303, 693), kYellow);
    EXPECT_EQ(s.pixel(0, 503, 3), kYellow);
    EXPECT_EQ(s.graphPixels(0, kBrightGreen), 0);
}

TEST(DisplayCurves, TheFinishedPictureIsOnPageZero) {
    Screen s(transviewProgram());
    s.fill(-30, 20, 0, 0);
    fullRedraw(s.v);
    EXPECT_EQ(s.con.workPage(), 0);
    EXPECT_EQ(s.con.visiblePage(), 0);
    EXPECT_EQ(std::memcmp(s.con.page(0), s.con.page(1), Console::kPageBytes), 0);
    // The background page keeps neither curves nor markers.
    EXPECT_EQ(s.pixel(2, 103, 50), 7);
}
