// A refused file: the message screen names what was wrong on the line under the error, in
// both programs, for refusals of the reader and of the load (the file system's refusals are
// in the load's own tests).
#include <fstream>
#include <string>

#include "apps/programs.h"
#include "tests/shell_replay.h"
#include "tests/touchstone_refusals.h"

namespace {

using namespace shelltest;

void writeBytes(const TempDir& dir, const std::string& name, const std::string& bytes) {
    std::ofstream(dir.file(name), std::ios::binary) << bytes;
}

// n two-port lines from 1 MHz in 1 kHz steps.
std::string twoPortLines(int n) {
    std::string s;
    for (int k = 0; k < n; ++k)
        s += std::to_string(1000000 + 1000 * k) + " -1 -11 -2 -22 -3 -33 -4 -44\n";
    return s;
}

// The refusal screen one second after the only file of the folder is opened.
// The refusal of the first file of the list, or (startOn) of the file the program is started
// on, as its command line names it.
ReplaySnap refusalOf(const Program& prog, const TempDir& dir, const std::string& startOn = "") {
    ReplayOptions options;
    options.start.path = startOn;
    const ReplayRun r =
        replayScript(prog, dir.path(),
                     (startOn.empty() ? pickFirst() : "wait 100\n") + "wait 900\n" +
                         snapAs("refused") + "key Escape\nwait 200\nkey Escape\nwait 200\n",
                     "", options);
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    const ReplaySnap* s = snap(r, "refused");
    if (s == nullptr) {
        ADD_FAILURE() << "no snap";
        return ReplaySnap();
    }
    return *s;
}

TEST(Refusal, TheReasonStandsUnderTheError) {
    const std::string head = "! a file with a fault\n# HZ S DB R 50\n";
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"too few points", head + twoPortLines(1), "1 point; at least 2 are needed"},
        {"a short line", head + twoPortLines(9) + "2000000 -1 -11\n" + twoPortLines(50),
         "line 12: 9 numbers expected, 3 found"},
        {"an unknown word of the option line", "# HZ S XX R 50\n" + twoPortLines(60),
         "unknown word 'XX' in the option line"},
        {"a number with a decimal comma",
         head + twoPortLines(20) + "2e6 -1,5 -11 -2 -22 -3 -33 -4 -44\n",
         "line 23: '-1,5' is not a number"},
        {"H-parameters", "# HZ H RI R 50\n" + twoPortLines(60),
         "line 1: H-parameters are not read, only S, Y and Z"},
        {"falling frequencies",
         head + twoPortLines(37) + "1000000 -1 -11 -2 -22 -3 -33 -4 -44\n" + twoPortLines(60),
         "frequencies fall at line 40"},
        {"a value out of range", head + twoPortLines(60) + "9e9 1 2 1e39 4 5 6 1e39 8\n",
         "line 63: a value out of range"},
    };
    for (const Program* prog : {&reflviewProgram(), &transviewProgram()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(prog->name) + ": " + c.what);
            TempDir dir;
            writeBytes(dir, "a.s2p", c.bytes);
            const ReplaySnap s = refusalOf(*prog, dir);
            const std::string reason = c.reason;
            EXPECT_EQ(cells(s, 5, 5, 37), " error : the file is not compatible  ");
            EXPECT_EQ(cells(s, 6, 5, static_cast<int>(reason.size()) + 3), " " + reason + "  ");
            EXPECT_EQ(cells(s, 7, 5, 6), " Wait ");
        }
    }
}

// transview lists the one-port files of the table too: the reader's reason comes before the
// program's own for a file with no transmission.
TEST(Refusal, EveryReasonOfTheReadersTableStandsUnderTheError) {
    for (const Program* prog : {&reflviewProgram(), &transviewProgram()}) {
        for (const touchstone_cases::Refusal& c : touchstone_cases::refusals()) {
            SCOPED_TRACE(std::string(prog->name) + ": " + c.what);
            TempDir dir;
            writeBytes(dir, c.name, c.text);
            // transview does not list the files whose head says they have one port: they are
            // given on the command line.
            const ReplaySnap s =
                refusalOf(*prog, dir, prog == &transviewProgram() ? c.name : std::string());
            const std::string reason = c.reason;
            EXPECT_EQ(cells(s, 5, 5, 37), " error : the file is not compatible  ");
            EXPECT_EQ(cells(s, 6, 5, static_cast<int>(reason.size()) + 3), " " + reason + "  ");
        }
    }
}

}  // namespace
