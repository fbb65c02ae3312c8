// A sweep whose frequencies depart from one linear or logarithmic grid (a segmented sweep of
// an analyzer): its own frequencies give every point's omega, readout and place on the axis,
// and a marker sits on a point. Uniform sweeps keep the ideal grid.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "core/markers.h"
#include "core/program.h"
#include "display/redraw.h"
#include "quantities/derive_sweep.h"
#include "tests/display_fixture.h"
#include "tests/shell_replay.h"
#include "tests/support/load.h"
#include "tests/support/null_device.h"

namespace {

const double kPi = std::acos(-1.0);

// 1 to 10 MHz in 201 points, then 10.45 to 100 MHz in 200 points.
std::vector<double> segmentedFrequencies() {
    std::vector<double> f;
    for (int k = 0; k <= 200; ++k) f.push_back(1e6 + 9e6 * k / 200);
    for (int k = 0; k < 200; ++k) f.push_back(10.45e6 + (100e6 - 10.45e6) * k / 199);
    return f;
}

// 100 pF in series with 0.5 ohm, as a one-port file in RI over the given frequencies.
std::string seriesCapacitorFile(const std::vector<double>& freqs) {
    std::string text = "! 100 pF in series with 0.5 ohm\n# HZ S RI R 50\n";
    char line[160];
    for (double f : freqs) {
        const std::complex<double> z(0.5, -1.0 / (2 * kPi * f * 100e-12));
        const std::complex<double> g = (z - 50.0) / (z + 50.0);
        std::snprintf(line, sizeof line, "%.17g %.17g %.17g\n", f, g.real(), g.imag());
        text += line;
    }
    return text;
}

// The place of frequency f on a logarithmic axis of 800 pixels from 1 to 100 MHz.
double logAxisX(double f) {
    return 800.0 * std::log10(f / 1e6) / 2.0;
}

// The point whose place lies nearest x (the lower one of two as near).
int nearestPoint(const std::vector<double>& freqs, double x) {
    int best = 0;
    for (int k = 1; k < static_cast<int>(freqs.size()); ++k)
        if (std::fabs(logAxisX(freqs[k]) - x) < std::fabs(logAxisX(freqs[best]) - x)) best = k;
    return best;
}

struct Loaded {
    explicit Loaded(const Program& p) : v(p, con, dev) {
        for (int m = 0; m < p.modeCount; ++m) {
            v.st.scale1Max[m] = p.modes[m].scale1Max;
            v.st.scale1Min[m] = p.modes[m].scale1Min;
            v.st.scale2Max[m] = p.modes[m].scale2Max;
            v.st.scale2Min[m] = p.modes[m].scale2Min;
        }
    }
    Console con;
    support::NullDevice dev;
    Viewer v;
};

TEST(SegmentedSweep, TheFilesOwnFrequenciesGiveOmegaAndTheReadout) {
    const std::vector<double> freqs = segmentedFrequencies();
    Loaded l(reflviewProgram());
    ASSERT_TRUE(support::loadText(l.v, seriesCapacitorFile(freqs), "c.s1p").ok);
    ViewerState& st = l.v.st;
    SweepData& sd = l.v.sd;
    EXPECT_EQ(st.sweepLog, 1);
    EXPECT_TRUE(sd.sweep.ownFrequencies);
    ASSERT_EQ(sd.sweep.plot.size(), 401u);
    for (int k = 0; k < 401; ++k) ASSERT_EQ(sd.sweep.plot[k], freqs[k]) << k;
    // The axis spans the sweep, logarithmic.
    EXPECT_EQ(st.axis.lo, freqs.front());
    EXPECT_EQ(st.axis.hi, freqs.back());
    EXPECT_TRUE(st.axis.log);
    // The markers sit on the points nearest their default places, 100 and 200 pixels in.
    const int m1 = nearestPoint(freqs, 100);
    const int m2 = nearestPoint(freqs, 200);
    EXPECT_EQ(st.markers[0].index, m1);
    EXPECT_EQ(st.markers[1].index, m2);
    EXPECT_EQ(st.markers[0].offset, std::lround(logAxisX(freqs[m1])));
    EXPECT_EQ(st.markers[1].offset, std::lround(logAxisX(freqs[m2])));
    // Series C everywhere is the capacitor's 100 pF (single-precision stores of a reflection
    // near |1| and the viewers' pi keep it within 1e-4 of the value).
    st.displayMode = 2;
    recomputeAllPoints(l.v.prog, st, sd);
    for (int k : {0, m1, 100, 200, 201, m2, 300, 400})
        EXPECT_NEAR(sd.shown(0).q1[k], 100.0, 1e-2) << k;
}

TEST(SegmentedSweep, PointsSitAtTheirFrequenciesOnTheAxis) {
    const std::vector<double> freqs = segmentedFrequencies();
    Loaded l(reflviewProgram());
    ASSERT_TRUE(support::loadText(l.v, seriesCapacitorFile(freqs), "c.s1p").ok);
    ViewerState& st = l.v.st;
    st.displayMode = 4;  // |s11| in dB from 0 down to -100 over the graph's 690 rows
    st.showMode = 1;
    recomputeAllPoints(l.v.prog, st, l.v.sd);
    // A curve falling 1.5 rows a point: point k (k even) lies on row 3 + 1.5 k.
    Trace& t = l.v.sd.shown(0);
    ASSERT_EQ(t.q1.size(), 401u);
    for (int k = 0; k < 401; ++k) t.q1[k] = -1.5 * k * 100.0 / 690.0;
    t.version = nextTraceVersion();  // new quantities: the picture is drawn anew
    fullRedraw(l.v);
    const auto pixel = [&](int x, int y) {
        return l.con.page(0)[static_cast<size_t>(y) * Console::kWidth + static_cast<size_t>(x)];
    };
    for (int k : {20, 60, 150, 260, 330}) {
        SCOPED_TRACE(k);
        const int x = 3 + static_cast<int>(std::floor(logAxisX(freqs[k]) + 0.5));
        const int y = 3 + 3 * k / 2;
        EXPECT_EQ(pixel(x, y), 14);
        // Not where an even spread by index would have put it.
        EXPECT_NE(pixel(3 + 2 * k, y), 14);
    }
}

TEST(SegmentedSweep, ADraggedMarkerTakesTheNearestPoint) {
    const std::vector<double> freqs = segmentedFrequencies();
    shelltest::TempDir dir;
    {
        std::FILE* f = std::fopen(dir.file("c.s1p").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::string text = seriesCapacitorFile(freqs);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    const int m1 = nearestPoint(freqs, 100);
    const int at = 3 + static_cast<int>(std::lround(logAxisX(freqs[m1])));
    const int to = 3 + 517;
    const std::string script = shelltest::pickFirst() + "wait 200\n" + shelltest::moveTo(at, 400) +
                               "mouse " + std::to_string(at) + " 400 1\nwait 40\n" + "mouse " +
                               std::to_string(to) + " 400 1\nwait 40\n" + "mouse " +
                               std::to_string(to) + " 400\nwait 40\n" + "snap dragged\n" +
                               "key Escape\nwait 100\n";
    const ReplayRun r = shelltest::run(reflviewProgram(), dir, script);
    const ReplaySnap* s = shelltest::snap(r, "dragged");
    ASSERT_NE(s, nullptr) << r.error;
    const int k = nearestPoint(freqs, 517);
    EXPECT_EQ(shelltest::state(*s, "marker1Index"), k);
    EXPECT_EQ(shelltest::state(*s, "marker1Offset"), std::lround(logAxisX(freqs[k])));
    // The line stands at the point, not under the pointer.
    EXPECT_EQ(shelltest::pixel(*s, 3 + std::lround(logAxisX(freqs[k])), 20), 12);
}

TEST(SegmentedSweep, UniformSweepsKeepTheIdealGrid) {
    // Linear and logarithmic sweeps whose frequencies are off the ideal grid by less than 1 %
    // of the spacing keep it; one point off by more than that gives the file's own.
    struct Case {
        const char* what;
        bool log;
        double jitter;  // of the local spacing, at every tenth point
        bool own;
    };
    const Case cases[] = {
        {"linear", false, 0.0, false},
        {"linear, 0.9 % off", false, 0.009, false},
        {"linear, 1.1 % off", false, 0.011, true},
        {"logarithmic", true, 0.0, false},
        {"logarithmic, 0.9 % off", true, 0.009, false},
        {"logarithmic, 1.1 % off", true, 0.011, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> freqs;
        const int n = 201;
        for (int k = 0; k < n; ++k) {
            const double f = c.log ? 1e6 * std::pow(100.0, k / 200.0) : 1e6 + 99e6 * k / 200.0;
            const double next =
                c.log ? 1e6 * std::pow(100.0, (k + 1) / 200.0) : 1e6 + 99e6 * (k + 1) / 200.0;
            freqs.push_back(k % 10 == 5 ? f + c.jitter * (next - f) : f);
        }
        Loaded l(reflviewProgram());
        ASSERT_TRUE(support::loadText(l.v, seriesCapacitorFile(freqs), "u.s1p").ok);
        const SweepData& sd = l.v.sd;
        EXPECT_EQ(l.v.st.sweepLog, c.log ? 1 : 0);
        if (c.own) {
            EXPECT_TRUE(sd.sweep.ownFrequencies);
            EXPECT_EQ(sd.sweep.plot[105], freqs[105]);
        } else {
            const double ideal =
                c.log ? 1e6 * std::pow(10.0, 2.0 * 105 / 200) : 1e6 + (100e6 - 1e6) * 105 / 200;
            EXPECT_FALSE(sd.sweep.ownFrequencies);
            EXPECT_NEAR(sd.sweep.plot[105], ideal, 1e-9 * ideal);
            EXPECT_EQ(l.v.st.markers[0].index, 25);  // 200 * 100 / 800, as always
            EXPECT_EQ(l.v.st.markers[0].offset, 100);
        }
    }
}

}  // namespace
