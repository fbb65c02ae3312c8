// Escape while a number is typed into a scale field cancels the entry: the field keeps its
// value, the graph screen is drawn as it was before the entry opened, and the program goes on.
// Escape anywhere else on the graph screen still ends the program.
#include <string>

#include "apps/programs.h"
#include "tests/shell_replay.h"

namespace {

using namespace shelltest;

// The pointer over a scale field: MAX of curve 1 (text row 6) or MIN of curve 1 (row 7).
constexpr int kFieldX = 900;
constexpr int kMaxY = 88;
constexpr int kMinY = 104;

std::string rest(int y) {
    return moveTo(kFieldX, y, 200);
}

TEST(EntryEscape, CancelsTheEntryAndTheProgramGoesOn) {
    const struct {
        const char* what;
        bool trans;
        int y;
        const char* field;  // its state line
        std::string entry;  // opens the entry and types into it, up to the Escape
    } cases[] = {
        {"opened by a click, a number typed", false, kMaxY, "scale1Max[0]",
         click(kFieldX, kMaxY) + "type 5000\nwait 100\n"},
        {"opened by a click, nothing typed", false, kMaxY, "scale1Max[0]",
         click(kFieldX, kMaxY) + "wait 100\n"},
        {"opened by typing over the field", false, kMinY, "scale1Min[0]",
         "key 7\nwait 50\ntype 00\nwait 100\n"},
        {"a unit letter that does not end this entry, then Escape", false, kMaxY, "scale1Max[0]",
         click(kFieldX, kMaxY) + "type 12q\nwait 100\n"},
        // -500 is out of curve 1's range in transview: refused, the entry waits for another.
        {"transview, after a refused number, a new one typed", true, kMinY, "scale1Min[0]",
         click(kFieldX, kMinY) + "type -500\nkey Enter\nwait 100\ntype 3\nwait 100\n"},
        {"transview, opened by typing over the field", true, kMinY, "scale1Min[0]",
         "key 4\nwait 50\ntype 2\nwait 100\n"},
        {"transview, opened by a click", true, kMaxY, "scale1Max[0]",
         click(kFieldX, kMaxY) + "type -3\nwait 100\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeTouchstone(dir, c.trans ? "a.s2p" : "a.s1p", 60, c.trans);
        const std::string script = pickFirst() + rest(c.y) + snapAs("before") + c.entry +
                                   snapAs("typed") + "key Escape\nwait 100\n" + rest(c.y) +
                                   snapAs("after") + "key Escape\nwait 100\n";
        const ReplayRun r = run(c.trans ? transviewProgram() : reflviewProgram(), dir, script);
        EXPECT_EQ(r.exitStatus, 0) << r.error;
        const ReplaySnap* before = snap(r, "before");
        const ReplaySnap* typed = snap(r, "typed");
        const ReplaySnap* after = snap(r, "after");
        if (!before || !typed) {
            ADD_FAILURE() << "the entry did not open on the graph screen";
            continue;
        }
        if (!after) {
            ADD_FAILURE() << "the program ended at the Escape of the entry";
            continue;
        }
        EXPECT_EQ(stateText(*after, c.field), stateText(*before, c.field));
        EXPECT_EQ(stateText(*after, "quitRequest"), "0");
        EXPECT_TRUE(typed->pixels != before->pixels) << "the entry showed nothing";
        EXPECT_TRUE(after->pixels == before->pixels) << "the graph screen is not as it was";
    }
}

// With the limits out of order no redraw follows an entry (the error box stays), and a pointer
// that left the field during the entry does not light it again: the cancelled entry's field is
// drawn as it was all the same.
TEST(EntryEscape, LimitsOutOfOrderTheFieldIsDrawnAsBefore) {
    for (const bool trans : {false, true}) {
        SCOPED_TRACE(trans ? "transview" : "reflview");
        TempDir dir;
        writeTouchstone(dir, trans ? "a.s2p" : "a.s1p", 60, trans);
        // MIN of curve 1 above its Max.
        const std::string script = pickFirst() + rest(kMinY) + "type 400\nkey Enter\nwait 100\n" +
                                   moveTo(520, 400, 200) + snapAs("before") +
                                   click(kFieldX, kMaxY) + "type 12\nwait 100\n" +
                                   moveTo(520, 400, 100) + "key Escape\nwait 200\n" +
                                   snapAs("after") + "key Escape\nwait 100\n";
        const ReplayRun r = run(trans ? transviewProgram() : reflviewProgram(), dir, script);
        EXPECT_EQ(r.exitStatus, 0) << r.error;
        const ReplaySnap* before = snap(r, "before");
        const ReplaySnap* after = snap(r, "after");
        if (!before || !after) {
            ADD_FAILURE() << "a snap is missing";
            continue;
        }
        EXPECT_EQ(stateText(*before, "scale1Error"), "1");
        EXPECT_EQ(stateText(*after, "scale1Max[0]"), stateText(*before, "scale1Max[0]"));
        EXPECT_TRUE(after->pixels == before->pixels) << "the graph screen is not as it was";
    }
}

// The program still ends with Escape on the graph screen, after a cancelled entry as before
// any; and a number typed after a cancelled entry is taken.
TEST(EntryEscape, EscapeElsewhereStillEndsTheProgram) {
    TempDir dir;
    writeTouchstone(dir, "a.s1p", 60, false);
    const ReplayRun plain =
        run(reflviewProgram(), dir,
            pickFirst() + rest(400) + "key Escape\nwait 100\n" + rest(400) + snapAs("running"));
    EXPECT_EQ(plain.exitStatus, 0) << plain.error;
    EXPECT_FALSE(snap(plain, "running"));

    const ReplayRun afterEntry =
        run(reflviewProgram(), dir,
            pickFirst() + rest(kMaxY) + click(kFieldX, kMaxY) + "type 5\nkey Escape\nwait 100\n" +
                rest(kMaxY) + "type 20\nkey Enter\nwait 100\n" + rest(kMaxY) + snapAs("taken") +
                moveTo(520, 400) + "key Escape\nwait 100\n" + rest(400) + snapAs("running"));
    EXPECT_EQ(afterEntry.exitStatus, 0) << afterEntry.error;
    ASSERT_TRUE(snap(afterEntry, "taken"));
    EXPECT_EQ(state(*snap(afterEntry, "taken"), "scale1Max[0]"), 20);
    EXPECT_FALSE(snap(afterEntry, "running"));
}

}  // namespace
