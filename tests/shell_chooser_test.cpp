// The start screen as a user meets it: the list with and without its scroll bar, wheel,
// arrow and thumb scrolling that stop at the last page, picking with the left button only,
// a refused file, the "no file" message, unusual names and very long lists.
#include <cstdio>
#include <string>

#include "apps/programs.h"
#include "tests/shell_replay.h"

namespace {

using namespace shelltest;

std::string numbered(int i, const char* ext = ".s1p") {
    char buf[32];
    std::snprintf(buf, sizeof buf, "f%02d%s", i, ext);
    return buf;
}

void fillNames(const TempDir& dir, int count) {
    for (int i = 0; i < count; ++i) touchFile(dir, numbered(i));
}

// The row of entry i of a list of `files` numbered files: the files, then the folder above.
std::string entry(int i, int files) {
    return i < files ? numbered(i) : "../";
}

// The name shown on list row r (0-based), blanks after it trimmed.
std::string listRow(const ReplaySnap& s, int r) {
    std::string t = cells(s, r + 2, 63, 45);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// 44 files and the folder above them: 45 rows.
TEST(Chooser, FortyFiveRowsFitWithoutAScrollBar) {
    TempDir dir;
    fillNames(dir, 44);
    const ReplayRun r = run(reflviewProgram(), dir, "wait 100\nsnap s\nkey Escape\nwait 50\n");
    EXPECT_EQ(r.exitStatus, 0);
    const ReplaySnap* s = snap(r, "s");
    ASSERT_TRUE(s);
    for (int i = 0; i < 45; ++i) EXPECT_EQ(listRow(*s, i), entry(i, 44));
    EXPECT_EQ(cells(*s, 6, 8, 36), "      A Network Analyzer Program    ");
    EXPECT_EQ(cells(*s, 8, 8, 23), "            to display ");
    EXPECT_EQ(cells(*s, 10, 8, 37), "  Z, R, L, C, S11, S22  measurements.");
    EXPECT_EQ(cells(*s, 20, 8, 34), "   Choose the file to be displayed");
    EXPECT_EQ(cells(*s, 46, 8, 12), " Exit (Esc) ");
    // Colours: title yellow, prompt orange, exit button olive on black.
    EXPECT_EQ(pixel(*s, 450, 20), 0);
    EXPECT_EQ(pixel(*s, 457, 400), 0);
}

// The wheel turned towards the user (its count falling) brings later names into view, as in
// every desktop list; turned away, earlier ones.
TEST(Chooser, FortySixRowsGetTheScrollBarAndScrollOneRowByWheel) {
    TempDir dir;
    fillNames(dir, 45);  // and the folder above
    const std::string script = "wait 100\nsnap top\n" + moveTo(600, 400) +
                               "wheel -1\nwait 60\nsnap down\n"
                               "wheel -1\nwait 60\nsnap still\n"
                               "wheel 3\nwait 60\nsnap up\nkey Escape\nwait 50\n";
    const ReplayRun r = run(reflviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0);
    const ReplaySnap* top = snap(r, "top");
    const ReplaySnap* down = snap(r, "down");
    const ReplaySnap* still = snap(r, "still");
    const ReplaySnap* up = snap(r, "up");
    ASSERT_TRUE(top && down && still && up);
    EXPECT_EQ(listRow(*top, 0), numbered(0));
    EXPECT_EQ(listRow(*top, 44), numbered(44));
    EXPECT_EQ(cells(*top, 47, 63, 10), "          ");  // only 45 rows
    // The bar: outline and up button, arrow, thumb from 33 to 33 + 44 * 694 / 45 = 711.
    EXPECT_EQ(pixel(*top, 450, 20), 15);
    EXPECT_EQ(pixel(*top, 452, 22), 16);
    EXPECT_EQ(pixel(*top, 457, 24), 0);
    EXPECT_EQ(pixel(*top, 457, 736), 0);
    EXPECT_EQ(pixel(*top, 452, 738), 16);
    EXPECT_EQ(pixel(*top, 457, 400), 16);
    EXPECT_EQ(pixel(*top, 457, 711 - 1), 9);
    EXPECT_EQ(pixel(*top, 457, 720), 0);
    // One notch: one row, and the thumb moves to 48 .. 726.
    EXPECT_EQ(listRow(*down, 0), numbered(1));
    EXPECT_EQ(listRow(*down, 44), "../");
    EXPECT_EQ(pixel(*down, 457, 40), 0);
    EXPECT_EQ(pixel(*down, 457, 720), 16);
    // The last page: a further notch does nothing.
    EXPECT_EQ(listRow(*still, 0), numbered(1));
    // Three notches back at once: one row per pass, so back at the top.
    EXPECT_EQ(listRow(*up, 0), numbered(0));
}

TEST(Chooser, WheelTurnedOutsideTheWindowCountsOnceOnReturn) {
    TempDir dir;
    fillNames(dir, 49);  // 50 rows with the folder above: the last page starts at name 5
    // The pointer at the window's edge (x = 0) is outside: the window reports it clamped there.
    const std::string script = "wait 100\n" + moveTo(0, 300) +
                               "wheel -3\nwait 100\nsnap outside\n" + moveTo(600, 300, 100) +
                               "snap back\nkey Escape\nwait 50\n";
    const ReplayRun r = run(reflviewProgram(), dir, script);
    ASSERT_TRUE(snap(r, "outside") && snap(r, "back"));
    EXPECT_EQ(listRow(*snap(r, "outside"), 0), numbered(0));
    EXPECT_EQ(listRow(*snap(r, "back"), 0), numbered(1));
}

TEST(Chooser, ArrowButtonsScrollWhileHeldAndStopAtTheEnds) {
    TempDir dir;
    fillNames(dir, 49);  // 50 rows with the folder above
    const std::string script =
        "wait 100\nmouse 457 734 1\nwait 2500\nsnap bottom\nmouse 457 734\nwait 40\n"
        "mouse 457 26 1\nwait 350\nsnap one\nwait 2500\nsnap top\n"
        "mouse 457 26\nwait 40\nkey Escape\nwait 50\n";
    const ReplayRun r = run(reflviewProgram(), dir, script);
    ASSERT_TRUE(snap(r, "bottom") && snap(r, "one") && snap(r, "top"));
    EXPECT_EQ(listRow(*snap(r, "bottom"), 0), numbered(5));
    EXPECT_EQ(listRow(*snap(r, "bottom"), 44), "../");
    // About three rows a second: 350 ms into the hold, two steps were made.
    EXPECT_EQ(listRow(*snap(r, "one"), 0), numbered(3));
    EXPECT_EQ(listRow(*snap(r, "top"), 0), numbered(0));
}

TEST(Chooser, ThumbDragScrollsInProportionAndStopsAtTheLastPage) {
    TempDir dir;
    fillNames(dir, 49);  // 50 rows: thumb 33 .. 33 + 44 * 694 / 49 = 656
    const std::string script =
        "wait 100\nmouse 457 100 1\nwait 40\nmouse 457 130 1\nwait 40\nsnap part\n"
        "mouse 457 760 1\nwait 40\nsnap end\nmouse 457 101 1\nwait 40\nsnap back\n"
        "mouse 457 101\nwait 40\nkey Escape\nwait 50\n";
    const ReplayRun r = run(reflviewProgram(), dir, script);
    ASSERT_TRUE(snap(r, "part") && snap(r, "end") && snap(r, "back"));
    // (130 - 100) * 49 div 694 = 2.
    EXPECT_EQ(listRow(*snap(r, "part"), 0), numbered(2));
    EXPECT_EQ(listRow(*snap(r, "end"), 0), numbered(5));
    EXPECT_EQ(listRow(*snap(r, "back"), 0), numbered(0));
    // At the last page the thumb ends at the track's bottom, 33 + 5 * 694 / 49 + 623 = 726.
    EXPECT_EQ(pixel(*snap(r, "end"), 457, 725), 9);
    EXPECT_EQ(pixel(*snap(r, "end"), 457, 60), 0);
}

TEST(Chooser, HoldsThousandsOfNamesAndScrollsToTheLast) {
    TempDir dir;
    for (int i = 0; i < 2999; ++i) {  // 3000 rows with the folder above
        char buf[32];
        std::snprintf(buf, sizeof buf, "n%04d.s2p", i);
        touchFile(dir, buf);
    }
    // Thumb 33 .. 33 + 44 * 694 / 2999 = 43: grab it and pull it past the track's end.
    const std::string script =
        "wait 100\nmouse 457 35 1\nwait 40\nmouse 457 760 1\nwait 40\nsnap end\n"
        "mouse 457 760\nwait 40\nkey Escape\nwait 50\n";
    const ReplayRun r = run(transviewProgram(), dir, script);
    ASSERT_TRUE(snap(r, "end"));
    EXPECT_EQ(listRow(*snap(r, "end"), 0), "n2955.s2p");
    EXPECT_EQ(listRow(*snap(r, "end"), 43), "n2998.s2p");
    EXPECT_EQ(listRow(*snap(r, "end"), 44), "../");
}

TEST(Chooser, LeftPressLoadsAtOnceRightPressDoesNothing) {
    TempDir dir;
    writeTouchstone(dir, "a.s1p", 401, false);
    const std::string script =
        "wait 100\n" + moveTo(520, 24) + "snap hover\nmouse 520 24 2\nwait 60\n" +
        "snap right\nmouse 520 24\nwait 40\nmouse 520 24 1\nwait 60\nsnap left\n"
        "key Escape\nwait 50\n";
    const ReplayRun r = run(reflviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0);
    const ReplaySnap* hover = snap(r, "hover");
    const ReplaySnap* right = snap(r, "right");
    const ReplaySnap* left = snap(r, "left");
    ASSERT_TRUE(hover && right && left);
    // The hovered name is black on 15 over its own length only.
    EXPECT_EQ(pixel(*hover, 496, 17), 15);
    EXPECT_EQ(pixel(*hover, 496 + 5 * 8 + 2, 17), 0);
    EXPECT_EQ(listRow(*right, 0), "a.s1p");
    EXPECT_EQ(stateText(*right, "chosenFile"), "");
    // Still held: the graph is up, the press was taken by the chooser alone.
    EXPECT_EQ(cells(*left, 2, 103, 25), " Impedance vs frequency  ");
    EXPECT_EQ(stateText(*left, "chosenFile"), "a.s1p");
    EXPECT_EQ(state(*left, "mouseButtons"), 1);
    EXPECT_EQ(state(*left, "pressOwner"), -1);  // handed to no control of the graph screen
    EXPECT_EQ(state(*left, "pressActed"), 1);
    EXPECT_EQ(state(*left, "scanDone"), 1);
    EXPECT_EQ(state(*left, "marker1Index"), 50);
    EXPECT_EQ(state(*left, "marker2Index"), 100);
}

TEST(Chooser, FileOfOneLineIsRefusedForThreeSecondsTwoAreTaken) {
    TempDir dir;
    writeTouchstone(dir, "a1.s1p", 1, false);
    writeTouchstone(dir, "b2.s1p", 2, false);
    const std::string script = "wait 100\n" + click(520, 24) +
                               "wait 1000\nsnap refused\nwait 1800\n" +
                               "snap late\nwait 400\nsnap list\n" + click(520, 40) +
                               "wait 60\nsnap taken\n" + "key Escape\nwait 50\n";
    const ReplayRun r = run(reflviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0);
    ASSERT_TRUE(snap(r, "refused") && snap(r, "late") && snap(r, "list") && snap(r, "taken"));
    for (const char* name : {"refused", "late"}) {
        const ReplaySnap& s = *snap(r, name);
        EXPECT_EQ(cells(s, 5, 5, 37), " error : the file is not compatible  ") << name;
        EXPECT_EQ(cells(s, 7, 5, 6), " Wait ") << name;
        EXPECT_EQ(listRow(s, 0), "") << name;
    }
    EXPECT_EQ(listRow(*snap(r, "list"), 0), "a1.s1p");
    EXPECT_EQ(listRow(*snap(r, "list"), 1), "b2.s1p");
    EXPECT_EQ(cells(*snap(r, "list"), 5, 5, 10), "          ");
    EXPECT_EQ(cells(*snap(r, "taken"), 21, 103, 13), "meas/scan: 2 ");
}

TEST(Chooser, NoFileMessageIsLeftOnlyByEscape) {
    TempDir dir;
    touchFile(dir, "notes.txt");
    const std::string script = "wait 100\nsnap msg\n" + click(100, 728) + click(100, 728, 2) +
                               "snap clicked\n" + "key a\nwait 50\nkey Escape\nwait 50\n";
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        const ReplayRun r = run(*p, dir, script);
        EXPECT_EQ(r.exitStatus, 0) << p->name;
        ASSERT_TRUE(snap(r, "msg") && snap(r, "clicked"));
        for (const char* name : {"msg", "clicked"}) {
            const ReplaySnap& s = *snap(r, name);
            EXPECT_EQ(cells(s, 26, 8, 43), " In the current directory there is no file ");
            EXPECT_EQ(cells(s, 27, 8, 43), isRefl(*p)
                                               ? " with the s1p or s2p extension             "
                                               : " with the s2p extension                    ");
            EXPECT_EQ(pixel(s, cellX(8), cellY(26)), 6);  // black on orange
        }
    }
}

TEST(Chooser, ExitButtonHighlightsAndEndsTheProgram) {
    TempDir dir;
    touchFile(dir, "x.s2p");
    const std::string script =
        "wait 100\nsnap plain\n" + moveTo(100, 728) + "snap lit\nmouse 100 728 2\nwait 40\n";
    const ReplayRun r = run(transviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0);
    ASSERT_TRUE(snap(r, "plain") && snap(r, "lit"));
    EXPECT_EQ(pixel(*snap(r, "plain"), 58, 722), 0);
    EXPECT_EQ(pixel(*snap(r, "lit"), 58, 722), 1);
    EXPECT_EQ(cells(*snap(r, "lit"), 6, 8, 34), "        A Network Analyzer Program");
    EXPECT_EQ(cells(*snap(r, "lit"), 9, 8, 47), "to display filters and amplifiers measurements.");
}

TEST(Chooser, UnusualNamesAreListedInFullAndLoad) {
    TempDir dir;
    const std::string accented = "caf\xC3\xA9.s1p";
    const std::string longName = std::string(190, 'L') + ".s1p";
    const std::string blanks = "my file, v2.s1p";
    for (const std::string& n : {accented, longName, blanks}) writeTouchstone(dir, n, 60, false);
    // Sorted ignoring case: caf..., LLL..., my file...
    for (int row : {0, 1, 2}) {
        const std::string script = "wait 100\nsnap list\n" + click(520, 24 + 16 * row) +
                                   "wait 60\nsnap graph\n" + "key Escape\nwait 50\n";
        const ReplayRun r = run(reflviewProgram(), dir, script);
        EXPECT_EQ(r.exitStatus, 0);
        ASSERT_TRUE(snap(r, "list") && snap(r, "graph"));
        const ReplaySnap& list = *snap(r, "list");
        EXPECT_EQ(listRow(list, 0), accented);
        // Printed up to the screen's edge, where the cut is marked.
        EXPECT_EQ(cells(list, 3, 63, 66), std::string(65, 'L') + "~");
        EXPECT_EQ(listRow(list, 2), blanks);
        EXPECT_EQ(cells(*snap(r, "graph"), 21, 103, 14), "meas/scan: 60 ") << "row " << row;
    }
}

// Names reach into the columns of the settings panel: the press that picks one there is not
// taken again by the graph screen as a press on the field now under the pointer, however long
// the button is held.
TEST(Chooser, HeldPickingPressDoesNotActOnTheGraphScreen) {
    TempDir dir;
    for (char c = 'a'; c <= 'e'; ++c)
        writeTouchstone(dir, c + std::string(120, 'w') + ".s2p", 60, true);
    for (const int y : {24, 88}) {  // names on rows 2 and 6: over the title and the first-curve Max
        const std::string p = "870 " + std::to_string(y);
        const std::string script = "wait 100\nmouse " + p + "\nwait 40\nmouse " + p +
                                   " 1\nwait 300\n" + "snap held\nmouse " + p +
                                   "\nwait 60\nsnap released\nkey Escape\nwait 50\n";
        const ReplayRun r = run(reflviewProgram(), dir, script);
        EXPECT_EQ(r.exitStatus, 0) << r.error;
        for (const char* name : {"held", "released"}) {
            const ReplaySnap* s = snap(r, name);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(stateText(*s, "displayMode"), "0") << name << " y " << y;
            EXPECT_EQ(cells(*s, 21, 103, 14), "meas/scan: 60 ") << name << " y " << y;
            EXPECT_EQ(stateText(*s, "scale1Max[0]"), "100") << name << " y " << y;
        }
    }
}

}  // namespace

namespace {

using namespace shelltest;

// The press that picked a refused file was released during the message: back on the list,
// a press made as the pointer arrives on the exit button ends the program at once, as it
// does on a fresh start screen.
TEST(Chooser, ExitButtonActsOnTheFirstPressAfterARefusedFile) {
    TempDir dir;
    writeTouchstone(dir, "a1.s1p", 1, false);
    for (const int buttons : {1, 2}) {
        const std::string script = "wait 100\n" + click(520, 24) + "wait 3200\n" + moveTo(520, 24) +
                                   "mouse 100 728 " + std::to_string(buttons) +
                                   "\nwait 60\nmouse 100 728\nwait 60\nsnap still\n";
        const ReplayRun r = run(reflviewProgram(), dir, script);
        EXPECT_EQ(r.exitStatus, 0) << "button " << buttons;
        EXPECT_EQ(snap(r, "still"), nullptr) << "button " << buttons;
    }
}

// The names keep the list's own white on black whatever the exit button does: leaving the
// list for the lit exit button in one move redraws the names (blanks, then the name) on black,
// and nothing of the button's olive is left in the list once the pointer is back on it.
TEST(Chooser, NamesRedrawnWhileOnTheExitButtonKeepTheListsBackground) {
    TempDir dir;
    for (const char* n : {"a.s1p", "b.s1p", "c.s1p"}) touchFile(dir, n);
    const std::string script = "wait 100\n" + moveTo(520, 40) +
                               "mouse 100 728\nwait 40\nsnap jump\n" + moveTo(520, 24) +
                               "snap back\nkey Escape\nwait 50\n";
    const ReplayRun r = run(reflviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0);
    const ReplaySnap* jump = snap(r, "jump");
    const ReplaySnap* back = snap(r, "back");
    ASSERT_TRUE(jump && back);
    for (int row = 2; row <= 4; ++row) {
        EXPECT_EQ(listRow(*jump, row - 2),
                  std::string(1, static_cast<char>('a' + row - 2)) + ".s1p");
        int olive = 0;
        for (const ReplaySnap* s : {jump, back})
            for (int y = 16 * (row - 1); y < 16 * row; ++y)
                for (int x = 8 * 62; x < 1024; ++x) olive += pixel(*s, x, y) == 1;
        EXPECT_EQ(olive, 0) << "row " << row;
    }
    EXPECT_EQ(pixel(*jump, 58, 722), 1);  // the exit button highlighted
    // Back on the list: the hovered name black on white, the other rows white on black.
    EXPECT_EQ(pixel(*back, 497, 17), 15);
    EXPECT_EQ(pixel(*back, cellX(63 + 20), cellY(3)), 0);
}

}  // namespace

namespace {

using namespace shelltest;

// A key pressed during the three seconds of the refusal message ends the wait; it stays
// waiting, so the start screen that comes back reads it: Escape ends the program there.
TEST(Chooser, EscapeDuringTheRefusalMessageEndsTheProgramOnTheListAgain) {
    TempDir dir;
    writeTouchstone(dir, "a1.s1p", 1, false);
    const std::string script = "wait 100\n" + click(520, 24) + "wait 500\nsnap refused\n" +
                               "key Escape\nwait 200\nsnap after\n";
    const ReplayRun r = run(reflviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0);
    ASSERT_TRUE(snap(r, "refused"));
    EXPECT_EQ(cells(*snap(r, "refused"), 5, 5, 37), " error : the file is not compatible  ");
    EXPECT_EQ(snap(r, "after"), nullptr);
}

}  // namespace

namespace {

using namespace shelltest;

// The list and the exit button at the edges of their hit boxes. With three names the list
// takes 481 <= x <= 879 and 17 <= y < 16 * 2 + 32; the exit button 57 <= x <= 151 and
// 721 <= y <= 736. A hovered name is black on white, the lit exit button black on olive.
TEST(Chooser, HitBoxEdgesOfTheListAndTheExitButton) {
    TempDir dir;
    for (const char* n : {"a.s1p", "b.s1p", "c.s1p"}) touchFile(dir, n);
    struct Case {
        int x, y;
        int litRow;  // list row (2..4) drawn highlighted, 0 for none
        bool exitLit;
    };
    // clang-format off
    const Case cases[] = {
        {481, 17, 2, false}, {480, 20, 0, false}, {879, 63, 4, false}, {880, 40, 0, false},
        {600, 16, 0, false}, {600, 64, 0, false}, {600, 47, 3, false}, {600, 48, 4, false},
        {57, 721, 0, true},  {56, 728, 0, false}, {151, 736, 0, true}, {152, 728, 0, false},
        {100, 720, 0, false}, {100, 737, 0, false},
    };
    // clang-format on
    std::string script = "wait 100\n";
    int n = 0;
    for (const Case& c : cases)
        script += moveTo(300, 300) + moveTo(c.x, c.y) + snapAs("c" + std::to_string(n++));
    script += "key Escape\nwait 50\n";
    const ReplayRun r = run(reflviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0);
    n = 0;
    for (const Case& c : cases) {
        const ReplaySnap* s = snap(r, "c" + std::to_string(n++));
        ASSERT_TRUE(s);
        for (int row = 2; row <= 4; ++row)
            EXPECT_EQ(pixel(*s, 497, 16 * (row - 1)), row == c.litRow ? 15 : 0)
                << "(" << c.x << ", " << c.y << ") row " << row;
        EXPECT_EQ(pixel(*s, 58, 725), c.exitLit ? 1 : 0) << "(" << c.x << ", " << c.y << ")";
    }
}

}  // namespace

namespace {

using namespace shelltest;

// A press belongs to what was under the pointer when the button went down. Dragged onto
// another control with the button held, it acts there on nothing: the thumb dragged onto the
// exit button only scrolls, a press begun beside the list picks no name, one begun on the
// track grabs no thumb. With 50 names the thumb runs from 33 to 656 and the last page starts
// at name 5.
TEST(Chooser, PressActsOnlyOnWhatItBeganOn) {
    struct Case {
        const char* what;
        std::string drag;  // script lines from the button going down to its release
        int top;           // the first name shown after the release
    };
    const std::string up = "mouse 100 728\nwait 40\nsnap after\n";
    const Case cases[] = {
        {"thumb onto the exit button", "mouse 457 100 1\nwait 40\nmouse 100 728 1\nwait 40\n" + up,
         5},
        {"thumb onto the exit button, released there at once",
         "mouse 457 100 1\nwait 40\nmouse 100 728 1\n" + up, 5},
        {"beside the list onto the exit button", "mouse 300 300 1\nwait 40\nmouse 100 728 1\n" + up,
         0},
        {"beside the list onto a name",
         "mouse 300 300 1\nwait 40\nmouse 520 40 1\nwait 40\nmouse 520 40\nwait 40\nsnap after\n",
         0},
        {"down arrow onto a name",
         "mouse 457 734 1\nwait 40\nmouse 520 40 1\nwait 400\nmouse 520 40\nwait 40\n"
         "snap after\n",
         1},
        {"track onto the thumb and along it",
         "mouse 457 700 1\nwait 40\nmouse 457 400 1\nwait 40\nmouse 457 600 1\nwait 40\n"
         "mouse 457 600\nwait 40\nsnap after\n",
         0},
        {"beside the list onto the down arrow",
         "mouse 300 300 1\nwait 40\nmouse 457 734 1\nwait 400\nmouse 457 734\nwait 40\n"
         "snap after\n",
         0},
    };
    TempDir dir;
    fillNames(dir, 49);  // 50 rows with the folder above
    for (const Case& c : cases) {
        const std::string script = "wait 100\n" + c.drag + "key Escape\nwait 50\n";
        const ReplayRun r = run(reflviewProgram(), dir, script);
        EXPECT_EQ(r.exitStatus, 0) << c.what;
        const ReplaySnap* after = snap(r, "after");
        if (!after) {
            ADD_FAILURE() << c.what << ": the program ended";
            continue;
        }
        EXPECT_EQ(stateText(*after, "chosenFile"), "") << c.what;
        EXPECT_EQ(listRow(*after, 0), numbered(c.top)) << c.what;
    }
}

// The press that left the graph screen by "File Access" is still held when the list comes up:
// moved onto a name it picks nothing; the next press does.
TEST(Chooser, PressHeldFromTheGraphScreenPicksNothing) {
    TempDir dir;
    writeTouchstone(dir, "a.s1p", 60, false);
    writeTouchstone(dir, "b.s1p", 80, false);
    const std::string script = pickFirst() + moveTo(900, 632) +
                               "mouse 900 632 1\nwait 300\nmouse 520 40 1\nwait 100\n"
                               "snap held\nmouse 520 40\nwait 40\nmouse 520 40 1\nwait 100\n"
                               "snap picked\nkey Escape\nwait 50\n";
    const ReplayRun r = run(reflviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    const ReplaySnap* held = snap(r, "held");
    const ReplaySnap* picked = snap(r, "picked");
    ASSERT_TRUE(held && picked);
    EXPECT_EQ(listRow(*held, 1), "b.s1p");
    EXPECT_EQ(cells(*picked, 21, 103, 14), "meas/scan: 80 ");
}

}  // namespace

namespace {

using namespace shelltest;

// A scrolled list redraws each row whole, from the names' column to the screen's edge: a long
// name that moves on leaves no fragment after the shorter name that takes its row.
TEST(Chooser, ScrollingPastALongNameLeavesNoFragment) {
    TempDir dir;
    const std::string longName = "a" + std::string(100, 'w') + "_for_testing_purposes.s1p";
    touchFile(dir, longName);
    fillNames(dir, 46);  // f00 .. f45 after the long name
    const std::string script = "wait 100\nsnap top\n" + click(457, 734) + "wait 400\nsnap down\n" +
                               click(457, 26) + "wait 400\nsnap up\nkey Escape\nwait 50\n";
    const ReplayRun r = run(reflviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0);
    ASSERT_TRUE(snap(r, "top") && snap(r, "down") && snap(r, "up"));
    const auto row = [](const ReplaySnap& s, int r) { return cells(s, r + 2, 63, 66); };
    const auto padded = [](std::string n) { return n + std::string(66 - n.size(), ' '); };
    EXPECT_EQ(row(*snap(r, "top"), 0), longName.substr(0, 65) + "~");
    EXPECT_EQ(row(*snap(r, "down"), 0), padded(numbered(0)));
    EXPECT_EQ(row(*snap(r, "down"), 1), padded(numbered(1)));
    EXPECT_EQ(row(*snap(r, "up"), 0), longName.substr(0, 65) + "~");
    EXPECT_EQ(row(*snap(r, "up"), 1), padded(numbered(0)));
}

}  // namespace
