// Whatever a user or a directory throws at the programs: each file gives either the graph or the
// programs' own "not compatible" message - never a crash, a hang or a write elsewhere - and
// odd directory entries never block or upset the chooser.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "apps/programs.h"
#include "tests/shell_replay.h"

namespace {

using namespace shelltest;

const std::string kRefused = " error : the file is not compatible  ";

enum class Outcome { Picture, Refused };

// A valid two-port file body of n points after the option line.
std::string dataLines(int n, double fStart = 1e6, double step = 1e4) {
    std::string s;
    char line[160];
    for (int k = 0; k < n; ++k) {
        std::snprintf(line, sizeof line, "%.17g -1.5 %d -3 -45 -40 10 -2 30\n", fStart + step * k,
                      -k % 360);
        s += line;
    }
    return s;
}

void writeBytes(const TempDir& dir, const std::string& name, const std::string& bytes) {
    std::ofstream(dir.file(name), std::ios::binary) << bytes;
}

bool showsGraph(const ReplaySnap& s) {
    return cells(s, 21, 103, 10) == "meas/scan:";
}
bool showsRefusal(const ReplaySnap& s) {
    return cells(s, 5, 5, 37) == kRefused;
}

// Picks the only file of the folder in each program that lists it and checks the outcome;
// Escape then ends the program with code 0 from the graph or from the refusal's pause.
void expectOutcome(const TempDir& dir, const std::string& name, Outcome outcome) {
    const bool twoPort = name.size() > 3 && name.substr(name.size() - 3) == "s2p";
    for (const Program* prog : {&reflviewProgram(), &transviewProgram()}) {
        if (!twoPort && prog == &transviewProgram()) continue;
        SCOPED_TRACE(std::string(prog->name) + " " + name.substr(0, 60));
        const ReplayRun r = run(*prog, dir,
                                pickFirst() + "wait 300\n" + snapAs("after") +
                                    "key Escape\nwait 200\nkey Escape\nwait 200\n");
        EXPECT_EQ(r.exitStatus, 0) << r.error;
        const ReplaySnap* s = snap(r, "after");
        ASSERT_NE(s, nullptr);
        if (outcome == Outcome::Picture)
            EXPECT_TRUE(showsGraph(*s)) << s->text[4];
        else
            EXPECT_TRUE(showsRefusal(*s)) << s->text[4];
    }
}

struct FileCase {
    const char* what;
    const char* name;
    std::function<std::string()> body;
    Outcome outcome;
};

TEST(HostileFiles, EachGivesAPictureOrTheNotCompatibleMessage) {
    const FileCase cases[] = {
        {"empty file", "a.s2p", [] { return std::string(); }, Outcome::Refused},
        {"binary garbage", "a.s2p",
         [] {
             std::string s;
             uint32_t x = 2463534242u;
             for (int i = 0; i < 200000; ++i) {
                 x ^= x << 13, x ^= x >> 17, x ^= x << 5;
                 s += static_cast<char>(x & 0xFF);
             }
             return s;
         },
         Outcome::Refused},
        {"a line of 10 MB", "a.s2p",
         [] { return "# HZ S DB R 50\n" + std::string(10 << 20, '1') + "\n" + dataLines(100); },
         Outcome::Refused},
        {"100 000 points", "a.s2p", [] { return "# HZ S DB R 50\n" + dataLines(100000); },
         Outcome::Refused},
        {"50 MB of comments before 401 good points", "a.s2p",
         [] {
             std::string s;
             const std::string comment = "! " + std::string(98, 'c') + "\n";
             while (s.size() < (50u << 20)) s += comment;
             return s + "# HZ S DB R 50\n" + dataLines(401);
         },
         Outcome::Picture},
        {"a number beyond double range", "a.s2p",
         [] { return "# HZ S DB R 50\n" + dataLines(60) + "1e400 -1 0 -1 0 -1 0 -1 0\n"; },
         Outcome::Refused},
        {"NaN text", "a.s2p",
         [] {
             return "# HZ S DB R 50\n" + dataLines(60) + "7e6 NaN NaN NaN NaN NaN NaN NaN NaN\n";
         },
         Outcome::Refused},
        {"negative zeros", "a.s2p",
         [] {
             std::string s = "# HZ S DB R 50\n";
             for (int k = 0; k < 60; ++k)
                 s += std::to_string(1000000 + 1000 * k) + " -0 -0.0 -0 -0 -0e0 -0 -0 -0\n";
             return s;
         },
         Outcome::Picture},
        {"a 0 Hz first point", "a.s2p",
         [] { return "# HZ S DB R 50\n" + dataLines(401, 0.0, 1e4); }, Outcome::Picture},
        {"equal frequencies", "a.s2p", [] { return "# HZ S DB R 50\n" + dataLines(80, 5e6, 0.0); },
         Outcome::Picture},
        {"decreasing frequencies", "a.s2p",
         [] { return "# HZ S DB R 50\n" + dataLines(80, 5e6, -1e4); }, Outcome::Refused},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeBytes(dir, c.name, c.body());
        expectOutcome(dir, c.name, c.outcome);
    }
}

TEST(HostileFiles, ZeroHertzPointShowsOverscaleNotDigitsInCapacitanceMode) {
    TempDir dir;
    writeBytes(
        dir, "a.s1p", "# HZ S DB R 50\n0 -1 -60\n" + std::string() + [] {
            std::string s;
            for (int k = 1; k < 401; ++k) s += std::to_string(10000 * k) + " -1 -60\n";
            return s;
        }());
    // Marker 1 is dragged to the first point (0 Hz); mode 2 is two left clicks on the title.
    const std::string script =
        pickFirst() + click(900, 30) + click(900, 30) + moveTo(103, 300) +
        "mouse 103 300 1\nwait 30\nmouse 3 300 1\nwait 30\nmouse 3 300\nwait 30\n" +
        moveTo(500, 720, 100) + snapAs("zero") + "key Escape\nwait 100\n";
    const ReplayRun r = run(reflviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    const ReplaySnap* s = snap(r, "zero");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(stateText(*s, "displayMode"), "2");
    EXPECT_EQ(stateText(*s, "marker1Index"), "0");
    EXPECT_EQ(cells(*s, 45, 13, 12), "        0.00");
    EXPECT_EQ(cells(*s, 45, 29, 14), "  overscale   ");
}

// Entries that are not plain readable files are not listed; with nothing else in the folder the
// chooser shows its no-file message at once (a FIFO must not block it) and Escape ends it.
TEST(HostileDirectory, SpecialEntriesAreNotListedAndNeverBlock) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("x.s1p").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(dir.file("y.s2p").c_str(), 0644), 0);
    ASSERT_EQ(symlink("nowhere.s2p", dir.file("dangling.s2p").c_str()), 0);
    writeBytes(dir, ".hidden.s2p", "# HZ S DB R 50\n" + dataLines(60));
    for (const Program* prog : {&reflviewProgram(), &transviewProgram()}) {
        SCOPED_TRACE(prog->name);
        const ReplayRun r =
            run(*prog, dir, "wait 100\n" + snapAs("list") + "key Escape\nwait 100\n");
        EXPECT_EQ(r.exitStatus, 0) << r.error;
        ASSERT_FALSE(r.snaps.empty());
        EXPECT_EQ(cells(r.snaps[0], 26, 8, 43), " In the current directory there is no file ");
    }
}

TEST(HostileDirectory, UnreadableFileIsRefusedUnlessReadable) {
    TempDir dir;
    writeBytes(dir, "locked.s2p", "# HZ S DB R 50\n" + dataLines(60));
    ASSERT_EQ(chmod(dir.file("locked.s2p").c_str(), 0), 0);
    // The superuser reads every file, so there it is simply a good file.
    expectOutcome(dir, "locked.s2p", geteuid() == 0 ? Outcome::Picture : Outcome::Refused);
}

TEST(HostileDirectory, TenThousandFilesAreListedAndTheLastIsReached) {
    TempDir dir;
    char name[32];
    for (int i = 0; i < 9999; ++i) {  // 10000 rows with the folder above
        std::snprintf(name, sizeof name, "m%05d.s2p", i);
        std::ofstream(dir.file(name)) << "\n";
    }
    // Dragging the thumb from the top of the track to far below its end shows the last page.
    const std::string script = "wait 100\n" + moveTo(457, 34) + "mouse 457 34 1\nwait 30\n" +
                               "mouse 457 760 1\nwait 30\nmouse 457 760\nwait 30\n" +
                               snapAs("end") + "key Escape\nwait 100\n";
    const ReplayRun r = run(transviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    const ReplaySnap* s = snap(r, "end");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(cells(*s, 46, 63, 10), "../       ");
    EXPECT_EQ(cells(*s, 45, 63, 10), "m09998.s2p");
    EXPECT_EQ(cells(*s, 2, 63, 10), "m09955.s2p");
}

TEST(HostileDirectory, OddNamesLoadLikeAnyOther) {
    const std::string names[] = {"with blanks in it.s2p", "comma,separated,name.s2p",
                                 "caf\xC3\xA9-\xFF\x01.s2p", std::string(196, 'n') + ".s2p"};
    for (const std::string& n : names) {
        TempDir dir;
        writeBytes(dir, n, "# HZ S DB R 50\n" + dataLines(60));
        expectOutcome(dir, n, Outcome::Picture);
    }
}

}  // namespace
