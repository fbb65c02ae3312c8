// The span of the frequency axis as a user sets it: typed into the panel's frequency rows with
// each unit letter, refused when Min reaches Max, zoomed by the wheel over the graph and held
// within the sweep, the whole sweep again with x, the logarithmic axis with l, and the curves
// and markers of the points outside the span left undrawn.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "apps/programs.h"
#include "tests/shell_replay.h"

namespace {

using namespace shelltest;

const std::string kEnd = "key Escape\nwait 50\n";
constexpr int kMarker1Colour = 12, kMarker2Colour = 13;

const ReplaySnap& snapOf(const ReplayRun& r, const std::string& name) {
    static const ReplaySnap none;
    const ReplaySnap* s = snap(r, name);
    if (!s) ADD_FAILURE() << "no snap " << name;
    return s ? *s : none;
}

// A transview file of `points` points from fStart in steps of `step` Hz, its s21 in dB given by
// `gain` of the point's index.
void writeGainFile(const TempDir& dir, const std::string& name, int points, double fStart,
                   double step, const std::function<double(int)>& gain) {
    std::ofstream out(dir.file(name), std::ios::binary);
    out << "# HZ S DB R 50\n";
    char line[256];
    for (int k = 0; k < points; ++k) {
        std::snprintf(line, sizeof line, "%.3f -20 0 %.6f %.6f -40 0 -20 0\n", fStart + step * k,
                      gain(k), -0.5 * k);
        out << line;
    }
}

// 1 MHz to 3 MHz in 201 points of 10 kHz.
void writeSweep(const TempDir& dir) {
    writeGainFile(dir, "sweep.s2p", 201, 1e6, 1e4, [](int k) { return -0.05 * k; });
}

// The pointer over a frequency row's value (row 14 Max, 15 Min), then the keys typed; a text
// ending in '=' is ended with Enter.
std::string typeOver(int row, std::string text) {
    std::string enter;
    if (!text.empty() && text.back() == '=') {
        text.pop_back();
        enter = "key Enter\nwait 60\n";
    }
    return moveTo(cellX(118), cellY(row)) + "type " + text + "\nwait 60\n" + enter;
}

// Every pixel column of the graph holding a pixel of the colour.
int columnsHolding(const ReplaySnap& s, int colour) {
    int n = 0;
    for (int x = 3; x <= 803; ++x)
        for (int y = 3; y <= 693; ++y)
            if (pixel(s, x, y) == colour) {
                ++n;
                break;
            }
    return n;
}

TEST(FrequencySpan, TypedLimitsTakeEachUnitLetterAndSetTheAxis) {
    struct Case {
        const char* typed;  // over the Max row
        double max;
    } cases[] = {
        {"2.5M", 2.5e6},    {"2.5m", 2.5e6},    {"2500k", 2.5e6},
        {"0.0025G", 2.5e6}, {"0.0025g", 2.5e6}, {"2500000=", 2.5e6},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeSweep(dir);
        const std::string script = pickFirst() + typeOver(14, c.typed) + typeOver(15, "1.5M") +
                                   moveTo(400, 400, 100) + snapAs("typed") + kEnd;
        const ReplayRun r = run(transviewProgram(), dir, script);
        EXPECT_EQ(r.exitStatus, 0) << r.error;
        const ReplaySnap& s = snapOf(r, "typed");
        EXPECT_EQ(state(s, "axisHi"), c.max) << c.typed;
        EXPECT_EQ(state(s, "axisLo"), 1.5e6) << c.typed;
        EXPECT_EQ(state(s, "freqError"), 0) << c.typed;
        // The panel's rows follow the axis: Max, Min, a tenth of the span, centre and span.
        EXPECT_EQ(cells(s, 14, 114, 12), "  2500000.00") << c.typed;
        EXPECT_EQ(cells(s, 15, 114, 12), "  1500000.00") << c.typed;
        EXPECT_EQ(cells(s, 16, 114, 12), "   100000.00") << c.typed;
        EXPECT_EQ(cells(s, 17, 114, 12), "  2000000.00") << c.typed;
        EXPECT_EQ(cells(s, 18, 114, 12), "  1000000.00") << c.typed;
    }
}

// A click on the row starts the entry as typing over it does; a Min at Max is refused with the
// error box and the graph keeps its axis until the limits are in order again.
TEST(FrequencySpan, AMinAtOrAboveMaxIsRefusedWithTheErrorBox) {
    TempDir dir;
    writeSweep(dir);
    const std::string script =
        pickFirst() + click(cellX(118), cellY(14)) + "type 2M\nwait 60\n" + typeOver(15, "2M") +
        moveTo(400, 400, 100) + snapAs("equal") + typeOver(15, "2.5M") + moveTo(400, 400, 100) +
        snapAs("above") + typeOver(15, "1.2M") + moveTo(400, 400, 100) + snapAs("fixed") + kEnd;
    const ReplayRun r = run(transviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    // The Max of 2 MHz was taken: the axis spans 1 .. 2 MHz from then on.
    for (const char* name : {"equal", "above"}) {
        const ReplaySnap& s = snapOf(r, name);
        EXPECT_EQ(state(s, "freqError"), 1) << name;
        EXPECT_EQ(state(s, "axisLo"), 1e6) << name;
        EXPECT_EQ(state(s, "axisHi"), 2e6) << name;
        EXPECT_EQ(pixel(s, cellX(110), cellY(31)), 6) << name;  // the orange box
    }
    const ReplaySnap& fixed = snapOf(r, "fixed");
    EXPECT_EQ(state(fixed, "freqError"), 0);
    EXPECT_EQ(state(fixed, "axisLo"), 1.2e6);
    EXPECT_EQ(state(fixed, "axisHi"), 2e6);
    EXPECT_NE(pixel(fixed, cellX(110), cellY(31)), 6);
}

// The wheel over the graph narrows the span to 0.8 of it around the frequency under the
// pointer, widens it by 1 / 0.8 and never beyond the sweep; x shows the whole sweep again.
TEST(FrequencySpan, TheWheelZoomsAroundThePointerWithinTheSweep) {
    TempDir dir;
    writeSweep(dir);
    // Offset 400 of 800 is 2 MHz; offset 200 is 1.5 MHz.
    const std::string script =
        pickFirst() + moveTo(403, 300) + "wheel 1\nwait 200\n" + snapAs("in") +
        "wheel -1\nwait 200\n" + snapAs("back") + "wheel -1\nwait 200\n" + snapAs("out") +
        "wheel 1\nwait 200\nwheel 1\nwait 200\n" + moveTo(203, 300) + "wheel 1\nwait 200\n" +
        snapAs("off") + moveTo(3, 300) + "wheel -1\nwait 200\nwheel -1\nwait 200\n" +
        snapAs("held") + "key x\nwait 60\n" + snapAs("whole") + kEnd;
    const ReplayRun r = run(transviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    // Worked by hand: 2 MHz +- 0.8 MHz; then 2 MHz +- 0.64 MHz narrowed again around the
    // frequency a quarter in (1.68 MHz): 1.68 - 0.25 * 1.024, + 0.75 * 1.024 MHz.
    struct Expect {
        const char* snap;
        double lo, hi;
    } expects[] = {
        {"in", 1.2e6, 2.8e6},      {"back", 1e6, 3e6},  {"out", 1e6, 3e6},
        {"off", 1.424e6, 2.448e6}, {"whole", 1e6, 3e6},
    };
    for (const Expect& e : expects) {
        const ReplaySnap& s = snapOf(r, e.snap);
        EXPECT_NEAR(state(s, "axisLo"), e.lo, 1e-3) << e.snap;
        EXPECT_NEAR(state(s, "axisHi"), e.hi, 1e-3) << e.snap;
    }
    // Widened twice at the left edge the span keeps its low end while it fits: 1.424 MHz +
    // 1.024 / 0.64 MHz would end at 3.024 MHz, so the span of 1.6 MHz is moved inside the
    // sweep, 1.4 .. 3 MHz.
    const ReplaySnap& held = snapOf(r, "held");
    EXPECT_NEAR(state(held, "axisLo"), 1.4e6, 1e-3);
    EXPECT_EQ(state(held, "axisHi"), 3e6);
}

// Markers hold their points through a change of span; a marker outside it is not drawn but
// the readout still shows it. The curves stop at the graph's edges.
TEST(FrequencySpan, MarkersOutsideTheSpanStayOnTheirPointsUndrawn) {
    TempDir dir;
    writeSweep(dir);
    // Marker 1 on point 25 (1.25 MHz), marker 2 on point 50 (1.5 MHz).
    const std::string script = pickFirst() + moveTo(400, 400, 60) + snapAs("whole") +
                               typeOver(15, "1.4M") + typeOver(14, "2.2M") + moveTo(400, 400, 100) +
                               snapAs("span") + kEnd;
    const ReplayRun r = run(transviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    const ReplaySnap& whole = snapOf(r, "whole");
    const ReplaySnap& span = snapOf(r, "span");
    EXPECT_EQ(state(span, "marker1Index"), state(whole, "marker1Index"));
    EXPECT_EQ(state(span, "marker2Index"), state(whole, "marker2Index"));
    EXPECT_EQ(state(whole, "marker1Index"), 25);
    // 1.5 MHz on 1.4 .. 2.2 MHz: an eighth of 800 pixels.
    EXPECT_EQ(state(span, "marker2Offset"), 100);
    EXPECT_LT(state(span, "marker1Offset"), 0);
    EXPECT_EQ(columnsHolding(span, kMarker1Colour), 0);
    EXPECT_EQ(columnsHolding(span, kMarker2Colour), 1);
    EXPECT_EQ(cells(span, 45, 13, 12), "  1250000.00");
    // Nothing of the curves right of the graph's right edge nor left of its left one.
    for (int y = 0; y < 700; ++y) {
        for (int x : {0, 1, 804, 805, 806}) {
            EXPECT_EQ(pixel(span, x, y), pixel(whole, x, y)) << x << " " << y;
            if (pixel(span, x, y) != pixel(whole, x, y)) return;
        }
    }
}

// l changes the law of the axis; a span from 0 Hz stays linear with a note.
TEST(FrequencySpan, LSwitchesTheAxisToLogarithmicExceptFromZero) {
    TempDir dir;
    writeSweep(dir);
    const std::string script = pickFirst() + moveTo(400, 400, 60) + "key l\nwait 60\n" +
                               snapAs("log") + "key l\nwait 60\n" + snapAs("linear") +
                               typeOver(15, "0=") + moveTo(400, 400, 100) + "key l\nwait 60\n" +
                               snapAs("zero") + kEnd;
    const ReplayRun r = run(transviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    EXPECT_EQ(state(snapOf(r, "log"), "axisLog"), 1);
    EXPECT_EQ(state(snapOf(r, "linear"), "axisLog"), 0);
    const ReplaySnap& zero = snapOf(r, "zero");
    EXPECT_EQ(state(zero, "axisLo"), 0);
    EXPECT_EQ(state(zero, "axisLog"), 0);
    EXPECT_EQ(stateText(zero, "markerNote1"), "no log axis from 0 Hz");
    // The log axis of 1 .. 3 MHz has a subdivision line (grey, 8) at 2 MHz, 800 log 2 / log 3
    // pixels in; the linear axis had its tenths there instead (x 483 and 563).
    const ReplaySnap& log = snapOf(r, "log");
    const int at2M = 3 + static_cast<int>(std::floor(800 * std::log(2.0) / std::log(3.0) + 0.5));
    int grey = 0;
    for (int y = 3; y <= 693; ++y) grey += pixel(log, at2M, y) == 8 ? 1 : 0;
    EXPECT_GT(grey, 600);
    // The panel's linear rows are left out on the log axis.
    EXPECT_EQ(cells(log, 16, 108, 5), "     ");
    EXPECT_EQ(cells(snapOf(r, "linear"), 16, 108, 5), "/div:");
    // On the log axis marker 2 (1.5 MHz) lies at 800 log(1.5) / log(3) pixels.
    EXPECT_EQ(state(snapOf(r, "log"), "marker2Offset"),
              std::floor(800 * std::log(1.5) / std::log(3.0) + 0.5));
}

}  // namespace
