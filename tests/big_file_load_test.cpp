// Loading large files: the progress a long load shows (on the start screen, in a replay whose
// virtual clock reckons the reading's time from its bytes, and on a terminal), the file
// mapped rather than copied (a file that shrinks while it is read), the reader's reports of
// its progress, and the values the viewers keep of a file read point by point: the same
// floats the stores had from the file's own numbers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "core/port_choices.h"
#include "core/viewer.h"
#include "formats/touchstone.h"
#include "platform/console.h"
#include "platform/mapped_file.h"
#include "platform/scripted_device.h"
#include "shell/load_progress.h"
#include "shell/load_sweep.h"
#include "shell/pair_conversion.h"
#include "shell/shell.h"
#include "tests/shell_replay.h"
#include "tests/support/null_device.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sweep_files.h"

namespace {

constexpr uint64_t kMiB = uint64_t{1} << 20;

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

uint64_t fileSize(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

// The text row of a snap that starts with `prefix` after its blanks, or "".
std::string rowStarting(const ReplaySnap& s, const std::string& prefix) {
    for (const std::string& row : s.text) {
        const size_t at = row.find_first_not_of(' ');
        if (at != std::string::npos && row.compare(at, prefix.size(), prefix) == 0)
            return row.substr(at);
    }
    return "";
}

// The MB read that a progress line "reading NAME  N of T MB" names, or -1.
int readMb(const std::string& line, const std::string& name, int total) {
    const std::string head = "reading " + name + "  ";
    const std::string tail = " of " + std::to_string(total) + " MB";
    if (line.compare(0, head.size(), head) != 0) return -1;
    const size_t end = line.find(tail, head.size());
    if (end == std::string::npos) return -1;
    return std::atoi(line.substr(head.size(), end - head.size()).c_str());
}

// A 16-port file of about 69 MB (10000 points): at the scripted device's 2 ms per MiB its
// reading takes about 132 ms of virtual time.
struct BigFile {
    support::ScratchDir dir;
    std::string name = "coupler.s16p";
    std::string path = dir.file(name);
    BigFile() { writeFile(path, support::manyPortFile(16, 10000)); }
};

BigFile& bigFile() {
    static BigFile* file = new BigFile;
    return *file;
}

// The program started on the big file as its command line opens it, snapped at 50 ms (before
// the 100 ms after which progress shows), at 120 ms (while the reading goes on) and at 1 s
// (the graph).
ReplayRun runOnBigFile(const Program& prog) {
    BigFile& f = bigFile();
    ReplayOptions options;
    options.start.path = f.name;
    return replayScript(prog, f.dir.path(),
                        "wait 50\nsnap early\nwait 70\nsnap reading\n"
                        "wait 880\nsnap graph\nkey Escape\nwait 50\nkey Escape\nwait 50\n",
                        "", options);
}

TEST(BigFileLoad, ReplayShowsTheProgressOnceTheReadingTakesLongerThanATenthOfASecond) {
    const BigFile& f = bigFile();
    const int total = static_cast<int>((fileSize(f.path) + kMiB / 2) / kMiB);
    for (const Program* prog : {&reflviewProgram(), &transviewProgram()}) {
        SCOPED_TRACE(prog->name);
        const ReplayRun run = runOnBigFile(*prog);
        const ReplaySnap* early = shelltest::snap(run, "early");
        const ReplaySnap* reading = shelltest::snap(run, "reading");
        const ReplaySnap* graph = shelltest::snap(run, "graph");
        ASSERT_TRUE(early && reading && graph);
        // The load starts at once; by 50 ms 25 MiB are read, too soon for the line.
        EXPECT_EQ(rowStarting(*early, "reading"), "");
        // By 120 ms 60 MiB are read: the line came at 100 ms past the first report (about
        // 1 MiB in, 50 MiB later), and the next is not due before 350 ms.
        const std::string line = rowStarting(*reading, "reading");
        const int mb = readMb(line, f.name, total);
        EXPECT_GE(mb, 49) << line;
        EXPECT_LE(mb, 53) << line;
        // On the screen of a refusal, row 5 from column 6.
        EXPECT_EQ(shelltest::cells(*reading, 5, 6, 8), "reading ");
        // The graph that follows has no trace of it, and names the file in the title.
        EXPECT_EQ(rowStarting(*graph, "reading"), "");
        EXPECT_NE(graph->title.find(f.name), std::string::npos);
    }
}

TEST(BigFileLoad, ReplayOfALongLoadIsTheSameAtEveryRun) {
    const ReplayRun a = runOnBigFile(transviewProgram());
    const ReplayRun b = runOnBigFile(transviewProgram());
    ASSERT_EQ(a.snaps.size(), b.snaps.size());
    for (size_t i = 0; i < a.snaps.size(); ++i) {
        EXPECT_EQ(a.snaps[i].name, b.snaps[i].name);
        EXPECT_TRUE(a.snaps[i].pixels == b.snaps[i].pixels) << a.snaps[i].name;
    }
    EXPECT_EQ(a.clockMs, b.clockMs);
}

TEST(BigFileLoad, ScriptedClockMovesTwoMillisecondsPerMibOfWork) {
    ScriptTimeline t;
    t.wait(5).snap("five").wait(10000);
    ScriptedDevice dev(std::move(t));
    std::vector<int64_t> snapClock;
    dev.setSnapHandler([&](const std::string&) { snapClock.push_back(dev.clockMs()); });
    const struct {
        uint64_t bytes;
        int64_t clock;  // after the work, from 0
    } cases[] = {
        {kMiB / 4, 0},      // half a millisecond
        {kMiB / 4, 1},      // the two halves make one
        {3 * kMiB, 7},      // six more
        {0, 7},             // showing what was drawn takes no time
        {kMiB / 2 - 1, 7},  // short of a millisecond by a byte
        {1, 8},
    };
    for (const auto& c : cases) {
        dev.workedOn(c.bytes);
        EXPECT_EQ(dev.clockMs(), c.clock) << c.bytes;
    }
    // The snap due at 5 ms was taken during the work.
    ASSERT_EQ(snapClock.size(), 1u);
}

TEST(BigFileLoad, TerminalLineComesAfterATenthOfASecondAndIsWipedAtTheEnd) {
    support::ScratchDir dir;
    const std::string path = dir.file("err.txt");
    std::FILE* out = std::fopen(path.c_str(), "w+");
    ASSERT_NE(out, nullptr);
    double now = 10.0;
    {
        TerminalProgress progress("big.s16p", out, [&] { return now; });
        const struct {
            double at;
            uint64_t bytes;
        } reports[] = {
            {10.05, 1 * kMiB},   // too soon
            {10.10, 2 * kMiB},   // shown
            {10.20, 3 * kMiB},   // too soon after it
            {10.35, 40 * kMiB},  // a quarter of a second later: shown again
            {10.40, 41 * kMiB},
        };
        for (const auto& r : reports) {
            now = r.at;
            progress.reached(r.bytes, 217 * kMiB + 3);
        }
    }
    std::fclose(out);
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string first = "reading big.s16p  2 of 217 MB";
    const std::string second = "reading big.s16p  40 of 217 MB";
    EXPECT_EQ(text, "\r" + first + "\r" + second + "\r" + std::string(second.size(), ' ') + "\r");
}

TEST(BigFileLoad, QuickLoadWritesNothingOnTheTerminal) {
    support::ScratchDir dir;
    const std::string path = dir.file("err.txt");
    std::FILE* out = std::fopen(path.c_str(), "w+");
    ASSERT_NE(out, nullptr);
    double now = 0.0;
    {
        TerminalProgress progress("a.s2p", out, [&] { return now; });
        now = 0.09;
        progress.reached(kMiB, 3 * kMiB);
    }
    EXPECT_EQ(std::ftell(out), 0);
    std::fclose(out);
}

TEST(BigFileLoad, ProgressTextNamesTheMibReadAndTheWholeRounded) {
    const struct {
        uint64_t bytes, total;
        const char* text;
    } cases[] = {
        {0, 217 * kMiB + kMiB / 2, "reading f.s16p  0 of 218 MB"},
        {120 * kMiB - 1, 217 * kMiB + kMiB / 2 - 1, "reading f.s16p  119 of 217 MB"},
        {3 * kMiB, 3 * kMiB, "reading f.s16p  3 of 3 MB"},
    };
    for (const auto& c : cases) EXPECT_EQ(loadProgressText("f.s16p", c.bytes, c.total), c.text);
}

// ---- the mapped file ----

TEST(BigFileLoad, MappedFileReadsTheBytesAndRefusesWhatReadWholeFileRefuses) {
    support::ScratchDir dir;
    std::string text;
    for (int i = 0; i < 300000; ++i) text += static_cast<char>('a' + i % 26);
    writeFile(dir.file("a.txt"), text);
    writeFile(dir.file("empty.txt"), "");
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    MappedFile f;
    ASSERT_EQ(f.open(dir.file("a.txt"), 1 << 20), ReadResult::Ok);
    ASSERT_EQ(f.size(), text.size());
    EXPECT_EQ(std::memcmp(f.data(), text.data(), text.size()), 0);
    // Pages given back read the same when looked at again.
    f.release(text.size());
    EXPECT_EQ(std::memcmp(f.data(), text.data(), text.size()), 0);
    EXPECT_EQ(f.open(dir.file("a.txt"), text.size() - 1), ReadResult::TooLarge);
    EXPECT_EQ(f.open(dir.file("fifo"), 1 << 20), ReadResult::NotPlainFile);
    EXPECT_EQ(f.open(dir.file("missing"), 1 << 20), ReadResult::CannotOpen);
    EXPECT_EQ(f.open(dir.file("empty.txt"), 1 << 20), ReadResult::Ok);
    EXPECT_EQ(f.size(), 0u);
}

TEST(BigFileLoad, FileThatShrinksWhileMappedReadsAsWhatIsLeftThenZeros) {
    support::ScratchDir dir;
    const std::string path = dir.file("a.s1p");
    std::string text(3 * kMiB, 'x');
    writeFile(path, text);
    MappedFile f;
    ASSERT_EQ(f.open(path, 1ull << 28), ReadResult::Ok);
    const size_t left = kMiB + 100;
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(left)), 0);
    size_t xs = 0, zeros = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        xs += f.data()[i] == 'x';
        zeros += f.data()[i] == 0;
    }
    EXPECT_EQ(xs, left);
    EXPECT_EQ(zeros, f.size() - left);
}

TEST(BigFileLoad, LoadOfAFileThatShrankReadsWhatIsLeft) {
    support::ScratchDir dir;
    // 100 points and then 2 MiB of comment lines, cut in the middle of the comments once the
    // file is mapped: the zeros after what is left are a part of the comment.
    std::string text = "# HZ S DB R 50\n";
    for (int k = 0; k < 100; ++k) text += std::to_string(1000000 + k) + " -1.25 -45.5\n";
    while (text.size() < 2 * kMiB) text += "! a remark of the measurement, kept with it\n";
    const std::string path = dir.file("a.s1p");
    writeFile(path, text);
    MappedFile f;
    ASSERT_EQ(f.open(path, 1ull << 28), ReadResult::Ok);
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kMiB + 5)), 0);
    Console con;
    NullDevice dev;
    auto v = std::make_unique<Viewer>(reflviewProgram(), con, dev);
    const LoadOutcome load = loadSweep(*v, f.data(), f.size(), "a.s1p");
    EXPECT_TRUE(load.ok) << load.reason;
    EXPECT_EQ(v->sd.sweep.read.size(), 100u);
}

// ---- the reader's reports ----

struct Reports : PointReceiver {
    std::vector<size_t> at;
    int points = 0;
    void begin(int, PairFormat, size_t) override {}
    void point(int, const ParameterPair*) override { ++points; }
    void reached(size_t bytes) override { at.push_back(bytes); }
};

TEST(BigFileLoad, ReaderReportsItsProgressAboutOncePerMib) {
    const std::string text = support::stressSweepFile(32767);  // about 4.6 MB
    Reports r;
    Network net;
    std::string reason;
    ASSERT_TRUE(readTouchstone(text.data(), text.size(), 2, net, reason, &r)) << reason;
    EXPECT_EQ(r.points, 32767);
    EXPECT_TRUE(net.pairs.empty());
    ASSERT_GE(r.at.size(), 3u);
    EXPECT_LT(r.at.back(), text.size());
    for (size_t i = 0; i < r.at.size(); ++i) {
        // At the end of the first line that passes a MiB past the report before.
        const size_t from = i == 0 ? 0 : r.at[i - 1];
        EXPECT_GE(r.at[i], from + kMiB);
        EXPECT_LT(r.at[i], from + kMiB + 200);
        EXPECT_EQ(text[r.at[i] - 1], '\n');
    }
}

// ---- the values kept ----

// Every parameter each choice of the field shows, as the load keeps it, against the file's
// own numbers (read whole) converted to the stores' floats.
void expectChoicesAsConverted(const Program& prog, const std::string& text,
                              const std::string& name) {
    SCOPED_TRACE(prog.name + (" " + name));
    Network full;
    std::string reason;
    ASSERT_TRUE(readTouchstone(text.data(), text.size(), touchstonePortCount(name), full, reason))
        << reason;
    Console con;
    NullDevice dev;
    auto v = std::make_unique<Viewer>(prog, con, dev);
    ASSERT_TRUE(loadSweep(*v, text.data(), text.size(), name).ok);
    const int ports = full.portCount;
    const int n = full.points();
    const int choices = ports > 2 ? portChoiceCount(prog, ports) : 1;
    for (int c = 1; c <= choices; ++c) {
        if (ports > 2) showPortChoice(*v, c);
        v->sd.show(kParamBoth);
        for (int i = 0; i < 2; ++i) {
            const Trace& t = v->sd.param[i];
            if (t.row > ports || t.col > ports) continue;
            ASSERT_EQ(static_cast<int>(t.db.size()), n) << t.label;
            std::vector<float> db(n), deg(n);
            const size_t stride = static_cast<size_t>(ports * ports);
            ASSERT_EQ(pairsToDbDeg(full.format, &full.pair(0, t.row, t.col), stride, n, db.data(),
                                   deg.data()),
                      -1);
            EXPECT_EQ(std::memcmp(t.db.data(), db.data(), n * sizeof(float)), 0) << t.label;
            EXPECT_EQ(std::memcmp(t.deg.data(), deg.data(), n * sizeof(float)), 0) << t.label;
            EXPECT_EQ(t.refImpedance, full.referenceImpedances[static_cast<size_t>(t.col - 1)]);
        }
    }
}

// A version 2 file of Y- or Z-parameters of `ports` ports with its own reference impedances.
std::string immittanceFile(char kind, int ports, int points) {
    std::string text = "[Version] 2.0\n# MHZ ";
    text += kind;
    text += " MA R 50\n[Number of Ports] " + std::to_string(ports) + "\n";
    if (ports == 2) text += "[Two-Port Data Order] 12_21\n";
    text += "[Number of Frequencies] " + std::to_string(points) + "\n[Reference]";
    for (int p = 0; p < ports; ++p) text += " " + std::to_string(25 + 10 * p);
    text += "\n[Network Data]\n";
    char number[64];
    for (int k = 0; k < points; ++k) {
        text += std::to_string(1 + k);
        for (int r = 0; r < ports; ++r) {
            for (int c = 0; c < ports; ++c) {
                const double scale = kind == 'Z' ? 40.0 : 0.02;
                const double m = (r == c ? 1.0 : 0.3 / (1 + r + c)) * scale * (1 + 0.01 * k);
                std::snprintf(number, sizeof number, " %.12g %.12g", m, 10.0 + 3.0 * k + r - c);
                text += number;
            }
            text += "\n";
        }
    }
    return text + "[End]\n";
}

TEST(BigFileLoad, KeptValuesAreTheStoresFloatsOfTheFilesNumbers) {
    for (const Program* prog : {&reflviewProgram(), &transviewProgram()}) {
        expectChoicesAsConverted(*prog, support::manyPortFile(16, 60), "c.s16p");
        expectChoicesAsConverted(*prog, support::manyPortFile(5, 70), "c.s5p");
        expectChoicesAsConverted(*prog, support::stressSweepFile(300), "s.s2p");
        expectChoicesAsConverted(*prog, support::circuitModelFile(false, 200), "f.s2p");
        expectChoicesAsConverted(*prog, immittanceFile('Z', 3, 60), "z.ts");
        expectChoicesAsConverted(*prog, immittanceFile('Y', 2, 60), "y.ts");
    }
    expectChoicesAsConverted(reflviewProgram(), support::circuitModelFile(true, 100), "r.s1p");
}

// A point that cannot be converted to S refuses the file only when the rest of it reads:
// any other fault is named first, as when the conversion came after the reading.
TEST(BigFileLoad, SingularPointIsNamedOnlyWhenTheRestOfTheFileReads) {
    const std::string singular =
        "# MHZ Z RI R 50\n"
        "1 1 0 1 0 1 0 1 0\n"    // Zn + I = [[2, 1], [1, 2]]
        "2 -1 0 0 0 0 0 0 0\n";  // Zn + I = [[0, 0], [0, 1]]: singular
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {singular, "Z + Zref singular at 2 MHz"},
        {singular + "3 1 0 0 0 0 0 1\n", "line 4: 9 numbers expected, 8 found"},
        {singular + "1.5 1 0 0 0 0 0 1 0\n", "frequencies fall at line 4"},
    };
    for (const auto& c : cases) {
        Network net;
        std::string reason;
        EXPECT_FALSE(readTouchstone(c.text.data(), c.text.size(), 2, net, reason));
        EXPECT_EQ(reason, c.reason);
        Reports r;
        EXPECT_FALSE(readTouchstone(c.text.data(), c.text.size(), 2, net, reason, &r));
        EXPECT_EQ(reason, c.reason);
    }
}

}  // namespace
