// The program's working folder (where Save As writes, what the chooser lists and the title
// names) follows a file given on the command line or dropped on the window only once that file
// is shown: a file that is refused, wherever it lies, leaves the program in the folder it was
// in, and the chooser that follows the refusal lists that folder again.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "apps/programs.h"
#include "tests/shell_replay.h"

namespace {

using namespace shelltest;
namespace fs = std::filesystem;

const std::string kDash = " \xE2\x80\x94 ";

// "here", where the program starts, with a file of 60 points (or with none); "there" with a
// file of three points, which is refused, and one of 60, which opens.
struct Folders {
    TempDir top;
    std::string here = top.file("here");
    std::string there = top.file("there");
    explicit Folders(bool fileHere) {
        fs::create_directory(here);
        fs::create_directory(there);
        if (fileHere) sixtyPoints(here + "/a.s1p");
        sixtyPoints(there + "/good.s1p");
        std::ofstream(there + "/few.s1p") << "# HZ S DB R 50\n1 -1 0\n";
    }
    static void sixtyPoints(const std::string& path) {
        std::ofstream out(path);
        out << "# HZ S DB R 50\n";
        for (int k = 0; k < 60; ++k)
            out << 1e6 + 1e5 * k << " " << -1 - 0.01 * k << " " << -k << "\n";
    }
};

// A run that notes the current folder at every snap.
struct FolderRun {
    ReplayRun r;
    std::map<std::string, std::string> folderAt;
};

FolderRun runFrom(const Folders& f, const std::string& start, const ScriptTimeline& t) {
    FolderRun run;
    ReplayOptions options;
    options.start.path = start;
    options.onSnap = [&run](const ReplaySnap& s) {
        run.folderAt[s.name] = fs::canonical(fs::current_path()).string();
    };
    run.r = replayTimeline(reflviewProgram(), f.here, t, "", options);
    return run;
}

std::string firstName(const ReplaySnap& s) {
    std::string t = cells(s, 2, 63, 45);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

TEST(RefusedFile, LeavesTheProgramInItsFolder) {
    const struct {
        const char* what;
        bool fileHere;      // "here" holds a.s1p
        const char* start;  // the command line's file, relative to "here"; "" none
        const char* drop;   // dropped after 200 ms, relative to the top folder; "" none
    } cases[] = {
        {"/dev/zero dropped on the graph screen", true, "a.s1p", "/dev/zero"},
        {"a file of too few points dropped on the graph screen", true, "a.s1p", "there/few.s1p"},
        {"a file of too few points dropped on the chooser", true, "", "there/few.s1p"},
        {"/dev/zero dropped on the chooser", true, "", "/dev/zero"},
        {"a file of too few points dropped on the no-file message", false, "", "there/few.s1p"},
        {"a file of too few points named on the command line", true, "../there/few.s1p", ""},
        {"/dev/zero named on the command line", true, "/dev/zero", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folders f(c.fileHere);
        ScriptTimeline t;
        t.mouse(520, 400).wait(200);
        if (c.drop[0] != 0) {
            const std::string path = c.drop[0] == '/' ? c.drop : f.top.file(c.drop);
            t.drop(path).wait(100);
        }
        t.snap("refused").wait(3500).snap("after");
        t.key("\x1b").wait(50);
        const FolderRun fr = runFrom(f, c.start, t);
        EXPECT_EQ(fr.r.exitStatus, 0) << fr.r.error;
        const ReplaySnap* refused = snap(fr.r, "refused");
        const ReplaySnap* after = snap(fr.r, "after");
        ASSERT_TRUE(refused && after);
        EXPECT_EQ(cells(*refused, 5, 5, 37), " error : the file is not compatible  ");
        const std::string here = fs::canonical(f.here).string();
        EXPECT_EQ(fr.folderAt.at("refused"), here);
        EXPECT_EQ(fr.folderAt.at("after"), here);
        EXPECT_EQ(after->title, "reflview" + kDash + "here");
        if (c.fileHere)
            EXPECT_EQ(firstName(*after), "a.s1p");
        else
            EXPECT_EQ(cells(*after, 26, 8, 43), " In the current directory there is no file ");
    }
}

// The other side of the rule: a file that opens takes the program to its folder.
TEST(RefusedFile, AFileThatOpensStillTakesTheProgramToItsFolder) {
    Folders f(true);
    ScriptTimeline t;
    t.mouse(520, 400).wait(200).drop(f.there + "/good.s1p").wait(100);
    t.mouse(520, 401).wait(100).snap("shown");
    t.key("\x1b").wait(50);
    const FolderRun fr = runFrom(f, "a.s1p", t);
    EXPECT_EQ(fr.r.exitStatus, 0) << fr.r.error;
    const ReplaySnap* shown = snap(fr.r, "shown");
    ASSERT_TRUE(shown);
    EXPECT_EQ(stateText(*shown, "chosenFile"), "good.s1p");
    EXPECT_EQ(shown->title, "reflview" + kDash + "good.s1p");
    EXPECT_EQ(fr.folderAt.at("shown"), fs::canonical(f.there).string());
}

}  // namespace
