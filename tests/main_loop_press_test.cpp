// Who a press on the graph screen belongs to: the control or marker under the pointer when the
// button went down, until it is released. A marker dragged over the panel acts on no control,
// the click that ends the Save As dialog moves no marker once the graph is back, and a press
// away from the field hovered a moment before leaves that field alone.
#include <filesystem>
#include <string>

#include "apps/programs.h"
#include "tests/shell_replay.h"

namespace {

using namespace shelltest;

// A folder holding only the series RLC example, so that it is the chooser's first name.
struct SeriesRlc {
    SeriesRlc() {
        std::filesystem::copy_file(VIEWER_SOURCE_DIR "/examples/series_rlc.s1p",
                                   dir.file("series_rlc.s1p"));
    }
    TempDir dir;
};

std::string finish() {
    return "key Escape\nwait 50\n";
}

// The graph screen is showing: the panel's frequency block is on row 21.
bool onGraphScreen(const ReplaySnap& s) {
    return cells(s, 21, 103, 10) == "meas/scan:";
}

// Marker 1 (pixel x 103) is pressed and dragged to x 400, then on over a panel control and
// released there: only the drag happens (past the plot's right edge, to the last point),
// whatever lies under the release.
TEST(MainLoopPress, MarkerDragReleasedOverAControlActsOnNothing) {
    SeriesRlc f;
    struct Case {
        const char* what;
        int x, y;
    };
    const Case cases[] = {
        {"Exit", 900, 664},
        {"File Access", 900, 630},
        {"MIN of curve 1", 900, 100},
        {"title", 900, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string over = std::to_string(c.x) + " " + std::to_string(c.y);
        const std::string script = pickFirst() + moveTo(103, 660) +
                                   "mouse 103 660 1\nwait 40\nmouse 400 660 1\nwait 40\n" +
                                   "mouse " + over + " 1\nwait 40\nmouse " + over + "\nwait 60\n" +
                                   snapAs("released") + finish();
        const ReplayRun r = run(reflviewProgram(), f.dir, script);
        EXPECT_EQ(r.exitStatus, 0);
        const ReplaySnap* s = snap(r, "released");
        if (!s) {
            ADD_FAILURE() << "the program ended before the release was seen";
            continue;
        }
        EXPECT_TRUE(onGraphScreen(*s));
        EXPECT_EQ(state(*s, "marker1Offset"), 800);
        EXPECT_EQ(state(*s, "marker1Index"), 400);
        EXPECT_EQ(state(*s, "displayMode"), 0);
        // No entry opened: row 7 still shows the MIN value, not the typing prompt.
        EXPECT_EQ(cells(*s, 7, 113, 14), "         0.000");
        EXPECT_EQ(state(*s, "marker2Offset"), 200);
    }
}

// "save" at (199, 183) lies over the graph, within marker 2's catch zone (pixel x 203). The
// press that ends the dialog is still held when the graph is back: it moves no marker, so the
// screen goes on showing what the saved picture shows.
TEST(MainLoopPress, SaveClickOverTheGraphMovesNoMarker) {
    SeriesRlc f;
    const std::string script = pickFirst() + click(900, 440) + "wait 60\n" + click(199, 183) +
                               "wait 100\n" + snapAs("after") + finish();
    const ReplayRun r = run(reflviewProgram(), f.dir, script);
    EXPECT_EQ(r.exitStatus, 0);
    const ReplaySnap* s = snap(r, "after");
    ASSERT_TRUE(s);
    EXPECT_TRUE(onGraphScreen(*s));
    EXPECT_TRUE(std::filesystem::exists(f.dir.file("noname.bmp")));
    // Marker 2 at offset 200 stands on point 400 * 200 / 800 = 100, 1 MHz + 100 * 22.5 kHz.
    EXPECT_EQ(state(*s, "marker2Offset"), 200);
    EXPECT_EQ(state(*s, "marker2Index"), 100);
    EXPECT_EQ(cells(*s, 46, 13, 12), "  3250000.00");
}

// The pointer rests on Max of curve 1 and then, in the next poll, the button goes down over the
// graph: the press belongs to nothing, so no entry opens and a digit typed there is ignored.
TEST(MainLoopPress, PressAwayFromTheHoveredFieldOpensNoEntry) {
    SeriesRlc f;
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        SCOPED_TRACE(p->name);
        TempDir dir;
        // transview lists only two-port files; it gets a two-port sweep of its own.
        if (!isRefl(*p)) writeTouchstone(dir, "t.s2p", 401, true);
        const TempDir& folder = isRefl(*p) ? f.dir : dir;
        const std::string script = pickFirst() + moveTo(900, 88) +
                                   "mouse 400 600 1\nwait 40\nmouse 400 600\nwait 40\n" +
                                   snapAs("pressed") + "type 5\nwait 40\nkey Enter\nwait 60\n" +
                                   snapAs("typed") + finish();
        const ReplayRun r = run(*p, folder, script);
        EXPECT_EQ(r.exitStatus, 0);
        const ReplaySnap* pressed = snap(r, "pressed");
        const ReplaySnap* typed = snap(r, "typed");
        ASSERT_TRUE(pressed && typed);
        EXPECT_NE(cells(*pressed, 6, 113, 1), "_");
        EXPECT_EQ(state(*typed, "scale1Max[0]"), p->modes[0].scale1Max);
        EXPECT_EQ(state(*typed, "hoverS1Max"), 0);
    }
}

// A wheel turn is read with the pointer where it is then: over the graph it steps nothing,
// even right after the pointer rested on a field; over a field it steps the digit under the
// pointer, even in the poll that brought the pointer there.
TEST(MainLoopPress, WheelActsOnTheFieldUnderThePointerWhenRead) {
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        SCOPED_TRACE(p->name);
        TempDir dir;
        writeTouchstone(dir, "t.s2p", 401, true);
        // The units digit of Max: cell 21 right of panelCol in reflview, 18 in transview.
        const int unitsX = (101 + (isRefl(*p) ? 21 : 18) - 1) * 8 + 3;
        const std::string onMax = std::to_string(unitsX) + " 88";
        const std::string script =
            pickFirst() + moveTo(unitsX, 88) + "mouse 400 600\nwheel 1\nwait 200\n" +
            snapAs("away") + "mouse " + onMax + "\nwheel 1\nwait 200\n" + snapAs("onto") + finish();
        const ReplayRun r = run(*p, dir, script);
        EXPECT_EQ(r.exitStatus, 0);
        ASSERT_TRUE(snap(r, "away") && snap(r, "onto"));
        const double max = p->modes[0].scale1Max;
        EXPECT_EQ(state(*snap(r, "away"), "scale1Max[0]"), max);
        EXPECT_EQ(state(*snap(r, "onto"), "scale1Max[0]"), max + 1);
    }
}

}  // namespace
