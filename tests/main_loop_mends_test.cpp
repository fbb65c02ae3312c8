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

}  // namespace
