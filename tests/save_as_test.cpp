// The Save As dialog (layout, pointer areas, typing a name, the overwrite warning, the ways
// out) and the BMP copy of the screen (layout of the file, independent readers, failures).
#include "ui/save_as.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "core/program.h"
#include "core/viewer.h"
#include "formats/bmp.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/screen_text.h"
#include "platform/scripted_device.h"
#include "tests/support/cells.h"
#include "tests/support/script_run.h"
#include "tools/replay/replay.h"
#include "viewer_run.h"

namespace {

using namespace viewer_run;

// Trailing blanks are cut so that expected rows can be written without padding. Leading blanks
// stay, because they carry the column a text starts in: "    Save As" puts the S in column 5. A
// row of nothing but blanks becomes "".
std::string rstrip(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The colours of the program's palette, entries 0 to 16.
const int kPalette[17][3] = {
    {0, 0, 0},     {144, 144, 0},  {0, 168, 0},    {0, 168, 168},   {0, 0, 0},       {0, 0, 0},
    {168, 84, 0},  {0, 76, 76},    {84, 84, 84},   {112, 112, 112}, {84, 252, 84},   {0, 0, 0},
    {252, 84, 84}, {252, 84, 252}, {252, 252, 84}, {252, 228, 184}, {160, 160, 160},
};

// Sets entries 0 to 16 and leaves the rest as the console has them, which is why FileLayout reads
// the expected value of entries from 17 up back from the console.
void setProgramPalette(Console& con) {
    for (int i = 0; i < 17; ++i)
        con.setPaletteEntry(i, kPalette[i][0], kPalette[i][1], kPalette[i][2]);
}

// Every pixel of one text cell of page 0 has this colour.
bool cellIsAll(const Console& con, int row, int col, int colour) {
    // Rows and columns count from 1 and a cell is 8 by 16 pixels, so cell (8, 40) covers x 312 to
    // 319 and y 112 to 127. The comparison is on palette indexes, not on colours: entries 0, 4, 5
    // and 11 are equally black, yet they count as different here.
    const uint8_t* p = con.page(0);
    for (int y = 16 * (row - 1); y < 16 * row; ++y)
        for (int x = 8 * (col - 1); x < 8 * col; ++x)
            if (p[y * Console::kWidth + x] != colour) return false;
    return true;
}

using support::cellColours;

// Blank means index 0 in the whole page. A black pixel drawn with another index, such as 4, makes
// the page count as not blank.
bool pageIsBlank(const Console& con, int page) {
    const uint8_t* p = con.page(page);
    for (int i = 0; i < Console::kPageBytes; ++i)
        if (p[i] != 0) return false;
    return true;
}

// One run of the dialog on a scripted timeline; snap events keep a copy of the console.
struct DialogRun {
    // The viewer is built on the console and the device, so both are declared before it. Members
    // are destroyed in reverse order, which keeps the two alive until the viewer is gone.
    Console con;
    std::unique_ptr<ScriptedDevice> dev;
    std::unique_ptr<Viewer> v;
    // Whole consoles copied at the moment of a snap event, so a test can look at a state the
    // dialog has since drawn over or cleared.
    std::map<std::string, Console> shots;

    // Nothing runs yet when the constructor ends. Tests use the gap before run() to set up v->st,
    // for instance the buttons already held or an earlier file name.
    DialogRun(const Program& prog, ScriptTimeline t) {
        dev = std::make_unique<ScriptedDevice>(std::move(t));
        v = std::make_unique<Viewer>(prog, con, *dev);
        // The handler keeps a pointer to this object, so a DialogRun has to stay where it was
        // built while the script plays. emplace does not replace, so if a snap name were used
        // twice the first copy would stay.
        dev->setSnapHandler([this](const std::string& name) { shots.emplace(name, con); });
    }
    // True when the dialog returned; false when the script ran out with it still open.
    bool run() {
        // A dialog that refuses to close would wait for input for ever. The end of the script
        // breaks that wait, which lets tests assert that something does not close the dialog.
        return support::returnsBeforeScriptEnds([this] { saveAsDialog(*v); });
    }
    // at() throws when the script never reached that snap, so a missing picture fails the test
    // instead of passing as an empty console.
    const Console& shot(const std::string& name) const { return shots.at(name); }
};

// Points inside the three active items.
constexpr int kNameX = 100, kNameY = 120;
// Well inside the area that PointerAreas measures for "save": x 25 to 263, y 177 to 192.
constexpr int kSaveX = 100, kSaveY = 185;
// The exit item reacts from x 25 to 119 and from y 705 to 720, so this point is inside with room
// on each side.
constexpr int kExitX = 60, kExitY = 712;

const std::string kEsc = "\x1b";

// Opens the dialog with the pointer away from the items, so the rows are seen in their normal
// colours. The two programs share the layout except for the type row, where transview has one
// blank fewer before "bmp".
TEST(SaveAsDialog, LayoutOfEachProgram) {
    struct Case {
        const Program& prog;
        const char* typeRow;
    } cases[] = {
        {reflviewProgram(), "              type :   bmp"},
        {transviewProgram(), "              type :  bmp"},
    };
    for (const Case& c : cases) {
        ScriptTimeline t;
        // The point (600, 600) lies outside the three items. The wait gives the dialog time to
        // draw before the copy is taken, and Escape then ends the run.
        t.mouse(600, 600).wait(40).snap("open").key(kEsc);
        DialogRun r(c.prog, std::move(t));
        // A name left from earlier is planted, so that "noname" at the end proves that opening the
        // dialog resets it rather than that nothing ever changed it.
        r.v->st.fileName = "previous";
        ASSERT_TRUE(r.run());
        const Console& s = r.shot("open");
        EXPECT_EQ(rstrip(screenLine(s, 0, 5)), "    Save As");
        EXPECT_EQ(rstrip(screenLine(s, 0, 8)), "         file name :  noname");
        EXPECT_EQ(rstrip(screenLine(s, 0, 10)), c.typeRow);
        // "save" starts in column 24 here. While highlighted it moves one cell to the left, which
        // PointerAreas checks with 22 blanks instead of 23.
        EXPECT_EQ(rstrip(screenLine(s, 0, 12)), std::string(23, ' ') + "save");
        EXPECT_EQ(rstrip(screenLine(s, 0, 45)), "    Exit (Esc)");
        // Column 5 holds the E of "Exit", so its cell shows both the text and the background
        // index. The set {0, 1} is the same with the two swapped, hence the other tests look at a
        // blank cell to tell normal from highlighted.
        EXPECT_EQ(cellColours(s, 45, 5), (std::set<int>{0, 1}));
        EXPECT_EQ(cellColours(s, 5, 5), (std::set<int>{0, 15}));
        // Every opening starts from the name "noname".
        EXPECT_EQ(r.v->st.fileName, "noname");
        // Escape must leave no request behind, because bmpRequested is what makes a picture get
        // written after the dialog.
        EXPECT_EQ(r.v->st.bmpRequested, 0);
        EXPECT_TRUE(pageIsBlank(r.con, 0));  // the dialog clears the screen on its way out
    }
}

// Which items are drawn highlighted with the pointer at one point.
TEST(SaveAsDialog, PointerAreas) {
    // The points sit on both sides of the borders. The name field takes x 25 to 503 and y 113 to
    // 128, while its text row 8 covers pixels 112 to 127: the sensitive area lies one pixel lower
    // than the cells. The same holds for "save" (177 to 192 against 176 to 191) and for the exit
    // item (705 to 720 against 704 to 719).
    struct Case {
        int x, y;
        bool name, save, exit;
    } cases[] = {
        {25, 113, true, false, false},   {503, 128, true, false, false},
        {24, 120, false, false, false},  {504, 120, false, false, false},
        {100, 112, false, false, false}, {100, 129, false, false, false},
        {25, 177, false, true, false},   {263, 192, false, true, false},
        {264, 185, false, false, false}, {100, 176, false, false, false},
        {100, 193, false, false, false}, {25, 705, false, false, true},
        {119, 720, false, false, true},  {120, 710, false, false, false},
        {100, 704, false, false, false}, {24, 710, false, false, false},
        {100, 152, false, false, false},  // the type line does not react
    };
    // A fresh dialog for each point, so that a highlight left over from the point before cannot
    // pass for a reaction to this one.
    for (const auto& c : cases) {
        ScriptTimeline t;
        t.mouse(c.x, c.y).wait(40).snap("s").key(kEsc);
        DialogRun r(reflviewProgram(), std::move(t));
        ASSERT_TRUE(r.run());
        const Console& s = r.shot("s");
        // Blank cells inside each item show its background.
        EXPECT_EQ(cellIsAll(s, 8, 40, 15), c.name) << c.x << "," << c.y;
        // Column 28 is blank in both states: "save" fills columns 24 to 27 normally and 23 to 26
        // when highlighted. Column 9 in row 45 is likewise the gap between "Exit" and its bracket.
        EXPECT_EQ(cellIsAll(s, 12, 28, 15), c.save) << c.x << "," << c.y;
        EXPECT_EQ(cellIsAll(s, 45, 9, 1), c.exit) << c.x << "," << c.y;
        // The text is checked in the highlighted case alone; the normal position is covered by
        // LayoutOfEachProgram.
        if (c.save) {
            EXPECT_EQ(rstrip(screenLine(s, 0, 12)), std::string(22, ' ') + "save");
        }
        // The caption changes to capitals when the item is highlighted, from "(Esc)" to "(ESC)".
        if (c.exit) {
            EXPECT_EQ(rstrip(screenLine(s, 0, 45)), "    Exit (ESC)");
        }
    }
}

// Moves from "save" to the exit item and then to a neutral point, so that one item is left for
// another item and one for empty screen.
TEST(SaveAsDialog, LeavingAnItemRestoresItsNormalColours) {
    ScriptTimeline t;
    t.mouse(kSaveX, kSaveY).wait(40).mouse(kExitX, kExitY).wait(40).mouse(600, 600).wait(40);
    t.snap("s").key(kEsc);
    DialogRun r(reflviewProgram(), std::move(t));
    ASSERT_TRUE(r.run());
    const Console& s = r.shot("s");
    EXPECT_TRUE(cellIsAll(s, 12, 28, 0));
    EXPECT_TRUE(cellIsAll(s, 45, 9, 0));
    EXPECT_EQ(cellColours(s, 45, 5), (std::set<int>{0, 1}));
    // The colours return to normal but the capitals stay: once highlighted, the item reads "(ESC)"
    // and not the "(Esc)" of the first drawing.
    EXPECT_EQ(rstrip(screenLine(s, 0, 45)), "    Exit (ESC)");
}

// The script holds no Escape, so run() returning true can only come from the press on "save". The
// dialog itself writes no picture: it sets bmpRequested and clears the screen, and the copy is
// made later from the redrawn screen.
TEST(SaveAsDialog, SaveAtOnceAsksForNoname) {
    for (const Program* prog : {&reflviewProgram(), &transviewProgram()}) {
        ScriptTimeline t;
        // The pointer first rests on the item with no button down, then presses at the same place.
        // That makes the press one that begins on "save".
        t.mouse(kSaveX, kSaveY).wait(40).mouse(kSaveX, kSaveY, 1).wait(40);
        DialogRun r(*prog, std::move(t));
        ASSERT_TRUE(r.run());
        EXPECT_EQ(r.v->st.bmpRequested, 1);
        EXPECT_EQ(r.v->st.fileName, "noname");
        EXPECT_TRUE(pageIsBlank(r.con, 0));
    }
}

// "save" acts on a fresh press of the left button alone, not on the press that opened the
// dialog while it is still held.
TEST(SaveAsDialog, SaveNeedsAFreshPressOfTheLeftButtonAlone) {
    struct Case {
        int buttons;
        int heldAtOpening;  // the buttons of the poll that opened the dialog, held on
    } cases[] = {{2, 0}, {3, 0}, {1, 1}};
    // The first case is the right button, the second both buttons at once, the third a left button
    // that was down from the start. In the third the script changes nothing between the two polls,
    // so there is no new press to act on.
    for (const auto& c : cases) {
        ScriptTimeline t;
        t.mouse(kSaveX, kSaveY, c.heldAtOpening).wait(40).mouse(kSaveX, kSaveY, c.buttons).wait(40);
        DialogRun r(reflviewProgram(), std::move(t));
        // Stands for the state the menu leaves behind when its press opened the dialog. Without it
        // the dialog would take the held button for a press that has just begun.
        r.v->st.mouseButtons = c.heldAtOpening;
        EXPECT_FALSE(r.run()) << c.buttons;
        EXPECT_EQ(r.v->st.bmpRequested, 0);
    }
}

// A press acts only on the item it began on. Begun beside the items, or held from the menu
// item that opened the dialog, it neither saves, leaves, nor opens the name prompt when moved
// onto an item, whatever buttons it goes through until every button is up; begun on the name
// field, it does not save either.
TEST(SaveAsDialog, PressActsOnlyOnTheItemItBeganOn) {
    // One poll of the mouse: position and button bits, where 1 is the left button, 2 the right and
    // 3 both.
    struct Step {
        int x, y, buttons;
    };
    struct Case {
        const char* what;
        int heldAtOpening;  // the buttons of the poll that opened the dialog
        std::vector<Step> steps;
    };
    // The last case goes through the button values 1, 3, 2 and 1 on "save". The final step looks
    // like a new press of the left button, but the buttons were never all up in between, so it
    // still belongs to the press begun on the menu.
    const Case cases[] = {
        {"beside onto save", 0, {{600, 600, 1}, {kSaveX, kSaveY, 1}}},
        {"beside onto the exit item", 0, {{600, 600, 1}, {kExitX, kExitY, 1}}},
        {"beside onto the exit item, right", 0, {{600, 600, 2}, {kExitX, kExitY, 2}}},
        {"beside onto the name field", 0, {{600, 600, 1}, {kNameX, kNameY, 1}}},
        {"name field onto save",
         0,
         {{kNameX, kNameY, 0}, {kNameX, kNameY, 1}, {kSaveX, kSaveY, 1}}},
        {"held from the menu onto save", 1, {{900, 440, 1}, {kSaveX, kSaveY, 1}}},
        {"held from the menu onto the exit item", 1, {{900, 440, 1}, {kExitX, kExitY, 1}}},
        {"held from the menu onto the name field", 1, {{900, 440, 1}, {kNameX, kNameY, 1}}},
        {"held from the menu, right then left on save",
         1,
         {{kSaveX, kSaveY, 1}, {kSaveX, kSaveY, 3}, {kSaveX, kSaveY, 2}, {kSaveX, kSaveY, 1}}},
    };
    for (const Case& c : cases) {
        ScriptTimeline t;
        // Each step is held for 100 before the next, long enough for the dialog to see it as a
        // state of its own and not to skip from the first to the last.
        for (const Step& s : c.steps) t.mouse(s.x, s.y, s.buttons).wait(100);
        t.snap("end");
        DialogRun r(reflviewProgram(), std::move(t));
        r.v->st.mouseButtons = c.heldAtOpening;
        const bool left = r.run();
        EXPECT_FALSE(left) << c.what;
        EXPECT_EQ(r.v->st.bmpRequested, 0) << c.what;
        // Two cases are left out. If the dialog closed, the script may not have reached "end" and
        // shot() would throw. And a press that began on the name field rightly opens the prompt,
        // so "noname" is no longer shown there.
        if (!left && c.steps.front().x != kNameX) {
            EXPECT_EQ(rstrip(screenLine(r.shot("end"), 0, 8)), "         file name :  noname")
                << c.what;
        }
    }
}

// The dialog closes while the press that closed it (or any other) is still held: the rest of
// that press belongs to no control of the screen underneath.
TEST(SaveAsDialog, PressHeldAtClosingIsHandedToNobody) {
    struct Case {
        const char* what;
        int x, y, buttons;
        bool escape;
    } cases[] = {
        {"save", kSaveX, kSaveY, 1, false},
        {"exit item, left", kExitX, kExitY, 1, false},
        {"exit item, right", kExitX, kExitY, 2, false},
        {"Escape during a press on the name field", kNameX, kNameY, 1, true},
    };
    // No script here releases the button, so the dialog returns with it down. In the last case
    // Escape closes the dialog while the left button is held on the name field.
    for (const Case& c : cases) {
        ScriptTimeline t;
        t.mouse(c.x, c.y).wait(40).mouse(c.x, c.y, c.buttons).wait(40);
        if (c.escape) t.key(kEsc);
        DialogRun r(reflviewProgram(), std::move(t));
        ASSERT_TRUE(r.run()) << c.what;
        // The press record keeps the buttons that are down, has no owner and counts as having
        // acted already. A control of the next screen that lies under the pointer therefore has
        // nothing to claim until the buttons are up.
        EXPECT_EQ(r.v->st.press.buttons, c.buttons) << c.what;
        EXPECT_EQ(r.v->st.press.owner, kNoOwner) << c.what;
        EXPECT_TRUE(r.v->st.press.acted) << c.what;
    }
}

// Once the held press is released anywhere, the next press on an item acts.
TEST(SaveAsDialog, NextPressAfterAReleaseAnywhereActs) {
    // The press held since the opening is released at (600, 600), beside the items. That release
    // alone has to end it: the following press on "save" comes without the pointer having rested
    // there first.
    ScriptTimeline t;
    t.mouse(900, 440, 1).wait(100).mouse(600, 600).wait(100).mouse(kSaveX, kSaveY, 1).wait(100);
    DialogRun r(transviewProgram(), std::move(t));
    r.v->st.mouseButtons = 1;
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.v->st.bmpRequested, 1);
}

// Either button works on this item, unlike "save", which wants the left one alone.
TEST(SaveAsDialog, ExitItemLeavesWithoutSaving) {
    for (int buttons : {1, 2}) {
        ScriptTimeline t;
        t.mouse(kNameX, kNameY).wait(40).type("ab\r").wait(40);
        t.mouse(kExitX, kExitY).wait(40).mouse(kExitX, kExitY, buttons).wait(40);
        DialogRun r(transviewProgram(), std::move(t));
        ASSERT_TRUE(r.run()) << buttons;
        // Enter stored "ab" before the pointer went to the exit item. Leaving that way drops the
        // request but not the name, whereas a name still being typed is lost, as
        // EscapeWhileTypingLeavesAndDiscardsTheName shows.
        EXPECT_EQ(r.v->st.bmpRequested, 0);
        EXPECT_EQ(r.v->st.fileName, "ab");  // the last confirmed name stays
    }
}

// Keys typed with the pointer on the name field, then Escape; the resulting name.
TEST(SaveAsDialog, TypingAName) {
    // Each key is one string as the device delivers it, and "\r" confirms. The expected name is
    // the one in the state after Escape, so a case also shows that a confirmed name outlives the
    // dialog.
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        std::string name;
    } cases[] = {
        {"a point taken", {"a", ".", "b", "\r"}, "a.b"},
        {"backspace to empty keeps the name", {"x", "y", "\b", "\b", "\r"}, "noname"},
        {"backspace to empty keeps a confirmed name", {"a", "b", "\r", "c", "\b", "\r"}, "ab"},
        {"backspace removes the last", {"a", "b", "c", "\b", "d", "\r"}, "abd"},
        {"backspace on nothing", {"a", "\b", "\b", "q", "\r"}, "q"},
        {"all name characters", {"A", "z", "_", "0", "9", "Z", "\r"}, "Az_09Z"},
        {"cursor and function keys ignored",
         {"a", std::string("\0H", 2), std::string("\0;", 2), "b", "\r"},
         "ab"},
        {"no way out of the directory", {".", ".", "/", "e", "t", "c", "/", "x", "\r"}, "etcx"},
        {"blanks and signs but the dash dropped", {"a", " ", "-", "+", "*", "b", "\r"}, "a-b"},
        {"second name replaces the first", {"a", "\r", "b", "\r"}, "b"},
    };
    for (const Case& c : cases) {
        // Traced for "no way out of the directory": the two points are dropped because the name is
        // still empty, both slashes are dropped wherever they come, and e, t, c and x remain,
        // giving "etcx". A point after a letter is kept, as in "a.b".
        ScriptTimeline t;
        t.mouse(kNameX, kNameY).wait(40);
        // Cursor and function keys arrive as two bytes, the first of them zero, and need the
        // explicit length because a C string would end at that zero. If the second byte were taken
        // for a character, the case would give "aH;b" instead of "ab".
        for (const std::string& k : c.keys) t.key(k).wait(20);
        t.wait(100).key(kEsc);
        DialogRun r(reflviewProgram(), std::move(t));
        ASSERT_TRUE(r.run()) << c.what;
        EXPECT_EQ(r.v->st.fileName, c.name) << c.what;
        EXPECT_EQ(r.v->st.bmpRequested, 0) << c.what;
    }
}

// The limit of 41 is the one isBmpBaseName applies, so the dialog cannot confirm a name that
// copyScreenToBmp would turn down for its length.
TEST(SaveAsDialog, NameStopsAtFortyOneCharacters) {
    // 45 characters in two letters: if the surplus is cut at the end, 30 a and 11 b are left and
    // the last four b are gone. With a single letter the test could not tell whether the head or
    // the tail was dropped.
    const std::string typed = std::string(30, 'a') + std::string(15, 'b');
    ScriptTimeline t;
    t.mouse(kNameX, kNameY).wait(40).type(typed).key("\r").wait(1000).snap("s").key(kEsc);
    DialogRun r(reflviewProgram(), std::move(t));
    ASSERT_TRUE(r.run());
    EXPECT_EQ(r.v->st.fileName, std::string(30, 'a') + std::string(11, 'b'));
    EXPECT_EQ(rstrip(screenLine(r.shot("s"), 0, 8)),
              "         file name :  " + std::string(30, 'a') + std::string(11, 'b'));
}

// Typing goes to the name field when the pointer is on it. On "save" the letters and the Enter
// must neither open the prompt nor change the name.
TEST(SaveAsDialog, KeysAwayFromTheNameFieldDoNothing) {
    ScriptTimeline t;
    t.mouse(kSaveX, kSaveY).wait(40).type("ab\r").wait(100).key(kEsc);
    DialogRun r(reflviewProgram(), std::move(t));
    ASSERT_TRUE(r.run());
    EXPECT_EQ(r.v->st.fileName, "noname");
}

// Takes one copy before Enter and one after. The text is the same in both, and the background
// tells the two states apart: index 14 while typing, 15 once confirmed with the pointer still on
// the field.
TEST(SaveAsDialog, TypedNameIsEchoedAndConfirmed) {
    ScriptTimeline t;
    t.mouse(kNameX, kNameY).wait(40).type("ab").wait(200).snap("typing");
    t.key("\r").wait(200).snap("confirmed").key(kEsc);
    DialogRun r(reflviewProgram(), std::move(t));
    ASSERT_TRUE(r.run());
    const Console& typing = r.shot("typing");
    EXPECT_EQ(rstrip(screenLine(typing, 0, 8)), "         file name :  ab");
    EXPECT_TRUE(cellIsAll(typing, 8, 40, 14));  // black on yellow while typing
    // Column 23 is the first cell of the name, nine blanks, "file name :" and two more blanks
    // after the left edge.
    EXPECT_EQ(cellColours(typing, 8, 23), (std::set<int>{0, 14}));
    const Console& confirmed = r.shot("confirmed");
    EXPECT_EQ(rstrip(screenLine(confirmed, 0, 8)), "         file name :  ab");
    EXPECT_TRUE(cellIsAll(confirmed, 8, 40, 15));  // black on near-white once confirmed
}

// One Escape is enough to leave both the prompt and the dialog. Since Enter was never pressed,
// "abc" is dropped and the name stays as it was at opening.
TEST(SaveAsDialog, EscapeWhileTypingLeavesAndDiscardsTheName) {
    ScriptTimeline t;
    t.mouse(kNameX, kNameY).wait(40).type("abc").wait(40).key(kEsc);
    DialogRun r(transviewProgram(), std::move(t));
    ASSERT_TRUE(r.run());
    EXPECT_EQ(r.v->st.fileName, "noname");
    EXPECT_EQ(r.v->st.bmpRequested, 0);
    EXPECT_TRUE(pageIsBlank(r.con, 0));
}

TEST(SaveAsDialog, ThePointerIsNotReadWhileTyping) {
    // The pointer moves to "save" in the middle of a name: nothing follows it until Enter.
    ScriptTimeline t;
    // The first key "a" has to come before the move. With nothing typed yet the pointer is still
    // followed, and moving away would close the prompt, as PromptClickChangesNothingElse shows.
    t.mouse(kNameX, kNameY).wait(40).key("a").wait(40).mouse(kSaveX, kSaveY).wait(40);
    t.snap("typing").key("b").key("\r").wait(40).snap("after");
    t.mouse(kSaveX, kSaveY, 1).wait(40);
    DialogRun r(reflviewProgram(), std::move(t));
    ASSERT_TRUE(r.run());
    EXPECT_TRUE(cellIsAll(r.shot("typing"), 12, 28, 0));
    EXPECT_TRUE(cellIsAll(r.shot("typing"), 8, 40, 14));
    // Enter ends the prompt and the pointer is read again: the highlight jumps to "save" and the
    // name field returns to its normal background without any further movement. The press after
    // that is therefore a fresh one on "save".
    EXPECT_TRUE(cellIsAll(r.shot("after"), 12, 28, 15));
    EXPECT_TRUE(cellIsAll(r.shot("after"), 8, 40, 0));
    EXPECT_EQ(rstrip(screenLine(r.shot("after"), 0, 8)), "         file name :  ab");
    EXPECT_EQ(r.v->st.fileName, "ab");
    EXPECT_EQ(r.v->st.bmpRequested, 1);
}

// A click opens an empty prompt. Releasing the button and moving away without typing closes it
// again, and the old name comes back both on the screen and in the state.
TEST(SaveAsDialog, PromptClickChangesNothingElse) {
    ScriptTimeline t;
    t.mouse(kNameX, kNameY).wait(40).mouse(kNameX, kNameY, 1).wait(40).snap("prompt");
    t.mouse(kNameX, kNameY).wait(40).mouse(600, 600).wait(40).snap("away").key(kEsc);
    DialogRun r(reflviewProgram(), std::move(t));
    ASSERT_TRUE(r.run());
    const Console& prompt = r.shot("prompt");
    EXPECT_EQ(rstrip(screenLine(prompt, 0, 8)), "         file name :  _");
    // The cursor sits in column 23 and 40 blanks follow in columns 24 to 63, so the yellow strip
    // is 41 cells wide, one for each character a name may have.
    EXPECT_EQ(cellColours(prompt, 8, 23), (std::set<int>{0, 14}));
    EXPECT_TRUE(cellIsAll(prompt, 8, 63, 14));  // the last of the 40 blanks
    EXPECT_TRUE(cellIsAll(prompt, 8, 64, 0));
    EXPECT_EQ(r.v->st.press.buttons, 0);  // released on the field
    const Console& away = r.shot("away");
    EXPECT_EQ(rstrip(screenLine(away, 0, 8)), "         file name :  noname");
    EXPECT_TRUE(cellIsAll(away, 8, 40, 0));
    EXPECT_EQ(r.v->st.fileName, "noname");
}

TEST(SaveAsDialog, OverwriteWarningForAnExistingPicture) {
    // The order of the names matters: each name that must give no warning follows one that gave a
    // warning, so an empty row proves that the old text was cleared and not merely that nothing
    // was drawn.
    TempDir dir;
    writeFile("scan1.bmp", "old");
    writeFile("scan4.bmp", "old");
    ::chmod("scan4.bmp", 0444);
    writeFile("Scan3.bmp", "old");
    ::mkdir("dir5.bmp", 0755);

    ScriptTimeline t;
    t.mouse(kNameX, kNameY).wait(40);
    t.type("scan1\r").wait(300).snap("scan1");
    t.type("scan2\r").wait(300).snap("scan2");
    t.type("scan4\r").wait(300).snap("scan4");
    // "Scan3.bmp" differs from the typed name in its capital alone and must not be reported.
    t.type("scan3\r").wait(300).snap("scan3");
    // scan4 is typed again to bring the warning back, because the rows were already empty after
    // scan3. The directory "dir5.bmp" then has to clear them.
    t.type("scan4\r").wait(300).type("dir5\r").wait(300).snap("dir5");
    t.key(kEsc);
    DialogRun r(reflviewProgram(), std::move(t));
    ASSERT_TRUE(r.run());

    const std::string line33 = "    So, this file will be overwritten.";
    EXPECT_EQ(rstrip(screenLine(r.shot("scan1"), 0, 32)), "    The file scan1.bmp already exists.");
    EXPECT_EQ(rstrip(screenLine(r.shot("scan1"), 0, 33)), line33);
    EXPECT_EQ(rstrip(screenLine(r.shot("scan2"), 0, 32)), "");
    EXPECT_EQ(rstrip(screenLine(r.shot("scan2"), 0, 33)), "");
    // A read-only picture is reported as one that cannot be overwritten.
    EXPECT_EQ(rstrip(screenLine(r.shot("scan4"), 0, 32)), "    The file scan4.bmp already exists.");
    EXPECT_EQ(rstrip(screenLine(r.shot("scan4"), 0, 33)),
              "    It is read-only and cannot be overwritten: type another name.");
    // Only a file of exactly that name counts, and only a plain file.
    EXPECT_EQ(rstrip(screenLine(r.shot("scan3"), 0, 32)), "");
    EXPECT_EQ(rstrip(screenLine(r.shot("dir5"), 0, 32)), "");
    EXPECT_EQ(readFile("scan1.bmp"), "old");  // only reported, nothing written
}

// The name the dialog opens with is tested at once: an existing "noname.bmp" is reported as
// soon as the dialog is up, before anything is typed, and "save" still asks for it. A typed
// name that does not exist clears the report; a read-only picture is reported as one that
// cannot be overwritten.
TEST(SaveAsDialog, WarningAtOnceWhenTheOpeningNameExists) {
    struct Case {
        const char* what;
        bool exists;
        bool readOnly;
        const char* line33;
    } cases[] = {
        {"none", false, false, ""},
        {"writable", true, false, "    So, this file will be overwritten."},
        {"read-only", true, true,
         "    It is read-only and cannot be overwritten: type another name."},
    };
    // Covers no file, a writable one and a read-only one. The pointer goes to the name field, but
    // the first copy is taken before a key is pressed.
    for (const Case& c : cases) {
        TempDir dir;
        if (c.exists) writeFile("noname.bmp", "old");
        if (c.readOnly) ::chmod("noname.bmp", 0444);
        ScriptTimeline t;
        // "fresh" does not exist in the directory, so confirming it has to clear both rows
        // whichever warning stood there.
        t.mouse(kNameX, kNameY).wait(40).snap("open").type("fresh\r").wait(300).snap("fresh");
        t.mouse(kSaveX, kSaveY).wait(40).mouse(kSaveX, kSaveY, 1).wait(40);
        DialogRun r(reflviewProgram(), std::move(t));
        ASSERT_TRUE(r.run()) << c.what;
        EXPECT_EQ(rstrip(screenLine(r.shot("open"), 0, 32)),
                  c.exists ? "    The file noname.bmp already exists." : "")
            << c.what;
        EXPECT_EQ(rstrip(screenLine(r.shot("open"), 0, 33)), c.line33) << c.what;
        const std::set<int> warned = {0, 15}, blank = {0};
        // Column 5 is the first letter of the warning: index 15 on 0 when there is one, nothing
        // but 0 otherwise.
        EXPECT_EQ(cellColours(r.shot("open"), 32, 5), c.exists ? warned : blank) << c.what;
        EXPECT_EQ(rstrip(screenLine(r.shot("fresh"), 0, 32)), "") << c.what;
        EXPECT_EQ(rstrip(screenLine(r.shot("fresh"), 0, 33)), "") << c.what;
        EXPECT_EQ(r.v->st.bmpRequested, 1) << c.what;
        // An absent file reads as "". In the first case this shows that the dialog created
        // nothing, in the others that it left the old content alone.
        EXPECT_EQ(readFile("noname.bmp"), c.exists ? "old" : "") << c.what;
    }
}

// ---- the screen copy ----

struct CopyFixture {
    // The device gets an empty timeline, since copying the screen needs no input. Tests set the
    // file name in v->st and call copyScreenToBmp directly, without the dialog.
    Console con;
    ScriptedDevice dev{ScriptTimeline()};
    std::unique_ptr<Viewer> v = std::make_unique<Viewer>(reflviewProgram(), con, dev);

    CopyFixture() {
        setProgramPalette(con);
        // A picture whose corners and rows can be told apart, on page 0; other pages differ.
        con.setPages(1, 0);
        // Fills page 1, so a copy taken from the wrong page would hold index 9 nearly everywhere
        // and fail the comparison with page 0.
        con.fillBox(0, 0, 1023, 767, 9);
        con.setPages(0, 0);
        // Four different indexes in the corners reveal a picture that is upside down or mirrored.
        // FileLayout looks for them at the start and end of the first and last stored rows.
        con.setPixel(0, 0, 14);
        con.setPixel(1023, 0, 10);
        con.setPixel(0, 767, 12);
        con.setPixel(1023, 767, 13);
        con.drawLine(10, 20, 900, 700, 7);
        con.fillBox(100, 300, 200, 310, 16);
        con.moveTextCursor(3, 5);
        // These colours are also what ReadOnlyPictureIsKeptAndTheFailureShown expects to find
        // again after the failure note was printed in others.
        con.setTextColour(15, 0);
        con.printText("reflview");
    }
};

// Reads four bytes, lowest first: 36 04 0C 00 in hexadecimal gives 0x000C0436, which is 787510.
// The casts to uint8_t keep a char above 127 from being sign-extended. The top byte is widened to
// uint32_t before the shift, because shifting it as an int could reach the sign bit.
uint32_t u32(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
           static_cast<uint8_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint32_t u16(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8;
}

TEST(ScreenCopy, FileLayout) {
    TempDir dir;
    CopyFixture f;
    f.v->st.fileName = "pic";
    copyScreenToBmp(*f.v);
    const std::string b = readFile("pic.bmp");
    // 14 + 40 bytes of headers, 256 colours of 4 bytes and 1024 * 768 pixels of one byte: 54 +
    // 1024 + 786432 = 787510. It has to be an ASSERT, since the checks below index the string up
    // to its end.
    ASSERT_EQ(b.size(), 787510u);
    EXPECT_EQ(b.substr(0, 2), "BM");
    // Offset, width in bytes and expected value of each header field. The pixel data starts at
    // 1078, which is 54 + 1024. The height is stored as a positive 768, which in this format means
    // that the bottom row comes first.
    struct Field {
        size_t at;
        int size;
        uint32_t value;
    } fields[] = {
        {2, 4, 787510}, {6, 4, 0},  {10, 4, 1078}, {14, 4, 40},  {18, 4, 1024},
        {22, 4, 768},   {26, 2, 1}, {28, 2, 8},    {30, 4, 0},   {34, 4, 0},
        {38, 4, 0},     {42, 4, 0}, {46, 4, 256},  {50, 4, 256},
    };
    for (const Field& fl : fields)
        EXPECT_EQ(fl.size == 4 ? u32(b, fl.at) : u16(b, fl.at), fl.value) << "offset " << fl.at;
    // Colour table: blue, green, red, 0 for every entry.
    for (int i = 0; i < 256; ++i) {
        // Entries below 17 are checked against the table in this test and not against the console,
        // so a mistake in the console's own read-back could not hide one in the file.
        Rgb want = f.con.getPaletteEntry(i);
        if (i < 17)
            want = Rgb{uint8_t(kPalette[i][0]), uint8_t(kPalette[i][1]), uint8_t(kPalette[i][2])};
        // Entry 15 is {252, 228, 184} and starts at 54 + 60 = 114, where the file must hold 184,
        // 228, 252 and 0.
        const size_t at = 54 + 4 * static_cast<size_t>(i);
        EXPECT_EQ(static_cast<uint8_t>(b[at]), want.b) << i;
        EXPECT_EQ(static_cast<uint8_t>(b[at + 1]), want.g) << i;
        EXPECT_EQ(static_cast<uint8_t>(b[at + 2]), want.r) << i;
        EXPECT_EQ(b[at + 3], 0) << i;
    }
    // The bottom screen row comes first, the top row last.
    EXPECT_EQ(static_cast<uint8_t>(b[1078]), 12);
    EXPECT_EQ(static_cast<uint8_t>(b[1078 + 1023]), 13);
    EXPECT_EQ(static_cast<uint8_t>(b[1078 + 767 * 1024]), 14);
    EXPECT_EQ(static_cast<uint8_t>(b[1078 + 767 * 1024 + 1023]), 10);
    // Screen row y is stored as row 767 - y. A row is 1024 bytes, already a multiple of four, so
    // there is no padding between rows. ASSERT stops at the first wrong row instead of reporting
    // hundreds.
    const uint8_t* page = f.con.page(0);
    for (int y = 0; y < 768; ++y)
        ASSERT_EQ(0, std::memcmp(b.data() + 1078 + (767 - y) * 1024, page + y * 1024, 1024)) << y;
}

bool haveTool(const std::string& path) {
    return ::access(path.c_str(), X_OK) == 0;
}

// FileLayout checks the bytes against this test's own idea of the format; here an independent
// reader has to agree. The test is skipped when Python or PIL is absent, so it needs neither to
// pass.
TEST(ScreenCopy, ImagingLibraryReadsTheSamePixels) {
    if (!haveTool("/usr/bin/python3") ||
        std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3 with PIL (python3-pil) is not installed";
    TempDir dir;
    CopyFixture f;
    f.v->st.fileName = "pic";
    copyScreenToBmp(*f.v);
    // The script writes the palette indexes and the colour table to raw files. PIL hands out the
    // rows from the top down, so the indexes can be compared with page 0 directly, without turning
    // the rows round.
    writeFile("read.py",
              "import sys\n"
              "from PIL import Image\n"
              "im = Image.open('pic.bmp')\n"
              "assert im.mode == 'P' and im.size == (1024, 768), (im.mode, im.size)\n"
              "open('index.raw', 'wb').write(im.tobytes())\n"
              "open('palette.raw', 'wb').write(bytes(im.getpalette()[:768]))\n");
    ASSERT_EQ(std::system("/usr/bin/python3 read.py"), 0);
    const std::string idx = readFile("index.raw");
    ASSERT_EQ(idx.size(), static_cast<size_t>(Console::kPageBytes));
    EXPECT_EQ(0, std::memcmp(idx.data(), f.con.page(0), idx.size()));
    const std::string pal = readFile("palette.raw");
    // Checks that there are at least 51 bytes before the loop reads 17 entries of three. In this
    // table the order is red, green, blue, the reverse of the file's own.
    ASSERT_GE(pal.size(), 17u * 3);
    for (int i = 0; i < 17; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(static_cast<uint8_t>(pal[3 * i + k]), kPalette[i][k]) << i;
}

TEST(ScreenCopy, ImageMagickReadsTheSameColours) {
    if (!haveTool("/usr/bin/convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
    TempDir dir;
    CopyFixture f;
    f.v->st.fileName = "pic";
    copyScreenToBmp(*f.v);
    // Writes three bytes per pixel, red, green and blue, from the top row down and without a
    // header. The comparison is therefore on colours, and two indexes of the same colour, such as
    // 0 and 4, cannot be told apart here.
    ASSERT_EQ(std::system("/usr/bin/convert pic.bmp -depth 8 rgb:pic.rgb"), 0);
    const std::string rgb = readFile("pic.rgb");
    ASSERT_EQ(rgb.size(), 3u * Console::kPageBytes);
    const uint8_t* page = f.con.page(0);
    // Mismatches are counted and reported once, because an EXPECT per pixel could print up to
    // 786432 failures.
    int wrong = 0;
    for (int i = 0; i < Console::kPageBytes; ++i) {
        Rgb c = f.con.getPaletteEntry(page[i]);
        if (static_cast<uint8_t>(rgb[3 * i]) != c.r ||
            static_cast<uint8_t>(rgb[3 * i + 1]) != c.g ||
            static_cast<uint8_t>(rgb[3 * i + 2]) != c.b)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

// The old file is much shorter than a picture, so the size shows that it was replaced as a whole.
// A successful copy draws nothing on page 0, in contrast to a failed one, which prints its note
// there.
TEST(ScreenCopy, ReplacesAWritablePictureAndLeavesTheScreenAlone) {
    TempDir dir;
    CopyFixture f;
    writeFile("pic.bmp", "an older picture");
    const std::vector<uint8_t> before(f.con.page(0), f.con.page(0) + Console::kPageBytes);
    f.v->st.fileName = "pic";
    copyScreenToBmp(*f.v);
    EXPECT_EQ(readFile("pic.bmp").size(), 787510u);
    EXPECT_EQ(0, std::memcmp(before.data(), f.con.page(0), before.size()));
}

// The characters of n cells from (row, col); '?' for a cell that is not a glyph.
std::string cellsText(const Console& con, int row, int col, int n) {
    std::string s;
    // cellChar gives a negative value when the pixels match no glyph. The '?' keeps the text at n
    // characters, so the following ones stay in their columns.
    for (int c = col; c < col + n; ++c) {
        int ch = cellChar(con, 0, row, c);
        s += ch < 0 ? '?' : static_cast<char>(ch);
    }
    return s;
}

// The note fills 23 cells, columns 103 to 125, in rows 34 and 35. Column 108 is the S of "Save",
// after five blanks, and shows index 0 on 6. Column 125 is the last, blank cell, which proves that
// the background reaches the end.
void expectFailureShown(const Console& con) {
    EXPECT_EQ(cellsText(con, 34, 103, 23), "     Save failed       ");
    EXPECT_EQ(cellsText(con, 35, 103, 23), " picture not written   ");
    EXPECT_EQ(cellColours(con, 34, 108), (std::set<int>{0, 6}));
    EXPECT_TRUE(cellIsAll(con, 35, 125, 6));
}

TEST(ScreenCopy, ReadOnlyPictureIsKeptAndTheFailureShown) {
    // The mode bits decide, so this holds for root too.
    TempDir dir;
    CopyFixture f;
    writeFile("old.bmp", "keep me");
    ASSERT_EQ(::chmod("old.bmp", 0444), 0);
    f.v->st.fileName = "old";
    copyScreenToBmp(*f.v);
    EXPECT_EQ(readFile("old.bmp"), "keep me");
    struct stat sb;
    ASSERT_EQ(::stat("old.bmp", &sb), 0);
    // The mode is checked as well as the content, since a copy that replaced the file could have
    // left one with other permissions.
    EXPECT_EQ(sb.st_mode & 0777, 0444u);
    expectFailureShown(f.con);
    // The note is printed in its own colours, and the text colours set by the fixture have to be
    // back afterwards, or later printing would come out in those of the note.
    EXPECT_EQ(f.con.textForeground(), 15);
    EXPECT_EQ(f.con.textBackground(), 0);
}

TEST(ScreenCopy, DirectoryThatRefusesNewFilesShowsTheFailure) {
    // No one, root included, can create a file in /proc.
    CopyFixture f;
    f.v->st.fileName = "noname";
    {
        // The inner block limits the stay in /proc to the copy itself.
        InDir in("/proc");
        copyScreenToBmp(*f.v);
    }
    expectFailureShown(f.con);
}

TEST(ScreenCopy, ReadOnlyDirectoryKeepsTheExistingPicture) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into a directory without write permission; the read-only "
                        "file and the /proc cases cover root";
    TempDir dir;
    CopyFixture f;
    writeFile("scan.bmp", "keep me");
    // scan.bmp itself stays writable, so overwriting it in place would work. That the copy must
    // fail here means it depends on write permission for the directory too. The permission is
    // given back before the checks, because nothing in the directory can be deleted without it.
    ASSERT_EQ(::chmod(".", 0555), 0);
    f.v->st.fileName = "scan";
    copyScreenToBmp(*f.v);
    ::chmod(".", 0755);
    EXPECT_EQ(readFile("scan.bmp"), "keep me");
    expectFailureShown(f.con);
}

TEST(ScreenCopy, OnlyPlainNamesInTheCurrentDirectory) {
    TempDir dir;
    ::mkdir("sub", 0755);
    // Names the dialog would not let through, handed to copyScreenToBmp directly. "sub" does
    // exist, so nothing but the check of the name can refuse "sub/x". The last one has 42
    // characters, one more than allowed.
    const std::vector<std::string> names = {"../escape", "sub/x", "", ".b", std::string(42, 'a')};
    for (const std::string& name : names) {
        // A new fixture for each name, because the note of the name before would still be on the
        // page and make the check pass by itself.
        CopyFixture f;
        f.v->st.fileName = name;
        copyScreenToBmp(*f.v);
        expectFailureShown(f.con);
    }
    EXPECT_NE(::access("../escape.bmp", F_OK), 0);
    EXPECT_NE(::access("sub/x.bmp", F_OK), 0);
    EXPECT_NE(::access(".b.bmp", F_OK), 0);
}

// 41 and 42 characters are the two sides of the length limit. Blanks, slashes and a leading point
// are refused, in line with what the dialog drops while typing.
TEST(ScreenCopy, BaseNames) {
    EXPECT_TRUE(isBmpBaseName("noname"));
    EXPECT_TRUE(isBmpBaseName("Az_09"));
    EXPECT_TRUE(isBmpBaseName(std::string(41, 'x')));
    EXPECT_FALSE(isBmpBaseName(std::string(42, 'x')));
    EXPECT_FALSE(isBmpBaseName(""));
    EXPECT_FALSE(isBmpBaseName("a b"));
    EXPECT_FALSE(isBmpBaseName(".."));
    EXPECT_FALSE(isBmpBaseName("a/b"));
}

}  // namespace

// ---- whole runs of the programs: the menu item, the dialog and the written picture ----

namespace e2e {

using namespace viewer_run;

// The menu item, the "save" item and the name field.
std::string openSaveAs() {
    // The same spot as in the dialog tests that start with a press held from the menu.
    return click(900, 440, 1);
}
// The point (150, 185) lies on "save" while the dialog is open. The wait leaves time for the graph
// to be redrawn and the picture to be written before the next script line.
std::string chooseSave() {
    return click(150, 185, 1) + "wait 300\n";
}
std::string onName() {
    return "mouse 100 120\nwait 50\n";
}

// Plays the script in the given directory and checks the exit status with an EXPECT, so a failing
// run still returns its snapshots and the caller's own checks go on.
ReplayRun run(const Program& prog, const TempDir& dir, const std::string& script) {
    ReplayRun r = replayScript(prog, dir.path(), script, "");
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    return r;
}

// Follows one request through the program: the dialog closes, the graph is redrawn, the copy is
// written, and then a note appears on the panel. The picture must equal the graph from before the
// dialog, so it is taken after the redrawing and before the note.
TEST(SaveAsRun, SaveAtOnceWritesNonameWithTheRedrawnGraph) {
    for (const Program* prog : {&reflviewProgram(), &transviewProgram()}) {
        TempDir dir;
        putMeasurement(*prog);
        ReplayRun r = run(*prog, dir,
                          std::string(kOpen) + openSaveAs() + "snap dialog\n" + chooseSave() +
                              "snap after\nkey Escape\n");
        const ReplaySnap& graph = snapNamed(r, "graph");
        EXPECT_EQ(cellText(snapNamed(r, "dialog"), 5, 5, 7), "Save As");
        const std::string bytes = readFile("noname.bmp");
        ASSERT_EQ(bytes.size(), 787510u) << prog->name;
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        // The picture is the graph screen as redrawn after the dialog, with nothing of it.
        EXPECT_TRUE(bmpPixels(bytes) == graph.pixels) << prog->name;
        // Back on the graph screen, the panel's note names the picture.
        const ReplaySnap& after = snapNamed(r, "after");
        EXPECT_EQ(cellText(after, 36, 103, 8), "Saved as") << prog->name;
        EXPECT_EQ(cellText(after, 37, 103, 10), "noname.bmp") << prog->name;
        // The note occupies text rows 36 and 37, pixel rows 560 to 591. As offsets into the pixels
        // that is from 35 * 16 * 1024 up to 37 * 16 * 1024, and whatever lies before and after has
        // to match the graph.
        const size_t noteFrom = 35 * 16 * 1024, noteEnd = 37 * 16 * 1024;
        EXPECT_TRUE(std::equal(after.pixels.begin(), after.pixels.begin() + noteFrom,
                               graph.pixels.begin()) &&
                    std::equal(after.pixels.begin() + noteEnd, after.pixels.end(),
                               graph.pixels.begin() + noteEnd))
            << prog->name;
        EXPECT_EQ(stateValue(snapNamed(r, "after"), "fileName"), "noname");
        // The request is back to 0 after the copy, so the program does not write the picture again
        // when it next draws the screen.
        EXPECT_EQ(stateValue(snapNamed(r, "after"), "bmpRequested"), "0");
        // The colour table holds the program's palette.
        for (int i = 0; i < 17; ++i) {
            EXPECT_EQ(static_cast<uint8_t>(bytes[54 + 4 * i]), kPalette[i][2]) << i;
            EXPECT_EQ(static_cast<uint8_t>(bytes[54 + 4 * i + 1]), kPalette[i][1]) << i;
            EXPECT_EQ(static_cast<uint8_t>(bytes[54 + 4 * i + 2]), kPalette[i][0]) << i;
        }

        // A second reading by PIL where it is installed. It sits inside the test as an if and not
        // as a skip, since the checks above must run in either case.
        if (::access("/usr/bin/python3", X_OK) == 0 &&
            std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") == 0) {
            writeFile("read.py",
                      "from PIL import Image\n"
                      "im = Image.open('noname.bmp')\n"
                      "assert im.mode == 'P' and im.size == (1024, 768)\n"
                      "open('index.raw', 'wb').write(im.tobytes())\n");
            ASSERT_EQ(std::system("/usr/bin/python3 read.py"), 0);
            const std::string idx = readFile("index.raw");
            EXPECT_TRUE(std::vector<uint8_t>(idx.begin(), idx.end()) == graph.pixels);
        }
    }
}

// Saving twice without typing a name: the second dialog says at once that "noname.bmp" is
// there and will be overwritten.
TEST(SaveAsRun, SecondSaveWarnsAtOnceThatNonameExists) {
    TempDir dir;
    putMeasurement(reflviewProgram());
    // Both dialogs belong to one run of the program. The first save creates the file the second
    // dialog reports. Of the two Escapes at the end, one leaves the dialog and the other the
    // program.
    ReplayRun r = run(reflviewProgram(), dir,
                      std::string(kOpen) + openSaveAs() + "snap first\n" + chooseSave() +
                          openSaveAs() + "snap second\nkey Escape\nwait 300\nkey Escape\n");
    EXPECT_EQ(cellText(snapNamed(r, "first"), 32, 5, 35), std::string(35, ' '));
    EXPECT_EQ(cellText(snapNamed(r, "second"), 32, 5, 35), "The file noname.bmp already exists.");
    EXPECT_EQ(cellText(snapNamed(r, "second"), 33, 5, 34), "So, this file will be overwritten.");
}

TEST(SaveAsRun, TypedNames) {
    // The name goes the whole way here: typed in the dialog, shown in the field, and used for the
    // file that "save" writes.
    struct Case {
        const char* what;
        std::string keys;  // script lines typed with the pointer on the name field
        const char* file;  // the picture written by "save"
    } cases[] = {
        {"a, point, b", "key a\nkey .\nkey b\nkey Enter\n", "a.b.bmp"},
        {"Backspace to empty keeps the confirmed name",
         "type ab\nkey Enter\nwait 100\nkey c\nkey Backspace\nkey Enter\n", "ab.bmp"},
        {"Backspace to empty keeps noname", "key x\nkey Backspace\nkey Enter\n", "noname.bmp"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        putMeasurement(reflviewProgram());
        ReplayRun r = run(reflviewProgram(), dir,
                          std::string(kOpen) + openSaveAs() + onName() + c.keys + "wait 500\n" +
                              "snap named\n" + chooseSave() + "key Escape\n");
        EXPECT_EQ(readFile(c.file).size(), 787510u) << c.what;
        // Cuts the four characters of ".bmp" off, so "a.b.bmp" gives "a.b", which must stand from
        // column 23 on.
        const std::string name = std::string(c.file).substr(0, std::string(c.file).size() - 4);
        EXPECT_EQ(cellText(snapNamed(r, "named"), 8, 23, static_cast<int>(name.size())), name)
            << c.what;
        // Exactly one picture, so nothing was also written under "noname" or under a name that was
        // typed and then deleted.
        EXPECT_EQ(listFiles("*.bmp").size(), 1u) << c.what;
    }
}

TEST(SaveAsRun, OverwriteWarningAndItsClearing) {
    TempDir dir;
    putMeasurement(reflviewProgram());
    writeFile("scan1.bmp", "old picture");
    ReplayRun r = run(reflviewProgram(), dir,
                      std::string(kOpen) + openSaveAs() + onName() +
                          "type scan1\nkey Enter\nwait 500\nsnap warned\n"
                          "type scan2\nkey Enter\nwait 500\nsnap cleared\n"
                          "key Escape\nwait 300\nsnap back\nkey Escape\n");
    const ReplaySnap& warned = snapNamed(r, "warned");
    EXPECT_EQ(cellText(warned, 32, 5, 34), "The file scan1.bmp already exists.");
    EXPECT_EQ(cellText(warned, 33, 5, 34), "So, this file will be overwritten.");
    const ReplaySnap& cleared = snapNamed(r, "cleared");
    // Compares the full 128 columns, so a rest of the longer or shorter text anywhere in the row
    // would be noticed.
    EXPECT_EQ(cellText(cleared, 32, 1, 128), std::string(128, ' '));
    EXPECT_EQ(cellText(cleared, 33, 1, 128), std::string(128, ' '));
    // Escape left the dialog without writing; the graph came back.
    EXPECT_EQ(readFile("scan1.bmp"), "old picture");
    EXPECT_NE(::access("scan2.bmp", F_OK), 0);
    // The graph equals the one from before the dialog, pixel for pixel, which also means that no
    // "Saved as" note appears after Escape.
    EXPECT_TRUE(snapNamed(r, "back").pixels == snapNamed(r, "graph").pixels);
    // "scan2" was confirmed with Enter, so it stays in the state although nothing was saved under
    // it.
    EXPECT_EQ(stateValue(snapNamed(r, "back"), "fileName"), "scan2");
}

TEST(SaveAsRun, EscapeWhileTypingLeavesTheDialog) {
    TempDir dir;
    putMeasurement(reflviewProgram());
    // Afterwards a number typed over the first-curve Max starts from nothing.
    ReplayRun r = run(reflviewProgram(), dir,
                      std::string(kOpen) + openSaveAs() + onName() +
                          "type xy\nkey Escape\nwait 300\nsnap back\n"
                          "mouse 900 88\nwait 50\ntype 7\nkey Enter\nwait 300\nsnap entry\n"
                          "key Escape\n");
    EXPECT_TRUE(snapNamed(r, "back").pixels == snapNamed(r, "graph").pixels);
    EXPECT_EQ(stateValue(snapNamed(r, "back"), "fileName"), "noname");
    // If the letters "xy" were still waiting in an input buffer, they would come before the 7. The
    // value 7 shows that the abandoned name was dropped.
    EXPECT_EQ(stateValue(snapNamed(r, "entry"), "scale1Max[0]"), "7");
    EXPECT_NE(::access("xy.bmp", F_OK), 0);
    EXPECT_NE(::access("noname.bmp", F_OK), 0);
}

// The press on "Copy Screen to File" held and dragged onto "save" writes nothing; released
// and pressed again there, it saves.
TEST(SaveAsRun, OpeningPressDraggedOntoSaveWritesNothing) {
    TempDir dir;
    putMeasurement(reflviewProgram());
    // The press opens the dialog, is dragged onto "save" and let go there, and the dialog has to
    // be still open. chooseSave then makes a fresh press at the same point, which does save.
    ReplayRun r = run(reflviewProgram(), dir,
                      std::string(kOpen) + "mouse 900 440\nwait 50\nmouse 900 440 1\nwait 100\n" +
                          "mouse 150 185 1\nwait 100\nmouse 150 185\nwait 300\nsnap held\n" +
                          chooseSave() + "key Escape\n");
    EXPECT_EQ(cellText(snapNamed(r, "held"), 5, 5, 7), "Save As");
    EXPECT_EQ(stateValue(snapNamed(r, "held"), "bmpRequested"), "0");
    EXPECT_EQ(readFile("noname.bmp").size(), 787510u);
}

TEST(SaveAsRun, RightPressOnTheItemDoesNothing) {
    TempDir dir;
    putMeasurement(reflviewProgram());
    // After the right press the script also clicks where "save" would be. If a dialog had been
    // opened unnoticed, that click would write noname.bmp.
    ReplayRun r = run(reflviewProgram(), dir,
                      std::string(kOpen) + click(900, 440, 2) + "wait 200\nsnap held\n" +
                          "mouse 600 300\nwait 100\nsnap after\n" + chooseSave() + "key Escape\n");
    const ReplaySnap& after = snapNamed(r, "after");
    EXPECT_NE(cellText(snapNamed(r, "held"), 5, 5, 7), "Save As");
    EXPECT_EQ(stateValue(after, "fileName"), "noname");
    EXPECT_NE(::access("noname.bmp", F_OK), 0);
    // The graph is untouched: only the item's highlight differs, and it is gone once the
    // pointer leaves.
    EXPECT_TRUE(snapNamed(r, "after").pixels == snapNamed(r, "graph").pixels);
}

TEST(SaveAsRun, FailureShownOnTheRedrawnScreenAndPictureKept) {
    TempDir dir;
    putMeasurement(reflviewProgram());
    writeFile("noname.bmp", "keep me");
    ASSERT_EQ(::chmod("noname.bmp", 0444), 0);
    ReplayRun r =
        run(reflviewProgram(), dir,
            std::string(kOpen) + openSaveAs() + chooseSave() + "snap after\nkey Escape\n");
    // The note is still there after the redrawing, because the copy is tried on the redrawn graph
    // and prints its failure on top of it.
    const ReplaySnap& after = snapNamed(r, "after");
    EXPECT_EQ(cellText(after, 34, 103, 23), "     Save failed       ");
    EXPECT_EQ(cellText(after, 35, 103, 23), " picture not written   ");
    EXPECT_EQ(readFile("noname.bmp"), "keep me");
    // Apart from the note, the screen is the redrawn graph.
    int differ = 0;
    // The rectangle left out is y 528 to 559 and x 816 to 999, exactly the two rows of 23 cells
    // that the note covers. One differing pixel outside it fails the test.
    const std::vector<uint8_t>& g = snapNamed(r, "graph").pixels;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            if (after.pixels[y * 1024 + x] != g[y * 1024 + x] &&
                !(y >= 33 * 16 && y < 35 * 16 && x >= 102 * 8 && x < 125 * 8))
                ++differ;
    EXPECT_EQ(differ, 0);
}

// The existing picture is writable and the directory is not, the same situation as in
// ReadOnlyDirectoryKeepsTheExistingPicture but through the menu and the dialog.
TEST(SaveAsRun, ReadOnlyDirectoryFailureShown) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into a directory without write permission; the read-only "
                        "picture case covers root";
    TempDir dir;
    putMeasurement(reflviewProgram());
    writeFile("noname.bmp", "keep me");
    ASSERT_EQ(::chmod(".", 0555), 0);
    ReplayRun r = replayScript(
        reflviewProgram(), dir.path(),
        std::string(kOpen) + openSaveAs() + chooseSave() + "snap after\nkey Escape\n", "");
    ::chmod(".", 0755);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    EXPECT_EQ(cellText(snapNamed(r, "after"), 34, 103, 23), "     Save failed       ");
    EXPECT_EQ(readFile("noname.bmp"), "keep me");
}

// "File Access" and the same file again: default scales and markers, while the display
// choice (and transview's aperture) stay.
TEST(SaveAsRun, FileAccessAndTheSameFileAgain) {
    {
        // The block ends the first directory before transview gets one of its own.
        TempDir dir;
        putMeasurement(reflviewProgram());
        // Changes the display choice, types 50 as the first curve's Max and drags a marker from x
        // 103 to 300. Then it goes to "File Access" and picks the same file again.
        ReplayRun r = run(reflviewProgram(), dir,
                          std::string(kOpen) + click(900, 392, 1) +
                              "mouse 900 88\nwait 50\ntype 50\nkey Enter\nwait 300\n"
                              "mouse 103 300\nwait 50\nmouse 103 300 1\nwait 50\n"
                              "mouse 300 300 1\nwait 50\nmouse 300 300\nwait 50\nmouse 600 300\n"
                              "wait 100\nsnap changed\n" +
                              click(900, 632, 1) + "wait 300\n" +
                              "mouse 520 24 1\nwait 100\n"
                              "mouse 520 24 0\nwait 300\nsnap again\nkey Escape\n");
        const ReplaySnap& changed = snapNamed(r, "changed");
        // These are ASSERTs because the second half means nothing unless the values really left
        // their defaults. The drag covers 197 pixels, which takes the marker from 100 to 297.
        ASSERT_EQ(stateValue(changed, "showMode"), "1");
        ASSERT_EQ(stateValue(changed, "scale1Max[0]"), "50");
        ASSERT_EQ(stateValue(changed, "marker1Offset"), "297");
        const ReplaySnap& again = snapNamed(r, "again");
        EXPECT_EQ(stateValue(again, "showMode"), "1");
        EXPECT_EQ(stateValue(again, "scale1Max[0]"), "100");
        EXPECT_EQ(stateValue(again, "marker1Offset"), "100");
        EXPECT_EQ(stateValue(again, "marker2Offset"), "200");
        EXPECT_EQ(stateValue(again, "chosenFile"), "meas.s1p");
    }
    {
        TempDir dir;
        putMeasurement(transviewProgram());
        // Title twice to gain & delay, the aperture doubled, the display choice switched.
        ReplayRun r =
            run(transviewProgram(), dir,
                std::string(kOpen) + click(900, 30, 1) + click(900, 30, 1) + "wait 200\n" +
                    click(900, 344, 1) + "wait 200\n" + click(900, 392, 1) +
                    "wait 200\nsnap changed\n" + click(900, 632, 1) + "wait 300\n" +
                    "mouse 520 24 1\nwait 100\n"
                    "mouse 520 24 0\nwait 300\nsnap again\nkey Escape\n");
        // Two clicks on the title bring the display mode to 2, and one click doubles the aperture
        // to 4. After the file is opened again the mode is back at 0, while the aperture and the
        // display choice are kept.
        const ReplaySnap& changed = snapNamed(r, "changed");
        ASSERT_EQ(stateValue(changed, "displayMode"), "2");
        ASSERT_EQ(stateValue(changed, "delayAperture"), "4");
        ASSERT_EQ(stateValue(changed, "showMode"), "1");
        const ReplaySnap& again = snapNamed(r, "again");
        EXPECT_EQ(stateValue(again, "displayMode"), "0");
        EXPECT_EQ(stateValue(again, "delayAperture"), "4");
        EXPECT_EQ(stateValue(again, "showMode"), "1");
        EXPECT_EQ(stateValue(again, "scale2Max[2]"), "100");
        EXPECT_EQ(stateValue(again, "marker1Offset"), "100");
        EXPECT_EQ(stateValue(again, "marker2Offset"), "200");
    }
}

}  // namespace e2e
