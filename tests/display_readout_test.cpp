// The marker readout: frequencies and values at both markers and their difference, the
// fields that stay empty, and what replaces digits that cannot be shown.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "apps/programs.h"
#include "display_fixture.h"

using display_test::Screen;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The curves and the expected values are computed with this same constant, so they agree to the
// last printed decimal. Using another pi on one side only could change the rounding.
constexpr double kPi = 3.1415926;

std::string fixed(int width, int decimals, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
    return buf;
}

// What a suppressed field should read as. The count must be the width of that field, since the
// comparison is exact.
std::string blanks(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}

// A series R-C of 10 ohms and 100 pF, worked out at every frequency of the sweep: |z| and
// arg(z) in degrees as reflview's mode 0 shows them.
void seriesRc(Screen& s) {
    for (int k = 0; k < s.v.sd.pointCount; ++k) {
        const double x = -1 / (2 * kPi * s.v.sd.sweep.plot[k] * 100e-12);
        s.first().q1[k] = std::hypot(10.0, x);
        s.first().q2[k] = std::atan2(x, 10.0) * 180 / kPi;
    }
}

// A transmission of -1.5 dB whose phase falls by half a degree from each point to the next,
// converted in the viewer's display mode over points 0 .. end - 1 into stores as a load leaves
// them (empty).
void fallingPhase(Screen& s, int end) {
    Trace& t = s.first();
    for (int k = 0; k < t.count(); ++k) {
        t.db[k] = -1.5f;
        t.deg[k] = -0.5f * static_cast<float>(k);
    }
    t.valuesChanged();
    t.q1.clear();
    t.q2.clear();
    s.v.prog.convertPoints(s.v.st, s.v.sd, 0, end);
}

// The group delay of that phase in us, -dphi / domega, on points `step` hertz apart: half a
// degree per step whatever the aperture.
double fallingPhaseDelay(double step) {
    return 1e6 * (0.5 / 360) / step;
}

// The number shown in a field, read back.
double shown(const std::string& text) {
    // Skips leading spaces and stops at the first character that isn't part of a number. It serves
    // where the value matters but the number of decimals shown does not.
    return std::strtod(text.c_str(), nullptr);
}

}  // namespace

// The sweep has 400 steps over 4 MHz, 10 kHz each, so point 50 lies at 1.5 MHz and point 100 at 2
// MHz. The expected values are worked out from these frequencies and not read from the curves,
// which also catches a marker that takes the wrong point.
TEST(DisplayReadout, ReflviewShowsBothMarkersAndTheirDifference) {
    Screen s(reflviewProgram());  // 401 points, 1 ... 5 MHz, markers on points 50 and 100
    seriesRc(s);
    fullRedraw(s.v);
    const double f1 = 1.5e6, f2 = 2e6;
    const double z1 = std::hypot(10.0, 1 / (2 * kPi * f1 * 100e-12));
    const double z2 = std::hypot(10.0, 1 / (2 * kPi * f2 * 100e-12));
    const double a1 = -std::atan2(1 / (2 * kPi * f1 * 100e-12), 10.0) * 180 / kPi;
    const double a2 = -std::atan2(1 / (2 * kPi * f2 * 100e-12), 10.0) * 180 / kPi;
    struct Row {
        int row;
        double f, z, a;
    };
    // The third row is marker 2 minus marker 1, in this order, for the frequency and for both
    // values.
    for (const Row r :
         {Row{45, f1, z1, a1}, Row{46, f2, z2, a2}, Row{47, f2 - f1, z2 - z1, a2 - a1}}) {
        EXPECT_EQ(s.text(0, r.row, 13, 12), fixed(12, 2, r.f)) << r.row;
        EXPECT_EQ(s.text(0, r.row, 29, 14), fixed(14, 3, r.z)) << r.row;
        EXPECT_EQ(s.text(0, r.row, 46, 14), fixed(14, 3, r.a)) << r.row;
        EXPECT_EQ(s.text(0, r.row, 26, 2), "Hz");
        EXPECT_EQ(s.text(0, r.row, 44, 1), "Ω");
        EXPECT_EQ(s.text(0, r.row, 61, 3), "deg");
    }
    EXPECT_EQ(s.text(0, 45, 13, 12), "  1500000.00");
    // Numbers in ordinary text colours.
    EXPECT_EQ(s.cellColours(0, 45, 24), (std::set<int>{0, 15}));
}

TEST(DisplayReadout, ReflviewOverscale) {
    struct Case {
        double at1, at2;
        std::string row45, row47;
    };
    const std::string over = "  overscale  ";
    for (const Case& c : {Case{2e10, 1, over, over}, Case{1e9, 0, "1000000000.000", over},
                          Case{999999999.97, 0, " 999999999.970", "-999999999.970"},
                          Case{9999999999.98, 0, over, over},
                          Case{9999999999.97, 9999999999.97, "9999999999.970", "         0.000"},
                          // Two overscale values have no difference to show.
                          Case{-999999999.98, -999999999.98, over, over}, Case{kNaN, 5, over, over},
                          Case{-kInf, 5, over, over}}) {
        Screen s(reflviewProgram());
        s.fill(0, 0, 0, 0);
        s.first().q1[50] = c.at1;
        s.first().q1[100] = c.at2;
        s.first().q2[50] = c.at1;  // the right field follows the same rule
        s.first().q2[100] = c.at2;
        fullRedraw(s.v);
        EXPECT_EQ(s.text(0, 45, 29, static_cast<int>(c.row45.size())), c.row45) << c.at1;
        EXPECT_EQ(s.text(0, 47, 29, static_cast<int>(c.row47.size())), c.row47) << c.at1;
        EXPECT_EQ(s.text(0, 45, 46, static_cast<int>(c.row45.size())), c.row45) << c.at1;
        EXPECT_EQ(s.text(0, 47, 46, static_cast<int>(c.row47.size())), c.row47) << c.at1;
    }
}

TEST(DisplayReadout, BothMarkersOnOnePointGiveZeroDifferences) {
    Screen s(reflviewProgram());
    seriesRc(s);
    s.v.st.markers[1].index = s.v.st.markers[0].index;
    fullRedraw(s.v);
    EXPECT_EQ(s.text(0, 47, 13, 12), fixed(12, 2, 0));
    EXPECT_EQ(s.text(0, 47, 29, 14), fixed(14, 3, 0));
    EXPECT_EQ(s.text(0, 47, 46, 14), fixed(14, 3, 0));
}

TEST(DisplayReadout, FrequenciesAboveOneGigahertzReadCorrectly) {
    Screen s(reflviewProgram());
    // The step is 2 GHz / 400 = 5 MHz. "1250000000.00" would take 13 characters in a field of 12,
    // so the frequencies are compared by value, and the check of column 25 proves that the space
    // before "Hz" is not overwritten.
    s.linearSweep(401, 1e9, 3e9);  // markers on 1.25 GHz and 1.5 GHz
    s.fill(1, 1, 1, 1);
    fullRedraw(s.v);
    EXPECT_DOUBLE_EQ(shown(s.text(0, 45, 13, 12)), 1.25e9);
    EXPECT_DOUBLE_EQ(shown(s.text(0, 46, 13, 12)), 1.5e9);
    EXPECT_EQ(s.text(0, 45, 25, 3), " Hz");
}

TEST(DisplayReadout, TransviewFieldsByMode) {
    Screen s(transviewProgram());
    for (int k = 0; k < 401; ++k) {
        s.first().q1[k] = -3.0 - k / 7.0;
        s.first().q2[k] = 170.0 - k / 3.0;
    }
    const double g1 = -3.0 - 50 / 7.0, g2 = -3.0 - 100 / 7.0;
    const double p1 = 170.0 - 50 / 3.0, p2 = 170.0 - 100 / 3.0;

    fullRedraw(s.v);  // mode 0: gain in dB and phase
    EXPECT_EQ(s.text(0, 45, 13, 12), "  1500000.00");
    EXPECT_EQ(s.text(0, 45, 31, 11), fixed(11, 5, g1));
    EXPECT_EQ(s.text(0, 46, 31, 11), fixed(11, 5, g2));
    EXPECT_EQ(s.text(0, 47, 31, 11), fixed(11, 5, g2 - g1));
    EXPECT_EQ(s.text(0, 45, 46, 12), fixed(12, 5, p1));
    EXPECT_EQ(s.text(0, 47, 46, 12), fixed(12, 5, p2 - p1));
    EXPECT_EQ(s.text(0, 45, 43, 2), "dB");

    s.v.st.displayMode = 1;  // gain as a ratio
    for (int k = 0; k < 401; ++k) s.first().q1[k] = 1.0 / (1 + k);
    fullRedraw(s.v);
    EXPECT_EQ(s.text(0, 45, 28, 15), fixed(15, 6, 1.0 / 51));
    EXPECT_EQ(s.text(0, 47, 28, 15), fixed(15, 6, 1.0 / 101 - 1.0 / 51));
    EXPECT_EQ(s.text(0, 45, 43, 2), " U");

    s.v.st.displayMode = 2;  // gain and group delay in us
    for (int k = 0; k < 401; ++k) s.first().q2[k] = 0.25 + k / 1000.0;
    fullRedraw(s.v);
    EXPECT_EQ(s.text(0, 45, 46, 13), fixed(13, 6, 0.30));
    EXPECT_EQ(s.text(0, 46, 46, 13), fixed(13, 6, 0.35));
    EXPECT_EQ(s.text(0, 47, 46, 13), fixed(13, 6, 0.05));
    EXPECT_EQ(s.text(0, 45, 59, 4), "  us");
}

TEST(DisplayReadout, TheDelayIsShownOnlyWhereTheAperturePermits) {
    struct Case {
        int points, aperture, point;
        bool shown;
    };
    for (const Case c : {Case{401, 4, 0, false}, Case{401, 4, 1, false}, Case{401, 4, 2, true},
                         Case{401, 4, 398, true}, Case{401, 4, 399, false},
                         Case{401, 4, 400, false}, Case{57, 9, 4, false}, Case{57, 9, 5, true},
                         Case{57, 9, 52, true}, Case{57, 9, 53, false}}) {
        SCOPED_TRACE(testing::Message()
                     << c.points << " points, aperture " << c.aperture << ", point " << c.point);
        Screen s(transviewProgram());
        s.linearSweep(c.points, 1e6, 1e6 + 1e4 * (c.points - 1));  // points 10 kHz apart
        s.v.st.displayMode = 2;
        s.v.st.delayAperture = c.aperture;
        fallingPhase(s, c.points);
        s.v.st.markers[0].index = c.point;
        s.v.st.markers[1].index = c.points / 2;
        fullRedraw(s.v);
        const double us = fallingPhaseDelay(1e4);
        const std::string delay = c.shown ? fixed(13, 6, us) : blanks(13);
        const std::string diff = c.shown ? fixed(13, 6, 0) : blanks(13);
        EXPECT_EQ(s.text(0, 45, 46, 13), delay);
        EXPECT_EQ(s.text(0, 47, 46, 13), diff);
        EXPECT_EQ(s.text(0, 46, 46, 13), fixed(13, 6, us));
        // Frequency and gain are always there.
        EXPECT_EQ(s.text(0, 45, 31, 11), fixed(11, 5, -1.5));
        EXPECT_EQ(s.text(0, 47, 31, 11), fixed(11, 5, 0));
    }
}

TEST(DisplayReadout, AnApertureWiderThanTheSweepShowsNoDelayAtAll) {
    for (const int aperture : {401, 5243, 2147483646, 2147483647}) {
        for (const int scanDone : {1, 0}) {
            Screen s(transviewProgram());
            s.v.st.displayMode = 2;
            s.v.st.delayAperture = aperture;
            s.v.st.scanDone = scanDone;
            s.v.st.lastPoint = 400;
            fallingPhase(s, 401);
            s.v.st.markers[0].index = 0;
            s.v.st.markers[1].index = 200;
            fullRedraw(s.v);
            for (int row = 45; row <= 47; ++row) {
                EXPECT_EQ(s.text(0, row, 46, 13), blanks(13)) << aperture << " " << row;
                EXPECT_EQ(s.text(0, row, 31, 11), fixed(11, 5, row == 47 ? 0 : -1.5));
            }
        }
    }
}

TEST(DisplayReadout, RowsOfPointsNotYetComputedStayEmpty) {
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        Screen s(*p);
        s.fill(7, 8, 0, 0);
        s.v.st.scanDone = 0;
        s.v.st.lastPoint = 120;
        s.v.st.markers[0].index = 100;
        s.v.st.markers[1].index = 150;
        fullRedraw(s.v);
        EXPECT_EQ(s.text(0, 45, 13, 12), "  2000000.00") << p->name;
        EXPECT_NE(s.text(0, 45, 28, 15), blanks(15));
        EXPECT_EQ(s.text(0, 46, 13, 12), blanks(12));
        EXPECT_EQ(s.text(0, 46, 28, 15), blanks(15));
        EXPECT_EQ(s.text(0, 46, 46, 13), blanks(13));
        EXPECT_EQ(s.text(0, 47, 13, 12), blanks(12));
        EXPECT_EQ(s.text(0, 47, 28, 15), blanks(15));
        EXPECT_EQ(s.text(0, 47, 46, 13), blanks(13));
        EXPECT_EQ(s.text(0, 46, 2, 11), "marker   2:");  // the labels stay
    }
}

TEST(DisplayReadout, TheDelayOfAPartialSweepEndsBeforeTheLastPointComputed) {
    Screen s(transviewProgram());
    s.v.st.displayMode = 2;
    s.v.st.delayAperture = 4;
    s.v.st.scanDone = 0;
    s.v.st.lastPoint = 120;
    fallingPhase(s, 121);  // points 0 ... 120 converted, the last delay written at point 118
    s.v.st.markers[1].index = 118;
    fullRedraw(s.v);
    EXPECT_EQ(s.text(0, 46, 46, 13), fixed(13, 6, fallingPhaseDelay(1e4)));
    s.v.st.markers[1].index = 119;
    markerRedraw(s.v);
    EXPECT_EQ(s.text(0, 46, 46, 13), blanks(13));
    EXPECT_EQ(s.text(0, 47, 46, 13), blanks(13));
}

TEST(DisplayReadout, TransviewValuesThatCannotBeShownStayInTheirFields) {
    Screen s(transviewProgram());
    s.fill(-2, 10, 0, 0);
    s.first().q1[50] = -kInf;       // gain of a point with no transmission
    s.first().q2[100] = kNaN;       // a phase that is undefined
    s.first().q1[100] = -123456.7;  // wider than "#####.#####"
    fullRedraw(s.v);
    EXPECT_EQ(s.text(0, 45, 31, 11), " overscale ");
    EXPECT_EQ(s.text(0, 46, 46, 12), "  undefined ");
    EXPECT_EQ(s.text(0, 47, 31, 11), " overscale ");
    EXPECT_EQ(s.text(0, 47, 46, 12), "  undefined ");
    const std::string wide = s.text(0, 46, 31, 11);
    EXPECT_NEAR(shown(wide), -123456.7, 0.5) << wide;
    // The neighbouring cells keep the template.
    for (int row : {45, 46, 47}) {
        EXPECT_EQ(s.text(0, row, 28, 3), "   ");
        EXPECT_EQ(s.text(0, row, 42, 4), " dB ");
        EXPECT_EQ(s.text(0, row, 58, 4), " deg");
    }

    // A delay that is not a number within the stretch its aperture allows (over two equal
    // frequencies) reads "undefined", and so does the difference that takes it; an infinite
    // one is overscale.
    s.v.st.displayMode = 2;
    s.fill(-2, 0.5, 0, 0);
    s.first().q2[100] = kNaN;
    s.first().q2[50] = 123456789;  // wider than "######.######"
    fullRedraw(s.v);
    EXPECT_EQ(s.text(0, 46, 46, 13), "  undefined  ");
    EXPECT_EQ(s.text(0, 47, 46, 13), "  undefined  ");
    EXPECT_NEAR(shown(s.text(0, 45, 46, 13)), 123456789, 1) << s.text(0, 45, 46, 13);
    EXPECT_EQ(s.text(0, 45, 59, 4), "  us");
    s.first().q2[100] = kInf;
    fullRedraw(s.v);
    EXPECT_EQ(s.text(0, 46, 46, 13), "  overscale  ");
    EXPECT_EQ(s.text(0, 47, 46, 13), "  overscale  ");
}

TEST(DisplayReadout, AMarkerRedrawKeepsTheBackgroundPageClean) {
    Screen s(reflviewProgram());
    seriesRc(s);
    fullRedraw(s.v);
    s.v.st.markers[0].offset = 400;
    s.v.st.markers[0].index = 200;
    markerRedraw(s.v);
    EXPECT_EQ(s.text(0, 45, 13, 12), "  3000000.00");
    EXPECT_EQ(s.text(0, 47, 13, 12), fixed(12, 2, -1e6));
    EXPECT_EQ(s.text(2, 45, 13, 12), blanks(12));
    EXPECT_EQ(s.pixel(0, 403, 600), 12);
    EXPECT_NE(s.pixel(0, 103, 600), 12);
    EXPECT_EQ(s.con.workPage(), 0);
    EXPECT_EQ(s.con.visiblePage(), 0);
}
