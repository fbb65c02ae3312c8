// The marker and scale keys of the graph screen as a user meets them: moving the active marker
// point by point (also where points outnumber the pixel columns), Tab and drags choosing it,
// the searches and the -3 dB band with their notes, autoscale and the defaults, the Smith chart
// view, and the screens that keep the keyboard to themselves.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "apps/programs.h"
#include "shell/graph_keys.h"
#include "tests/shell_replay.h"
#include "tests/viewer_run.h"

namespace {

using namespace shelltest;

constexpr int kPanelX = 900;
constexpr int kMarker1Colour = 12, kMarker2Colour = 13;
constexpr int kGainColour = 14;
// Where the chooser's pick leaves the pointer: over the graph, over neither marker.
const std::string kRest = moveTo(520, 24, 60);
const std::string kEnd = "key Escape\nwait 50\n";

std::string keys(std::initializer_list<const char*> names) {
    std::string s;
    for (const char* n : names) s += std::string("key ") + n + "\nwait 40\n";
    return s;
}

const ReplaySnap& snapOf(const ReplayRun& r, const std::string& name) {
    static const ReplaySnap none;
    const ReplaySnap* s = snap(r, name);
    if (!s) ADD_FAILURE() << "no snap " << name;
    return s ? *s : none;
}

void putExample(const TempDir& dir, const std::string& name) {
    std::filesystem::copy_file(std::string(VIEWER_SOURCE_DIR) + "/examples/" + name,
                               dir.file(name));
}

// A transview file of `points` points from 1 MHz up in steps of `step` Hz, its s21 in dB given
// by `gain` of the point's index; the other parameters are fixed.
void writeGainFile(const TempDir& dir, const std::string& name, int points, double step,
                   const std::function<double(int)>& gain) {
    std::ofstream out(dir.file(name), std::ios::binary);
    out << "# HZ S DB R 50\n";
    char line[256];
    for (int k = 0; k < points; ++k) {
        std::snprintf(line, sizeof line, "%.3f -20 0 %.6f %.6f -40 0 -20 0\n", 1e6 + step * k,
                      gain(k), -0.5 * k);
        out << line;
    }
}

// A reflview one-port file of 201 points from 1 MHz in steps of 10 kHz, |s11| in dB given by
// `db` of the point's index.
void writeReflectionFile(const TempDir& dir, const std::string& name,
                         const std::function<double(int)>& db) {
    std::ofstream out(dir.file(name), std::ios::binary);
    out << "# HZ S DB R 50\n";
    char line[128];
    for (int k = 0; k < 201; ++k) {
        std::snprintf(line, sizeof line, "%.3f %.6f %.6f\n", 1e6 + 1e4 * k, db(k), -0.3 * k);
        out << line;
    }
}

// The readout's frequency of marker 1 (row 45), marker 2 (46) or their difference (47).
std::string readoutFrequency(const ReplaySnap& s, int row) {
    return cells(s, row, 13, 12);
}

std::string hertz(double f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%12.2f", f);
    return buf;
}

bool cellHas(const ReplaySnap& s, int row, int col, int colour) {
    for (int y = 16 * (row - 1); y < 16 * row; ++y)
        for (int x = 8 * (col - 1); x < 8 * col; ++x)
            if (pixel(s, x, y) == colour) return true;
    return false;
}

// Every pixel column of the graph holding a pixel of the colour.
std::vector<int> columnsOf(const ReplaySnap& s, int colour) {
    std::vector<int> xs;
    for (int x = 3; x <= 803; ++x)
        for (int y = 3; y <= 693; ++y)
            if (pixel(s, x, y) == colour) {
                xs.push_back(x);
                break;
            }
    return xs;
}

// 1601 points over 800 pixel columns: two points to a column, 1 MHz + 1 kHz k. Point k lies
// at 800 k / 1600 pixels, halves up: column 3 + (k + 1) / 2.
TEST(MarkerKeys, TheActiveMarkerMovesPointByPointToEveryPoint) {
    TempDir dir;
    writeGainFile(dir, "dense.s2p", 1601, 1e3, [](int) { return -3.0; });
    const std::string script =
        pickFirst() + kRest + snapAs("loaded") + keys({"Right"}) + snapAs("right") +
        keys({"Right", "Right"}) + snapAs("right3") + keys({"Left"}) + snapAs("left") +
        keys({"Home"}) + snapAs("home") + keys({"Left"}) + snapAs("homeLeft") + keys({"PgUp"}) +
        snapAs("pgUp") + keys({"End"}) + snapAs("end") + keys({"Right"}) + snapAs("endRight") +
        keys({"PgDn", "PgDn"}) + snapAs("pgDn") + keys({"Tab"}) + snapAs("tab") + keys({"Right"}) +
        snapAs("second") + kEnd;
    const ReplayRun r = run(transviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0) << r.error;

    // Offset 100 of 800 pixels chooses point 200 of 1600; offset 200 point 400.
    const ReplaySnap& loaded = snapOf(r, "loaded");
    ASSERT_EQ(state(loaded, "marker1Index"), 200);
    EXPECT_EQ(state(loaded, "activeMarker"), 1);
    EXPECT_EQ(state(loaded, "markerKeysUsed"), 0);
    EXPECT_EQ(cells(loaded, 45, 1, 1), " ");

    struct Step {
        const char* snap;
        int marker1, marker2, active;
    } steps[] = {
        {"right", 201, 400, 1}, {"right3", 203, 400, 1},    {"left", 202, 400, 1},
        {"home", 0, 400, 1},    {"homeLeft", 0, 400, 1},    {"pgUp", 160, 400, 1},
        {"end", 1600, 400, 1},  {"endRight", 1600, 400, 1}, {"pgDn", 1280, 400, 1},
        {"tab", 1280, 400, 2},  {"second", 1280, 401, 2},
    };
    for (const Step& st : steps) {
        const ReplaySnap& s = snapOf(r, st.snap);
        EXPECT_EQ(state(s, "marker1Index"), st.marker1) << st.snap;
        EXPECT_EQ(state(s, "marker2Index"), st.marker2) << st.snap;
        EXPECT_EQ(state(s, "activeMarker"), st.active) << st.snap;
        EXPECT_EQ(state(s, "markerKeysUsed"), 1) << st.snap;
        EXPECT_EQ(readoutFrequency(s, 45), hertz(1e6 + 1e3 * st.marker1)) << st.snap;
        EXPECT_EQ(readoutFrequency(s, 46), hertz(1e6 + 1e3 * st.marker2)) << st.snap;
        // The mark before the active marker's row, in its colour; none before the other.
        const int markRow = st.active == 1 ? 45 : 46;
        EXPECT_EQ(cells(s, markRow, 1, 1), ">") << st.snap;
        EXPECT_EQ(cells(s, st.active == 1 ? 46 : 45, 1, 1), " ") << st.snap;
        EXPECT_TRUE(cellHas(s, markRow, 1, st.active == 1 ? kMarker1Colour : kMarker2Colour))
            << st.snap;
        const std::vector<int> line1 = columnsOf(s, kMarker1Colour);
        const std::vector<int> line2 = columnsOf(s, kMarker2Colour);
        ASSERT_EQ(line1.size(), 1u) << st.snap;
        ASSERT_EQ(line2.size(), 1u) << st.snap;
        EXPECT_EQ(line1[0], 3 + (st.marker1 + 1) / 2) << st.snap;
        EXPECT_EQ(line2[0], 3 + (st.marker2 + 1) / 2) << st.snap;
    }
    // Two points of one column are both reached, and each shows its own frequency.
    EXPECT_EQ(columnsOf(snapOf(r, "right"), kMarker1Colour),
              columnsOf(snapOf(r, "left"), kMarker1Colour));
    EXPECT_NE(readoutFrequency(snapOf(r, "right"), 45), readoutFrequency(snapOf(r, "left"), 45));
}

// The marker last dragged becomes the active one; the keys then move it.
TEST(MarkerKeys, ADraggedMarkerBecomesTheActiveOne) {
    TempDir dir;
    writeGainFile(dir, "small.s2p", 201, 1e4, [](int k) { return -0.01 * k; });
    const std::string script = pickFirst() + keys({"Home"}) + moveTo(203, 300) +
                               "mouse 203 300 1\nwait 40\nmouse 303 300 1\nwait 40\n" +
                               "mouse 303 300\nwait 40\n" + kRest + snapAs("dragged") +
                               keys({"Left"}) + snapAs("left") + kEnd;
    const ReplayRun r = run(transviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    const ReplaySnap& dragged = snapOf(r, "dragged");
    EXPECT_EQ(state(dragged, "marker1Index"), 0);
    EXPECT_EQ(state(dragged, "marker2Offset"), 300);
    EXPECT_EQ(state(dragged, "marker2Index"), 75);
    EXPECT_EQ(state(dragged, "activeMarker"), 2);
    EXPECT_EQ(cells(dragged, 46, 1, 1), ">");
    EXPECT_EQ(cells(dragged, 45, 1, 1), " ");
    EXPECT_EQ(state(snapOf(r, "left"), "marker2Index"), 74);
    EXPECT_EQ(state(snapOf(r, "left"), "marker1Index"), 0);
}

// Two peaks, 0 dB at point 50 and -2 dB at point 150, each a parabola falling 0.02 dB times
// the square of the distance; the valley where they meet lies at point 101 (-50.02 dB), and
// both ends are valleys too, the last one (-52 dB) the lowest point. The -3 dB points of the
// higher peak are 37 and 63 (-3.38 dB; 38 and 62 are at -2.88 dB).
double twoPeaks(int k) {
    const double a = -0.02 * (k - 50) * (k - 50);
    const double b = -2 - 0.02 * (k - 150) * (k - 150);
    return a > b ? a : b;
}

TEST(MarkerKeys, SearchesWalkThePeaksAndValleysOfTheYellowCurve) {
    TempDir dir;
    writeGainFile(dir, "peaks.s2p", 201, 1e4, twoPeaks);
    const std::string script =
        pickFirst() + keys({"p"}) + snapAs("p") + keys({"P"}) + snapAs("P1") + keys({"P"}) +
        snapAs("P2") + keys({"v"}) + snapAs("v") + keys({"V"}) + snapAs("V1") + keys({"V"}) +
        snapAs("V2") + keys({"Tab", "P"}) + snapAs("second") + keys({"b"}) + snapAs("band") + kEnd;
    const ReplayRun r = run(transviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    struct Step {
        const char* snap;
        int marker1, marker2;
    } steps[] = {
        {"p", 50, 50}, {"P1", 150, 50}, {"P2", 50, 50},       {"v", 200, 50},
        {"V1", 0, 50}, {"V2", 101, 50}, {"second", 101, 150}, {"band", 37, 63},
    };
    // Marker 2 stands at offset 200, point 50, until Tab makes it the active one.
    for (const Step& st : steps) {
        const ReplaySnap& s = snapOf(r, st.snap);
        EXPECT_EQ(state(s, "marker1Index"), st.marker1) << st.snap;
        EXPECT_EQ(state(s, "marker2Index"), st.marker2) << st.snap;
    }
    const ReplaySnap& band = snapOf(r, "band");
    EXPECT_EQ(readoutFrequency(band, 47), hertz(260e3));
    // The note reads the band between the points: 3 dB under the peak lies between 12 points
    // (-2.88 dB) and 13 (-3.38 dB) from it, 0.24 of the way, on both sides: 2 x 12.24 points of
    // 10 kHz.
    EXPECT_EQ(stateText(band, "markerNote1"), "BW 244800.0 Hz");
}

// On the bundled band-pass filter `b` finds the edges a separate script found in the file
// (90.5 and 110.5 MHz, the first points at or below 3 dB under the 100 MHz peak), and the
// difference row reads the 20 MHz bandwidth.
TEST(MarkerKeys, BandOfTheBundledBandPassFilter) {
    TempDir dir;
    putExample(dir, "bandpass_filter.s2p");
    const ReplayRun r = run(transviewProgram(), dir,
                            pickFirst() + keys({"b"}) + snapAs("band") + click(kPanelX, 20) +
                                keys({"b"}) + snapAs("ratio") + kEnd);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    for (const char* name : {"band", "ratio"}) {
        const ReplaySnap& s = snapOf(r, name);
        EXPECT_EQ(readoutFrequency(s, 45), hertz(90.5e6)) << name;
        EXPECT_EQ(readoutFrequency(s, 46), hertz(110.5e6)) << name;
        EXPECT_EQ(readoutFrequency(s, 47), hertz(20e6)) << name;
    }
    EXPECT_EQ(state(snapOf(r, "ratio"), "displayMode"), 1);
}

// A band that runs off the sweep: the side that has no -3 dB point keeps its marker and the
// panel says so, until the next key or click.
TEST(MarkerKeys, ABandRunningOffTheSweepLeavesANote) {
    TempDir dir;
    // The peak is the first point; 0.05 dB less per point reaches -3 dB at point 60.
    writeGainFile(dir, "slope.s2p", 201, 1e4, [](int k) { return -0.05 * k; });
    const std::string script = pickFirst() + kRest + snapAs("before") + keys({"b"}) +
                               snapAs("band") + keys({"Tab"}) + snapAs("key") + keys({"b"}) +
                               kRest + click(520, 300) + kRest + snapAs("click") + kEnd;
    const ReplayRun r = run(transviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    const ReplaySnap& band = snapOf(r, "band");
    EXPECT_EQ(state(band, "marker1Index"), 25);  // offset 100 of 800: point 25 of 200
    EXPECT_EQ(state(band, "marker2Index"), 60);
    EXPECT_EQ(stateText(band, "markerNote1"), "no -3 dB point below");
    EXPECT_EQ(cells(band, 36, 103, 23), "no -3 dB point below   ");
    EXPECT_EQ(cells(band, 37, 103, 23), "        1000000.0 Hz   ");
    // The note stands on the panel's free rows in the colours of the save note.
    EXPECT_EQ(pixel(band, cellX(103) - 4, cellY(36) - 8), 6);
    for (const char* name : {"key", "click"}) {
        const ReplaySnap& s = snapOf(r, name);
        EXPECT_EQ(stateText(s, "markerNote1"), "") << name;
        for (int row = 36; row <= 37; ++row)
            EXPECT_EQ(cells(s, row, 102, 27), cells(snapOf(r, "before"), row, 102, 27))
                << name << " row " << row;
    }
}

// reflview searches the dip of |s11|: -20 dB at point 100, rising 0.01 dB times the square
// of the distance, so 3 dB higher first at points 82 and 118 (distance 18: +3.24 dB). Outside
// the |s11| modes the note says where the band is found.
TEST(MarkerKeys, ReflviewFindsTheBandAroundTheSmallestReflection) {
    TempDir dir;
    writeReflectionFile(dir, "dip.s1p", [](int k) { return -20 + 0.01 * (k - 100) * (k - 100); });
    const std::string toMode4 =
        click(kPanelX, 20) + click(kPanelX, 20) + click(kPanelX, 20) + click(kPanelX, 20) + kRest;
    const std::string script = pickFirst() + kRest + keys({"b"}) + snapAs("mode0") + toMode4 +
                               keys({"b"}) + snapAs("mode4") + kEnd;
    const ReplayRun r = run(reflviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    const ReplaySnap& mode0 = snapOf(r, "mode0");
    EXPECT_EQ(state(mode0, "marker1Index"), 25);
    EXPECT_EQ(state(mode0, "marker2Index"), 50);
    EXPECT_EQ(cells(mode0, 36, 103, 23), "no -3 dB band here:    ");
    EXPECT_EQ(cells(mode0, 37, 103, 23), "only |s11| in dB or U  ");
    const ReplaySnap& mode4 = snapOf(r, "mode4");
    EXPECT_EQ(state(mode4, "displayMode"), 4);
    EXPECT_EQ(state(mode4, "marker1Index"), 82);
    EXPECT_EQ(state(mode4, "marker2Index"), 118);
    EXPECT_EQ(readoutFrequency(mode4, 47), hertz(360e3));
}

// The topmost and lowest pixel rows of the gain curve in the graph.
std::pair<int, int> rowsOf(const ReplaySnap& s, int colour) {
    int top = 10000, bottom = -1;
    for (int y = 3; y <= 693; ++y)
        for (int x = 4; x <= 802; ++x)
            if (pixel(s, x, y) == colour) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return {top, bottom};
}

// The bundled amplifier's gain lies between 15.32 and 17.02 dB (read from the file): the
// smallest 1-2-5 step whose ten divisions hold it is 0.2 dB, from 15.2 to 17.2 dB. Its phase
// fits the +-225 degrees it has. `A` gives the defaults back.
TEST(MarkerKeys, AutoscaleBringsTheAmplifiersGainIntoTheGraph) {
    TempDir dir;
    putExample(dir, "amplifier.s2p");
    const std::string script = pickFirst() + kRest + snapAs("before") + keys({"a"}) + kRest +
                               snapAs("auto") + keys({"A"}) + kRest + snapAs("defaults") + kEnd;
    const ReplayRun r = run(transviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    const ReplaySnap& before = snapOf(r, "before");
    const ReplaySnap& autoscaled = snapOf(r, "auto");
    EXPECT_EQ(state(autoscaled, "scale1Max[0]"), 17.2);
    EXPECT_EQ(state(autoscaled, "scale1Min[0]"), 15.2);
    EXPECT_EQ(state(autoscaled, "scale2Max[0]"), 225);
    EXPECT_EQ(state(autoscaled, "scale2Min[0]"), -225);
    EXPECT_EQ(cells(autoscaled, 6, 113, 13), "     17.20000");
    EXPECT_EQ(cells(autoscaled, 7, 113, 13), "     15.20000");
    EXPECT_EQ(cells(autoscaled, 8, 113, 13), "      0.20000");
    // Pinned to the top border under the defaults; inside the graph, its peak in the upper
    // half, once autoscaled.
    EXPECT_EQ(rowsOf(before, kGainColour).second, 3);
    const auto rows = rowsOf(autoscaled, kGainColour);
    EXPECT_GT(rows.first, 3);
    EXPECT_LT(rows.second, 693);
    EXPECT_LT(rows.first, 3 + 345);
    const ReplaySnap& defaults = snapOf(r, "defaults");
    EXPECT_EQ(state(defaults, "scale1Max[0]"), 0);
    EXPECT_EQ(state(defaults, "scale1Min[0]"), -100);
    // The defaults picture differs from the first only by the mark of the active marker.
    for (int row = 1; row <= 44; ++row)
        EXPECT_EQ(cells(defaults, row, 1, 128), cells(before, row, 1, 128)) << row;
}

// The band-pass filter's group delay over the default aperture of 2 points lies between
// 0.0014 and 0.0470 us (worked from the file's phases by a separate script): a step of
// 0.005 us from 0 to 0.05 us. Its gain, -52.51 to -0.17 dB, takes 10 dB steps from -80 dB.
TEST(MarkerKeys, AutoscaleOfTheBandPassFiltersDelay) {
    TempDir dir;
    putExample(dir, "bandpass_filter.s2p");
    const std::string script = pickFirst() + click(kPanelX, 20) + click(kPanelX, 20) + kRest +
                               keys({"a"}) + kRest + snapAs("auto") + kEnd;
    const ReplayRun r = run(transviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    const ReplaySnap& s = snapOf(r, "auto");
    EXPECT_EQ(state(s, "displayMode"), 2);
    EXPECT_EQ(state(s, "scale2Max[2]"), 0.05);
    EXPECT_EQ(state(s, "scale2Min[2]"), 0);
    // The gain (-52.5 ... -0.17 dB) never reaches above zero: its scale stops there, ten steps
    // of 10 dB down.
    EXPECT_EQ(state(s, "scale1Max[2]"), 0);
    EXPECT_EQ(state(s, "scale1Min[2]"), -100);
    EXPECT_EQ(state(s, "scale1Max[0]"), 0);  // the other modes keep theirs
}

// In the Smith chart view the scale keys do nothing, and the marker keys move the crosses.
TEST(MarkerKeys, InTheSmithViewOnlyTheMarkersMove) {
    TempDir dir;
    putExample(dir, "series_rlc.s1p");
    const std::string script = pickFirst() + "key s\nwait 100\n" + kRest + snapAs("chart") +
                               keys({"a"}) + kRest + snapAs("a") + keys({"A"}) + kRest +
                               snapAs("A") + keys({"End"}) + kRest + snapAs("end") + kEnd;
    const ReplayRun r = run(reflviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    const ReplaySnap& chart = snapOf(r, "chart");
    for (const char* name : {"a", "A"}) {
        const ReplaySnap& s = snapOf(r, name);
        EXPECT_TRUE(s.pixels == chart.pixels) << name;
        EXPECT_EQ(state(s, "markerKeysUsed"), 0) << name;
        EXPECT_EQ(state(s, "scale1Max[0]"), 100) << name;
        EXPECT_EQ(state(s, "recalc"), 0) << name;
    }
    const ReplaySnap& end = snapOf(r, "end");
    EXPECT_EQ(state(end, "smithView"), 1);
    EXPECT_EQ(state(end, "marker1Index"), 400);
    EXPECT_EQ(readoutFrequency(end, 45), hertz(10e6));
    EXPECT_FALSE(end.pixels == chart.pixels);
}

// The keys typed while another screen has the keyboard belong to that screen; on the start
// screen they do nothing. Afterwards the markers, scales and readout are as they were.
TEST(MarkerKeys, ScreensThatOwnTheKeyboardKeepTheKeys) {
    const std::string all =
        keys({"Right", "Left", "PgUp", "Home", "End", "Tab", "p", "v", "P", "V", "b", "a", "A"});
    struct Case {
        const char* what;
        std::string script;
    } cases[] = {
        {"start screen", all + pickFirst() + kRest},
        // The entry ignores letters that end no entry and every cursor key; 5 and Enter end it.
        {"number entry", pickFirst() + click(kPanelX, cellY(6)) + all + "key 5\nwait 40\n" +
                             "key Enter\nwait 100\n" + kRest},
        {"point stepping",
         pickFirst() + kRest + "key Space\nwait 200\n" + all + "key Space\nwait 100\n" + kRest},
        {"help",
         pickFirst() + click(kPanelX, 600) + "wait 100\n" + all + "key Escape\nwait 200\n" + kRest},
        // The name takes the letters: "pvPVbaA" is typed; the cursor keys and Tab are ignored.
        {"save as", pickFirst() + click(kPanelX, 440) + "wait 100\n" + moveTo(100, 120) + all +
                        "key Enter\nwait 40\n" + click(100, 185) + "wait 300\n" + kRest},
        {"keypad digits over the graph", pickFirst() + kRest + keys({"4", "6", "8", "2"})},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeGainFile(dir, "small.s2p", 201, 1e4, twoPeaks);
        const ReplayRun r = run(transviewProgram(), dir, c.script + snapAs("after") + kEnd);
        EXPECT_EQ(r.exitStatus, 0) << c.what << ": " << r.error;
        const ReplaySnap& s = snapOf(r, "after");
        EXPECT_EQ(state(s, "marker1Index"), 25) << c.what;
        EXPECT_EQ(state(s, "marker2Index"), 50) << c.what;
        EXPECT_EQ(state(s, "activeMarker"), 1) << c.what;
        EXPECT_EQ(state(s, "markerKeysUsed"), 0) << c.what;
        EXPECT_EQ(cells(s, 45, 1, 1), " ") << c.what;
        EXPECT_EQ(state(s, "scale1Min[0]"), -100) << c.what;
        EXPECT_EQ(state(s, "scale2Max[0]"), 225) << c.what;
        EXPECT_EQ(state(s, "scale1Max[0]"), std::string(c.what) == "number entry" ? 5 : 0)
            << c.what;
        if (std::string(c.what) == "save as") {
            EXPECT_TRUE(std::filesystem::exists(dir.file("pvPVbaA.bmp")));
        }
    }
}

// Every note fits its panel row in plain characters, even for a frequency of a petahertz.
TEST(MarkerKeys, NotesArePlainAndFitTheirRows) {
    auto expectPlain = [](const ViewerState& st, const std::string& what) {
        EXPECT_FALSE(st.markerNote[0].empty()) << what;
        for (const std::string& row : st.markerNote) {
            EXPECT_LE(row.size(), 23u) << what << ": " << row;
            for (char c : row) EXPECT_TRUE(c >= 32 && c <= 126) << what << ": " << row;
        }
    };
    for (const Program* prog : {&reflviewProgram(), &transviewProgram()}) {
        for (int m = 0; m < prog->modeCount; ++m) {
            ViewerState st;
            SweepData sd;
            st.scanDone = 1;
            st.displayMode = m;
            sd.pointCount = 60;
            // The trace the markers stand on: the points it holds are the points searched.
            Trace& t = sd.param[0];
            t.db.assign(60, 0.0f);
            t.deg.assign(60, 0.0f);
            t.q1.resize(60);
            t.q2.assign(60, 0.0);
            for (int k = 0; k < 60; ++k) {
                sd.sweep.read.push_back(1e15 + 1e12 * k);
                t.q1[k] = -0.01 * k;  // a gain falling, a reflection rising: one side only
            }
            sd.sweep.plot = sd.sweep.read;
            st.axis = sd.sweep.axis();
            placeBandMarkers(*prog, st, sd);
            expectPlain(st, std::string(prog->name) + " mode " + std::to_string(m));
            for (int k = 0; k < 60; ++k) t.q1[k] = std::nan("");
            searchMarker(st, sd, MarkerSearch::Largest);
            expectPlain(st, "no finite value");
        }
    }
}

}  // namespace
