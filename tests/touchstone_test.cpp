// The Touchstone reader: accepted layouts, the option line, conversions into hertz, dB and
// degrees, the refusals, and the stores it leaves alone.
#include "formats/touchstone.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "core/program.h"
#include "quantities/derive_sweep.h"

namespace {

constexpr double kPi7 = 3.1415926;  // the viewers' pi, for expected angles from RI pairs
constexpr float kUntouched = 12345.0f;

// A temporary directory that is the current directory while the object lives.
class TempCwd {
  public:
    TempCwd() {
        char tmpl[] = "/tmp/touchstone_test_XXXXXX";
        const char* d = mkdtemp(tmpl);
        if (d == nullptr) std::abort();
        dir_ = d;
        char buf[4096];
        if (getcwd(buf, sizeof buf) == nullptr) std::abort();
        old_ = buf;
        if (chdir(dir_.c_str()) != 0) std::abort();
    }
    ~TempCwd() {
        if (chdir(old_.c_str()) != 0) std::abort();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void write(const std::string& name, const std::string& text) const {
        std::FILE* f = std::fopen(name.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }

  private:
    std::string dir_;
    std::string old_;
};

void markUntouched(SweepData& sd) {
    for (auto* v : {&sd.s11Db, &sd.s11Deg, &sd.s22Db, &sd.s22Deg, &sd.s21Db, &sd.s21Deg, &sd.s12Db,
                    &sd.s12Deg})
        std::fill(v->begin(), v->end(), kUntouched);
}

struct ReadOutcome {
    bool ok = false;
    int nRead = -1;
};

ReadOutcome readFile(ProgramKind kind, const std::string& name, const std::string& text,
                     ViewerState& st, SweepData& sd) {
    TempCwd cwd;
    cwd.write(name, text);
    ReadOutcome r;
    r.ok = readTouchstone(name, kind, st, sd, r.nRead);
    return r;
}

ReadOutcome readRefl(const std::string& name, const std::string& text, SweepData& sd) {
    ViewerState st;
    return readFile(ProgramKind::Reflview, name, text, st, sd);
}

ReadOutcome readTrans(const std::string& text, SweepData& sd) {
    ViewerState st;
    return readFile(ProgramKind::Transview, "t.s2p", text, st, sd);
}

// n one-port lines "f db deg" with the frequency counting up from 1 MHz in 1 MHz steps.
std::string onePortLines(int n, const char* eol = "\n") {
    std::string s;
    char line[128];
    for (int i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line, "%d -0.5 -12.3%s", 1000000 * (i + 1), eol);
        s += line;
    }
    return s;
}

// n two-port lines: f, then the pairs of S11, S21, S12, S22 as (-1,-11), (-2,-22), ...
std::string twoPortLines(int n) {
    std::string s;
    char line[256];
    for (int i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line, "%d -1 -11 -2 -22 -3 -33 -4 -44\n", 1000000 * (i + 1));
        s += line;
    }
    return s;
}

// ---- The accepted layout ----

TEST(TouchstoneReader, FiftyPointOnePortFileWithCommentsLoads) {
    SweepData sd;
    const std::string text =
        "! first comment\n! second comment\n# HZ S DB R 50\n" + onePortLines(50);
    ReadOutcome r = readRefl("load.s1p", text, sd);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.nRead, 50);
    EXPECT_DOUBLE_EQ(sd.freqRead[0], 1e6);
    EXPECT_DOUBLE_EQ(sd.freqRead[49], 50e6);
    EXPECT_EQ(sd.s11Db[49], -0.5f);
    EXPECT_EQ(sd.s11Deg[49], -12.3f);
}

TEST(TouchstoneReader, FortyNineLinesAreCountedForTheCallerToRefuse) {
    SweepData sd;
    ReadOutcome r = readRefl("load.s1p", "! c\n# HZ S DB R 50\n" + onePortLines(49), sd);
    EXPECT_EQ(r.nRead, 49);
}

TEST(TouchstoneReader, RunsOfBlanksAndExponents) {
    SweepData sd;
    ReadOutcome r = readRefl("x.s1p", "# HZ S DB R 50\n  1.5E+06  -3.2e-1   45\n", sd);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.nRead, 1);
    EXPECT_DOUBLE_EQ(sd.freqRead[0], 1.5e6);
    EXPECT_EQ(sd.s11Db[0], -0.32f);
    EXPECT_EQ(sd.s11Deg[0], 45.0f);
}

TEST(TouchstoneReader, RealWorldShapesReadAlike) {
    // Each variant holds the same two points 1 MHz (-1 dB, 10 deg) and 2 MHz (-2 dB, 20 deg).
    struct Case {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        {"plain", "# HZ S DB R 50\n1e6 -1 10\n2e6 -2 20\n"},
        {"CRLF", "# HZ S DB R 50\r\n1e6 -1 10\r\n2e6 -2 20\r\n"},
        {"trailing blanks", "# HZ S DB R 50 \n1e6 -1 10 \n2e6 -2 20  \r\n"},
        {"tabs", "#\tHZ\tS\tDB\tR\t50\n1e6\t-1\t10\n\t2e6 \t -2\t\t20\n"},
        {"comments between lines", "! head\n# HZ S DB R 50\n! a\n1e6 -1 10\n!b\n! c\n2e6 -2 20\n"},
        {"blank lines", "\n# HZ S DB R 50\n\n1e6 -1 10\n   \n\t\n\r\n2e6 -2 20\n\n"},
        {"text lines without numbers", "# HZ S DB R 50\nDATA\n1e6 -1 10\nxyz\n2e6 -2 20\nSTOP\n"},
        {"comment after the numbers", "# HZ S DB R 50\n1e6 -1 10!one\n2e6 -2 20 ! two\n"},
        {"no line feed at the end", "# HZ S DB R 50\n1e6 -1 10\n2e6 -2 20"},
        {"CR at the end", "# HZ S DB R 50\n1e6 -1 10\n2e6 -2 20\r"},
        {"leading plus", "# HZ S DB R 50\n+1e6 -1 +10\n+2e+6 -2 +20\n"},
        {"blank lines before the option line", "\n\n# HZ S DB R 50\n1e6 -1 10\n2e6 -2 20\n"},
        {"byte order mark", "\xEF\xBB\xBF# HZ S DB R 50\n1e6 -1 10\n2e6 -2 20\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SweepData sd;
        markUntouched(sd);
        ReadOutcome r = readRefl("v.s1p", c.text, sd);
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.nRead, 2);
        EXPECT_DOUBLE_EQ(sd.freqRead[0], 1e6);
        EXPECT_DOUBLE_EQ(sd.freqRead[1], 2e6);
        EXPECT_EQ(sd.s11Db[0], -1.0f);
        EXPECT_EQ(sd.s11Deg[0], 10.0f);
        EXPECT_EQ(sd.s11Db[1], -2.0f);
        EXPECT_EQ(sd.s11Deg[1], 20.0f);
        EXPECT_EQ(sd.s11Db[2], kUntouched);
    }
}

TEST(TouchstoneReader, NumberTokensTakeTheirLongestLeadingNumber) {
    struct Case {
        const char* token;
        float expected;
    };
    const Case cases[] = {
        {"1,5", 1.0f},   {"-2,75", -2.0f}, {"+9.65e-01", 0.965f}, {"1e", 1.0f},
        {"1e+", 1.0f},   {"-", 0.0f},      {".", 0.0f},           {".5", 0.5f},
        {"5.", 5.0f},    {"+-5", 0.0f},    {"--5", 0.0f},         {"1.2.3", 1.2f},
        {"e5", 0.0f},    {"-.5E1", -5.0f}, {"1e-400", 0.0f},      {"12-3", 12.0f},
        {"1\r2", 12.0f},  // a carriage return inside a number is passed over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        SweepData sd;
        ReadOutcome r =
            readRefl("n.s1p", std::string("# HZ S DB R 50\n1000 ") + c.token + " 7\n", sd);
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.nRead, 1);
        EXPECT_FLOAT_EQ(sd.s11Db[0], c.expected);
        EXPECT_EQ(sd.s11Deg[0], 7.0f);
    }
}

TEST(TouchstoneReader, EveryByteInsideANumberIsDecidedAlikeNearAndFarFromTheEnd) {
    // The number scan takes sixteen bytes at a time where the buffer allows and one at a time
    // near its end; both must decide every byte value the same way.
    for (const char* mantissa : {"5", "5.0000000000000000000"}) {
        for (int b = 0; b < 256; ++b) {
            SCOPED_TRACE(testing::Message() << mantissa << " byte " << b);
            const std::string line =
                std::string("1000 ") + mantissa + static_cast<char>(b) + "7 3\n";
            const std::string nearEnd = "# HZ S DB R 50\n" + line;
            const std::string farFromEnd = nearEnd + "! " + std::string(40, 'x') + "\n";
            SweepData a;
            SweepData c;
            int na = -1;
            int nc = -1;
            const bool okA =
                parseTouchstone(nearEnd.data(), nearEnd.size(), ProgramKind::Reflview, 1, a, na);
            const bool okC = parseTouchstone(farFromEnd.data(), farFromEnd.size(),
                                             ProgramKind::Reflview, 1, c, nc);
            ASSERT_EQ(okA, okC);
            ASSERT_EQ(na, nc);
            EXPECT_EQ(a.s11Db[0], c.s11Db[0]);
            const bool numberChar = (b >= '0' && b <= '9') || b == '+' || b == '-' || b == '.' ||
                                    b == ',' || b == 'E' || b == 'e';
            const bool ends = b == ' ' || b == '\t' || b == '\n' || b == '!' || b == '#';
            if (!numberChar && !ends) {
                // Passed over: the token reads on as 57.
                ASSERT_TRUE(okA);
                EXPECT_FLOAT_EQ(a.s11Db[0],
                                std::string(mantissa) == "5" ? 57.0f : 5.00000000000000000007f);
            }
            if (ends) {
                EXPECT_FALSE(okA);
            }
        }
    }
}

TEST(TouchstoneReader, FrequencyKeepsDoublePrecision) {
    SweepData sd;
    ReadOutcome r = readRefl("f.s1p", "# HZ S DB R 50\n1234567.8912345678 0 0\n", sd);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(sd.freqRead[0], 1234567.8912345678);
}

TEST(TouchstoneReader, TokenOfSixtyFourCharactersIsTheLongestAccepted) {
    const std::string t64 = "1." + std::string(62, '0');
    const std::string t65 = t64 + "0";
    SweepData sd;
    EXPECT_TRUE(readRefl("a.s1p", "# HZ S DB R 50\n1000 " + t64 + " 0\n", sd).ok);
    EXPECT_EQ(sd.s11Db[0], 1.0f);
    EXPECT_FALSE(readRefl("a.s1p", "# HZ S DB R 50\n1000 " + t65 + " 0\n", sd).ok);
    // Also when the long token is broken up by ignored bytes, and in a dropped column.
    EXPECT_FALSE(readRefl("a.s1p", "# HZ S DB R 50\n1000 " + t64 + "\r0 0\n", sd).ok);
    std::string line = "1000 1 2 " + t65 + " 4 5 6 7 8\n";
    EXPECT_FALSE(readRefl("a.s2p", "# HZ S DB R 50\n" + line, sd).ok);
}

// ---- The option line ----

TEST(TouchstoneReader, OptionLineDeclaresUnitFormatAndReference) {
    const double db05 = 20.0 * std::log10(0.5);
    struct Case {
        const char* option;
        const char* data;  // one one-port line
        double hz;
        double db;
        double deg;
        double r0;
    };
    const Case cases[] = {
        {"# HZ S DB R 50", "100 -3 45", 100, -3, 45, 50},
        {"# KHZ S DB R 50", "100 -3 45", 1e5, -3, 45, 50},
        {"# MHZ S MA R 75", "10 0.5 -30", 1e7, db05, -30, 75},
        {"# GHz S RI R 50", "1.5 0.6 0.8", 1.5e9, 0.0, std::atan2(0.8, 0.6) * 180 / kPi7, 50},
        {"# ghz s ri r 50", "2 0 -0.5", 2e9, db05, -90.0 * 3.141592653589793 / kPi7, 50},
        {"#", "2 0.5 10", 2e9, db05, 10, 50},  // defaults: GHz, S, MA, R 50
        {"# S", "2 0.5 10", 2e9, db05, 10, 50},
        {"# R 75 DB S MHz", "3 -6 90", 3e6, -6, 90, 75},
        {"#MHz\tS\tRI\tR\t50", "1 -0.5 0", 1e6, db05, 180.0 * 3.141592653589793 / kPi7, 50},
        {"# HZ S DB R 50 ! written by a tool", "7 -1 -2", 7, -1, -2, 50},
        {"# HZ S DB R 50!no blank", "7 -1 -2", 7, -1, -2, 50},
        {"# HZ S DB R 50\r", "7 -1 -2", 7, -1, -2, 50},
        {"# HZ S DB R 50 FOO BAR V2", "7 -1 -2", 7, -1, -2, 50},
        {"# MHZ GHZ S DB", "7 -1 -2", 7e9, -1, -2, 50},  // the last unit stands
        {"# HZ S MA R 50", "7 0 33", 7, -400, 33, 50},   // magnitude 0
        {"# HZ S RI R 50", "7 0 0", 7, -400, 0, 50},
        {"# HZ S MA R 50", "7 -0.5 30", 7, db05, -150, 50},  // negative magnitude: turned
        {"# HZ S MA R 50", "7 -0.5 -30", 7, db05, 150, 50},
        {"# HZ S MA R 1e-3", "7 1 0", 7, 0, 0, 1e-3},
        {"# HZ S DB R +50.5", "7 1 0", 7, 1, 0, 50.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        SweepData sd;
        sd.refImpedance = -1;
        ReadOutcome r = readRefl("o.s1p", std::string(c.option) + "\n" + c.data + "\n", sd);
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.nRead, 1);
        EXPECT_DOUBLE_EQ(sd.freqRead[0], c.hz);
        EXPECT_FLOAT_EQ(sd.s11Db[0], static_cast<float>(c.db));
        EXPECT_NEAR(sd.s11Deg[0], c.deg, 1e-5);
        EXPECT_DOUBLE_EQ(sd.refImpedance, c.r0);
    }
}

TEST(TouchstoneReader, TwoPortPairsConvertedInTheirOwnColumns) {
    // RI two-port in transview: S21 = 0.3 + 0.4j (|0.5|), S12 = -0.1 (0.1 at 180 degrees).
    SweepData sd;
    ReadOutcome r = readTrans("# MHZ S RI R 50\n100 9 9 0.3 0.4 -0.1 0 9 9\n", sd);
    ASSERT_TRUE(r.ok);
    EXPECT_DOUBLE_EQ(sd.freqRead[0], 1e8);
    EXPECT_FLOAT_EQ(sd.s21Db[0], static_cast<float>(20 * std::log10(0.5)));
    EXPECT_NEAR(sd.s21Deg[0], std::atan2(0.4, 0.3) * 180 / kPi7, 1e-5);
    EXPECT_FLOAT_EQ(sd.s12Db[0], -20.0f);
    EXPECT_NEAR(sd.s12Deg[0], 3.141592653589793 * 180 / kPi7, 1e-5);
}

// ---- Refusals ----

TEST(TouchstoneReader, FilesThatAreNotCompatible) {
    const std::string one = "1000 -1 10\n";
    const std::string two = "1000 -1 -11 -2 -22 -3 -33 -4 -44\n";
    struct Case {
        const char* what;
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"number before the option line", "a.s1p", one + "# HZ S DB R 50\n" + one},
        {"data without an option line", "a.s1p", one},
        {"second option line", "a.s1p", "# HZ S DB R 50\n" + one + "# HZ S DB R 50\n" + one},
        {"second bare hash after the data", "a.s1p", "# HZ S DB R 50\n" + one + "#\n"},
        {"hash inside a data line", "a.s1p", "# HZ S DB R 50\n1000 -1 10 #\n"},
        {"Y parameters", "a.s1p", "# HZ Y RI R 50\n" + one},
        {"Z parameters", "a.s1p", "# MHZ z ma r 50\n" + one},
        {"H parameters", "a.s2p", "# HZ H DB R 50\n" + two},
        {"G parameters", "a.s2p", "# HZ G DB R 50\n" + two},
        {"R zero", "a.s1p", "# HZ S DB R 0\n" + one},
        {"R negative", "a.s1p", "# HZ S DB R -50\n" + one},
        {"R without value", "a.s1p", "# HZ S DB R\n" + one},
        {"R without value before comment", "a.s1p", "# HZ S DB R ! 50\n" + one},
        {"R not a number", "a.s1p", "# HZ S DB R abc\n" + one},
        {"R infinite", "a.s1p", "# HZ S DB R 1e400\n" + one},
        {"one-port line of two numbers", "a.s1p", "# HZ S DB R 50\n1000 -1\n"},
        {"one-port line of four numbers", "a.s1p", "# HZ S DB R 50\n1000 -1 10 5\n"},
        {"two-port data in a one-port file", "a.s1p", "# HZ S DB R 50\n" + two},
        {"two-port line of eight numbers", "a.s2p", "# HZ S DB R 50\n1000 1 2 3 4 5 6 7\n"},
        {"two-port line of ten numbers", "a.s2p", "# HZ S DB R 50\n1000 1 2 3 4 5 6 7 8 9\n"},
        {"infinite stored value", "a.s1p", "# HZ S DB R 50\n1000 1e400 10\n"},
        {"negative infinite frequency", "a.s1p", "# HZ S DB R 50\n-1e400 1 10\n"},
        {"infinite dropped value", "a.s2p", "# HZ S DB R 50\n1000 1 2 1e999 4 5 6 7 8\n"},
        {"infinite dropped value, long exponent", "a.s2p",
         "# HZ S DB R 50\n1000 1 2 1e+000000309 4 5 6 7 8\n"},
        {"frequency infinite in hertz", "a.s1p", "# GHZ S DB R 50\n1e300 1 10\n"},
        {"dB beyond single precision", "a.s1p", "# HZ S DB R 50\n1000 1e39 10\n"},
        {"RI pair of infinite magnitude", "a.s1p", "# HZ S RI R 50\n1000 1.7e308 1.7e308\n"},
        // Values that are not finite, spelled out with a sign (the sign alone would read as 0).
        {"minus inf in dB", "a.s1p", "# HZ S DB R 50\n1000 -inf 10\n"},
        {"signed nan", "a.s1p", "# HZ S DB R 50\n1000 -0.5 -nan\n"},
        {"plus Infinity", "a.s1p", "# HZ S MA R 50\n+Infinity 0.5 10\n"},
        {"nan with a payload", "a.s1p", "# HZ S DB R 50\n1000 -nan(ind) 10\n"},
        {"minus INF at the end of the file", "a.s1p", "# HZ S DB R 50\n1000 10 -INF"},
        {"signed NaN in a dropped column", "a.s2p", "# HZ S DB R 50\n1000 1 2 -NaN 4 5 6 7 8\n"},
        {"empty file", "a.s1p", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SweepData sd;
        EXPECT_FALSE(readRefl(c.name, c.text, sd).ok);
    }
}

TEST(TouchstoneReader, LargeButFiniteNumbersAreKept) {
    SweepData sd;
    ReadOutcome r = readRefl(
        "a.s2p", "# HZ S DB R 50\n1000 1 2 1e99 4 5 6 7 8\n1001 1 2 9e307 4 5 6 7 8\n", sd);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.nRead, 2);
    r = readRefl("a.s1p", "# HZ S MA R 50\n1e300 1e-300 0\n", sd);
    ASSERT_TRUE(r.ok);
    EXPECT_FLOAT_EQ(sd.s11Db[0], -6000.0f);
}

TEST(TouchstoneReader, FilesThatCannotBeReadAreRefused) {
    TempCwd cwd;
    ViewerState st;
    SweepData sd;
    int n = 0;
    EXPECT_FALSE(readTouchstone("missing.s1p", ProgramKind::Reflview, st, sd, n));
    ASSERT_EQ(mkdir("folder.s1p", 0755), 0);
    EXPECT_FALSE(readTouchstone("folder.s1p", ProgramKind::Reflview, st, sd, n));
    ASSERT_EQ(mkfifo("pipe.s2p", 0644), 0);
    EXPECT_FALSE(readTouchstone("pipe.s2p", ProgramKind::Transview, st, sd, n));  // no hang
    // Larger than 256 MB: refused without being read (a sparse file costs no space).
    cwd.write("huge.s1p", "# HZ S DB R 50\n");
    ASSERT_EQ(truncate("huge.s1p", 256ll * 1024 * 1024 + 1), 0);
    EXPECT_FALSE(readTouchstone("huge.s1p", ProgramKind::Reflview, st, sd, n));
}

TEST(TouchstoneReader, UpTo32767PointsFit) {
    SweepData sd;
    std::string text = "# HZ S DB R 50\n";
    std::string lines;
    lines.reserve(kMaxPoints * 12);
    for (int i = 0; i < kMaxPoints; ++i) lines += std::to_string(i + 1) + " -1 2\n";
    ReadOutcome r = readRefl("big.s1p", text + lines, sd);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.nRead, kMaxPoints);
    EXPECT_DOUBLE_EQ(sd.freqRead[kMaxPoints - 1], kMaxPoints);
    sd.freqRead[kMaxPoints] = -7;
    r = readRefl("big.s1p", text + lines + "40000 -1 2\n", sd);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(sd.freqRead[kMaxPoints], -7);  // nothing written past the last point
}

// ---- Two-port specifics ----

TEST(TouchstoneReader, ReflviewDecidesTwoPortFromTheNameIgnoringCase) {
    struct Case {
        const char* name;
        int ports;
    };
    const Case cases[] = {{"a.s2p", 2}, {"a.S2P", 2}, {"a.S2p", 2}, {"a.s2P", 2},
                          {"a.s1p", 1}, {"a.S1P", 1}, {"s2p", 2},   {"a.s2pX", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerState st;
        SweepData sd;
        markUntouched(sd);
        const std::string data = c.ports == 2 ? twoPortLines(3) : onePortLines(3);
        ReadOutcome r = readFile(ProgramKind::Reflview, c.name, "# HZ S DB R 50\n" + data, st, sd);
        EXPECT_EQ(st.portCount, c.ports);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.nRead, 3);
        if (c.ports == 2) {
            EXPECT_EQ(sd.s11Db[2], -1.0f);
            EXPECT_EQ(sd.s11Deg[2], -11.0f);
            EXPECT_EQ(sd.s22Db[2], -4.0f);
            EXPECT_EQ(sd.s22Deg[2], -44.0f);
        } else {
            EXPECT_EQ(sd.s22Db[0], kUntouched);
        }
        EXPECT_EQ(sd.s21Db[0], kUntouched);
        EXPECT_EQ(sd.s12Db[0], kUntouched);
    }
}

TEST(TouchstoneReader, TransviewStoresOnlyS21AndS12) {
    ViewerState st;
    st.portCount = 1;
    SweepData sd;
    markUntouched(sd);
    ReadOutcome r =
        readFile(ProgramKind::Transview, "x.S1P", "# HZ S DB R 50\n" + twoPortLines(2), st, sd);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.nRead, 2);
    EXPECT_EQ(st.portCount, 1);  // transview leaves the port count alone
    EXPECT_EQ(sd.s21Db[1], -2.0f);
    EXPECT_EQ(sd.s21Deg[1], -22.0f);
    EXPECT_EQ(sd.s12Db[1], -3.0f);
    EXPECT_EQ(sd.s12Deg[1], -33.0f);
    EXPECT_EQ(sd.s11Db[0], kUntouched);
    EXPECT_EQ(sd.s22Db[0], kUntouched);
}

TEST(TouchstoneReader, NoiseParametersEndTheTwoPortData) {
    const std::string head = "# MHZ S MA R 50\n";
    const std::string data =
        "100 0.1 10 2 -20 0.01 30 0.2 40\n"
        "200 0.1 10 2 -20 0.01 30 0.2 40\n"
        "300 0.1 10 2 -20 0.01 30 0.2 40\n";
    struct Case {
        const char* what;
        std::string tail;
        bool ok;
        int points;
    };
    const Case cases[] = {
        {"noise block at a lower frequency", "! noise\n100 1.5 0.3 45 0.4\n200 1.6 0.3 46 0.4\n",
         true, 3},
        {"noise block at the last frequency", "300 1.5 0.3 45 0.4\nanything 1 2\n", true, 3},
        {"five numbers above the last frequency", "400 1.5 0.3 45 0.4\n", false, 0},
        {"noise line without a line feed", "50 1.5 0.3 45 0.4", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (ProgramKind kind : {ProgramKind::Reflview, ProgramKind::Transview}) {
            ViewerState st;
            SweepData sd;
            ReadOutcome r = readFile(kind, "n.s2p", head + data + c.tail, st, sd);
            EXPECT_EQ(r.ok, c.ok);
            if (c.ok) {
                EXPECT_EQ(r.nRead, c.points);
            }
        }
    }
    // A one-port file has no noise block: a five-number line is refused.
    SweepData sd;
    EXPECT_FALSE(readRefl("n.s1p", "# HZ S DB R 50\n100 1 2\n50 1 2 3 4\n", sd).ok);
    // Nor does a five-number line before any data count as one.
    EXPECT_FALSE(readTrans("# HZ S DB R 50\n100 1 2 3 4\n", sd).ok);
}

TEST(TouchstoneReader, CommentAfterTheNumbersEndsTheLine) {
    SweepData sd;
    ReadOutcome r = readRefl("c.s1p", "# HZ S DB R 50\n1000 -1 45!x 9 9\n2000 -2 46\n", sd);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.nRead, 2);
    EXPECT_EQ(sd.s11Deg[0], 45.0f);
    EXPECT_DOUBLE_EQ(sd.freqRead[1], 2000);
    EXPECT_EQ(sd.s11Db[1], -2.0f);
    // The comment does not carry the column count over to the next line.
    EXPECT_FALSE(readRefl("c.s1p", "# HZ S DB R 50\n1000 -1 ! 45\n2000 -2 46\n", sd).ok);
}

TEST(TouchstoneReader, FailedReadLeavesTheLoadedSweepAlone) {
    const Program& prog = reflviewProgram();
    ViewerState st;
    SweepData sd;
    TempCwd cwd;
    std::string good = "# MHZ S DB R 75\n";
    for (int i = 0; i < 60; ++i) good += std::to_string(1 + i) + " -10 " + std::to_string(i) + "\n";
    cwd.write("good.s1p", good);
    int n = 0;
    ASSERT_TRUE(readTouchstone("good.s1p", readerKind(prog), st, sd, n));
    deriveSweep(prog, st, sd, n);
    const std::vector<double> curve1 = sd.curve1;
    const double fmax = st.freqMax;
    cwd.write("bad.s1p", "# HZ S DB R 50\n1 2 3\n4 5\n");
    EXPECT_FALSE(readTouchstone("bad.s1p", readerKind(prog), st, sd, n));
    EXPECT_EQ(sd.pointCount, 60);
    EXPECT_EQ(st.freqMax, fmax);
    EXPECT_EQ(sd.curve1, curve1);
    EXPECT_EQ(sd.refImpedance, 75.0);
}

}  // namespace
