// The graph screen as a user works it: display modes by click and wheel, typed scale values
// with their unit letters, wheel digit steps, the aperture, parameter and display toggles,
// the markers, point stepping, the error box that holds the redraw back, and Escape.
#include <cmath>
#include <string>

#include "apps/programs.h"
#include "tests/shell_replay.h"

namespace {

using namespace shelltest;

// Panel rows: the pixel centre of a field's row.
constexpr int kPanelX = 900;
int rowY(int row) {
    return cellY(row);
}

// The pointer x over the cell d columns right of panelCol (101).
int digitX(int d) {
    return (101 + d - 1) * 8 + 3;
}

struct Files {
    Files() {
        writeTouchstone(dir, "a.s1p", 401, false);  // reflview, one port
        writeTouchstone(dir, "b.s2p", 401, true);   // both programs, two ports
    }
    TempDir dir;
};

std::string finish() {
    return "key Escape\nwait 50\n";
}

// b.s2p: reflview's second name, transview's first (it does not list the one-port a.s1p).
std::string pickTwoPort(const Program& p) {
    return "wait 100\n" + click(520, &p == &transviewProgram() ? 24 : 40) + "wait 60\n";
}

// The file each program opens in the tests of both: reflview's first, transview's two-port.
std::string pickOwn(const Program& p) {
    return &p == &transviewProgram() ? pickTwoPort(p) : pickFirst();
}

TEST(MainLoop, DisplayModeCyclesByButtonsAndWheelWithWrapping) {
    Files f;
    const std::string title = moveTo(kPanelX, 20);
    const std::string steps =
        title + "snap lit\n" +
        // Right press on mode 0 wraps to the last mode.
        "mouse 900 20 2\nwait 200\nsnap right\nmouse 900 20\nwait 40\n" +
        // Left on the last mode gives 0; held for 200 ms it acts once.
        "mouse 900 20 1\nwait 200\nsnap left\nmouse 900 20\nwait 40\n" +
        "wheel 1\nwait 200\nsnap wheelUp\nwheel -1\nwait 200\nsnap wheelDown\n" +
        // The top eight pixel rows drop the wheel turns made there.
        moveTo(kPanelX, 5) + "wheel 1\nwait 200\nsnap top\n" + moveTo(kPanelX, 20, 200) +
        "snap below\n" + moveTo(600, 400) + "snap off\n" + finish();
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        const ReplayRun r = run(*p, f.dir, pickOwn(*p) + steps);
        EXPECT_EQ(r.exitStatus, 0) << p->name;
        const int last = p->modeCount - 1;
        struct Expect {
            const char* snap;
            int mode;
        };
        for (const Expect& e :
             {Expect{"lit", 0}, Expect{"right", last}, Expect{"left", 0}, Expect{"wheelUp", 1},
              Expect{"wheelDown", 0}, Expect{"top", 0}, Expect{"below", 0}}) {
            const ReplaySnap* s = snap(r, e.snap);
            ASSERT_TRUE(s) << e.snap;
            EXPECT_EQ(state(*s, "displayMode"), e.mode) << p->name << " " << e.snap;
        }
        // The title is highlighted black on yellow under the pointer and plain when left.
        // Row 2 of the title ends in blanks in both programs: the cell at x 1008 shows the colours.
        const int titleRow = 2;
        EXPECT_EQ(pixel(*snap(r, "lit"), 1010, cellY(titleRow)), 14) << p->name;
        EXPECT_EQ(pixel(*snap(r, "off"), 1010, cellY(titleRow)), 0) << p->name;
        if (!isRefl(*p)) {
            EXPECT_EQ(cells(*snap(r, "lit"), 1, 103, 25), "gain & phase vs frequency");
            EXPECT_EQ(cells(*snap(r, "right"), 1, 103, 25), "largest gain vs frequency");
        } else {
            EXPECT_EQ(cells(*snap(r, "right"), 3, 103, 25), "   VSWR & return loss    ");
        }
    }
}

TEST(MainLoop, TypedEntryByClickAndByDigitWithUnitLetters) {
    Files f;
    const std::string row6 = moveTo(kPanelX, rowY(6));
    const std::string script =
        pickFirst() + row6 + "mouse 900 88 1\nwait 40\nmouse 900 88\nwait 40\nsnap prompt\n" +
        "type 4.x7\nwait 40\nkey Backspace\nwait 20\nsnap echo\n" +
        "type 7k\nwait 100\nsnap ohms\n" +
        // A digit typed over row 7 opens the entry holding it.
        moveTo(kPanelX, rowY(7)) + "type 12\nwait 40\nsnap typed\nkey Enter\nwait 100\nsnap min\n" +
        // Capacitance (mode 2): 4, 7, n is 47000 pF; k leaves the entry open.
        moveTo(kPanelX, 20) + "wheel 1\nwait 200\nwheel 1\nwait 200\n" + row6 +
        "type 47k\nwait 60\nsnap open\n" + "type n\nwait 100\nsnap pf\n" +
        // Inductance (mode 3): 1, 0, u is 10000 nH.
        moveTo(kPanelX, 20) + "wheel 1\nwait 200\n" + row6 + "type 10u\nwait 100\nsnap nh\n" +
        finish();
    const ReplayRun r = run(reflviewProgram(), f.dir, script);
    EXPECT_EQ(r.exitStatus, 0);
    for (const char* n : {"prompt", "echo", "ohms", "typed", "min", "open", "pf", "nh"})
        ASSERT_TRUE(snap(r, n)) << n;
    // The prompt: an underscore on 14 cells of yellow.
    EXPECT_EQ(cells(*snap(r, "prompt"), 6, 113, 14), "_             ");
    EXPECT_EQ(pixel(*snap(r, "prompt"), cellX(126), rowY(6)), 14);
    EXPECT_EQ(cells(*snap(r, "echo"), 6, 113, 14), "4.            ");
    EXPECT_EQ(state(*snap(r, "ohms"), "scale1Max[0]"), 4700);
    EXPECT_EQ(cells(*snap(r, "ohms"), 6, 113, 14), "      4700.000");
    EXPECT_EQ(cells(*snap(r, "typed"), 7, 113, 14), "12            ");
    EXPECT_EQ(state(*snap(r, "min"), "scale1Min[0]"), 12);
    EXPECT_EQ(state(*snap(r, "open"), "displayMode"), 2);
    EXPECT_EQ(cells(*snap(r, "open"), 6, 113, 14), "47            ");
    EXPECT_EQ(state(*snap(r, "open"), "scale1Max[2]"), 100);
    EXPECT_EQ(state(*snap(r, "pf"), "scale1Max[2]"), 47000);
    EXPECT_EQ(state(*snap(r, "nh"), "displayMode"), 3);
    EXPECT_EQ(state(*snap(r, "nh"), "scale1Max[3]"), 10000);
    // Each mode keeps its own limits.
    EXPECT_EQ(state(*snap(r, "nh"), "scale1Max[0]"), 4700);
}

TEST(MainLoop, TypedIntervalsRefuseAndKeepTheEntryOpen) {
    Files f;
    const std::string script =
        pickTwoPort(transviewProgram()) + moveTo(kPanelX, rowY(7)) +
        "type -500\nkey Enter\nwait 60\nsnap refused\n" +
        "type -499.99\nkey Enter\nwait 100\nsnap taken\n" + moveTo(kPanelX, rowY(10)) +
        "type 9999999\nkey Enter\ntype 12\nkey Enter\nwait 100\nsnap max2\n" + finish();
    const ReplayRun r = run(transviewProgram(), f.dir, script);
    EXPECT_EQ(r.exitStatus, 0);
    ASSERT_TRUE(snap(r, "refused") && snap(r, "taken") && snap(r, "max2"));
    EXPECT_EQ(cells(*snap(r, "refused"), 7, 113, 13), "             ");
    EXPECT_EQ(state(*snap(r, "refused"), "scale1Min[0]"), -100);
    EXPECT_EQ(state(*snap(r, "taken"), "scale1Min[0]"), -499.99);
    EXPECT_EQ(state(*snap(r, "max2"), "scale2Max[0]"), 12);
}

TEST(MainLoop, EscapeDuringAnEntryCancelsItAndOnTheGraphEndsTheProgram) {
    Files f;
    const std::string byClick =
        pickFirst() + click(kPanelX, rowY(10)) + "type 12\nkey Escape\nwait 100\nsnap after\n";
    const std::string byDigit = pickFirst() + moveTo(kPanelX, rowY(11)) +
                                "type 3\nwait 40\nkey Escape\nwait 100\nsnap after\n";
    for (const std::string& script : {byClick, byDigit}) {
        const ReplayRun r = run(reflviewProgram(), f.dir, script + "key Escape\nwait 50\n");
        EXPECT_EQ(r.exitStatus, 0);
        EXPECT_NE(snap(r, "after"), nullptr);  // still running after the entry's Escape
    }
    const ReplayRun plain =
        run(reflviewProgram(), f.dir, pickFirst() + "key Escape\nwait 50\nsnap after\n");
    EXPECT_EQ(plain.exitStatus, 0);
    EXPECT_EQ(snap(plain, "after"), nullptr);
}

TEST(MainLoop, WheelStepsTheDigitUnderThePointerWithinItsLimits) {
    Files f;
    const std::string hundreds = moveTo(digitX(19), rowY(6));
    const std::string script =
        pickFirst() + hundreds + "wheel 1\nwait 150\nsnap up\nwheel 5\nwait 150\nsnap once\n" +
        moveTo(digitX(19), rowY(7)) + "wheel 1\nwait 150\nsnap partner\n" +
        moveTo(digitX(22), rowY(7)) + "wheel 1\nwait 150\nsnap point\n" +
        moveTo(digitX(23), rowY(7)) + "wheel -1\nwait 150\nsnap tenth\n" +
        // Mode 10 (two modes down from 0): MIN 1 cannot step down by one to 0.
        moveTo(kPanelX, 20) + "wheel -1\nwait 200\nwheel -1\nwait 200\n" +
        moveTo(digitX(21), rowY(7)) + "wheel -1\nwait 150\nsnap floor\n" +
        moveTo(digitX(25), rowY(7)) + "wheel -1\nwait 150\nsnap thousandth\n" + moveTo(600, 400) +
        finish();
    const ReplayRun r = run(reflviewProgram(), f.dir, script);
    EXPECT_EQ(r.exitStatus, 0);
    for (const char* n : {"up", "once", "partner", "point", "tenth", "floor", "thousandth"})
        ASSERT_TRUE(snap(r, n)) << n;
    EXPECT_EQ(state(*snap(r, "up"), "scale1Max[0]"), 200);
    // The new value is shown highlighted again.
    EXPECT_EQ(cells(*snap(r, "up"), 6, 113, 14), "       200.000");
    EXPECT_EQ(pixel(*snap(r, "up"), cellX(113), rowY(6)), 15);
    // Five notches in one pass are one step.
    EXPECT_EQ(state(*snap(r, "once"), "scale1Max[0]"), 300);
    // MIN 0 + 100 stays below Max 300: taken.
    EXPECT_EQ(state(*snap(r, "partner"), "scale1Min[0]"), 100);
    EXPECT_EQ(state(*snap(r, "point"), "scale1Min[0]"), 100);
    EXPECT_NEAR(state(*snap(r, "tenth"), "scale1Min[0]"), 99.9, 1e-9);
    EXPECT_EQ(state(*snap(r, "floor"), "displayMode"), 10);
    EXPECT_EQ(state(*snap(r, "floor"), "scale1Min[10]"), 1);
    EXPECT_NEAR(state(*snap(r, "thousandth"), "scale1Min[10]"), 0.999, 1e-12);
}

TEST(MainLoop, WheelStepRefusedAtThePartner) {
    Files f;
    // MIN 0 and Max 100: a hundred more would equal Max.
    const std::string script = pickFirst() + moveTo(digitX(19), rowY(7)) +
                               "wheel 1\nwait 150\nsnap s\n" + moveTo(digitX(19), rowY(10)) +
                               "wheel -1\nwait 150\nwheel -1\nwait 150\nwheel -1\nwait 150\nwheel "
                               "-1\nwait 150\nwheel -1\nwait 150\nsnap s2\n" +
                               finish();
    const ReplayRun r = run(reflviewProgram(), f.dir, script);
    ASSERT_TRUE(snap(r, "s") && snap(r, "s2"));
    EXPECT_EQ(state(*snap(r, "s"), "scale1Min[0]"), 0);
    EXPECT_EQ(state(*snap(r, "s"), "recalc"), 0);
    // 225 down by 100 four times: 125, 25, -75, -175; -275 would pass MIN -225.
    EXPECT_EQ(state(*snap(r, "s2"), "scale2Max[0]"), -175);
}

TEST(MainLoop, ApertureCyclesWithinSixteenPercent) {
    struct Case {
        int points;
        std::vector<int> left, right;
    };
    const Case cases[] = {
        {401, {4, 8, 16, 32, 64, 2}, {64, 32, 16, 8, 4, 2, 64}},
        {101, {4, 8, 16, 2}, {16, 8, 4, 2, 16}},
        // 16 % of 1000 intervals is 160; halving 5 gives 2.5, which goes to the even 2.
        {1001, {4, 8, 16, 32, 64, 128, 2}, {160, 80, 40, 20, 10, 5, 2, 160}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeTouchstone(dir, "t.s2p", c.points, true);
        std::string script = pickFirst() + click(kPanelX, 20) + click(kPanelX, 20);  // mode 2
        int n = 0;
        for (size_t i = 0; i < c.left.size(); ++i)
            script += click(kPanelX, rowY(22)) + snapAs("l" + std::to_string(n++));
        script += moveTo(600, 400);
        for (size_t i = 0; i < c.right.size(); ++i)
            script += click(kPanelX, rowY(22), 2) + snapAs("r" + std::to_string(i));
        script += "wait 40\nsnap hover\n" + finish();
        const ReplayRun r = run(transviewProgram(), dir, script);
        EXPECT_EQ(r.exitStatus, 0);
        for (size_t i = 0; i < c.left.size(); ++i) {
            const ReplaySnap* s = snap(r, "l" + std::to_string(i));
            ASSERT_TRUE(s);
            EXPECT_EQ(state(*s, "delayAperture"), c.left[i]) << c.points << " points, left " << i;
        }
        for (size_t i = 0; i < c.right.size(); ++i) {
            const ReplaySnap* s = snap(r, "r" + std::to_string(i));
            ASSERT_TRUE(s);
            EXPECT_EQ(state(*s, "delayAperture"), c.right[i]) << c.points << " points, right " << i;
        }
        // The highlighted row shows the aperture in percent of the sweep.
        const std::string expect = c.points == 401 ? " 16%" : " 16%";
        EXPECT_EQ(cells(*snap(r, "hover"), 22, 113, 4), expect);
        EXPECT_EQ(pixel(*snap(r, "hover"), cellX(125), rowY(22)), 15);
    }
}

TEST(MainLoop, ApertureOfOneHundredAndOnePointsReadsInPercent) {
    TempDir dir;
    writeTouchstone(dir, "t.s2p", 101, true);
    std::string script =
        pickFirst() + click(kPanelX, 20) + click(kPanelX, 20) + moveTo(600, 400) + snapAs("p2");
    for (int i = 0; i < 3; ++i)
        script +=
            click(kPanelX, rowY(22)) + moveTo(600, 400) + snapAs("p" + std::to_string(4 << i));
    script += finish();
    const ReplayRun r = run(transviewProgram(), dir, script);
    for (const char* n : {"p2", "p4", "p8", "p16"}) {
        const ReplaySnap* s = snap(r, n);
        ASSERT_TRUE(s) << n;
        const std::string value = std::string(n + 1);
        EXPECT_EQ(cells(*s, 22, 102, 11 + 1 + static_cast<int>(value.size()) + 1),
                  "delay aper: " + value + "%")
            << n;
    }
}

TEST(MainLoop, ParameterAndDisplayToggles) {
    Files f;
    const std::string toggles =
        click(kPanelX, rowY(24)) + snapAs("p2") + click(kPanelX, rowY(24)) + snapAs("p3") +
        moveTo(kPanelX, rowY(24)) + snapAs("p3lit") + click(kPanelX, rowY(24)) + snapAs("p1") +
        click(kPanelX, rowY(24), 2) + snapAs("p3b") + click(kPanelX, rowY(25)) + snapAs("show1") +
        click(kPanelX, rowY(25), 2) + snapAs("show0") + finish();
    {
        const ReplayRun r = run(reflviewProgram(), f.dir, pickTwoPort(reflviewProgram()) + toggles);
        EXPECT_EQ(r.exitStatus, 0);
        for (const char* n : {"p2", "p3", "p3lit", "p1", "p3b", "show1", "show0"})
            ASSERT_TRUE(snap(r, n)) << n;
        EXPECT_EQ(state(*snap(r, "p2"), "paramChoice"), 2);
        EXPECT_EQ(state(*snap(r, "p3"), "paramChoice"), 3);
        EXPECT_EQ(cells(*snap(r, "p3lit"), 24, 113, 14), " s11 & s22    ");
        EXPECT_EQ(pixel(*snap(r, "p3lit"), cellX(126), rowY(24)), 15);
        EXPECT_EQ(state(*snap(r, "p1"), "paramChoice"), 1);
        EXPECT_EQ(state(*snap(r, "p3b"), "paramChoice"), 3);
        EXPECT_EQ(state(*snap(r, "show1"), "showMode"), 1);
        EXPECT_EQ(state(*snap(r, "show0"), "showMode"), 0);
    }
    {
        const ReplayRun r =
            run(transviewProgram(), f.dir, pickTwoPort(transviewProgram()) + toggles);
        EXPECT_EQ(r.exitStatus, 0);
        for (const char* n : {"p2", "p3", "p3lit", "p1", "p3b", "show1", "show0"})
            ASSERT_TRUE(snap(r, n)) << n;
        EXPECT_EQ(state(*snap(r, "p2"), "paramChoice"), 2);
        EXPECT_EQ(cells(*snap(r, "p3lit"), 24, 113, 14), " s21 & s12    ");
        EXPECT_EQ(state(*snap(r, "p1"), "paramChoice"), 1);
        EXPECT_EQ(state(*snap(r, "p3b"), "paramChoice"), 3);
        EXPECT_EQ(state(*snap(r, "show1"), "showMode"), 1);
        EXPECT_EQ(state(*snap(r, "show0"), "showMode"), 0);
    }
    {
        // A one-port file: the parameter row neither highlights nor takes clicks.
        const ReplayRun r = run(reflviewProgram(), f.dir,
                                pickFirst() + click(kPanelX, rowY(24)) + moveTo(kPanelX, rowY(24)) +
                                    snapAs("one") + finish());
        ASSERT_TRUE(snap(r, "one"));
        EXPECT_EQ(state(*snap(r, "one"), "paramChoice"), 1);
        EXPECT_EQ(state(*snap(r, "one"), "hoverParam"), 0);
        EXPECT_EQ(pixel(*snap(r, "one"), cellX(126), rowY(24)), 0);
    }
}

TEST(MainLoop, DigitOverTheParameterRowOpensNoEntry) {
    Files f;
    const std::string script = "wait 100\n" + click(520, 40) + "wait 60\n" +
                               moveTo(kPanelX, rowY(24)) + "type 5\nwait 60\nsnap s\n" + finish();
    const ReplayRun r = run(reflviewProgram(), f.dir, script);
    ASSERT_TRUE(snap(r, "s"));
    EXPECT_EQ(cells(*snap(r, "s"), 24, 113, 14).find('5'), std::string::npos);
    EXPECT_EQ(state(*snap(r, "s"), "paramChoice"), 1);
}

TEST(MainLoop, MarkersAreCaughtDraggedClampedAndReleased) {
    Files f;
    const std::string script =
        pickFirst() + moveTo(103, 300) + snapAs("caught") +
        "mouse 103 300 1\nwait 40\nmouse 400 750 1\nwait 40\n" + snapAs("dragged") +
        "mouse 900 300 1\nwait 40\n" + snapAs("beyond") + "mouse 803 300 1\nwait 40\n" +
        snapAs("edge") + "mouse 803 300\nwait 40\n" + snapAs("kept") + moveTo(600, 300) +
        snapAs("free") +
        // Put marker 1 on marker 2's pixel: the pointer there catches marker 1.
        moveTo(803, 300) +
        "mouse 803 300 1\nwait 40\nmouse 203 300 1\nwait 40\nmouse 203 300\nwait 40\n" +
        moveTo(600, 300) + moveTo(203, 300) + snapAs("shared") +
        "mouse 203 300 1\nwait 40\nmouse 303 300 1\nwait 40\n" + "mouse 303 300\nwait 40\n" +
        snapAs("split") + finish();
    const ReplayRun r = run(reflviewProgram(), f.dir, script);
    EXPECT_EQ(r.exitStatus, 0);
    for (const char* n : {"caught", "dragged", "beyond", "edge", "kept", "free", "shared", "split"})
        ASSERT_TRUE(snap(r, n)) << n;
    EXPECT_EQ(state(*snap(r, "caught"), "marker1Grab"), 1);
    EXPECT_EQ(state(*snap(r, "caught"), "marker2Grab"), 0);
    // x 400: offset 397, point 400 * 397 / 800 = 198.5, to the even 198; y plays no part.
    EXPECT_EQ(state(*snap(r, "dragged"), "marker1Offset"), 397);
    EXPECT_EQ(state(*snap(r, "dragged"), "marker1Index"), 198);
    // Past the plot's right edge, and at x 803, the marker stands on the last point.
    EXPECT_EQ(state(*snap(r, "beyond"), "marker1Offset"), 800);
    EXPECT_EQ(state(*snap(r, "beyond"), "marker1Index"), 400);
    EXPECT_EQ(state(*snap(r, "edge"), "marker1Offset"), 800);
    EXPECT_EQ(state(*snap(r, "edge"), "marker1Index"), 400);
    // Released inside its zone it stays caught; outside with no button it is free.
    EXPECT_EQ(state(*snap(r, "kept"), "marker1Grab"), 1);
    EXPECT_EQ(state(*snap(r, "free"), "marker1Grab"), 0);
    EXPECT_EQ(state(*snap(r, "shared"), "marker1Offset"), 200);
    EXPECT_EQ(state(*snap(r, "shared"), "marker1Grab"), 1);
    EXPECT_EQ(state(*snap(r, "shared"), "marker2Grab"), 0);
    EXPECT_EQ(state(*snap(r, "split"), "marker1Offset"), 300);
    EXPECT_EQ(state(*snap(r, "split"), "marker2Offset"), 200);
    EXPECT_EQ(state(*snap(r, "split"), "marker1Index"), 150);
}

TEST(MainLoop, SpaceBarStepsThroughThePointsUntilPressedAgain) {
    Files f;
    const std::string steps =
        "key Space\nwait 100\nsnap running\nkey Space\nwait 60\nsnap stopped\n"
        "key Space\nwait 1500\nkey Space\nwait 60\nsnap wrapped\n" +
        finish();
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        const ReplayRun r = run(*p, f.dir, pickOwn(*p) + steps);
        EXPECT_EQ(r.exitStatus, 0) << p->name;
        ASSERT_TRUE(snap(r, "running") && snap(r, "stopped") && snap(r, "wrapped"));
        EXPECT_EQ(state(*snap(r, "running"), "stepping"), 1);
        EXPECT_GT(state(*snap(r, "running"), "lastPoint"), 0);
        const double stoppedAt = state(*snap(r, "stopped"), "lastPoint");
        EXPECT_EQ(state(*snap(r, "stopped"), "stepping"), 0);
        EXPECT_EQ(state(*snap(r, "stopped"), "recalc"), 0);
        EXPECT_GT(stoppedAt, 0);
        // The next run starts at the point where the last one stopped and wraps after 400.
        const double wrapped = state(*snap(r, "wrapped"), "lastPoint");
        EXPECT_GE(wrapped, 0);
        EXPECT_LT(wrapped, 401);
        EXPECT_EQ(state(*snap(r, "wrapped"), "scanDone"), 1);
        EXPECT_EQ(cells(*snap(r, "wrapped"), 21, 103, 14), "meas/scan: 401");
    }
}

TEST(MainLoop, CrossedLimitsShowTheBoxAndHoldBackRedrawAndStepping) {
    Files f;
    const std::string script =
        pickFirst() + moveTo(kPanelX, rowY(7)) + "type 500\nkey Enter\nwait 60\nsnap cross1\n" +
        // The space bar is ignored; a wheel step still changes a value and waits for a redraw.
        "key Space\nwait 60\nsnap space\n" + moveTo(digitX(19), rowY(10)) +
        "wheel 1\nwait 150\nsnap waiting\n" + moveTo(kPanelX, rowY(11)) +
        "type 900\nkey Enter\nwait 60\nsnap both\n" + moveTo(kPanelX, rowY(7)) +
        "type 0\nkey Enter\nwait 60\nsnap one\n" + moveTo(kPanelX, rowY(11)) +
        "type -225\nkey Enter\nwait 100\nsnap clear\n" + finish();
    const ReplayRun r = run(reflviewProgram(), f.dir, script);
    EXPECT_EQ(r.exitStatus, 0);
    for (const char* n : {"cross1", "space", "waiting", "both", "one", "clear"})
        ASSERT_TRUE(snap(r, n)) << n;
    const std::string error = "        Error          ";
    EXPECT_EQ(cells(*snap(r, "cross1"), 31, 103, 23), error);
    EXPECT_EQ(cells(*snap(r, "cross1"), 32, 103, 23), utf8("   \xB3z\xB3 Max < \xB3z\xB3 Min   "));
    EXPECT_EQ(pixel(*snap(r, "cross1"), cellX(103), cellY(31)), 6);
    EXPECT_EQ(state(*snap(r, "cross1"), "scale1Error"), 1);
    EXPECT_EQ(state(*snap(r, "cross1"), "scale1Min[0]"), 500);
    EXPECT_EQ(state(*snap(r, "space"), "stepping"), 0);
    EXPECT_EQ(state(*snap(r, "space"), "lastPoint"), 0);
    EXPECT_EQ(state(*snap(r, "waiting"), "scale2Max[0]"), 325);
    EXPECT_EQ(state(*snap(r, "waiting"), "recalc"), 1);
    EXPECT_EQ(cells(*snap(r, "waiting"), 31, 103, 23), error);
    // Both crossed: the later check's reason shows.
    EXPECT_EQ(cells(*snap(r, "both"), 32, 103, 23), "   arg Max < arg Min   ");
    EXPECT_EQ(state(*snap(r, "both"), "scale2Error"), 1);
    EXPECT_EQ(cells(*snap(r, "one"), 32, 103, 23), "   arg Max < arg Min   ");
    EXPECT_EQ(state(*snap(r, "one"), "scale1Error"), 0);
    // All in order: the pending redraw repaints the panel without the box.
    EXPECT_EQ(state(*snap(r, "clear"), "scale2Error"), 0);
    EXPECT_EQ(state(*snap(r, "clear"), "recalc"), 0);
    EXPECT_EQ(cells(*snap(r, "clear"), 31, 103, 23), std::string(23, ' '));
    EXPECT_EQ(cells(*snap(r, "clear"), 32, 103, 23), std::string(23, ' '));
    // Every validation keeps center and span on the frequency limits (1 MHz .. 5 MHz).
    for (const char* n : {"cross1", "both", "clear"}) {
        EXPECT_EQ(state(*snap(r, n), "center"), 3e6) << n;
        EXPECT_EQ(state(*snap(r, n), "span"), 4e6) << n;
    }
}

TEST(MainLoop, FieldsHighlightUnderThePointerAndMenuItemsToo) {
    Files f;
    const std::string script =
        pickTwoPort(transviewProgram()) + moveTo(kPanelX, rowY(6)) + snapAs("row6") +
        moveTo(kPanelX, rowY(11)) + snapAs("row11") + moveTo(900, 440) + snapAs("copy") +
        moveTo(900, 600) + snapAs("help") + moveTo(900, 632) + snapAs("file") + moveTo(900, 664) +
        snapAs("exit") + moveTo(600, 400) + snapAs("none") + finish();
    const ReplayRun r = run(transviewProgram(), f.dir, script);
    for (const char* n : {"row6", "row11", "copy", "help", "file", "exit", "none"})
        ASSERT_TRUE(snap(r, n)) << n;
    EXPECT_EQ(pixel(*snap(r, "row6"), cellX(113), rowY(6)), 15);
    EXPECT_EQ(pixel(*snap(r, "row11"), cellX(113), rowY(6)), 0);
    EXPECT_EQ(pixel(*snap(r, "row11"), cellX(113), rowY(11)), 15);
    EXPECT_EQ(cells(*snap(r, "copy"), 28, 103, 24), " Copy Screen to File    ");
    EXPECT_EQ(pixel(*snap(r, "copy"), cellX(103), cellY(28)), 15);
    EXPECT_EQ(pixel(*snap(r, "help"), cellX(103), cellY(28)), 0);
    EXPECT_EQ(pixel(*snap(r, "help"), cellX(118), cellY(38)), 15);
    EXPECT_EQ(pixel(*snap(r, "file"), cellX(118), cellY(40)), 15);
    EXPECT_EQ(pixel(*snap(r, "exit"), cellX(118), cellY(42)), 15);
    EXPECT_EQ(pixel(*snap(r, "none"), cellX(118), cellY(42)), 0);
    EXPECT_EQ(cells(*snap(r, "none"), 42, 103, 6), " Exit ");
}

TEST(MainLoop, ExitItemEndsTheProgramWithEitherButton) {
    Files f;
    for (int button : {1, 2}) {
        const ReplayRun r = run(reflviewProgram(), f.dir,
                                pickFirst() + click(900, 664, button) + "wait 100\nsnap after\n");
        EXPECT_EQ(r.exitStatus, 0);
        EXPECT_EQ(snap(r, "after"), nullptr);
    }
}

}  // namespace

namespace {

using namespace shelltest;

TEST(MainLoopMenu, RightPressOnCopyDoesNothingOnHelpOpensIt) {
    TempDir dir;
    writeTouchstone(dir, "a.s1p", 401, false);
    const std::string script = pickFirst() + moveTo(900, 440) + snapAs("lit") +
                               "mouse 900 440 2\nwait 100\n" + snapAs("right") +
                               "mouse 900 440\nwait 40\n" + click(900, 600, 2) + "wait 60\n" +
                               snapAs("help") + "key Escape\nwait 200\n" + moveTo(600, 400) +
                               snapAs("back") + "key Escape\nwait 50\n";
    const ReplayRun r = run(reflviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0);
    for (const char* n : {"lit", "right", "help", "back"}) ASSERT_TRUE(snap(r, n)) << n;
    EXPECT_EQ(snap(r, "lit")->pixels, snap(r, "right")->pixels);
    EXPECT_FALSE(std::filesystem::exists(dir.file("noname.bmp")));
    EXPECT_NE(cells(*snap(r, "help"), 2, 103, 25), " Impedance vs frequency  ");
    EXPECT_EQ(cells(*snap(r, "back"), 2, 103, 25), " Impedance vs frequency  ");
    EXPECT_EQ(cells(*snap(r, "back"), 38, 103, 6), " Help ");
}

}  // namespace

namespace {

using namespace shelltest;

// Every hit box of the graph screen at its edges: strict bounds exclude the edge pixel,
// inclusive bounds take it. One pointer position per case, the flag read after a few passes.
TEST(MainLoopHitBoxes, EdgesOfEveryFieldAndMenuItem) {
    TempDir dir;
    writeTouchstone(dir, "b.s2p", 401, true);
    struct Case {
        int x, y;
        const char* flag;  // the one hover flag expected set, or "" for none
    };
    // clang-format off
    const Case cases[] = {
        // Title: 816 < x < 1016, 0 <= y <= 47.
        {817, 0, "hoverMode"}, {816, 20, ""}, {1015, 47, "hoverMode"}, {1016, 20, ""},
        {900, 48, ""},
        // Scale rows 6, 7, 10, 11: 816 < x < 1016 over the row's sixteen pixel rows.
        {817, 80, "hoverS1Max"}, {816, 88, ""}, {1015, 95, "hoverS1Max"}, {1016, 88, ""},
        {900, 79, ""}, {900, 96, "hoverS1Min"}, {900, 111, "hoverS1Min"}, {900, 112, ""},
        {900, 143, ""}, {900, 144, "hoverS2Max"}, {900, 159, "hoverS2Max"},
        {900, 160, "hoverS2Min"}, {900, 175, "hoverS2Min"}, {900, 176, ""},
        // Parameter row 24 and display row 25.
        {900, 367, ""}, {817, 368, "hoverParam"}, {1015, 383, "hoverParam"}, {1016, 376, ""},
        {900, 384, "hoverShow"}, {900, 399, "hoverShow"}, {900, 400, ""}, {816, 392, ""},
        // Copy: 824 < x < 1008, 431 < y < 448.
        {825, 432, "hoverCopy"}, {824, 440, ""}, {1007, 447, "hoverCopy"}, {1008, 440, ""},
        {900, 431, ""}, {900, 448, ""},
        // Help, File Access, Exit: 824 < x < 968.
        {825, 592, "hoverHelp"}, {967, 607, "hoverHelp"}, {968, 600, ""}, {900, 591, ""},
        {900, 608, ""}, {900, 624, "hoverFileAccess"}, {900, 639, "hoverFileAccess"},
        {900, 623, ""}, {900, 640, ""}, {900, 656, "hoverExit"}, {967, 671, "hoverExit"},
        {900, 655, ""}, {900, 672, ""}, {968, 664, ""},
    };
    // clang-format on
    const char* const flags[] = {"hoverMode",  "hoverS1Max",      "hoverS1Min", "hoverS2Max",
                                 "hoverS2Min", "hoverParam",      "hoverShow",  "hoverCopy",
                                 "hoverHelp",  "hoverFileAccess", "hoverExit"};
    std::string script = pickFirst();
    int n = 0;
    for (const Case& c : cases) script += moveTo(c.x, c.y) + snapAs("c" + std::to_string(n++));
    script += "key Escape\nwait 50\n";
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        const ReplayRun r = run(*p, dir, script);
        EXPECT_EQ(r.exitStatus, 0) << p->name;
        n = 0;
        for (const Case& c : cases) {
            const ReplaySnap* s = snap(r, "c" + std::to_string(n++));
            ASSERT_TRUE(s);
            for (const char* flag : flags)
                EXPECT_EQ(state(*s, flag), std::string(flag) == c.flag ? 1 : 0)
                    << p->name << " at (" << c.x << ", " << c.y << ") " << flag;
        }
    }
}

// The title takes the wheel only below its top eight pixel rows; on row 8 itself a turn is
// neither taken nor dropped, and acts once the pointer is lower.
TEST(MainLoopHitBoxes, TitleWheelOnPixelRowEightWaits) {
    TempDir dir;
    writeTouchstone(dir, "b.s2p", 401, true);
    const std::string script = pickFirst() + moveTo(900, 8) + "wheel 1\nwait 200\nsnap on8\n" +
                               moveTo(900, 9, 200) + "snap on9\n" + moveTo(900, 7) +
                               "wheel 1\nwait 200\n" + moveTo(900, 9, 200) + "snap dropped\n" +
                               "key Escape\nwait 50\n";
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        const ReplayRun r = run(*p, dir, script);
        EXPECT_EQ(r.exitStatus, 0) << p->name;
        ASSERT_TRUE(snap(r, "on8") && snap(r, "on9") && snap(r, "dropped"));
        EXPECT_EQ(state(*snap(r, "on8"), "displayMode"), 0) << p->name;
        EXPECT_EQ(state(*snap(r, "on9"), "displayMode"), 1) << p->name;
        EXPECT_EQ(state(*snap(r, "dropped"), "displayMode"), 1) << p->name;
    }
}

// Marker 1 at offset 100 stands at pixel x 103: caught within 6 pixels of it and between the
// plot's pixel rows 3 and 693.
TEST(MainLoopHitBoxes, MarkerCatchZoneEdges) {
    TempDir dir;
    writeTouchstone(dir, "b.s2p", 401, true);
    struct Case {
        int x, y, caught;
    };
    const Case cases[] = {{97, 300, 1}, {109, 300, 1}, {96, 300, 0}, {110, 300, 0},
                          {103, 3, 1},  {103, 693, 1}, {103, 2, 0},  {103, 694, 0}};
    for (const Case& c : cases) {
        // From a free place to the case's pixel, without any button.
        const std::string script = pickFirst() + moveTo(600, 300) + moveTo(c.x, c.y) + snapAs("s") +
                                   "key Escape\nwait 50\n";
        const ReplayRun r = run(reflviewProgram(), dir, script);
        ASSERT_TRUE(snap(r, "s"));
        EXPECT_EQ(state(*snap(r, "s"), "marker1Grab"), c.caught) << c.x << ", " << c.y;
        EXPECT_EQ(state(*snap(r, "s"), "marker2Grab"), 0) << c.x << ", " << c.y;
    }
}

}  // namespace

namespace {

using namespace shelltest;

// Point stepping reads one key per step: on the virtual clock (1 ms per key poll) and with
// the 2 ms pause per step both programs make one step per three milliseconds.
// After the second space bar the hover flags are clear and the field under the pointer is
// highlighted again by the next pass.
TEST(MainLoopStepping, StepRatePerProgramAndTheEndOfStepping) {
    TempDir dir;
    writeTouchstone(dir, "b.s2p", 1001, true);
    const std::string script = pickFirst() + moveTo(900, 440) + "key Space\nwait 300\nkey Space\n" +
                               "wait 1\nsnap end\nwait 40\nsnap lit\nkey Escape\nwait 50\n";
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        const ReplayRun r = run(*p, dir, script);
        EXPECT_EQ(r.exitStatus, 0) << p->name;
        ASSERT_TRUE(snap(r, "end") && snap(r, "lit"));
        // The loop reads the first space bar up to one pass (11 ms) after it was pressed and
        // then waits its 10 ms before stepping starts: 300 - 21 to 300 - 10 ms of stepping.
        const double steps = state(*snap(r, "end"), "lastPoint") + 1;
        const double msPerStep = 3;
        EXPECT_GE(steps, std::floor(279 / msPerStep)) << p->name;
        EXPECT_LE(steps, std::ceil(290 / msPerStep) + 1) << p->name;
        EXPECT_EQ(state(*snap(r, "lit"), "stepping"), 0) << p->name;
        EXPECT_EQ(state(*snap(r, "lit"), "hoverCopy"), 1) << p->name;
        EXPECT_EQ(pixel(*snap(r, "lit"), cellX(118), cellY(28)), 15) << p->name;
    }
}

}  // namespace
