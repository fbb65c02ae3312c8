// The help screens: the text of each page with its colours, and how the page is left
// (Escape, or a press on the exit item that began there).
#include "ui/help.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "core/program.h"
#include "core/viewer.h"
#include "platform/console.h"
#include "platform/screen_text.h"
#include "platform/scripted_device.h"
#include "tests/support/cells.h"
#include "tests/support/script_run.h"
#include "tools/replay/replay.h"
#include "viewer_run.h"

namespace {

struct HelpRun {
    Console con;
    std::unique_ptr<ScriptedDevice> dev;
    std::unique_ptr<Viewer> v;

    HelpRun(const Program& prog, ScriptTimeline t) {
        dev = std::make_unique<ScriptedDevice>(std::move(t));
        v = std::make_unique<Viewer>(prog, con, *dev);
    }
    // True when showHelp returned; false when the script ran out with the page still open.
    bool run() {
        return support::returnsBeforeScriptEnds([this] { showHelp(*v); });
    }
};

std::string rstrip(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

using support::cellColours;

// Expected text of a whole screen row: blanks up to the first column, then the text (UTF-8).
struct RowText {
    int row;
    int col;
    const char* text;
};

void expectRows(const Console& con, const RowText* rows, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        std::string want = std::string(rows[i].col - 1, ' ') + rows[i].text;
        EXPECT_EQ(rstrip(screenLine(con, 0, rows[i].row)), rstrip(want)) << "row " << rows[i].row;
    }
}

const char* kNumberLine =
    "To change a number, put the mouse cursor on this number then type the new number + \"enter\"";

ScriptTimeline escapeAtOnce() {
    return ScriptTimeline().key("\x1b");
}

TEST(HelpPage, NumberEntryLineIsNinetyCharacters) {
    EXPECT_EQ(std::string(kNumberLine).size(), 90u);
}

TEST(HelpPage, ReflviewTextReadsWhole) {
    HelpRun r(reflviewProgram(), escapeAtOnce());
    ASSERT_TRUE(r.run());
    const RowText rows[] = {
        {1, 1, ""},
        {2, 33, "Help"},
        {3, 1, ""},
        {5, 4, "Choose between  - │z│(Ω) & arg(z)(deg) :impedance (module & phase)"},
        {6, 4, "                - Re(z)(Ω) & Im(z)(Ω)  :real part and imaginary part of z"},
        {7, 4, "                - C(pF) & Q(U) :capacitance & quality factor (series model)"},
        {8, 4, "                - L(nH) & Q(U) :inductance & quality factor (series model)"},
        {9, 4, "                - │S11│(dB) & arg(s11)(deg) : s11 module (dB scale) & s11 phase"},
        {10, 4, "                - C(pF) & Q(U) :capacitance & quality factor (parallel model)"},
        {11, 4, "                - L(nH) & Q(U) :inductance & quality factor (parallel model)"},
        {12, 4, "                - C(pF) & R(Ω) :capacitance & parallel resistance"},
        {13, 4, "                - L(nH) & R(Ω) :inductance & parallel resistance"},
        {14, 4,
         "                - │S11│(U) & arg(s11)(deg) : s11 module (linear scale) & s11 phase"},
        {15, 4, "                - │z│(Ω) : impedance module (log scale)"},
        {16, 1, ""},
        {17, 4,
         "If the file extension is s2p , select the parameters to be displayed : input (S11), "
         "output (S22) or both"},
        {18, 4,
         "To select between different possibilities, use the mouse buttons (left or right) or "
         "the mouse scroll wheel"},
        {19, 4, kNumberLine},
        {20, 4,
         "To increment/decrement a digit of a number, put the mouse cursor on the digit, then "
         "move the mouse scroll wheel"},
        {21, 4, "Adjust the scales to your needs: Ω, deg, pF, nH, U, Hz"},
        {22, 4, "To setup the scales, you can use : n=nF,u=uF,u=uH,m=mH,k=kΩ,m=MΩ"},
        {23, 4, "To move the markers, use the mouse."},
        {24, 4, "With display, you can choose to display only the yellow curve"},
        {25, 4, "To get a copy of the screen (a bmp file), use Copy Screen to File"},
        {26, 1, ""},
        // Rows 27 ... 36 list the keys (help_keys_test.cpp).
        {37, 1, ""},
        {44, 1, ""},
        {45, 4, "Exit Help (Esc)"},
        {46, 1, ""},
    };
    expectRows(r.con, rows, sizeof rows / sizeof rows[0]);
    // The bar and the ohm sign are the code page 437 characters 179 and 234.
    EXPECT_EQ(cellChar(r.con, 0, 5, 22), 179);
    EXPECT_EQ(cellChar(r.con, 0, 5, 26), 234);
}

TEST(HelpPage, TransviewTextReadsWhole) {
    HelpRun r(transviewProgram(), escapeAtOnce());
    ASSERT_TRUE(r.run());
    const RowText rows[] = {
        {2, 33, "Help"},
        {5, 4, "Choose between  - gain & phase ( insertion gain : dB scale & deg scale )"},
        {6, 4, "                - gain & phase ( insertion gain : linear scale & deg scale )"},
        {7, 4, "                - gain & delay ( insertion gain : dB scale & us scale )"},
        {8, 1, ""},
        {9, 4, "Select the parameters  to be displayed - S21 ( forward insertion gain )"},
        {10, 4, "                                       - S12 ( reverse insertion gain )"},
        {11, 4, "                                       - S21 & S12"},
        {12, 1, ""},
        {13, 4,
         "To select between different possibilities, use the mouse buttons (left or right) or "
         "the mouse scroll wheel"},
        {14, 4, kNumberLine},
        {15, 4,
         "To increment/decrement a digit of a number, put the mouse cursor on the digit, then "
         "move the mouse scroll wheel"},
        {16, 1, ""},
        {17, 4, "Adjust the scales to your needs: dB, U, deg, us"},
        {18, 4,
         "To measure delays : choose a delay aperture between 0.25% and 16% of the scan (the "
         "lower limit varies with meas/scan)"},
        {19, 4, "To move the markers, use the mouse"},
        {20, 4, "With display, you can choose to display only the gain"},
        {21, 1, ""},
        {22, 4, "To get a copy of the screen (a bmp file), use Copy Screen to File"},
        {23, 1, ""},
        // Rows 24 ... 33 list the keys (help_keys_test.cpp).
        {34, 1, ""},
        {45, 4, "Exit Help (Esc)"},
    };
    expectRows(r.con, rows, sizeof rows / sizeof rows[0]);
    // The longest line of the mouse's help ends in column 120.
    EXPECT_EQ(cellChar(r.con, 0, 18, 120), ')');
}

// Colour of every non-blank cell of a run of columns on one row.
struct ColourRun {
    int row;
    int firstCol;
    int lastCol;
    int colour;
};

void expectColours(const Console& con, const ColourRun* runs, size_t n) {
    for (size_t i = 0; i < n; ++i)
        for (int c = runs[i].firstCol; c <= runs[i].lastCol; ++c) {
            std::set<int> got = cellColours(con, runs[i].row, c);
            std::set<int> want = {0, runs[i].colour};
            if (got.size() == 1) continue;  // a blank
            EXPECT_EQ(got, want) << "row " << runs[i].row << " col " << c;
        }
}

TEST(HelpPage, ReflviewColouredWords) {
    HelpRun r(reflviewProgram(), escapeAtOnce());
    ASSERT_TRUE(r.run());
    const ColourRun runs[] = {
        {2, 33, 36, 14},    // Help
        {5, 4, 80, 15},     //
        {17, 4, 45, 15},    // "If the file extension is s2p , select the "
        {17, 46, 55, 6},    // parameters
        {17, 56, 107, 15},  // " to be displayed ..."
        {21, 4, 36, 15},    // "Adjust the scales to your needs: "
        {21, 37, 57, 6},    // "Ω, deg, pF, nH, U, Hz"
        {23, 4, 15, 15},   {23, 16, 22, 6}, {23, 23, 38, 15},  // markers
        {24, 4, 8, 15},    {24, 9, 15, 6},  {24, 16, 64, 15},  // display
        {25, 4, 49, 15},   {25, 50, 68, 6},                    // Copy Screen to File
        {45, 4, 18, 1},                                        // the exit item
    };
    expectColours(r.con, runs, sizeof runs / sizeof runs[0]);
}

TEST(HelpPage, TransviewColouredWords) {
    HelpRun r(transviewProgram(), escapeAtOnce());
    ASSERT_TRUE(r.run());
    const ColourRun runs[] = {
        {2, 33, 36, 14},   {5, 4, 21, 15},     {5, 22, 33, 6},    {5, 34, 75, 15},  // gain & phase
        {6, 22, 33, 6},    {7, 22, 33, 6},                         // gain & phase, gain & delay
        {9, 4, 14, 15},    {9, 15, 24, 6},     {9, 25, 74, 15},    // parameters
        {17, 4, 36, 15},   {17, 37, 51, 6},                        // dB, U, deg, us
        {18, 4, 32, 15},   {18, 33, 46, 6},    {18, 47, 110, 15},  // delay aperture
        {18, 111, 119, 6}, {18, 120, 120, 15},                     // meas/scan
        {19, 16, 22, 6},   {20, 9, 15, 6},     {22, 50, 68, 6},   {45, 4, 18, 1},
    };
    expectColours(r.con, runs, sizeof runs / sizeof runs[0]);
}

// How the page is left: each case is a short input sequence and whether showHelp returns.
struct LeaveCase {
    const char* name;
    int x, y;
    int buttons;
    int heldAtOpening;  // the buttons of the poll that opened the page
    bool returns;
};

TEST(HelpExit, PressesOnAndAroundTheExitItem) {
    const LeaveCase cases[] = {
        {"left inside", 25, 720, 1, 0, true},
        {"right inside", 100, 710, 2, 0, true},
        {"x 24 is outside", 24, 710, 1, 0, false},
        {"y 704 is outside", 25, 704, 1, 0, false},
        {"y 721 is outside", 25, 721, 1, 0, false},
        {"x 151 is inside", 151, 705, 1, 0, true},
        {"x 152 is outside", 152, 705, 1, 0, false},
        {"both buttons do nothing", 25, 720, 3, 0, false},
        {"middle button does nothing", 25, 720, 4, 0, false},
        {"left held from the menu", 25, 720, 1, 1, false},
        {"right held from the menu", 25, 720, 2, 2, false},
        {"left after the right held from the menu", 25, 720, 1, 2, false},
        {"click elsewhere", 500, 300, 1, 0, false},
    };
    for (const LeaveCase& c : cases) {
        // The button is already down when the pointer arrives.
        ScriptTimeline held;
        held.mouse(c.x, c.y, c.buttons).wait(300);
        HelpRun h(reflviewProgram(), std::move(held));
        h.v->st.mouseButtons = c.heldAtOpening;
        EXPECT_EQ(h.run(), c.returns) << c.name;
    }
}

// The press that opened the page, held onto the item, is over once released there; the next
// press leaves, and the rest of that press, still held, is handed to no control underneath.
TEST(HelpExit, ReleaseOnTheItemEndsTheOpeningPress) {
    ScriptTimeline t;
    t.mouse(60, 712, 1).wait(100).mouse(60, 712, 0).wait(100).mouse(60, 712, 2).wait(100);
    HelpRun r(transviewProgram(), std::move(t));
    r.v->st.mouseButtons = 1;
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.v->st.mouseButtons, 2);
    EXPECT_EQ(r.v->st.press.owner, kNoOwner);
    EXPECT_TRUE(r.v->st.press.acted);
}

// A press acts only on the item it began on: one begun elsewhere and moved onto the exit item
// does nothing there, and neither does the press that opened the page while it stays held
// (whatever buttons it goes through until every button is up).
TEST(HelpExit, PressBegunElsewhereOrHeldFromTheMenuDoesNotLeave) {
    struct Step {
        int x, y, buttons;
    };
    struct Case {
        const char* what;
        int heldAtOpening;  // the buttons of the poll that opened the page
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"left begun beside the item", 0, {{500, 300, 1}, {60, 712, 1}}},
        {"right begun beside the item", 0, {{500, 300, 2}, {60, 712, 2}}},
        {"left held from the menu", 1, {{900, 600, 1}, {60, 712, 1}}},
        {"right held from the menu", 2, {{900, 600, 2}, {60, 712, 2}}},
        {"left from the menu, then right alone", 1, {{60, 712, 1}, {60, 712, 3}, {60, 712, 2}}},
        {"left begun beside, released on the item", 0, {{500, 300, 1}, {60, 712, 1}, {60, 712, 0}}},
    };
    for (const Case& c : cases) {
        ScriptTimeline t;
        for (const Step& s : c.steps) t.mouse(s.x, s.y, s.buttons).wait(100);
        HelpRun h(reflviewProgram(), std::move(t));
        h.v->st.mouseButtons = c.heldAtOpening;
        EXPECT_FALSE(h.run()) << c.what;
    }
}

// Once the held press is released anywhere, the next press on the item leaves.
TEST(HelpExit, NextPressAfterAReleaseAnywhereLeaves) {
    for (const int held : {1, 2}) {
        ScriptTimeline t;
        t.mouse(900, 600, held).wait(100).mouse(500, 300, 0).wait(100).mouse(60, 712, held);
        t.wait(100);
        HelpRun h(transviewProgram(), std::move(t));
        h.v->st.mouseButtons = held;
        EXPECT_TRUE(h.run()) << "button " << held;
    }
}

TEST(HelpExit, EscapeLeavesWhateverThePointerDoes) {
    ScriptTimeline t;
    t.mouse(500, 300, 1).wait(30).mouse(60, 712, 0).wait(30).key("\x1b");
    HelpRun r(reflviewProgram(), std::move(t));
    EXPECT_TRUE(r.run());
}

TEST(HelpExit, OtherKeysAndTheWheelAreIgnored) {
    ScriptTimeline t;
    t.mouse(60, 712, 0).wait(30).type("q\r \b").key(std::string("\0;", 2)).wheel(3).wait(300);
    HelpRun r(reflviewProgram(), std::move(t));
    EXPECT_FALSE(r.run());
}

TEST(HelpExit, ItemReadsEscInCapitalsAfterTheFirstCrossing) {
    std::map<std::string, Console> shots;
    ScriptTimeline t;
    t.mouse(500, 300, 0).wait(50).snap("before").mouse(60, 712, 0).wait(50).snap("over");
    t.mouse(500, 300, 0).wait(50).snap("after").key("\x1b");
    HelpRun r(reflviewProgram(), std::move(t));
    r.dev->setSnapHandler([&](const std::string& name) { shots.emplace(name, r.con); });
    ASSERT_TRUE(r.run());
    ASSERT_EQ(shots.size(), 3u);

    EXPECT_EQ(rstrip(screenLine(shots.at("before"), 0, 45)), "   Exit Help (Esc)");
    EXPECT_EQ(cellColours(shots.at("before"), 45, 4), (std::set<int>{0, 1}));

    EXPECT_EQ(rstrip(screenLine(shots.at("over"), 0, 45)), "   Exit Help (ESC)");
    // Highlighted: black on olive, the whole cell background olive.
    const uint8_t* p = shots.at("over").page(0);
    EXPECT_EQ(p[44 * 16 * Console::kWidth + 3 * 8], 1);
    EXPECT_EQ(cellColours(shots.at("over"), 45, 12), (std::set<int>{0, 1}));

    EXPECT_EQ(rstrip(screenLine(shots.at("after"), 0, 45)), "   Exit Help (ESC)");
    const uint8_t* q = shots.at("after").page(0);
    EXPECT_EQ(q[44 * 16 * Console::kWidth + 3 * 8], 0);
}

TEST(HelpExit, LeavesTheHelpPageOnTheScreen) {
    ScriptTimeline t;
    t.mouse(60, 712, 0).wait(50).mouse(60, 712, 1).wait(50);
    HelpRun r(transviewProgram(), std::move(t));
    ASSERT_TRUE(r.run());
    EXPECT_EQ(rstrip(screenLine(r.con, 0, 2)), std::string(32, ' ') + "Help");
    EXPECT_EQ(r.v->st.mouseButtons, 1);
}

}  // namespace

// ---- whole runs: Help from the menu, and the graph after it ----

namespace help_run {

using namespace viewer_run;

constexpr int kHelpX = 900, kHelpY = 600;  // on the menu item " Help "

// Every pixel of one text cell of a snap has this colour.
bool snapCellIsAll(const ReplaySnap& s, int row, int col, int colour) {
    for (int y = 16 * (row - 1); y < 16 * row; ++y)
        for (int x = 8 * (col - 1); x < 8 * col; ++x)
            if (s.pixels[y * Console::kWidth + x] != colour) return false;
    return true;
}

TEST(HelpRun, OpenedByEitherButtonAndLeftEitherWay) {
    struct Case {
        const char* what;
        int openButton;
        std::string leave;
    } cases[] = {
        {"left, Escape", 1, "key Escape\n"},
        {"right, Escape", 2, "key Escape\n"},
        {"left, exit item left", 1, click(60, 712, 1)},
        {"right, exit item right", 2, click(60, 712, 2)},
        {"right, exit item left", 2, click(60, 712, 1)},
    };
    for (const Program* prog : {&reflviewProgram(), &transviewProgram()}) {
        for (const Case& c : cases) {
            TempDir dir;
            putMeasurement(*prog);
            ReplayRun r = replayScript(*prog, dir.path(),
                                       std::string(kOpen) + click(kHelpX, kHelpY, c.openButton) +
                                           "wait 100\nsnap help\n" + c.leave +
                                           "wait 300\nmouse 600 300\nwait 100\nsnap back\n"
                                           "key Escape\n",
                                       "");
            EXPECT_EQ(r.exitStatus, 0) << c.what << ": " << r.error;
            EXPECT_EQ(cellText(snapNamed(r, "help"), 2, 33, 4), "Help") << c.what;
            EXPECT_EQ(cellText(snapNamed(r, "help"), 45, 4, 15), "Exit Help (Esc)") << c.what;
            // The graph screen is drawn again, exactly as it was.
            EXPECT_TRUE(snapNamed(r, "back").pixels == snapNamed(r, "graph").pixels)
                << prog->name << ", " << c.what;
        }
    }
}

// The press on " Help " held and dragged onto the exit item leaves the page up; released and
// pressed again there, it leaves.
TEST(HelpRun, OpeningPressDraggedOntoTheExitItemStaysOnThePage) {
    for (const Program* prog : {&reflviewProgram(), &transviewProgram()}) {
        TempDir dir;
        putMeasurement(*prog);
        ReplayRun r = replayScript(*prog, dir.path(),
                                   std::string(kOpen) +
                                       "mouse 900 600\nwait 50\n"
                                       "mouse 900 600 1\nwait 100\nmouse 60 712 1\nwait 100\n"
                                       "mouse 60 712\nwait 100\nsnap held\n" +
                                       click(60, 712, 1) + "wait 300\nsnap back\nkey Escape\n",
                                   "");
        EXPECT_EQ(r.exitStatus, 0) << prog->name << ": " << r.error;
        EXPECT_EQ(cellText(snapNamed(r, "held"), 2, 33, 4), "Help") << prog->name;
        EXPECT_NE(cellText(snapNamed(r, "back"), 2, 33, 4), "Help") << prog->name;
    }
}

TEST(HelpRun, ExitItemBoundsAndSpelling) {
    TempDir dir;
    putMeasurement(reflviewProgram());
    ReplayRun r = replayScript(reflviewProgram(), dir.path(),
                               std::string(kOpen) + click(kHelpX, kHelpY, 1) +
                                   "mouse 24 710\nwait 50\nsnap x24\n"
                                   "mouse 25 720\nwait 50\nsnap inside\n"
                                   "mouse 25 704\nwait 50\nsnap y704\n"
                                   "mouse 24 710 1\nwait 50\nmouse 24 710\nwait 50\nsnap stays\n"
                                   "key Escape\nwait 300\nkey Escape\n",
                               "");
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    // (24, 710) is outside: nothing crossed yet.
    EXPECT_EQ(cellText(snapNamed(r, "x24"), 45, 4, 15), "Exit Help (Esc)");
    EXPECT_FALSE(snapCellIsAll(snapNamed(r, "x24"), 45, 8, 1));
    // (25, 720) is inside: highlighted black on olive, in capitals.
    EXPECT_EQ(cellText(snapNamed(r, "inside"), 45, 4, 15), "Exit Help (ESC)");
    EXPECT_TRUE(snapCellIsAll(snapNamed(r, "inside"), 45, 8, 1));
    // (25, 704) is outside again: normal colours, the capitals stay.
    EXPECT_EQ(cellText(snapNamed(r, "y704"), 45, 4, 15), "Exit Help (ESC)");
    EXPECT_TRUE(snapCellIsAll(snapNamed(r, "y704"), 45, 8, 0));
    // A click at (24, 710) leaves nothing: the help page is still up.
    EXPECT_EQ(cellText(snapNamed(r, "stays"), 2, 33, 4), "Help");
}

TEST(HelpRun, GraphRedrawnAndValidatedAfterHelp) {
    // A first-curve MIN above its Max shows the error box; after Help the redrawn screen
    // shows it again, since the limits are checked once more.
    TempDir dir;
    putMeasurement(transviewProgram());
    ReplayRun r = replayScript(transviewProgram(), dir.path(),
                               std::string(kOpen) +
                                   "mouse 900 104\nwait 50\ntype 5\nkey Enter\nwait 300\n"
                                   "snap crossed\n" +
                                   click(kHelpX, kHelpY, 1) +
                                   "key Escape\nwait 300\nmouse 600 300\n"
                                   "wait 100\nsnap back\n"
                                   "key Escape\n",
                               "");
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    const ReplaySnap& crossed = snapNamed(r, "crossed");
    ASSERT_EQ(stateValue(crossed, "scale1Error"), "1");
    const ReplaySnap& back = snapNamed(r, "back");
    EXPECT_EQ(cellText(back, 31, 103, 23), "        Error          ");
    EXPECT_EQ(cellText(back, 32, 103, 23), "  Gain Max < Gain Min  ");
    EXPECT_EQ(cellText(back, 1, 103, 25), "gain & phase vs frequency");
    EXPECT_EQ(stateValue(back, "scale1Error"), "1");
}

}  // namespace help_run
