// Files and folders dropped on the window, the window's title, and F1, as a user meets them:
// a file dropped on the start screen, on the "no file" message or on the graph screen opens as
// a pick in the chooser would (the same picture, the program then working in the file's
// folder); a folder opens its chooser; a drop while a number is typed, Help or Save As is
// shown or the sweep is stepped is let go; the title names the folder or the file.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "core/program.h"
#include "tests/shell_replay.h"

namespace {

using namespace shelltest;

const std::string kDash = " \xE2\x80\x94 ";
const std::string kF1("\0;", 2);
const std::string kEscape = "\x1b";

// Where the pointer rests on the graph screen: on the graph area, over no marker.
constexpr int kRestX = 520, kRestY = 400;

// Two folders: "here" with a 60-point sweep, "there" with the bundled series RLC sweep of 401
// points and a file of three points, which is refused.
struct Folders {
    TempDir top;
    std::string here = top.file("here");
    std::string there = top.file("there");
    Folders() {
        std::filesystem::create_directory(here);
        std::filesystem::create_directory(there);
        std::filesystem::copy_file(std::string(VIEWER_SOURCE_DIR) + "/examples/series_rlc.s1p",
                                   there + "/rlc.s1p");
        std::ofstream(there + "/few.s1p") << "# HZ S DB R 50\n1 -1 0\n";
    }
};

void sixtyPoints(const std::string& folder) {
    std::ofstream out(folder + "/a.s1p");
    out << "# HZ S DB R 50\n";
    for (int k = 0; k < 60; ++k) out << 1e6 + 1e5 * k << " " << -1 - 0.01 * k << " " << -k << "\n";
}

ScriptTimeline& click(ScriptTimeline& t, int x, int y, int buttons = 1) {
    return t.mouse(x, y).wait(40).mouse(x, y, buttons).wait(40).mouse(x, y).wait(40);
}

ScriptTimeline& rest(ScriptTimeline& t) {
    return t.mouse(kRestX, kRestY).wait(100);
}

ReplayRun runFrom(const std::string& dir, const std::string& start, const ScriptTimeline& t) {
    ReplayOptions options;
    options.start.path = start;
    return replayTimeline(reflviewProgram(), dir, t, "", options);
}

const ReplaySnap& snapOf(const ReplayRun& r, const std::string& name) {
    static const ReplaySnap none;
    const ReplaySnap* s = snap(r, name);
    if (!s) ADD_FAILURE() << "no snap " << name;
    return s ? *s : none;
}

std::string listRow(const ReplaySnap& s, int r) {
    std::string t = cells(s, r + 2, 63, 45);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// The file a snap of the graph screen shows, by its name and point count.
std::string shown(const ReplaySnap& s) {
    return stateText(s, "chosenFile") + " " + stateText(s, "pointCount");
}

TEST(Drop, AFileDroppedOnTheStartScreenOpensAsAPickAndItsFolderBecomesTheProgramsFolder) {
    Folders f;
    sixtyPoints(f.here);
    ScriptTimeline t;
    t.mouse(10, 10).wait(100).snap("chooser");
    t.drop(f.there + "/rlc.s1p").wait(100);
    rest(t).snap("dropped");
    click(t, 860, 632).wait(100).snap("File Access");
    t.key(kEscape).wait(50);
    const ReplayRun r = runFrom(f.here, "", t);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    EXPECT_EQ(snapOf(r, "chooser").title, "reflview" + kDash + "here");
    EXPECT_EQ(listRow(snapOf(r, "chooser"), 0), "a.s1p");
    EXPECT_EQ(shown(snapOf(r, "dropped")), "rlc.s1p 401");
    EXPECT_EQ(snapOf(r, "dropped").title, "reflview" + kDash + "rlc.s1p");
    // The same picture as when the program is started on the file.
    ScriptTimeline same;
    rest(same).snap("started");
    same.key(kEscape).wait(50);
    const ReplayRun started = runFrom(f.there, "rlc.s1p", same);
    EXPECT_EQ(snapOf(r, "dropped").pixels, snapOf(started, "started").pixels);
    const ReplaySnap& list = snapOf(r, "File Access");
    EXPECT_EQ(listRow(list, 0), "few.s1p");
    EXPECT_EQ(listRow(list, 1), "rlc.s1p");
    EXPECT_EQ(list.title, "reflview" + kDash + "there");
}

TEST(Drop, AFileDroppedOnTheNoFileMessageOpens) {
    Folders f;
    ScriptTimeline t;
    t.wait(200).snap("no file");
    t.drop(f.there + "/rlc.s1p").wait(100);
    rest(t).snap("dropped");
    t.key(kEscape).wait(50);
    const ReplayRun r = runFrom(f.here, "", t);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    EXPECT_EQ(cells(snapOf(r, "no file"), 26, 8, 43),
              " In the current directory there is no file ");
    EXPECT_EQ(shown(snapOf(r, "dropped")), "rlc.s1p 401");
}

// On the graph screen a dropped file replaces the shown one with the defaults of a pick (mode,
// markers), a refused one gives its message and then its folder's chooser, a folder gives its
// chooser, and a path that is gone does nothing.
TEST(Drop, OnTheGraphScreen) {
    Folders f;
    sixtyPoints(f.here);
    ScriptTimeline t;
    rest(t);
    click(t, 900, 20);  // the panel's title: the next display mode
    t.mouse(103, 300).wait(60).mouse(103, 300, 1).wait(40).mouse(303, 300, 1).wait(40);
    t.mouse(303, 300).wait(40);
    rest(t).snap("changed");
    t.drop(f.top.file("gone.s1p")).wait(100).snap("gone");
    t.drop(f.there + "/rlc.s1p").wait(100);
    rest(t).snap("file");
    t.drop(f.there + "/few.s1p").wait(100).snap("refused");
    t.wait(3500).snap("its chooser");
    click(t, 520, 40).wait(100);  // rlc.s1p, the second name
    rest(t);
    t.drop(f.here).wait(100).snap("folder");
    t.key(kEscape).wait(50);
    const ReplayRun r = runFrom(f.here, "a.s1p", t);
    EXPECT_EQ(r.exitStatus, 0) << r.error;

    const ReplaySnap& changed = snapOf(r, "changed");
    EXPECT_EQ(stateText(changed, "displayMode"), "1");
    EXPECT_EQ(stateText(changed, "marker1Offset"), "300");
    EXPECT_EQ(snapOf(r, "gone").pixels, changed.pixels);
    EXPECT_EQ(snapOf(r, "gone").title, "reflview" + kDash + "a.s1p");

    const ReplaySnap& file = snapOf(r, "file");
    EXPECT_EQ(shown(file), "rlc.s1p 401");
    EXPECT_EQ(stateText(file, "displayMode"), "0");
    EXPECT_EQ(stateText(file, "marker1Offset"), "100");
    EXPECT_EQ(file.title, "reflview" + kDash + "rlc.s1p");
    ScriptTimeline same;
    rest(same).snap("started");
    same.key(kEscape).wait(50);
    EXPECT_EQ(file.pixels, snapOf(runFrom(f.there, "rlc.s1p", same), "started").pixels);

    EXPECT_EQ(cells(snapOf(r, "refused"), 5, 5, 37), " error : the file is not compatible  ");
    EXPECT_EQ(cells(snapOf(r, "refused"), 6, 5, 32), " 1 point; at least 2 are needed ");
    EXPECT_EQ(listRow(snapOf(r, "its chooser"), 0), "few.s1p");
    EXPECT_EQ(snapOf(r, "its chooser").title, "reflview" + kDash + "there");

    const ReplaySnap& folder = snapOf(r, "folder");
    EXPECT_EQ(listRow(folder, 0), "a.s1p");
    EXPECT_EQ(listRow(folder, 1), "../");  // the one file, then the folders
    EXPECT_EQ(listRow(folder, 2), "");
    EXPECT_EQ(folder.title, "reflview" + kDash + "here");
}

// Each modal screen of the graph screen, opened, given a drop, and closed: the file stays, and
// the drop is not acted on afterwards either; a drop after it opens.
TEST(Drop, DuringAnEntryHelpSaveAsOrSteppingIsLetGo) {
    Folders f;
    sixtyPoints(f.here);
    const std::string other = f.there + "/rlc.s1p";
    const struct {
        const char* what;
        std::function<void(ScriptTimeline&)> during;  // opens the screen, drops, closes it
        const char* scale1Max;                        // of mode 0 afterwards
    } cases[] = {
        {"a number entry opened by a click",
         [&](ScriptTimeline& t) {
             click(t, 900, 88).drop(other).wait(100).type("5000\r").wait(100);
         },
         "5000"},
        {"a number typed over the field",
         [&](ScriptTimeline& t) {
             t.mouse(900, 88).wait(100).key("7").wait(50).drop(other).wait(100);
             t.type("00\r").wait(100);
         },
         "700"},
        {"Help by F1",
         [&](ScriptTimeline& t) { t.key(kF1).wait(100).drop(other).wait(100).key(kEscape); },
         "100"},
        {"Help by its button",
         [&](ScriptTimeline& t) { click(t, 860, 600).drop(other).wait(100).key(kEscape); }, "100"},
        {"Save As, left with Escape",
         [&](ScriptTimeline& t) { click(t, 860, 440).drop(other).wait(100).key(kEscape); }, "100"},
        {"stepping through the points",
         [&](ScriptTimeline& t) { t.key(" ").wait(50).drop(other).wait(50).key(" "); }, "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptTimeline t;
        rest(t);
        c.during(t);
        t.wait(100);
        rest(t).wait(200).snap("closed");
        t.drop(other).wait(100);
        rest(t).snap("after");
        t.key(kEscape).wait(50);
        const ReplayRun r = runFrom(f.here, "a.s1p", t);
        EXPECT_EQ(r.exitStatus, 0) << r.error;
        EXPECT_EQ(shown(snapOf(r, "closed")), "a.s1p 60");
        EXPECT_EQ(snapOf(r, "closed").title, "reflview" + kDash + "a.s1p");
        EXPECT_EQ(stateText(snapOf(r, "closed"), "scale1Max[0]"), c.scale1Max);
        EXPECT_EQ(shown(snapOf(r, "after")), "rlc.s1p 401");
    }
}

// F1 shows the very page a click on " Help " shows, and Escape gives back the same graph.
TEST(F1, OpensHelpAsTheButtonDoes) {
    TempDir dir;
    sixtyPoints(dir.path());
    ReplayRun runs[2];
    for (int k = 0; k < 2; ++k) {
        ScriptTimeline t;
        rest(t).snap("graph");
        // The pointer where the click puts it, for the help page to be drawn alike.
        if (k == 0) {
            t.mouse(860, 600).wait(100).key(kF1).wait(200);
        } else {
            click(t, 860, 600).wait(200);
        }
        t.snap("help");
        t.key(kEscape).wait(100);
        rest(t).wait(100).snap("back");
        t.key(kEscape).wait(50);
        runs[k] = runFrom(dir.path(), "a.s1p", t);
        EXPECT_EQ(runs[k].exitStatus, 0) << runs[k].error;
    }
    EXPECT_NE(snapOf(runs[0], "help").pixels, snapOf(runs[0], "graph").pixels);
    EXPECT_EQ(snapOf(runs[0], "help").pixels, snapOf(runs[1], "help").pixels);
    EXPECT_EQ(snapOf(runs[0], "back").pixels, snapOf(runs[0], "graph").pixels);
}

}  // namespace
