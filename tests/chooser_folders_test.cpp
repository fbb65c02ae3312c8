// The start screen's list reaches other folders: after the files come "../" (except at the
// root) and the subfolders, and a left click on a folder lists that folder, as a folder dropped
// on the window does. Up and Down move the highlight the pointer's hover draws, Enter opens
// the highlighted row, and a typed character jumps to the next name that starts with it.
// transview leaves out the files whose name declares one port, which it would refuse.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "tests/shell_replay.h"

namespace {

using namespace shelltest;
namespace fs = std::filesystem;

const std::string kDash = " \xE2\x80\x94 ";

// The text on list row r (0-based), blanks after it trimmed.
std::string row(const ReplaySnap& s, int r) {
    std::string t = cells(s, r + 2, 63, 66);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// Every non-empty row from the top, as the snap shows them.
std::vector<std::string> rows(const ReplaySnap& s) {
    std::vector<std::string> out;
    for (int r = 0; r < 45 && !row(s, r).empty(); ++r) out.push_back(row(s, r));
    return out;
}

// The rows drawn highlighted (black on the light colour 15), 0-based.
std::vector<int> litRows(const ReplaySnap& s) {
    std::vector<int> lit;
    for (int r = 0; r < 45; ++r)
        if (pixel(s, cellX(63) - 4, cellY(r + 2) - 8) == 15) lit.push_back(r);
    return lit;
}

std::string folderName(const std::string& path) {
    return fs::path(path).filename().string();
}

const std::string kEnd = "key Escape\nwait 50\n";

std::string key(const std::string& name) {
    return "key " + name + "\nwait 40\n";
}

// A folder of files of both kinds, with folders among them: a hidden one, one whose name
// matches the files' pattern, one reached through a symbolic link, and a file that is not a
// measurement.
struct MixedFolder {
    TempDir dir;
    MixedFolder() {
        writeTouchstone(dir, "b.s2p", 60, true);
        writeTouchstone(dir, "A.s1p", 60, false);
        writeTouchstone(dir, "c.ts", 60, true);
        // Version 2 files say their ports inside: one port, and two after a long comment.
        std::ofstream(dir.file("one.ts")) << "! one port\n[Version] 2.0\n# HZ S RI R 50\n"
                                             "[Number of Ports] 1\n[Number of Frequencies] 1\n"
                                             "[Network Data]\n1 0 0\n[End]\n";
        std::ofstream(dir.file("two.ts"))
            << "!" << std::string(10000, '-') << "\n[Version] 2.0\n# HZ S RI R 50\n"
            << "[Number of Ports] 2\n[Two-Port Data Order] 12_21\n[Number of Frequencies] 1\n"
            << "[Network Data]\n1 0 0 0 0 0 0 0 0\n[End]\n";
        touchFile(dir, "notes.txt");
        for (const char* f : {"zeta", "Beta", ".hidden", "alpha.s2p", "target"})
            fs::create_directory(dir.file(f));
        fs::create_directory_symlink(dir.file("target"), dir.file("link"));
        writeTouchstone(dir, "Beta/inner.s2p", 60, true);
    }
};

TEST(ChooserFolders, FoldersFollowTheFilesParentFirstSortedAsTheFiles) {
    const MixedFolder m;
    const struct {
        const Program* prog;
        std::vector<std::string> rows;
    } cases[] = {
        {&reflviewProgram(),
         {"A.s1p", "b.s2p", "c.ts", "one.ts", "two.ts", "../", "alpha.s2p/", "Beta/", "link/",
          "target/", "zeta/"}},
        // A file of one port, by its name or by the header of a version 2 file, is not offered:
        // transview shows a transmission.
        {&transviewProgram(),
         {"b.s2p", "c.ts", "two.ts", "../", "alpha.s2p/", "Beta/", "link/", "target/", "zeta/"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prog->name);
        const ReplayRun r = run(*c.prog, m.dir, "wait 100\nsnap list\n" + kEnd);
        EXPECT_EQ(r.exitStatus, 0) << r.error;
        ASSERT_TRUE(snap(r, "list"));
        EXPECT_EQ(rows(*snap(r, "list")), c.rows);
    }
}

// A click on a folder lists it and names it in the title; "../" goes back; a file opened there
// keeps the program there, so File Access lists that folder again.
TEST(ChooserFolders, AClickOnAFolderEntersItAndFileAccessFollows) {
    const MixedFolder m;
    const std::string top = folderName(m.dir.path());
    // Rows of reflview: 0 A, 1 b, 2 c, 3 one, 4 two, 5 ../, 6 alpha.s2p/, 7 Beta/.
    const std::string script =
        "wait 100\n" + click(520, 24 + 16 * 7) + "wait 60\nsnap beta\n" + click(520, 24 + 16 * 1) +
        "wait 60\nsnap up\n" + click(520, 24 + 16 * 7) + "wait 60\n" + click(520, 24) +
        "wait 60\nsnap graph\n" + click(900, 632) + "wait 60\n" + "snap again\n" + kEnd;
    const ReplayRun r = run(reflviewProgram(), m.dir, script);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    for (const char* s : {"beta", "up", "graph", "again"}) ASSERT_TRUE(snap(r, s)) << s;
    EXPECT_EQ(rows(*snap(r, "beta")), (std::vector<std::string>{"inner.s2p", "../"}));
    EXPECT_EQ(snap(r, "beta")->title, "reflview" + kDash + "Beta");
    EXPECT_EQ(row(*snap(r, "up"), 0), "A.s1p");
    EXPECT_EQ(snap(r, "up")->title, "reflview" + kDash + top);
    EXPECT_EQ(snap(r, "graph")->title, "reflview" + kDash + "inner.s2p");
    EXPECT_EQ(cells(*snap(r, "graph"), 21, 103, 14), "meas/scan: 60 ");
    EXPECT_EQ(rows(*snap(r, "again")), (std::vector<std::string>{"inner.s2p", "../"}));
    EXPECT_EQ(snap(r, "again")->title, "reflview" + kDash + "Beta");
}

// The root has no folder above it.
TEST(ChooserFolders, TheRootListsNoParent) {
    const ReplayRun r = replayScript(transviewProgram(), "/", "wait 100\nsnap list\n" + kEnd, "");
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    ASSERT_TRUE(snap(r, "list"));
    const std::vector<std::string> shown = rows(*snap(r, "list"));
    EXPECT_FALSE(shown.empty());
    for (const std::string& s : shown) EXPECT_NE(s, "../");
}

// A folder without measurement files still shows its folders under the message, so the user
// can go on from there.
TEST(ChooserFolders, AFolderWithoutFilesStillLeadsOn) {
    TempDir dir;
    fs::create_directory(dir.file("sub"));
    writeTouchstone(dir, "sub/in.s1p", 60, false);
    const std::string script =
        "wait 100\nsnap empty\n" + click(520, 40) + "wait 60\nsnap sub\n" + kEnd;
    const ReplayRun r = run(reflviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    ASSERT_TRUE(snap(r, "empty") && snap(r, "sub"));
    EXPECT_EQ(cells(*snap(r, "empty"), 26, 8, 43), " In the current directory there is no file ");
    EXPECT_EQ(rows(*snap(r, "empty")), (std::vector<std::string>{"../", "sub/"}));
    EXPECT_EQ(rows(*snap(r, "sub")), (std::vector<std::string>{"in.s1p", "../"}));
    EXPECT_EQ(cells(*snap(r, "sub"), 26, 8, 43), std::string(43, ' '));
}

// Rows: 0 alpha.s2p, 1 beta.s2p, 2 Bravo.s2p, 3 ../, 4 box/.
struct KeysFolder {
    TempDir dir;
    KeysFolder() {
        for (const char* n : {"alpha.s2p", "beta.s2p", "Bravo.s2p"})
            writeTouchstone(dir, n, 60, true);
        fs::create_directory(dir.file("box"));
        writeTouchstone(dir, "box/in.s2p", 60, true);
    }
};

TEST(ChooserKeys, ArrowsAndLettersMoveTheHighlight) {
    const KeysFolder k;
    const struct {
        const char* key;
        int lit;  // the row highlighted after it, -1 none
    } steps[] = {
        {"Down", 0}, {"Down", 1}, {"Up", 0}, {"Up", 0},    {"b", 1},
        {"B", 2},    {"b", 4},    {"b", 1},  {"z", 1},     {".", 3},
        {"Down", 4}, {"Down", 4}, {"a", 0},  {"Right", 0}, {"Space", 0},
    };
    std::string script = "wait 100\nsnap start\n";
    for (size_t i = 0; i < std::size(steps); ++i)
        script += key(steps[i].key) + "snap s" + std::to_string(i) + "\n";
    script += kEnd;
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        SCOPED_TRACE(p->name);
        const ReplayRun r = run(*p, k.dir, script);
        EXPECT_EQ(r.exitStatus, 0) << r.error;
        ASSERT_TRUE(snap(r, "start"));
        EXPECT_EQ(litRows(*snap(r, "start")), std::vector<int>{});
        for (size_t i = 0; i < std::size(steps); ++i) {
            const ReplaySnap* s = snap(r, "s" + std::to_string(i));
            ASSERT_TRUE(s) << i;
            EXPECT_EQ(litRows(*s), std::vector<int>{steps[i].lit})
                << "after step " << i << " (" << steps[i].key << ")";
            // The highlight leaves the names where they were.
            EXPECT_EQ(rows(*s), (std::vector<std::string>{"alpha.s2p", "beta.s2p", "Bravo.s2p",
                                                          "../", "box/"}));
        }
    }
}

// The keys and the pointer move one highlight: the pointer takes it when it moves onto a row,
// a key moves it on from there while the pointer rests, and a click picks the row under the
// pointer.
TEST(ChooserKeys, TheKeysAndThePointerShareOneHighlight) {
    const KeysFolder k;
    const std::string script = "wait 100\n" + key("Down") + moveTo(520, 24 + 16 * 2) +
                               "snap pointer\n" + key("Down") + "snap key\n" + key("Up") +
                               key("Up") + "snap key2\n" + moveTo(520, 400) + "snap away\n" + kEnd;
    const ReplayRun r = run(transviewProgram(), k.dir, script);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    for (const char* s : {"pointer", "key", "key2", "away"}) ASSERT_TRUE(snap(r, s)) << s;
    EXPECT_EQ(litRows(*snap(r, "pointer")), std::vector<int>{2});
    EXPECT_EQ(litRows(*snap(r, "key")), std::vector<int>{3});
    EXPECT_EQ(litRows(*snap(r, "key2")), std::vector<int>{1});
    EXPECT_EQ(litRows(*snap(r, "away")), std::vector<int>{});
}

TEST(ChooserKeys, EnterOpensTheHighlightedFileOrFolder) {
    const KeysFolder k;
    const struct {
        const char* keys;
        const char* title;  // after the name of the program
        const char* firstRow;
    } cases[] = {
        {"b b Enter", "Bravo.s2p", nullptr},
        {"Down Enter", "alpha.s2p", nullptr},
        {"b b b Enter", "box", "in.s2p"},
        // Without a highlight Enter does nothing.
        {"Enter", nullptr, "alpha.s2p"},
    };
    const std::string top = folderName(k.dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        std::string script = "wait 100\n";
        const std::string keys = c.keys;
        for (size_t at = 0; at != std::string::npos;) {
            const size_t blank = keys.find(' ', at);
            script += key(keys.substr(at, blank - at));
            at = blank == std::string::npos ? blank : blank + 1;
        }
        script += "wait 60\nsnap after\n" + kEnd;
        const ReplayRun r = run(transviewProgram(), k.dir, script);
        EXPECT_EQ(r.exitStatus, 0) << r.error;
        ASSERT_TRUE(snap(r, "after"));
        const ReplaySnap& s = *snap(r, "after");
        EXPECT_EQ(s.title, "transview" + kDash + (c.title ? c.title : top));
        if (c.firstRow)
            EXPECT_EQ(row(s, 0), c.firstRow);
        else
            EXPECT_EQ(cells(s, 21, 103, 14), "meas/scan: 60 ");
    }
}

// More rows than the screen's 45: the folders are reached by scrolling like any name, and the
// keys scroll the list one row at a time to keep the highlight in view.
TEST(ChooserKeys, TheKeysScrollALongListAndReachTheFolders) {
    TempDir dir;
    char name[32];
    for (int i = 0; i < 50; ++i) {
        std::snprintf(name, sizeof name, "f%02d.s1p", i);
        touchFile(dir, name);
    }
    fs::create_directory(dir.file("zz"));
    // Rows: f00 .. f49, ../, zz/: 52 entries, the last page starts at f07.
    std::string script = "wait 100\n";
    for (int i = 0; i < 46; ++i) script += key("Down");
    script += "snap down46\n" + key("z") + "snap z\n" + key("f") + "snap f\n";
    script += key("Up") + "snap up\n" + kEnd;
    const ReplayRun r = run(reflviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    for (const char* s : {"down46", "z", "f", "up"}) ASSERT_TRUE(snap(r, s)) << s;
    // The 46th row (f45) at the bottom, the list one row down.
    EXPECT_EQ(row(*snap(r, "down46"), 0), "f01.s1p");
    EXPECT_EQ(row(*snap(r, "down46"), 44), "f45.s1p");
    EXPECT_EQ(litRows(*snap(r, "down46")), std::vector<int>{44});
    // z: the last row, on the last page.
    EXPECT_EQ(row(*snap(r, "z"), 0), "f07.s1p");
    EXPECT_EQ(row(*snap(r, "z"), 43), "../");
    EXPECT_EQ(row(*snap(r, "z"), 44), "zz/");
    EXPECT_EQ(litRows(*snap(r, "z")), std::vector<int>{44});
    // f after the last row wraps to the first, on the first page.
    EXPECT_EQ(row(*snap(r, "f"), 0), "f00.s1p");
    EXPECT_EQ(litRows(*snap(r, "f")), std::vector<int>{0});
    EXPECT_EQ(litRows(*snap(r, "up")), std::vector<int>{0});
}

}  // namespace
