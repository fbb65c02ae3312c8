// What the state puts on top of the graph screen stays there across every redraw: the
// highlight of the control under the pointer, the error box while limits are crossed and the
// note of a screen copy that could not be written. A marker redraw or the full redraw that
// highlights another control never wipes them.
#include <filesystem>
#include <string>

#include "apps/programs.h"
#include "tests/shell_replay.h"

namespace {

using namespace shelltest;

std::string finish() {
    return "key Escape\nwait 50\n";
}

// The error box's title row, and the background of a blank cell of a panel value: 15 when
// the value is highlighted, 0 when it is plain.
std::string errorRow(const ReplaySnap& s) {
    return cells(s, 31, 103, 23);
}
int valueBackground(const ReplaySnap& s, int row) {
    return pixel(s, cellX(113), cellY(row));
}

// MIN of curve 1 typed above its Max: the box appears; then the pointer moves over the
// title (in reflview a full redraw highlights it) and a marker is dragged.
TEST(MainLoopOverlay, ErrorBoxStaysWhileTheLimitsAreCrossed) {
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        SCOPED_TRACE(p->name);
        TempDir dir;
        writeTouchstone(dir, "t.s2p", 401, true);
        const std::string script =
            pickFirst() + click(900, 104) + "type 500\nwait 40\nkey Enter\nwait 100\n" +
            snapAs("error") + moveTo(900, 30, 60) + snapAs("title") + moveTo(103, 300) +
            "mouse 103 300 1\nwait 40\nmouse 300 300 1\nwait 40\nmouse 300 300\nwait 40\n" +
            snapAs("dragged") + finish();
        const ReplayRun r = run(*p, dir, script);
        EXPECT_EQ(r.exitStatus, 0);
        for (const char* name : {"error", "title", "dragged"}) {
            const ReplaySnap* s = snap(r, name);
            ASSERT_TRUE(s) << name;
            EXPECT_EQ(state(*s, "scale1Error"), 1) << name;
            EXPECT_EQ(errorRow(*s), "        Error          ") << name;
        }
        EXPECT_EQ(state(*snap(r, "dragged"), "marker1Offset"), 297);
    }
}

// One poll takes the pointer from the display row straight to Max of curve 1: leaving the
// display row redraws the panel in reflview, and Max must still show its highlight.
TEST(MainLoopOverlay, HighlightSurvivesTheRedrawOfTheRowJustLeft) {
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        SCOPED_TRACE(p->name);
        TempDir dir;
        writeTouchstone(dir, "t.s2p", 401, true);
        const std::string script =
            pickFirst() + moveTo(900, cellY(25)) + moveTo(900, 88) + snapAs("jumped") + finish();
        const ReplayRun r = run(*p, dir, script);
        const ReplaySnap* s = snap(r, "jumped");
        ASSERT_TRUE(s);
        EXPECT_EQ(state(*s, "hoverS1Max"), 1);
        EXPECT_EQ(valueBackground(*s, 6), 15);
        EXPECT_EQ(valueBackground(*s, 25), 0);
    }
}

// reflview redraws everything after a click on the parameter row while the pointer is still
// on it. Once the pointer has left the row, a marker redraw must not bring the highlight back.
TEST(MainLoopOverlay, HighlightLeftBehindDoesNotComeBackWithAMarkerRedraw) {
    TempDir dir;
    writeTouchstone(dir, "t.s2p", 401, true);
    const std::string script = pickFirst() + click(900, cellY(24)) + moveTo(203, 300) +
                               "mouse 203 300 1\nwait 40\nmouse 300 300 1\nwait 40\n" +
                               "mouse 300 300\nwait 40\n" + snapAs("dragged") + finish();
    const ReplayRun r = run(reflviewProgram(), dir, script);
    const ReplaySnap* s = snap(r, "dragged");
    ASSERT_TRUE(s);
    EXPECT_EQ(state(*s, "paramChoice"), 2);
    EXPECT_EQ(state(*s, "marker2Offset"), 297);
    EXPECT_EQ(state(*s, "hoverParam"), 0);
    EXPECT_EQ(valueBackground(*s, 24), 0);
}

// A folder in the picture's place makes the copy fail: the note shows, and a marker dragged
// afterwards leaves it in place, as does a second, successful copy take it away.
TEST(MainLoopOverlay, SaveFailureNoteStaysUntilTheNextCopy) {
    TempDir dir;
    writeTouchstone(dir, "t.s2p", 401, true);
    std::filesystem::create_directory(dir.file("noname.bmp"));
    const std::string copy = click(900, 440) + "wait 60\n" + click(199, 183) + "wait 100\n";
    const std::string script =
        pickFirst() + copy + snapAs("failed") + moveTo(103, 300) +
        "mouse 103 300 1\nwait 40\nmouse 300 300 1\nwait 40\nmouse 300 300\nwait 40\n" +
        snapAs("dragged") + "wait 10\n";
    const std::string second = click(900, 440) + "wait 60\n" + click(60, 120) +
                               "type pic\nkey Enter\nwait 60\n" + click(199, 183) + "wait 100\n" +
                               snapAs("saved") + finish();
    const ReplayRun r = run(reflviewProgram(), dir, script + second);
    EXPECT_EQ(r.exitStatus, 0);
    for (const char* name : {"failed", "dragged"}) {
        const ReplaySnap* s = snap(r, name);
        ASSERT_TRUE(s) << name;
        EXPECT_EQ(cells(*s, 34, 103, 23), "     Save failed       ") << name;
    }
    EXPECT_EQ(state(*snap(r, "dragged"), "marker1Offset"), 297);
    ASSERT_TRUE(snap(r, "saved"));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("pic.bmp")));
    EXPECT_EQ(cells(*snap(r, "saved"), 34, 103, 23), std::string(23, ' '));
}

}  // namespace
