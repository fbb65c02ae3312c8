// The Smith chart view of the graph screen as a user meets it: the `s` key, the panel and the
// readout working on in the view, the markers that cannot be caught there, the way back to
// the very same curves, the pictures taken of the screen, a load, and a program without it.
#include <filesystem>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "core/program.h"
#include "tests/shell_replay.h"
#include "tests/viewer_run.h"

namespace {

using namespace shelltest;

constexpr int kPanelX = 900;
// The chart in the 800 x 690 graph area at (3, 3): centre (403, 348), unit circle 330 pixels.
constexpr int kBackground = 7, kLine = 8, kMidLine = 9, kTrace = 14;

// The pointer where the chooser's pick left it: on the graph area, over no marker.
const std::string kRest = moveTo(520, 24, 60);
const std::string kSmithKey = "key s\nwait 100\n";
const std::string kEnd = "key Escape\nwait 50\n";

void putExample(const TempDir& dir, const std::string& name) {
    std::filesystem::copy_file(std::string(VIEWER_SOURCE_DIR) + "/examples/" + name,
                               dir.file(name));
}

const ReplaySnap& snapOf(const ReplayRun& r, const std::string& name) {
    static const ReplaySnap none;
    const ReplaySnap* s = snap(r, name);
    if (!s) ADD_FAILURE() << "no snap " << name;
    return s ? *s : none;
}

// The pixels of the graph area with its frame, x and y from 0 to 806.
std::vector<uint8_t> graphArea(const ReplaySnap& s) {
    std::vector<uint8_t> area;
    if (s.pixels.empty()) return area;
    for (int y = 0; y <= 696; ++y)
        for (int x = 0; x <= 806; ++x) area.push_back(static_cast<uint8_t>(pixel(s, x, y)));
    return area;
}

// Pixels only the chart puts there: the rim at its top and bottom, the real axis reaching it
// at both ends, the small circle that marks the centre.
void expectChart(const ReplaySnap& s, const std::string& what) {
    if (s.pixels.empty()) return;
    EXPECT_EQ(pixel(s, 403, 18), kLine) << what;
    EXPECT_EQ(pixel(s, 403, 678), kLine) << what;
    EXPECT_EQ(pixel(s, 73, 347), kLine) << what;
    EXPECT_EQ(pixel(s, 73, 348), kMidLine) << what;
    EXPECT_EQ(pixel(s, 733, 348), kMidLine) << what;
    EXPECT_EQ(pixel(s, 72, 348), kBackground) << what;
    EXPECT_EQ(pixel(s, 405, 346), kMidLine) << what;
    EXPECT_EQ(pixel(s, 401, 350), kMidLine) << what;
}

// Every pixel of the trace lies on the chart, within the rim.
int tracePixels(const ReplaySnap& s) {
    int n = 0;
    for (int y = 3; y <= 693; ++y)
        for (int x = 3; x <= 803; ++x)
            if (pixel(s, x, y) == kTrace) {
                ++n;
                const int dx = x - 403, dy = y - 348;
                EXPECT_LE(dx * dx + dy * dy, 331 * 331) << x << ", " << y;
            }
    return n;
}

TEST(SmithView, TheKeyShowsTheChartAndTheScreenWorksOnUntilItGivesTheCurvesBack) {
    TempDir dir;
    putExample(dir, "series_rlc.s1p");
    const std::string script =
        pickFirst() + kRest + snapAs("curves") + kSmithKey + snapAs("chart") +
        // The title steps the mode; the chart stays.
        click(kPanelX, 20) + kRest + snapAs("mode1") +
        // A press and drag where marker 1 stands on the curves catches nothing.
        moveTo(103, 300) + "mouse 103 300 1\nwait 40\nmouse 303 300 1\nwait 40\n" + snapAs("held") +
        "mouse 303 300\nwait 40\n" + kRest + snapAs("dragged") + click(kPanelX, 20, 2) + kRest +
        snapAs("mode0") +
        // The space bar steps the points over the chart and stops again.
        "key Space\nwait 300\n" + snapAs("stepping") + "key Space\nwait 60\n" + kRest +
        snapAs("stepped") + kSmithKey + snapAs("curvesAgain") + kEnd;
    const ReplayRun r = run(reflviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0) << r.error;

    const ReplaySnap& curves = snapOf(r, "curves");
    const ReplaySnap& chart = snapOf(r, "chart");
    EXPECT_EQ(state(curves, "smithView"), 0);
    EXPECT_EQ(state(chart, "smithView"), 1);
    expectChart(chart, "chart");
    EXPECT_GT(tracePixels(chart), 300);
    EXPECT_TRUE(graphArea(chart) != graphArea(curves));
    // The panel and the readout are those of the curves.
    for (int row = 1; row <= 48; ++row)
        EXPECT_EQ(cells(chart, row, 102, 27), cells(curves, row, 102, 27)) << row;
    for (int row = 45; row <= 47; ++row)
        EXPECT_EQ(cells(chart, row, 1, 100), cells(curves, row, 1, 100)) << row;

    const ReplaySnap& mode1 = snapOf(r, "mode1");
    EXPECT_EQ(state(mode1, "displayMode"), 1);
    EXPECT_EQ(state(mode1, "smithView"), 1);
    EXPECT_EQ(cells(mode1, 3, 103, 25), utf8("   Re(z)(\xEA) & Im(z)(\xEA)   "));
    EXPECT_NE(cells(mode1, 45, 1, 100), cells(chart, 45, 1, 100));  // the readout's new quantities
    EXPECT_TRUE(graphArea(mode1) == graphArea(chart));

    for (const char* name : {"held", "dragged"}) {
        const ReplaySnap& s = snapOf(r, name);
        EXPECT_EQ(state(s, "marker1Offset"), 100) << name;
        EXPECT_EQ(state(s, "marker1Grab"), 0) << name;
        EXPECT_EQ(state(s, "marker2Grab"), 0) << name;
        EXPECT_TRUE(graphArea(s) == graphArea(chart)) << name;
    }

    const ReplaySnap& mode0 = snapOf(r, "mode0");
    EXPECT_EQ(state(mode0, "displayMode"), 0);
    EXPECT_TRUE(mode0.pixels == chart.pixels);

    const ReplaySnap& stepping = snapOf(r, "stepping");
    EXPECT_EQ(state(stepping, "stepping"), 1);
    expectChart(stepping, "stepping");
    EXPECT_TRUE(snapOf(r, "stepped").pixels == chart.pixels);

    const ReplaySnap& again = snapOf(r, "curvesAgain");
    EXPECT_EQ(state(again, "smithView"), 0);
    EXPECT_TRUE(again.pixels == curves.pixels);
}

// A marker dragged on the curves when `s` is pressed stays where the chart found it, even
// with the button still down.
TEST(SmithView, AMarkerHeldWhenTheChartComesIsLetGo) {
    TempDir dir;
    putExample(dir, "series_rlc.s1p");
    const std::string script =
        pickFirst() + moveTo(103, 300) + "mouse 103 300 1\nwait 40\nmouse 203 300 1\nwait 40\n" +
        snapAs("dragging") + kSmithKey + "mouse 403 300 1\nwait 40\nmouse 503 300 1\nwait 40\n" +
        snapAs("held") + "mouse 503 300\nwait 40\n" + kSmithKey + kRest + snapAs("curves") + kEnd;
    const ReplayRun r = run(reflviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    EXPECT_EQ(state(snapOf(r, "dragging"), "marker1Offset"), 200);
    for (const char* name : {"held", "curves"})
        EXPECT_EQ(state(snapOf(r, name), "marker1Offset"), 200) << name;
}

// A scale typed over the chart is the current mode's scale of the curves: they come back
// drawn to it, as if it had been typed on them.
TEST(SmithView, TheScaleFieldsSetTheScalesOfTheCurves) {
    const std::string typed = moveTo(kPanelX, cellY(6)) + "type 500\nkey Enter\nwait 100\n" + kRest;
    TempDir dir;
    putExample(dir, "series_rlc.s1p");
    const ReplayRun onCurves =
        run(reflviewProgram(), dir, pickFirst() + typed + snapAs("curves") + kEnd);
    const ReplayRun onChart = run(reflviewProgram(), dir,
                                  pickFirst() + kSmithKey + kRest + snapAs("chart") + typed +
                                      snapAs("typed") + kSmithKey + snapAs("curves") + kEnd);
    EXPECT_EQ(onChart.exitStatus, 0) << onChart.error;
    const ReplaySnap& typedChart = snapOf(onChart, "typed");
    EXPECT_EQ(state(typedChart, "scale1Max[0]"), 500);
    EXPECT_EQ(state(typedChart, "smithView"), 1);
    EXPECT_TRUE(graphArea(typedChart) == graphArea(snapOf(onChart, "chart")));
    EXPECT_EQ(state(snapOf(onCurves, "curves"), "scale1Max[0]"), 500);
    EXPECT_TRUE(snapOf(onChart, "curves").pixels == snapOf(onCurves, "curves").pixels);
}

// Save As copies the chart as the screen shows it, and the screen shows the chart again when
// the dialog closes, with the note of the picture saved.
TEST(SmithView, SaveAsWritesThePictureOfTheChart) {
    TempDir dir;
    putExample(dir, "series_rlc.s1p");
    const std::string script = pickFirst() + kSmithKey + kRest + snapAs("chart") +
                               click(kPanelX, 440) + "wait 100\n" + click(150, 185) + "wait 300\n" +
                               kRest + snapAs("after") + kEnd;
    const ReplayRun r = run(reflviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    const ReplaySnap& chart = snapOf(r, "chart");
    expectChart(chart, "chart");
    const std::vector<uint8_t> saved =
        viewer_run::bmpPixels(viewer_run::readFile(dir.file("noname.bmp")));
    ASSERT_FALSE(saved.empty()) << "no picture written";
    EXPECT_TRUE(saved == chart.pixels);
    // The chart again, with the panel's note of the picture saved (rows 36 and 37).
    const ReplaySnap& after = snapOf(r, "after");
    EXPECT_EQ(support::snapCells(after, 37, 103, 10), "noname.bmp");
    const size_t noteFrom = 35 * 16 * 1024, noteEnd = 37 * 16 * 1024;
    EXPECT_TRUE(std::vector<uint8_t>(after.pixels.begin(), after.pixels.begin() + noteFrom) ==
                    std::vector<uint8_t>(chart.pixels.begin(), chart.pixels.begin() + noteFrom) &&
                std::vector<uint8_t>(after.pixels.begin() + noteEnd, after.pixels.end()) ==
                    std::vector<uint8_t>(chart.pixels.begin() + noteEnd, chart.pixels.end()));
}

// A file picked through File Access is shown as curves, even the same file again.
TEST(SmithView, ALoadShowsTheCurves) {
    TempDir dir;
    putExample(dir, "series_rlc.s1p");
    const std::string script = pickFirst() + kRest + snapAs("curves") + kSmithKey +
                               click(kPanelX, 632) + pickFirst() + kRest + snapAs("loaded") + kEnd;
    const ReplayRun r = run(reflviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    const ReplaySnap& loaded = snapOf(r, "loaded");
    EXPECT_EQ(state(loaded, "smithView"), 0);
    EXPECT_TRUE(loaded.pixels == snapOf(r, "curves").pixels);
}

// The view is the program record's to give: without it `s` leaves the screen as it was.
TEST(SmithView, AProgramWithoutTheChartIgnoresTheKey) {
    Program reflWithout = reflviewProgram();
    reflWithout.hasSmithView = false;
    EXPECT_TRUE(reflviewProgram().hasSmithView);
    EXPECT_FALSE(transviewProgram().hasSmithView);
    struct Case {
        const Program* prog;
        const char* file;
    } cases[] = {{&transviewProgram(), "amplifier.s2p"}, {&reflWithout, "series_rlc.s1p"}};
    for (const Case& c : cases) {
        TempDir dir;
        putExample(dir, c.file);
        const ReplayRun r = run(
            *c.prog, dir,
            pickFirst() + kRest + snapAs("before") + kSmithKey + kRest + snapAs("after") + kEnd);
        EXPECT_EQ(r.exitStatus, 0) << c.file << r.error;
        const ReplaySnap& after = snapOf(r, "after");
        EXPECT_EQ(state(after, "smithView"), 0) << c.file;
        EXPECT_TRUE(after.pixels == snapOf(r, "before").pixels) << c.file;
    }
}

}  // namespace
