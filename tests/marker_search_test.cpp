// The marker searches on small curves whose answers can be read off by eye: the largest and
// smallest values, walks from one local peak or valley to the next, and -3 dB bands in dB and
// as ratios, with points that are not finite mixed in.
#include "quantities/marker_search.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "quantities/derive_sweep.h"
#include "tests/display_fixture.h"
#include "tests/support/load.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

int count(const std::vector<double>& v) {
    return static_cast<int>(v.size());
}

struct ExtremeCase {
    const char* what;
    std::vector<double> values;
    int largest;
    int smallest;
};

TEST(MarkerSearch, LargestAndSmallestValue) {
    const ExtremeCase cases[] = {
        {"a single peak", {0, 1, 2, 5, 2, 1, 0}, 3, 0},
        {"the peak on the first point", {9, 7, 5, 3, 1}, 0, 4},
        {"the peak on the last point", {1, 2, 3, 4, 8}, 4, 0},
        {"a flat curve: its first point", {4, 4, 4, 4, 4, 4}, 0, 0},
        {"points not finite passed over", {kNaN, 3, kInf, 7, -kInf, 2, kNaN}, 3, 5},
        {"no finite point", {kNaN, kInf, -kInf}, -1, -1},
        {"no point at all", {}, -1, -1},
    };
    for (const ExtremeCase& c : cases) {
        EXPECT_EQ(largestPoint(c.values.data(), count(c.values)), c.largest) << c.what;
        EXPECT_EQ(smallestPoint(c.values.data(), count(c.values)), c.smallest) << c.what;
    }
}

TEST(MarkerSearch, ReachIsOnePercentOfTheSweepAndAtLeastTwoPoints) {
    EXPECT_EQ(extremumReach(7), 2);
    EXPECT_EQ(extremumReach(401), 4);
    EXPECT_EQ(extremumReach(801), 8);
    EXPECT_EQ(extremumReach(32767), 327);
}

// Each step of a walk starts where the one before it ended.
struct WalkCase {
    const char* what;
    std::vector<double> values;
    bool peaks;
    int from;
    std::vector<int> steps;
};

TEST(MarkerSearch, WalksFromOnePeakOrValleyToTheNext) {
    const std::vector<double> twoPeaks = {0, 1, 2, 3, 9, 3, 2, 1, 0, 1, 2, 3, 7, 3, 2, 1, 0};
    const WalkCase cases[] = {
        {"two peaks, wrapping past the last point", twoPeaks, true, 0, {4, 12, 4, 12}},
        {"from the last point on to the first peak", twoPeaks, true, 16, {4}},
        {"the valleys between and at both ends", twoPeaks, false, 4, {8, 16, 0, 8}},
        {"a ripple within reach of a higher point", {0, 5, 4, 5.5, 1, 0, 0, 0}, true, 0, {3, 3}},
        {"a plateau counts once, at its first point", {1, 3, 3, 3, 3, 3, 3, 3, 1}, true, 0, {1, 1}},
        {"a flat curve has one peak: its first point", {4, 4, 4, 4, 4, 4}, true, 3, {0, 0}},
        {"and one valley", {4, 4, 4, 4, 4, 4}, false, 3, {0}},
        {"points not finite are neither peaks nor in the way",
         {kNaN, 1, 5, kNaN, 2, kInf, 0, 6, -kInf, 1},
         true,
         0,
         {2, 7, 2}},
        {"valleys among points not finite",
         {kNaN, 1, 5, kNaN, 2, kInf, 0, 6, -kInf, 1},
         false,
         2,
         {6, 9, 1}},
        {"no finite point", {kNaN, kNaN, kInf, -kInf}, true, 1, {-1}},
    };
    for (const WalkCase& c : cases) {
        int at = c.from;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const int next = c.peaks ? nextPeak(c.values.data(), count(c.values), at)
                                     : nextValley(c.values.data(), count(c.values), at);
            EXPECT_EQ(next, c.steps[i]) << c.what << ", step " << i + 1;
            at = next;
        }
    }
}

struct BandCase {
    const char* what;
    std::vector<double> values;
    BandSearch kind;
    int centre;
    int lower;
    int upper;
};

TEST(MarkerSearch, MinusThreeDecibelBand) {
    const BandCase cases[] = {
        {"gain in dB: -3.5 is the first below, -3 itself counts",
         {-10, -6, -3.5, -2.9, -1, 0, -1, -2, -3, -4, -8},
         BandSearch::PeakDb,
         5,
         2,
         8},
        {"gain as a ratio: 1/sqrt(2) = 0.7071 of the peak",
         {0.2, 0.70, 0.72, 0.9, 1.0, 0.8, 0.71, 0.69},
         BandSearch::PeakRatio,
         4,
         1,
         7},
        {"a band running off the first point",
         {0, -0.5, -1, -2, -3.2},
         BandSearch::PeakDb,
         0,
         -1,
         4},
        {"a band running off the last point", {-9, -4, -2, -1, 0}, BandSearch::PeakDb, 4, 1, -1},
        {"reflection in dB: 3 dB above the smallest",
         {-5, -10, -16.9, -17, -19, -20, -18, -17.5, -16},
         BandSearch::DipDb,
         5,
         3,
         8},
        {"reflection as a ratio: sqrt(2) = 1.4142 times the smallest",
         {0.5, 0.15, 0.14, 0.12, 0.1, 0.13, 0.142},
         BandSearch::DipRatio,
         4,
         1,
         6},
        {"points not finite passed over",
         {-5, kNaN, -1, 0, -kInf, -2, -4, kInf},
         BandSearch::PeakDb,
         3,
         0,
         6},
        {"a flat curve reaches neither edge", {1, 1, 1, 1}, BandSearch::PeakDb, 0, -1, -1},
        {"no finite point", {kNaN, kInf}, BandSearch::PeakDb, -1, -1, -1},
        {"a mode without a band", {-10, 0, -10}, BandSearch::None, -1, -1, -1},
    };
    for (const BandCase& c : cases) {
        const BandEdges b = bandEdges(c.values.data(), count(c.values), c.kind);
        EXPECT_EQ(b.centre, c.centre) << c.what;
        EXPECT_EQ(b.lower, c.lower) << c.what;
        EXPECT_EQ(b.upper, c.upper) << c.what;
    }
}

// The bundled band-pass filter in transview: the band worked out from the file's own s21 by a
// separate script (magnitude in dB of each real and imaginary pair, the first points outwards
// from the largest at or below 3 dB under it; the same points as a ratio under 1/sqrt(2)):
// centre 100 MHz, edges 90.5 and 110.5 MHz, so 20.0 MHz wide. Points lie 125 kHz apart.
TEST(MarkerSearch, BandOfTheBundledBandPassFilter) {
    display_test::Screen s(transviewProgram());
    ASSERT_TRUE(support::loadExample(s.v, "bandpass_filter.s2p").ok);
    const SweepData& sd = s.v.sd;
    for (int mode : {0, 1, 2}) {
        s.v.st.displayMode = mode;
        recomputeAllPoints(s.v.prog, s.v.st, s.v.sd);
        const BandEdges b =
            bandEdges(sd.active().q1.data(), sd.pointCount, s.v.prog.mode(mode).band);
        ASSERT_GE(b.lower, 0) << mode;
        ASSERT_GE(b.upper, 0) << mode;
        EXPECT_NEAR(sd.sweep.plot[b.centre], 100e6, 125e3) << mode;
        EXPECT_NEAR(sd.sweep.plot[b.lower], 90.5e6, 125e3) << mode;
        EXPECT_NEAR(sd.sweep.plot[b.upper], 110.5e6, 125e3) << mode;
        EXPECT_NEAR(sd.sweep.plot[b.upper] - sd.sweep.plot[b.lower], 20.0e6, 125e3) << mode;
    }
}

}  // namespace
