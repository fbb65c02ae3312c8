// The graph rectangle and its grid on the background page: equal divisions on linear axes,
// decade ladders on logarithmic ones, and limits that cannot carry a ladder.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "apps/programs.h"
#include "display/grid_ladder.h"
#include "display_fixture.h"

using display_test::px;
using display_test::Screen;

namespace {

constexpr int kReflMode10 = 10;

// Grid lines crossing pixel row y (vertical lines) as x -> colour, between x = 3 and 803.
std::map<int, int> linesOnRow(const Screen& s, int y) {
    std::map<int, int> m;
    for (int x = 3; x <= 803; ++x)
        if (s.pixel(2, x, y) != 7) m[x] = s.pixel(2, x, y);
    return m;
}

// Grid lines crossing pixel column x (horizontal lines) as y -> colour.
std::map<int, int> linesOnColumn(const Screen& s, int x) {
    std::map<int, int> m;
    for (int y = 3; y <= 693; ++y)
        if (s.pixel(2, x, y) != 7) m[y] = s.pixel(2, x, y);
    return m;
}

// The expected lines of a log axis worked out by hand: every d * 10^p in (lo, hi].
std::map<int, int> ladder(double lo, double hi, double origin, double length, bool upward) {
    std::map<int, int> m;
    for (int p = -3; p <= 12; ++p)
        for (int d = 1; d <= 9; ++d) {
            const double v = d * std::pow(10.0, p);
            if (v <= lo * (1 + 1e-12) || v > hi * (1 + 1e-12)) continue;
            const double t = std::log(v / lo) / std::log(hi / lo) * length;
            m[px(upward ? origin + length - t : origin + t)] = d == 1 ? 9 : 8;
        }
    return m;
}

void drawBackground(Screen& s) {
    drawPanel(s.v);
    drawGraphGrid(s.v);
}

std::map<int, int> tenDivisions(int first, int step) {
    std::map<int, int> m;
    for (int i = 0; i <= 10; ++i) m[first + step * i] = i == 5 ? 9 : 8;
    return m;
}

}  // namespace

TEST(DisplayGrid, LinearSweepHasElevenLinesEachWayWithTheMiddleOnesEmphasised) {
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        Screen s(*p);
        drawBackground(s);
        EXPECT_EQ(linesOnRow(s, 40), tenDivisions(3, 80)) << p->name;
        EXPECT_EQ(linesOnColumn(s, 40), tenDivisions(3, 69)) << p->name;
        // Background everywhere else in the rectangle, nothing outside it.
        EXPECT_EQ(s.pixel(2, 50, 50), 7);
        EXPECT_EQ(s.pixel(2, 803, 693), 8);
        EXPECT_EQ(s.pixel(2, 804, 400), 0);
        EXPECT_EQ(s.pixel(2, 400, 694), 0);
    }
}

TEST(DisplayGrid, LogSweepOneAndAHalfTo150MegahertzFollowsTheDecades) {
    Screen s(reflviewProgram());
    s.logSweep(401, 1.5e6, 150e6);
    drawBackground(s);
    const auto lines = linesOnRow(s, 40);
    EXPECT_EQ(lines, ladder(1.5e6, 150e6, 3, 800, false));
    // 10 MHz at x = 332.6 and 100 MHz at 732.6, both emphasised; 2 MHz is the first line.
    EXPECT_EQ(lines.at(333), 9);
    EXPECT_EQ(lines.at(733), 9);
    EXPECT_EQ(lines.begin()->first, px(3 + std::log(2 / 1.5) / std::log(100.0) * 800));
    EXPECT_EQ(lines.size(), 8u + 9u + 1u);
    EXPECT_EQ(lines.count(3), 0u);
    EXPECT_EQ(lines.count(803), 0u);
}

TEST(DisplayGrid, LogSweepBetweenTwoLadderValuesHasNoVerticalLine) {
    Screen s(transviewProgram());
    s.logSweep(401, 14.3e6, 14.37e6);
    drawBackground(s);
    EXPECT_TRUE(linesOnRow(s, 40).empty());
    EXPECT_EQ(linesOnColumn(s, 40), tenDivisions(3, 69));
}

TEST(DisplayGrid, LadderValueOnTheUpperLimitLiesOnTheFarEdgeAndAnExactLowerLimitGetsNoLine) {
    // 1 MHz to 100 MHz: log10(1e6) must come out exactly 6, so no line on the left border.
    Screen s(reflviewProgram());
    s.logSweep(401, 1e6, 100e6);
    drawBackground(s);
    const auto lines = linesOnRow(s, 40);
    EXPECT_EQ(lines, ladder(1e6, 100e6, 3, 800, false));
    EXPECT_EQ(lines.count(3), 0u);
    EXPECT_EQ(lines.at(803), 9);
    EXPECT_EQ(lines.at(403), 9);  // 10 MHz halfway
}

TEST(DisplayGrid, ReflviewLogScaleFromOneAndAHalfTo150) {
    Screen s(reflviewProgram());
    s.v.st.displayMode = kReflMode10;
    s.v.st.scale1Min[kReflMode10] = 1.5;
    s.v.st.scale1Max[kReflMode10] = 150;
    drawBackground(s);
    const auto lines = linesOnColumn(s, 40);
    EXPECT_EQ(lines, ladder(1.5, 150, 3, 690, true));
    EXPECT_EQ(lines.at(409), 9);  // 10 at y = 408.8
    EXPECT_EQ(lines.at(64), 9);   // 100 at y = 63.8
    EXPECT_EQ(lines.size(), 18u);
    // The frequency axis of a linear sweep is unchanged.
    EXPECT_EQ(linesOnRow(s, 40), tenDivisions(3, 80));
}

TEST(DisplayGrid, ReflviewLogScaleAtItsDefaultsHasNoLineOnTheBottomBorder) {
    Screen s(reflviewProgram());
    s.v.st.displayMode = kReflMode10;  // Min 1, Max 100
    drawBackground(s);
    const auto lines = linesOnColumn(s, 40);
    EXPECT_EQ(lines, ladder(1, 100, 3, 690, true));
    EXPECT_EQ(lines.count(693), 0u);
    EXPECT_EQ(lines.at(3), 9);
    EXPECT_EQ(lines.at(348), 9);
}

TEST(DisplayGrid, ReflviewLogScaleBelowOneStartsInTheDecadeOfItsMin) {
    // Min 0.00085 (0.85 thousandths): 0.0009 gets its line below the one at 0.001.
    Screen s(reflviewProgram());
    s.v.st.displayMode = kReflMode10;
    s.v.st.scale1Min[kReflMode10] = 0.00085;
    s.v.st.scale1Max[kReflMode10] = 0.1;
    drawBackground(s);
    const auto lines = linesOnColumn(s, 40);
    EXPECT_EQ(lines, ladder(0.85, 100, 3, 690, true));
    EXPECT_EQ(lines.size(), 20u);
    const int y09 = px(3 + 690 - std::log(0.9 / 0.85) / std::log(100 / 0.85) * 690);
    EXPECT_EQ(lines.rbegin()->first, y09);
    EXPECT_EQ(lines.at(y09), 8);
}

TEST(DisplayGrid, LadderBelowOneHasEveryDigitAboveTheLowerLimit) {
    struct Case {
        double lo, hi;
        std::vector<double> values;
    };
    for (const Case& c :
         {Case{0.85, 1.5, {0.9, 1}}, Case{0.25, 0.6, {0.3, 0.4, 0.5, 0.6}},
          Case{1.5e-3, 5e-3, {2e-3, 3e-3, 4e-3, 5e-3}}, Case{0.095, 0.3, {0.1, 0.2, 0.3}},
          Case{0.5, 0.55, {}}, Case{7.5e-9, 2e-8, {8e-9, 9e-9, 1e-8, 2e-8}}}) {
        std::vector<double> got;
        decadeLadder(c.lo, c.hi, [&](double v, int) { got.push_back(v); });
        ASSERT_EQ(got.size(), c.values.size()) << c.lo;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_DOUBLE_EQ(got[i], c.values[i]) << c.lo;
    }
}

TEST(DisplayGrid, LimitsThatCannotCarryALadderDrawNoLines) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double lo, hi;
    };
    for (const Case c : {Case{5, 5}, Case{0, 100}, Case{-10, 100}, Case{nan, 100}, Case{1, inf},
                         Case{100, 10}, Case{0, 0}}) {
        Screen s(reflviewProgram());
        s.v.st.sweepLog = 1;
        s.v.st.freqMin = c.lo * 1e6;
        s.v.st.freqMax = c.hi * 1e6;
        s.v.st.axis = {c.lo * 1e6, c.hi * 1e6, true};
        s.v.st.displayMode = kReflMode10;
        s.v.st.scale1Min[kReflMode10] = c.lo;
        s.v.st.scale1Max[kReflMode10] = c.hi;
        drawBackground(s);
        EXPECT_TRUE(linesOnRow(s, 40).empty()) << c.lo << " " << c.hi;
        EXPECT_TRUE(linesOnColumn(s, 40).empty()) << c.lo << " " << c.hi;
        EXPECT_EQ(s.pixel(2, 400, 400), 7);
    }
}

TEST(DisplayGrid, LadderValuesAtExactPowersOfTen) {
    // Lower limits that are exact powers of ten (where a logarithm may fall just short) start
    // at the next digit; a limit just under a power of ten still gets that power.
    struct Case {
        double lo, hi;
        std::vector<double> values;
    };
    for (const Case& c :
         {Case{1e6, 3e6, {2e6, 3e6}}, Case{1e3, 2e3, {2e3}}, Case{1e-3, 3.5e-3, {2e-3, 3e-3}},
          Case{0.999e6, 1.5e6, {1e6}}, Case{9.5, 20, {10, 20}}, Case{2e9, 4e9, {3e9, 4e9}}}) {
        std::vector<double> got;
        std::vector<int> colours;
        decadeLadder(c.lo, c.hi, [&](double v, int colour) {
            got.push_back(v);
            colours.push_back(colour);
        });
        ASSERT_EQ(got.size(), c.values.size()) << c.lo;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_DOUBLE_EQ(got[i], c.values[i]) << c.lo;
            const double lead =
                c.values[i] / std::pow(10.0, std::floor(std::log10(c.values[i]) + 1e-9));
            EXPECT_EQ(colours[i], std::fabs(lead - 1) < 1e-9 ? 9 : 8) << c.values[i];
        }
    }
}

TEST(DisplayGrid, LeavesPageOneHoldingTheBackgroundAsWorkPage) {
    Screen s(transviewProgram());
    s.v.st.displayMode = 2;
    s.v.st.delayAperture = 8;
    drawBackground(s);
    EXPECT_EQ(s.con.workPage(), 1);
    EXPECT_EQ(s.con.visiblePage(), 0);
    EXPECT_EQ(std::memcmp(s.con.page(1), s.con.page(2), Console::kPageBytes), 0);
    EXPECT_EQ(s.v.st.delayTrim, 8);
    s.v.st.displayMode = 0;
    drawBackground(s);
    EXPECT_EQ(s.v.st.delayTrim, 0);
}
