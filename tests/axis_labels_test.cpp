// The axis labels of the curves view (the key L): the texts of the values, where each label
// stands and what it looks like on the screen, that the key turns them on and off and does
// nothing on the Smith chart, and that a marker moved over them leaves the picture a full
// redraw draws.
#include "display/axis_labels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "core/markers.h"
#include "display/redraw.h"
#include "platform/console.h"
#include "platform/font.h"
#include "tests/support/loaded_viewer.h"
#include "tests/support/snaps.h"
#include "tools/replay/replay.h"

namespace {

const std::string kExamples = VIEWER_SOURCE_DIR "/examples";

// --- The texts ------------------------------------------------------------------------------

TEST(AxisLabelTexts, LinearValuesInEngineeringUnits) {
    struct Case {
        double value, step;
        const char* text;
    } const cases[] = {
        {2.4e9, 0.1e9, "2.4G"},
        {150e6, 10e6, "150M"},
        {10e3, 1e3, "10k"},
        {-30, 10, "-30"},
        {0.5, 0.1, "0.5"},
        {0, 10, "0"},
        {-144, 36, "-144"},
        {225, 45, "225"},
        {1e6, 0.9e6, "1M"},
        {1.9e6, 0.9e6, "1.9M"},
        {100.9e6, 99.9e6, "100.9M"},
        {0.25, 0.25, "0.25"},
        {0.75, 0.25, "0.75"},
        {12.5, 12.5, "12.5"},
        {50e6, 10e6, "50M"},
        {5.5e9, 0.55e9, "5.5G"},
        {0.005, 0.001, "5m"},
        {2e-6, 1e-6, "2\xE6"},
        {1.5e12, 0.5e12, "1.5T"},
        // A line that should be 0 but is a rounding away from it.
        {5.551115123125783e-17, 0.1, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linearAxisLabel(c.value, c.step), c.text) << c.value << " step " << c.step;
}

TEST(AxisLabelTexts, LadderLinesWithTheirLetter) {
    struct Case {
        double value;
        const char* text;
    } const cases[] = {
        {0.001, "1m"}, {0.01, "10m"}, {0.1, "100m"}, {1, "1"},    {10, "10"},  {20, "20"},
        {100, "100"},  {1e3, "1k"},   {1e5, "100k"}, {5e6, "5M"}, {1e9, "1G"}, {3e9, "3G"},
    };
    for (const Case& c : cases) EXPECT_EQ(ladderAxisLabel(c.value), c.text) << c.value;
}

// --- On the screen --------------------------------------------------------------------------

// The text drawn at pixel (x, y) for n cells: each cell's lit pixels (not colour 0) matched
// against the font's glyphs; '?' for a cell that is no glyph. `colours` gets every colour lit.
std::string textAt(const uint8_t* page, int x, int y, int n, std::vector<int>* colours = nullptr) {
    std::string out;
    for (int c = 0; c < n; ++c) {
        uint8_t rows[16];
        for (int r = 0; r < 16; ++r) {
            rows[r] = 0;
            for (int b = 0; b < 8; ++b) {
                const int px = page[(y + r) * Console::kWidth + x + 8 * c + b];
                if (px != 0) {
                    rows[r] |= static_cast<uint8_t>(0x80 >> b);
                    if (colours) colours->push_back(px);
                }
            }
        }
        char found = '?';
        for (int g = 32; g < 256 && found == '?'; ++g)
            if (kFontHasGlyph[g] && std::memcmp(kFontGlyphs[g], rows, 16) == 0)
                found = static_cast<char>(g);
        out += found;
    }
    return out;
}

struct Expected {
    int x, y;
    const char* text;
    int colour;
};

// Each label read from the visible page where the hand-worked layout puts it: the left scale's
// texts start 3 pixels right of the graph's left edge (x = 6), the right scale's end 3 pixels
// left of its right edge (their last column is x = 800), each text centred on its line (8 rows
// above it) but kept 2 pixels inside the graph and above the frequencies' row, whose texts stand 2
// pixels above the bottom edge (y = 693 - 2 - 16 = 675), each centred on its line and kept inside
// the graph.
void expectLabels(const Console& con, const Expected* labels, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const Expected& e = labels[i];
        std::vector<int> colours;
        const int len = static_cast<int>(std::strlen(e.text));
        EXPECT_EQ(textAt(con.page(0), e.x, e.y, len, &colours), e.text)
            << "at " << e.x << "," << e.y;
        for (int c : colours) ASSERT_EQ(c, e.colour) << e.text;
        // The box reaches a pixel past the text on either side.
        EXPECT_EQ(con.page(0)[e.y * Console::kWidth + e.x - 1], 0) << e.text;
        EXPECT_EQ(con.page(0)[e.y * Console::kWidth + e.x + 8 * len], 0) << e.text;
    }
}

TEST(AxisLabelsOnScreen, SeriesRlcInModeZero) {
    support::LoadedViewer lv(reflviewProgram());
    ASSERT_TRUE(lv.loadExample("series_rlc.s1p"));
    lv.v.st.axisLabels = 1;
    fullRedraw(lv.v);
    // |z| 100 ... 0 ohm in yellow (14), the angle 225 ... -225 deg in green (10), lines every
    // 69 pixels from y = 3; the frequencies 1 ... 10 MHz every 0.9 MHz, lines every 80 pixels.
    const Expected labels[] = {
        {6, 5, "100", 14},           {6, 64, "90", 14},          {6, 340, "50", 14},
        {6, 616, "10", 14},          {6, 657, "0", 14},          {801 - 24, 5, "225", 10},
        {801 - 24, 64, "180", 10},   {801 - 8, 340, "0", 10},    {801 - 32, 616, "-180", 10},
        {801 - 32, 657, "-225", 10}, {6, 675, "1M", 16},         {83 - 16, 675, "1.9M", 16},
        {403 - 16, 675, "5.5M", 16}, {801 - 24, 675, "10M", 16},
    };
    expectLabels(lv.con, labels, sizeof labels / sizeof labels[0]);
    EXPECT_EQ(axisLabels(lv.v).size(), 11u + 11u + 11u);
}

TEST(AxisLabelsOnScreen, DecadesOfALogarithmicAxisAndScale) {
    // The capacitor's sweep runs from 0.1 to 1000 MHz on a logarithmic axis: its decades lie
    // 200 pixels apart. In mode 10 the |z| scale runs from 1 to 100 ohm logarithmically: its
    // decades lie 345 pixels apart, from the bottom up.
    support::LoadedViewer lv(reflviewProgram());
    ASSERT_TRUE(lv.loadExample("capacitor_esr.s1p"));
    lv.v.st.displayMode = 10;
    lv.v.st.axisLabels = 1;
    fullRedraw(lv.v);
    const Expected labels[] = {
        {6, 675, "100k", 16},        {203 - 8, 675, "1M", 16},  {403 - 12, 675, "10M", 16},
        {603 - 16, 675, "100M", 16}, {801 - 16, 675, "1G", 16}, {6, 5, "100", 14},
        {6, 348 - 8, "10", 14},      {6, 657, "1", 14},
    };
    expectLabels(lv.con, labels, sizeof labels / sizeof labels[0]);
    int bottom = 0, left = 0;
    for (const AxisLabel& l : axisLabels(lv.v)) {
        bottom += l.y == 675;
        left += l.x == 6 && l.y != 675;
    }
    EXPECT_EQ(bottom, 5);  // the decades only
    EXPECT_EQ(left, 3);
}

TEST(AxisLabelsOnScreen, TransviewGainAndPhaseOfTheFilter) {
    support::LoadedViewer lv(transviewProgram());
    ASSERT_TRUE(lv.loadExample("bandpass_filter.s2p"));
    lv.v.st.axisLabels = 1;
    fullRedraw(lv.v);
    // Gain 0 ... -100 dB, phase 225 ... -225 deg, 50 ... 150 MHz.
    const Expected labels[] = {
        {6, 5, "0", 14},
        {6, 64, "-10", 14},
        {6, 657, "-100", 14},
        {801 - 24, 5, "225", 10},
        {6, 675, "50M", 16},
        {403 - 16, 675, "100M", 16},
        {801 - 32, 675, "150M", 16},
    };
    expectLabels(lv.con, labels, sizeof labels / sizeof labels[0]);
}

TEST(AxisLabelsOnScreen, OnlyTheFirstCurveShownHasNoRightLabels) {
    support::LoadedViewer lv(reflviewProgram());
    ASSERT_TRUE(lv.loadExample("series_rlc.s1p"));
    lv.v.st.axisLabels = 1;
    lv.v.st.showMode = 1;
    for (const AxisLabel& l : axisLabels(lv.v)) EXPECT_NE(l.colour, 10) << l.text;
    EXPECT_EQ(axisLabels(lv.v).size(), 22u);
}

// --- The marker redraw ----------------------------------------------------------------------

// After a marker redraw that keeps the pages, over and beside labels, the pages equal those a
// full redraw draws with the markers where they are now: on the linear and the logarithmic
// axis, with both parameters shown.
TEST(AxisLabelsMarkerRedraw, EqualsAFullRedrawAfterEveryMove) {
    struct Case {
        bool refl;
        const char* file;
        int mode;
        int param;
    } const cases[] = {
        {true, "series_rlc.s1p", 0, 1},
        {true, "capacitor_esr.s1p", 10, 1},
        {false, "bandpass_filter.s2p", 0, 3},
        {false, "amplifier.s2p", 2, 1},
    };
    // Offsets onto the left labels, between two of them, onto the bottom ones and the right
    // ones, and back.
    const int moves[][2] = {{2, 200}, {20, 40}, {300, 399}, {795, 800}, {0, 780}, {100, 200}};
    for (const Case& c : cases) {
        const Program& prog = c.refl ? reflviewProgram() : transviewProgram();
        support::LoadedViewer a(prog), b(prog);
        for (support::LoadedViewer* lv : {&a, &b}) {
            ASSERT_TRUE(lv->loadExample(c.file));
            lv->v.st.displayMode = c.mode;
            lv->v.st.paramChoice = c.param;
            lv->v.st.axisLabels = 1;
            prog.convertPoints(lv->v.st, lv->v.sd, 0, lv->v.sd.pointCount);
            fullRedraw(lv->v);
        }
        for (const auto& m : moves) {
            for (support::LoadedViewer* lv : {&a, &b})
                for (int i = 0; i < 2; ++i) {
                    lv->v.st.markers[i].offset = m[i];
                    placeMarker(lv->v.st, lv->v.sd, lv->v.st.markers[i]);
                }
            markerRedraw(a.v);
            fullRedraw(b.v);
            int differ = 0;
            for (int i = 0; i < Console::kPageBytes; ++i)
                differ += a.con.page(0)[i] != b.con.page(0)[i];
            EXPECT_EQ(differ, 0) << c.file << " markers at " << m[0] << ", " << m[1];
        }
    }
}

// --- The key --------------------------------------------------------------------------------

// Mouse commands that drag marker 1 (at x = 103) to x = `to` and let it go.
std::string dragMarker1(int to) {
    return "mouse 103 300\nwait 40\nmouse 103 300 1\nwait 40\nmouse " + std::to_string(to) +
           " 300 1\nwait 40\nmouse " + std::to_string(to) + " 300\nwait 40\n";
}

ReplayRun run(const Program& prog, const std::string& file, const std::string& script) {
    ReplayOptions options;
    options.start.path = file;
    return replayScript(prog, kExamples, script + "key Escape\nwait 50\n", "", options);
}

const ReplaySnap& snap(const ReplayRun& r, const char* name) {
    static const ReplaySnap none;
    const ReplaySnap* s = support::findSnap(r, name);
    EXPECT_NE(s, nullptr) << name;
    return s ? *s : none;
}

// Pixels of the graph area and of the rest of the screen that differ between two snaps.
void countDifferences(const ReplaySnap& a, const ReplaySnap& b, int& inGraph, int& outside) {
    inGraph = outside = 0;
    if (a.pixels.size() != b.pixels.size()) return;
    for (int y = 0; y < Console::kHeight; ++y)
        for (int x = 0; x < Console::kWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * Console::kWidth + x;
            if (a.pixels[i] == b.pixels[i]) continue;
            (x >= 3 && x <= 803 && y >= 3 && y <= 693 ? inGraph : outside)++;
        }
}

TEST(AxisLabelsKey, LTurnsTheLabelsOnAndOffInsideTheGraphOnly) {
    for (const Program* prog : {&reflviewProgram(), &transviewProgram()}) {
        const std::string file = prog == &reflviewProgram() ? "series_rlc.s1p" : "amplifier.s2p";
        const ReplayRun r = run(*prog, file,
                                "wait 100\nmouse 500 400\nwait 40\nsnap plain\n"
                                "key L\nwait 40\nsnap labels\nkey L\nwait 40\nsnap off\n");
        ASSERT_EQ(r.exitStatus, 0) << r.error;
        int inGraph = 0, outside = 0;
        countDifferences(snap(r, "plain"), snap(r, "labels"), inGraph, outside);
        EXPECT_GT(inGraph, 2000) << prog->name;
        EXPECT_EQ(outside, 0) << prog->name;
        EXPECT_EQ(snap(r, "plain").pixels, snap(r, "off").pixels) << prog->name;
        EXPECT_EQ(support::stateText(snap(r, "labels"), "axisLabels"), "1");
        // The labels are no marker key: the readout does not mark the active marker.
        EXPECT_EQ(support::stateText(snap(r, "labels"), "markerKeysUsed"), "0");
    }
}

// Dragging a marker across the labels leaves the picture that turning them off and on again
// (two full redraws) draws.
TEST(AxisLabelsKey, APictureAfterADragEqualsAFullRedraw) {
    const ReplayRun r = run(reflviewProgram(), "series_rlc.s1p",
                            "wait 100\nkey L\nwait 40\n" + dragMarker1(10) + dragMarker1(780) +
                                dragMarker1(400) + "mouse 500 400\nwait 40\nsnap dragged\n" +
                                "key L\nwait 40\nkey L\nwait 40\nsnap redrawn\n");
    ASSERT_EQ(r.exitStatus, 0) << r.error;
    EXPECT_NE(support::stateText(snap(r, "dragged"), "marker1Offset"), "100");
    int inGraph = 0, outside = 0;
    countDifferences(snap(r, "dragged"), snap(r, "redrawn"), inGraph, outside);
    EXPECT_EQ(inGraph, 0);
    EXPECT_EQ(outside, 0);
}

TEST(AxisLabelsKey, DoesNothingOnTheSmithChart) {
    const ReplayRun r = run(reflviewProgram(), "series_rlc.s1p",
                            "wait 100\nmouse 500 400\nwait 40\nkey s\nwait 40\nsnap chart\n"
                            "key L\nwait 40\nsnap chartL\nkey s\nwait 40\nsnap curves\n");
    ASSERT_EQ(r.exitStatus, 0) << r.error;
    EXPECT_EQ(snap(r, "chart").pixels, snap(r, "chartL").pixels);
    EXPECT_EQ(support::stateText(snap(r, "chartL"), "axisLabels"), "0");
    EXPECT_EQ(support::stateText(snap(r, "curves"), "axisLabels"), "0");
}

}  // namespace
