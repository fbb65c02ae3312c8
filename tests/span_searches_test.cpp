// The searches, the -3 dB band and autoscale look at the points inside the span only: on a
// curve of two peaks, p in a span around the smaller one finds it, v the lowest point of the
// span, b the band of the smaller peak and a the limits of the values shown.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "apps/programs.h"
#include "tests/shell_replay.h"

namespace {

using namespace shelltest;

const ReplaySnap& snapOf(const ReplayRun& r, const std::string& name) {
    static const ReplaySnap none;
    const ReplaySnap* s = snap(r, name);
    if (!s) ADD_FAILURE() << "no snap " << name;
    return s ? *s : none;
}

// Two parabolic peaks falling 0.02 dB times the square of the distance in points: 0 dB at point
// 50 (1.5 MHz) and -2 dB at point 150 (2.5 MHz), over 201 points of 10 kHz from 1 MHz.
double twoPeaks(int k) {
    const double a = -0.02 * (k - 50) * (k - 50);
    const double b = -2 - 0.02 * (k - 150) * (k - 150);
    return a > b ? a : b;
}

void writeTwoPeaks(const TempDir& dir) {
    std::ofstream out(dir.file("peaks.s2p"), std::ios::binary);
    out << "# HZ S DB R 50\n";
    char line[256];
    for (int k = 0; k < 201; ++k) {
        std::snprintf(line, sizeof line, "%.3f -20 0 %.6f 0 -40 0 -20 0\n", 1e6 + 1e4 * k,
                      twoPeaks(k));
        out << line;
    }
}

std::string typeOver(int row, const std::string& text) {
    return moveTo(cellX(118), cellY(row)) + "type " + text + "\nwait 60\n";
}

std::string key(const char* name) {
    return std::string("key ") + name + "\nwait 60\n";
}

TEST(SpanSearches, SearchesBandAndAutoscaleKeepToTheSpan) {
    TempDir dir;
    writeTwoPeaks(dir);
    // The span 2.2 .. 2.8 MHz: points 120 .. 180, the smaller peak in its middle.
    const std::string script = "wait 100\n" + click(520, 24) + "wait 60\n" + key("p") +
                               snapAs("whole") + typeOver(15, "2.2M") + typeOver(14, "2.8M") +
                               moveTo(400, 400, 100) + key("p") + snapAs("p") + key("v") +
                               snapAs("v") + key("Home") + key("P") + snapAs("P") + key("b") +
                               snapAs("b") + key("a") + snapAs("a") + key("x") + key("p") +
                               snapAs("again") + "key Escape\nwait 50\n";
    const ReplayRun r = run(transviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    EXPECT_EQ(state(snapOf(r, "whole"), "marker1Index"), 50);
    EXPECT_EQ(state(snapOf(r, "p"), "marker1Index"), 150);
    // The lowest of the span: -20 dB at both ends (points 120 and 180), the first taken.
    EXPECT_EQ(state(snapOf(r, "v"), "marker1Index"), 120);
    // Home puts the marker on point 0, left of the span: the next peak is the one inside.
    EXPECT_EQ(state(snapOf(r, "P"), "marker1Index"), 150);
    // -3 dB of the smaller peak (-5 dB): 0.02 d^2 >= 3 first at d = 13 (-5.38 dB).
    EXPECT_EQ(state(snapOf(r, "b"), "marker1Index"), 137);
    EXPECT_EQ(state(snapOf(r, "b"), "marker2Index"), 163);
    // Autoscale holds -20 .. -2 dB, not the -52 dB of the sweep's end nor its 0 dB peak.
    const ReplaySnap& a = snapOf(r, "a");
    EXPECT_GE(state(a, "scale1Max[0]"), -2);
    EXPECT_LT(state(a, "scale1Max[0]"), 0);
    EXPECT_LE(state(a, "scale1Min[0]"), -20);
    EXPECT_GT(state(a, "scale1Min[0]"), -52);
    EXPECT_EQ(state(snapOf(r, "again"), "marker1Index"), 50);
}

}  // namespace
