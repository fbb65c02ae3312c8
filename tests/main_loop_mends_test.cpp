// The scale fields as a user meets them on the graph screen: crossed limits put right with the
// wheel, a digit typed while a wheel step pauses, an Enter on an entry holding no digit.
#include <string>

#include "apps/programs.h"
#include "tests/shell_replay.h"

namespace {

using namespace shelltest;

std::string finish() {
    return "key Escape\nwait 50\n";
}

// The pointer x over the cell d columns right of panelCol (101).
int digitX(int d) {
    return (101 + d - 1) * 8 + 3;
}

// The cell of the thousands digit of a scale value, counted from panelCol.
int thousandsCell(const Program& p) {
    return isRefl(p) ? 18 : 15;
}

// MIN of curve 1 typed as 500 crosses Max (100 in reflview, 0 in transview); one wheel step
// on Max's thousands digit puts the limits in order again: the box goes, the curves are
// recomputed and "/div:" shows a tenth of the new span.
TEST(MainLoopMends, WheelStepThatUncrossesTheLimitsClearsTheError) {
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        SCOPED_TRACE(p->name);
        TempDir dir;
        writeTouchstone(dir, "t.s2p", 401, true);
        const int x = digitX(thousandsCell(*p));
        const std::string script = pickFirst() + click(900, 104) +
                                   "type 500\nwait 40\nkey Enter\nwait 100\n" + snapAs("crossed") +
                                   moveTo(x, 88) + "wheel 1\nwait 300\n" + snapAs("stepped") +
                                   finish();
        const ReplayRun r = run(*p, dir, script);
        EXPECT_EQ(r.exitStatus, 0);
        ASSERT_TRUE(snap(r, "crossed") && snap(r, "stepped"));
        EXPECT_EQ(state(*snap(r, "crossed"), "scale1Error"), 1);
        const ReplaySnap& s = *snap(r, "stepped");
        const double max = p->modes[0].scale1Max + 1000;
        EXPECT_EQ(state(s, "scale1Max[0]"), max);
        EXPECT_EQ(state(s, "scale1Error"), 0);
        EXPECT_EQ(state(s, "recalc"), 0);
        EXPECT_EQ(cells(s, 31, 103, 23), std::string(23, ' '));
        const std::string div = isRefl(*p) ? "        60.000" : "     50.00000";
        EXPECT_EQ(cells(s, 8, 113, static_cast<int>(div.size())), div);
    }
}

// A digit typed while the wheel step pauses opens the entry of the field under the pointer,
// as if typed after the pause.
TEST(MainLoopMends, DigitTypedDuringAWheelPauseOpensTheEntry) {
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        SCOPED_TRACE(p->name);
        TempDir dir;
        writeTouchstone(dir, "t.s2p", 401, true);
        // The units digit of Max: cell 21 right of panelCol in reflview, 18 in transview.
        const int x = digitX(isRefl(*p) ? 21 : 18);
        const std::string script = pickFirst() + moveTo(x, 88) +
                                   "wheel 1\nwait 30\ntype 5\nwait 150\nkey Enter\nwait 100\n" +
                                   snapAs("typed") + finish();
        const ReplayRun r = run(*p, dir, script);
        EXPECT_EQ(r.exitStatus, 0);
        ASSERT_TRUE(snap(r, "typed"));
        EXPECT_EQ(state(*snap(r, "typed"), "scale1Max[0]"), 5);
    }
}

// An Enter or a unit letter on an entry that holds no digit keeps the field's value and closes
// the entry; the limits are not touched.
TEST(MainLoopMends, EntryWithoutADigitKeepsTheValue) {
    struct Case {
        const Program* program;
        const char* what;
        std::string before;  // script from the graph screen to the open entry's keys
        std::string keys;
        const char* field;  // state name of the field
        double value;       // the default it keeps
        int row;
        const char* shown;  // the row's value after the entry closed
    };
    const std::string rightOnTitle =
        "mouse 900 30\nwait 40\nmouse 900 30 2\nwait 40\n"
        "mouse 900 30\nwait 60\n";
    const Case cases[] = {
        {&reflviewProgram(), "Enter", "", "key Enter\n", "scale1Max[0]", 100, 6, "       100.000"},
        {&reflviewProgram(), "minus", "", "type -\nkey Enter\n", "scale1Max[0]", 100, 6,
         "       100.000"},
        {&reflviewProgram(), "point", "", "type .\nkey Enter\n", "scale1Max[0]", 100, 6,
         "       100.000"},
        {&reflviewProgram(), "unit letter", "", "type -\ntype k\n", "scale1Max[0]", 100, 6,
         "       100.000"},
        // Mode 10: 0 would lie below the floor of the logarithmic scale.
        {&reflviewProgram(), "log mode", rightOnTitle + rightOnTitle, "key Enter\n",
         "scale1Max[10]", 100, 6, "       100.000"},
        {&transviewProgram(), "Enter", "", "key Enter\n", "scale1Min[0]", -100, 7, "   -100.00000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program->name) + " " + c.what);
        TempDir dir;
        writeTouchstone(dir, "t.s2p", 401, true);
        const int y = cellY(c.row);
        const std::string script = pickFirst() + c.before + click(900, y) + c.keys + "wait 100\n" +
                                   moveTo(500, 400) + snapAs("closed") + finish();
        const ReplayRun r = run(*c.program, dir, script);
        EXPECT_EQ(r.exitStatus, 0);
        const ReplaySnap* s = snap(r, "closed");
        ASSERT_TRUE(s);
        EXPECT_EQ(state(*s, c.field), c.value);
        EXPECT_EQ(state(*s, "scale1Error"), 0);
        EXPECT_EQ(cells(*s, c.row, 113, static_cast<int>(std::string(c.shown).size())), c.shown);
    }
}

// The group-delay aperture set on a long sweep is held within 16 % of the next file's sweep
// as soon as that file is loaded, as the validation holds it.
TEST(MainLoopMends, ApertureIsHeldWithinTheSweepOfTheNextFile) {
    TempDir dir;
    writeTouchstone(dir, "a.s2p", 401, true);
    writeTouchstone(dir, "b.s2p", 101, true);
    std::string aperture;
    for (int i = 0; i < 5; ++i) aperture += click(900, cellY(22));  // 2 to 64 points
    const std::string script = pickFirst() + click(900, 30) + click(900, 30) + aperture +
                               snapAs("wide") + click(900, cellY(40)) + "wait 100\n" +
                               click(520, 40) + "wait 100\n" + snapAs("loaded") + finish();
    const ReplayRun r = run(transviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0);
    ASSERT_TRUE(snap(r, "wide") && snap(r, "loaded"));
    EXPECT_EQ(state(*snap(r, "wide"), "delayAperture"), 64);
    EXPECT_EQ(state(*snap(r, "loaded"), "pointCount"), 101);
    // 16 % of the 100 intervals of 101 points.
    EXPECT_EQ(state(*snap(r, "loaded"), "delayAperture"), 16);
}

}  // namespace
