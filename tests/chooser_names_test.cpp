// Names on the start screen are UTF-8, as the file system gives them: each character the
// screen's font has is shown as itself, any other (and every byte that is not UTF-8) as '?',
// one cell per character; a name longer than the room left to the screen's edge ends in '~'.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "tests/shell_replay.h"

namespace {

using namespace shelltest;
namespace fs = std::filesystem;

const std::string kDash = " \xE2\x80\x94 ";
constexpr int kNameCells = 66;  // columns 63 .. 128

std::string row(const ReplaySnap& s, int r) {
    std::string t = cells(s, r + 2, 63, kNameCells);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

std::set<std::string> rowSet(const ReplaySnap& s) {
    std::set<std::string> out;
    for (int r = 0; r < 45 && !row(s, r).empty(); ++r) out.insert(row(s, r));
    return out;
}

TEST(ChooserNames, UtfEightNamesShowTheFontsCharactersAndQuestionMarksForTheRest) {
    const struct {
        std::string onDisk;
        std::string shown;  // in UTF-8, as the decoded screen reads it
    } cases[] = {
        {"\xC3\xBCmlaut_\xC3\xA9.s1p", "\xC3\xBCmlaut_\xC3\xA9.s1p"},  // ümlaut_é
        {"R_50\xCE\xA9.s1p", "R_50\xCE\xA9.s1p"},                      // Ω, a Greek letter
        {"\xC2\xB5H_\xC3\x9F.s1p", "\xC2\xB5H_\xC3\x9F.s1p"},          // µ and ß
        {"\xE2\x82\xAC_price.s1p", "?_price.s1p"},                     // € is not in the font
        {"\xE6\x97\xA5\xE6\x9C\xAC.s1p", "??.s1p"},                    // two CJK characters
        {"\xF0\x9F\x93\xA1x.s1p", "?x.s1p"},                           // one of four bytes
        {"bad\xFF\xFE.s1p", "bad??.s1p"},                              // not UTF-8
        {"cut\xC3_.s1p", "cut?_.s1p"},                                 // a lead byte alone
        {"over\xC0\xAFlong.s1p", "over??long.s1p"},                    // an overlong '/'
        {"sur\xED\xA0\x80.s1p", "sur???.s1p"},                         // a surrogate's bytes
        {"ctl\x01.s1p", "ctl?.s1p"},                                   // a control character
        {"del\x7F.s1p", "del?.s1p"},                                   // DEL: no glyph
    };
    TempDir dir;
    std::set<std::string> expected = {"../", "sub\xC3\xA4/"};  // a folder: "subä/"
    fs::create_directory(dir.file("sub\xC3\xA4"));
    for (const auto& c : cases) {
        writeTouchstone(dir, c.onDisk, 60, false);
        expected.insert(c.shown);
    }
    const ReplayRun r = run(reflviewProgram(), dir, "wait 100\nsnap list\nkey Escape\nwait 50\n");
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    ASSERT_TRUE(snap(r, "list"));
    EXPECT_EQ(rowSet(*snap(r, "list")), expected);
}

// The window's title names the file in its own UTF-8, and the file opens.
TEST(ChooserNames, AUtfEightNameOpensAndTitlesTheWindow) {
    TempDir dir;
    const std::string name = "\xC3\xBCmlaut_\xC3\xA9.s1p";
    writeTouchstone(dir, name, 60, false);
    const ReplayRun r = run(reflviewProgram(), dir, pickFirst() + "snap graph\nkey Escape\n");
    ASSERT_TRUE(snap(r, "graph"));
    EXPECT_EQ(snap(r, "graph")->title, "reflview" + kDash + name);
    EXPECT_EQ(cells(*snap(r, "graph"), 21, 103, 14), "meas/scan: 60 ");
}

// A name that fills the room to the screen's edge is shown whole; one character more and it is
// cut, its last cell a '~', in the plain row and in the highlighted one.
TEST(ChooserNames, ANameCutAtTheScreensEdgeEndsInATilde) {
    TempDir dir;
    const std::string fits = "a" + std::string(kNameCells - 5, 'x') + ".s1p";     // 66 cells
    const std::string over = "b" + std::string(kNameCells - 4, 'y') + ".s1p";     // 67 cells
    const std::string wide = "c" + std::string(kNameCells, '\xC3') + "\xA9.s1p";  // not UTF-8
    std::string accented = "d";
    for (int i = 0; i < 80; ++i) accented += "\xC3\xA9";  // é, two bytes each
    accented += ".s1p";
    for (const std::string& n : {fits, over, wide, accented}) writeTouchstone(dir, n, 60, false);
    // A folder's row keeps its '/' after the cut.
    fs::create_directory(dir.file(std::string(80, 'f')));
    const std::string script =
        "wait 100\nsnap list\n" + moveTo(520, 24 + 16) + "snap lit\nkey Escape\nwait 50\n";
    const ReplayRun r = run(reflviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    ASSERT_TRUE(snap(r, "list") && snap(r, "lit"));
    std::string accentedShown = "d";
    for (int i = 0; i < kNameCells - 2; ++i) accentedShown += "\xC3\xA9";
    accentedShown += "~";
    for (const char* s : {"list", "lit"}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(row(*snap(r, s), 0), fits);
        EXPECT_EQ(row(*snap(r, s), 1), "b" + std::string(kNameCells - 4, 'y') + ".s~");
        EXPECT_EQ(row(*snap(r, s), 2), "c" + std::string(kNameCells - 2, '?') + "~");
        EXPECT_EQ(row(*snap(r, s), 3), accentedShown);
        EXPECT_EQ(row(*snap(r, s), 4), "../");
        EXPECT_EQ(row(*snap(r, s), 5), std::string(kNameCells - 2, 'f') + "~/");
    }
    // The highlighted row is inverted to its last cell, the tilde.
    EXPECT_EQ(pixel(*snap(r, "lit"), 1023, cellY(3) - 8), 15);
}

}  // namespace
