// A marker dragged past an edge of the graph: the pointer may leave the plot between two polls
// (a quick flick of the mouse, or a slow machine), so the last sample inside can lie anywhere.
// The marker then goes to the sweep's end point on that side, the first point past the left
// edge and the last past the right, whatever the pointer's height, and stays there when the
// button is let go.
#include <fstream>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "tests/shell_replay.h"

namespace {

using namespace shelltest;

// The graph: x = 3 is its left edge, x = 3 + 800 its right edge; the markers start at pixel
// offsets 100 and 200.
constexpr int kLeftEdge = 3;
constexpr int kWidth = 800;
constexpr int kRowInGraph = 300;

struct Sample {
    int x, y;
};

// The pointer rests on the marker's line, the left button goes down there, the pointer goes
// through the samples with the button held, and the button is let go at the last one.
std::string dragScript(int fromX, const std::vector<Sample>& samples) {
    std::string s = moveTo(fromX, kRowInGraph, 60);
    s += "mouse " + std::to_string(fromX) + " " + std::to_string(kRowInGraph) + " 1\nwait 40\n";
    for (const Sample& p : samples)
        s += "mouse " + std::to_string(p.x) + " " + std::to_string(p.y) + " 1\nwait 40\n";
    s += snapAs("held");
    const Sample& last = samples.back();
    s += moveTo(last.x, last.y, 60);
    s += moveTo(520, 760, 100) + snapAs("released");
    return s + "key Escape\nwait 50\n";
}

// A sweep from 1 MHz to 6 GHz: evenly spaced, or in two segments of different steps, so that
// the points are not spread by index over the width.
void writeSweep(const TempDir& dir, const std::string& name, bool segmented) {
    std::vector<double> f;
    if (segmented) {
        for (int k = 0; k < 60; ++k) f.push_back(1e6 + k * 10e6);
        for (int k = 1; k <= 60; ++k) f.push_back(591e6 + k * (6e9 - 591e6) / 60);
    } else {
        for (int k = 0; k < 401; ++k) f.push_back(1e6 + k * (6e9 - 1e6) / 400);
    }
    std::ofstream out(dir.file(name));
    out << "# HZ S DB R 50\n";
    for (size_t k = 0; k < f.size(); ++k)
        out << f[k] << " " << -1.0 - 0.01 * k << " " << -20.0 - 0.2 * k << "\n";
}

ReplayRun runOn(const TempDir& dir, const std::string& file, const std::string& script) {
    ReplayOptions options;
    options.start.path = file;
    return replayScript(reflviewProgram(), dir.path(), script, "", options);
}

// Where the marker stands once the file is shown (on a point's place, where the points are
// not spread by index).
int offsetAtLoad(const TempDir& dir, const std::string& file, const std::string& marker) {
    const ReplayRun r = runOn(dir, file, "wait 100\n" + snapAs("shown") + "key Escape\nwait 50\n");
    const ReplaySnap* s = snap(r, "shown");
    if (!s) ADD_FAILURE() << "no snap of " << file;
    return s ? static_cast<int>(state(*s, marker + "Offset")) : 0;
}

TEST(MarkerDragPastTheEdge, GoesToTheEndPointOnThatSide) {
    TempDir dir;
    writeSweep(dir, "even.s1p", false);
    writeSweep(dir, "segments.s1p", true);
    const struct {
        const char* what;
        const char* file;
        int marker;  // 1 or 2
        std::vector<Sample> samples;
        bool right;  // past the right edge, else the left
    } cases[] = {
        {"marker 2 from x 700 to 950", "even.s1p", 2, {{400, 300}, {700, 300}, {950, 300}}, true},
        {"marker 2 to the screen's right edge", "even.s1p", 2, {{790, 300}, {1023, 300}}, true},
        {"marker 2 out to the right and below the graph",
         "even.s1p",
         2,
         {{700, 300}, {900, 760}},
         true},
        {"marker 1 to the screen's left edge", "even.s1p", 1, {{60, 300}, {0, 300}}, false},
        {"marker 1 out to the left and above", "even.s1p", 1, {{50, 300}, {1, 2}}, false},
        {"marker 2 of a segmented sweep to the right",
         "segments.s1p",
         2,
         {{700, 300}, {950, 300}},
         true},
        {"marker 1 of a segmented sweep to the left",
         "segments.s1p",
         1,
         {{80, 300}, {2, 300}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string m = "marker" + std::to_string(c.marker);
        const int startX = kLeftEdge + offsetAtLoad(dir, c.file, m);
        const ReplayRun r = runOn(dir, c.file, dragScript(startX, c.samples));
        ASSERT_EQ(r.exitStatus, 0) << r.error;
        const ReplaySnap* held = snap(r, "held");
        const ReplaySnap* letGo = snap(r, "released");
        ASSERT_TRUE(held && letGo);
        const int last = static_cast<int>(state(*held, "pointCount")) - 1;
        for (const ReplaySnap* s : {held, letGo}) {
            SCOPED_TRACE(s->name);
            EXPECT_EQ(state(*s, m + "Index"), c.right ? last : 0);
            EXPECT_EQ(state(*s, m + "Offset"), c.right ? kWidth : 0);
        }
        // The same picture as a drag that ends exactly on the edge.
        const int edge = c.right ? kLeftEdge + kWidth : kLeftEdge;
        const ReplayRun gentle = runOn(dir, c.file, dragScript(startX, {{edge, kRowInGraph}}));
        ASSERT_TRUE(snap(gentle, "released"));
        EXPECT_TRUE(letGo->pixels == snap(gentle, "released")->pixels);
    }
}

// A pointer that comes back inside the graph takes the marker with it again.
TEST(MarkerDragPastTheEdge, FollowsThePointerBackInside) {
    TempDir dir;
    writeSweep(dir, "even.s1p", false);
    const ReplayRun r =
        runOn(dir, "even.s1p", dragScript(kLeftEdge + 200, {{950, 300}, {kLeftEdge + 400, 300}}));
    ASSERT_EQ(r.exitStatus, 0) << r.error;
    ASSERT_TRUE(snap(r, "released"));
    EXPECT_EQ(state(*snap(r, "released"), "marker2Offset"), 400);
    EXPECT_EQ(state(*snap(r, "released"), "marker2Index"), 200);
}

}  // namespace
