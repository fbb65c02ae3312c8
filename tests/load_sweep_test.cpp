// Loading a file into a viewer: which traces each program's table fills, the port count, the
// refusals of the load itself (too few points, values beyond the stores, files that cannot be
// read), the state a load leaves, and what a refusal leaves alone.
#include "shell/load_sweep.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "core/port_choices.h"
#include "core/program.h"
#include "platform/screen_text.h"
#include "quantities/derive_sweep.h"
#include "shell/shell.h"
#include "tests/display_fixture.h"
#include "tests/support/delay_by_steps.h"
#include "tests/support/load.h"
#include "tests/support/null_device.h"
#include "tests/support/scratch_dir.h"

namespace {

struct Loaded {
    explicit Loaded(const Program& p) : v(p, con, dev) {}
    Console con;
    support::NullDevice dev;
    Viewer v;
};

// The trace of S(row, col), filled or not as told.
void expectTraceOf(const Trace& t, int row, int col, bool filled) {
    EXPECT_EQ(t.row, row);
    EXPECT_EQ(t.col, col);
    EXPECT_EQ(t.filled, filled);
}

// The "Parameter:" field set to both parameters, and the points converted again.
void showBoth(Viewer& v) {
    v.st.paramChoice = kParamBoth;
    recomputeAllPoints(v.prog, v.st, v.sd);
}

// n one-port lines "f db deg" with the frequency counting up from 1 MHz in 1 MHz steps.
std::string onePortLines(int n) {
    std::string s;
    char line[128];
    for (int i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line, "%d -0.5 -12.3\n", 1000000 * (i + 1));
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

// n two-port lines of one frequency step holding the same eight numbers.
std::string twoPortLinesOf(int n, const char* pairs) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::to_string(1000000 * (i + 1)) + " " + pairs + "\n";
    return s;
}

TEST(LoadSweep, FiftyPointOnePortFileLoads) {
    Loaded l(reflviewProgram());
    const LoadOutcome load =
        support::loadText(l.v, "! c\n# HZ S DB R 75\n" + onePortLines(50), "load.s1p");
    ASSERT_TRUE(load.ok) << load.reason;
    EXPECT_EQ(load.reason, "");
    const SweepData& sd = l.v.sd;
    EXPECT_EQ(sd.pointCount, 50);
    ASSERT_EQ(sd.sweep.read.size(), 50u);
    EXPECT_DOUBLE_EQ(sd.sweep.read[0], 1e6);
    EXPECT_DOUBLE_EQ(sd.sweep.read[49], 50e6);
    // s11 is converted; the second trace, s22, waits for the field (and the file has none).
    expectTraceOf(sd.param[0], 1, 1, true);
    ASSERT_EQ(sd.param[0].count(), 50);
    EXPECT_EQ(sd.param[0].db[49], -0.5f);
    EXPECT_EQ(sd.param[0].deg[49], -12.3f);
    EXPECT_EQ(sd.param[0].refImpedance, 75.0);
    expectTraceOf(sd.param[1], 2, 2, false);
    EXPECT_EQ(sd.param[1].count(), 0);
    EXPECT_EQ(l.v.st.portCount, 1);
    EXPECT_DOUBLE_EQ(l.v.st.freqMin, 1e6);
    EXPECT_DOUBLE_EQ(l.v.st.freqMax, 50e6);
}

TEST(LoadSweep, FewerThanTwoPointsAreRefused) {
    struct Case {
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"# HZ S DB R 50\n" + onePortLines(1), "1 point; at least 2 are needed"},
        {"# HZ S DB R 50\n", "0 points; at least 2 are needed"},
    };
    for (const Case& c : cases) {
        Loaded l(reflviewProgram());
        const LoadOutcome load = support::loadText(l.v, c.text, "few.s1p");
        EXPECT_FALSE(load.ok);
        EXPECT_EQ(load.reason, c.reason);
    }
}

TEST(LoadSweep, ReflviewTakesThePortCountFromTheNameIgnoringCase) {
    struct Case {
        const char* name;
        int ports;
    };
    // A name that declares no port count is read as a one-port file.
    const Case cases[] = {{"a.s2p", 2}, {"a.S2P", 2}, {"a.S2p", 2},  {"a.s2P", 2}, {"a.s1p", 1},
                          {"a.S1P", 1}, {"s2p", 1},   {"a.s2pX", 1}, {"a.ts", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded l(reflviewProgram());
        const std::string data = c.ports == 2 ? twoPortLines(50) : onePortLines(50);
        const LoadOutcome load = support::loadText(l.v, "# HZ S DB R 50\n" + data, c.name);
        ASSERT_TRUE(load.ok) << load.reason;
        EXPECT_EQ(l.v.st.portCount, c.ports);
        const SweepData& sd = l.v.sd;
        EXPECT_EQ(sd.pointCount, 50);
        // The traces are of s11 and s22 only, whatever the file holds.
        expectTraceOf(sd.param[0], 1, 1, true);
        expectTraceOf(sd.param[1], 2, 2, false);
        ASSERT_EQ(sd.param[0].count(), 50);
        if (c.ports == 2) {
            EXPECT_EQ(sd.param[0].db[2], -1.0f);
            EXPECT_EQ(sd.param[0].deg[2], -11.0f);
            // s22 is converted when the field first shows it.
            EXPECT_EQ(sd.param[1].count(), 0);
            showBoth(l.v);
            expectTraceOf(sd.param[1], 2, 2, true);
            ASSERT_EQ(sd.param[1].count(), 50);
            EXPECT_EQ(sd.param[1].db[2], -4.0f);
            EXPECT_EQ(sd.param[1].deg[2], -44.0f);
        } else {
            EXPECT_EQ(sd.param[0].db[2], -0.5f);
            EXPECT_EQ(sd.param[1].count(), 0);
        }
    }
    // A two-port file under a one-port name is read as one-port lines, and refused.
    Loaded l(reflviewProgram());
    const LoadOutcome load = support::loadText(l.v, "# HZ S DB R 50\n" + twoPortLines(50), "a.s1p");
    EXPECT_EQ(load.reason, "line 2: 3 numbers expected, 9 found");
}

TEST(LoadSweep, TransviewStoresOnlyS21AndS12AndRefusesOnePortFiles) {
    // A one-port file has no transmission; a name that declares no port count is read as a
    // two-port file.
    for (const char* name : {"x.S1P", "x.ts"}) {
        Loaded one(transviewProgram());
        EXPECT_EQ(support::loadText(one.v, "# HZ S DB R 50\n" + onePortLines(50), name).reason,
                  std::string(name) == "x.ts" ? "line 2: 9 numbers expected, 3 found"
                                              : "a one-port file has no transmission to show");
    }
    Loaded l(transviewProgram());
    const LoadOutcome load = support::loadText(l.v, "# HZ S DB R 50\n" + twoPortLines(50), "x.txt");
    ASSERT_TRUE(load.ok) << load.reason;
    const SweepData& sd = l.v.sd;
    EXPECT_EQ(sd.pointCount, 50);
    EXPECT_EQ(l.v.st.portCount, 2);
    // The traces are of s21 and s12; no trace holds s11 or s22.
    expectTraceOf(sd.param[0], 2, 1, true);
    ASSERT_EQ(sd.param[0].count(), 50);
    EXPECT_EQ(sd.param[0].db[1], -2.0f);
    EXPECT_EQ(sd.param[0].deg[1], -22.0f);
    expectTraceOf(sd.param[1], 1, 2, false);  // converted when the field first shows it
    EXPECT_EQ(sd.param[1].count(), 0);
    showBoth(l.v);
    expectTraceOf(sd.param[1], 1, 2, true);
    ASSERT_EQ(sd.param[1].count(), 50);
    EXPECT_EQ(sd.param[1].db[1], -3.0f);
    EXPECT_EQ(sd.param[1].deg[1], -33.0f);
    // The first trace is still s21's.
    EXPECT_EQ(sd.param[0].db[1], -2.0f);
}

TEST(LoadSweep, ValuesBeyondTheStoresOfTheShownParametersAreRefused) {
    // Line 5 of each file holds a value that single precision cannot hold once in dB and
    // degrees: refused where the program shows that parameter, kept where it does not.
    auto withLine5 = [](const std::string& option, const std::string& line, bool twoPort) {
        std::string lines = twoPort ? twoPortLines(60) : onePortLines(60);
        // Line 2 is the first data line; the third data line is line 5 after "! c\n".
        std::string text = "! c\n" + option + "\n";
        size_t pos = 0;
        for (int k = 0; k < 2; ++k) pos = lines.find('\n', pos) + 1;
        const size_t next = lines.find('\n', pos) + 1;
        return text + lines.substr(0, pos) + line + "\n" + lines.substr(next);
    };
    struct Case {
        const char* what;
        const Program& prog;
        const char* name;
        std::string text;
        const char* reason;  // "" when the file loads
    };
    const Case cases[] = {
        {"dB beyond single precision", reflviewProgram(), "a.s1p",
         withLine5("# HZ S DB R 50", "3000000 1e39 10", false), "line 5: a value out of range"},
        {"angle beyond single precision", reflviewProgram(), "a.s1p",
         withLine5("# HZ S DB R 50", "3000000 1 -1e39", false), "line 5: a value out of range"},
        {"RI pair of infinite magnitude", reflviewProgram(), "a.s1p",
         withLine5("# HZ S RI R 50", "3000000 1.7e308 1.7e308", false),
         "line 5: a value out of range"},
        {"S22 beyond single precision in reflview", reflviewProgram(), "a.s2p",
         withLine5("# HZ S DB R 50", "3000000 1 2 3 4 5 6 1e39 8", true),
         "line 5: a value out of range"},
        {"S21 beyond single precision in transview", transviewProgram(), "a.s2p",
         withLine5("# HZ S DB R 50", "3000000 1 2 1e39 4 5 6 7 8", true),
         "line 5: a value out of range"},
        {"S11 beyond single precision in transview", transviewProgram(), "a.s2p",
         withLine5("# HZ S DB R 50", "3000000 1e39 2 3 4 5 6 7 8", true), ""},
        {"S21 beyond single precision in reflview", reflviewProgram(), "a.s2p",
         withLine5("# HZ S DB R 50", "3000000 1 2 1e39 4 5 6 7 8", true), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded l(c.prog);
        const LoadOutcome load = support::loadText(l.v, c.text, c.name);
        EXPECT_EQ(load.ok, std::string(c.reason).empty());
        EXPECT_EQ(load.reason, c.reason);
    }
}

TEST(LoadSweep, EachReflectionTakesItsOwnPortsReference) {
    // S11 = 0 and S22 = 0 are matched loads: the impedance of each port is its reference.
    std::string text = "# MHZ S MA R 50 75\n";
    for (int k = 0; k < 60; ++k) text += std::to_string(1 + k) + " 0 0 0.5 10 0.5 10 0 0\n";
    Loaded l(reflviewProgram());
    ASSERT_TRUE(support::loadText(l.v, text, "m.s2p").ok);
    l.v.st.paramChoice = kParamBoth;  // s22's impedance is computed once it is shown
    recomputeAllPoints(l.v.prog, l.v.st, l.v.sd);
    const Trace& s11 = l.v.sd.param[0];
    const Trace& s22 = l.v.sd.param[1];
    ASSERT_EQ(s11.r.size(), 60u);
    ASSERT_EQ(s22.r.size(), 60u);
    for (int k : {0, 30, 59}) {
        EXPECT_NEAR(s11.r[k], 50.0, 1e-9);
        EXPECT_NEAR(s11.x[k], 0.0, 1e-9);
        EXPECT_NEAR(s22.r[k], 75.0, 1e-9);
        EXPECT_NEAR(s22.x[k], 0.0, 1e-9);
    }
}

TEST(LoadSweep, EachPortsReflectionOfAManyPortFileTakesItsReference) {
    // A three-port file of matched ports (each sNN = 0) against 50, 60 and 70 ohm: each
    // choice's impedance is its port's reference; the off-diagonal 0.5 plays no part.
    std::string text = "# MHZ S MA R 50 60 70\n";
    for (int k = 0; k < 60; ++k)
        text += std::to_string(1 + k) + " 0 0 0.5 0 0.5 0\n0.5 0 0 0 0.5 0\n0.5 0 0.5 0 0 0\n";
    Loaded l(reflviewProgram());
    ASSERT_TRUE(support::loadText(l.v, text, "m.s3p").ok);
    EXPECT_EQ(l.v.st.portCount, 3);
    for (int choice = 1; choice <= 4; ++choice) {
        SCOPED_TRACE(choice);
        showPortChoice(l.v, choice);
        recomputeAllPoints(l.v.prog, l.v.st, l.v.sd);
        const double want = choice == 4 ? 50.0 : 40.0 + 10.0 * choice;  // choice 4: s11 & s22
        const SweepData& sd = l.v.sd;
        ASSERT_EQ(sd.shownCount, choice == 4 ? 2 : 1);
        ASSERT_EQ(sd.param[0].r.size(), 60u);
        EXPECT_NEAR(sd.param[0].r[30], want, 1e-9);
        EXPECT_NEAR(sd.shown(0).q1[30], want, 1e-9);  // mode 0: |z|
        if (choice == 4) {
            EXPECT_NEAR(sd.shown(1).q1[30], 60.0, 1e-9);
        }
    }
}

// The group delay of each choice of the field follows the phase of the parameter it shows,
// turn by turn: one parameter's phase turning forward by 170 degrees a point, the other's
// backward.
TEST(LoadSweep, EachChoiceOfAManyPortFileHasItsOwnGroupDelay) {
    auto wrapped = [](int deg) { return std::to_string(((deg % 360) + 540) % 360 - 180); };
    std::string text = "# MHZ S MA R 50\n";
    for (int k = 0; k < 60; ++k) {
        const std::string s21 = "0.5 " + wrapped(170 * k);
        const std::string s31 = "0.5 " + wrapped(-170 * k);
        text += std::to_string(1 + k) + " 0.1 0 0.5 0 0.5 0\n" + s21 + " 0.1 0 0.5 0\n" + s31 +
                " 0.5 0 0.1 0\n";
    }
    Loaded l(transviewProgram());
    ASSERT_TRUE(support::loadText(l.v, text, "m.s3p").ok);
    int delayMode = 0;
    while (!l.v.prog.mode(delayMode).delayCurve) ++delayMode;
    l.v.st.displayMode = delayMode;
    l.v.st.delayAperture = 4;
    recomputeAllPoints(l.v.prog, l.v.st, l.v.sd);
    for (int choice : {3, 1}) {  // s31, then s21 again
        SCOPED_TRACE(choice);
        showPortChoice(l.v, choice);
        recomputeAllPoints(l.v.prog, l.v.st, l.v.sd);
        const Trace& shown = l.v.sd.shown(0);
        Trace want = shown;
        support::recomputeDelayBySteps(want, 4);
        ASSERT_EQ(shown.q2.size(), 60u);
        // Not a number where the aperture passes an end (points 0, 1, 58 and 59).
        for (int k = 0; k < 60; ++k) {
            if (std::isnan(want.q2[k]))
                EXPECT_TRUE(std::isnan(shown.q2[k])) << k;
            else
                EXPECT_EQ(shown.q2[k], want.q2[k]) << k;
        }
    }
}

TEST(LoadSweep, SixteenPortsInBothProgramsThroughEveryChoice) {
    // S(r, c) of every point is (r + c / 100) / 20 at an angle of r - c degrees: each choice
    // puts its own parameters in the stores.
    std::string text =
        "[Version] 2.0\n# HZ S MA R 50\n[Number of Ports] 16\n"
        "[Number of Frequencies] 50\n[Network Data]\n";
    for (int k = 0; k < 50; ++k) {
        text += std::to_string(1000 + k);
        for (int r = 1; r <= 16; ++r)
            for (int c = 1; c <= 16; ++c)
                text += " " + std::to_string((r + c / 100.0) / 20) + " " + std::to_string(r - c);
        text += "\n";
    }
    text += "[End]\n";
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        SCOPED_TRACE(p->name);
        Loaded l(*p);
        ASSERT_TRUE(support::loadText(l.v, text, "sixteen.ts").ok);
        EXPECT_EQ(l.v.st.portCount, 16);
        const int count = portChoiceCount(*p, 16);
        EXPECT_EQ(count, p == &reflviewProgram() ? 24 : 360);
        for (int choice = 1; choice <= count; ++choice) {
            showPortChoice(l.v, choice);
            recomputeAllPoints(l.v.prog, l.v.st, l.v.sd);
            const PortChoice c = portChoice(*p, 16, choice);
            const Trace& first = l.v.sd.param[0];
            const float db = 20.0f * std::log10(static_cast<float>((c.row + c.col / 100.0) / 20));
            ASSERT_EQ(first.count(), 50) << choice;
            ASSERT_NEAR(first.db[7], db, 1e-4) << choice;
            ASSERT_EQ(first.deg[7], static_cast<float>(c.row - c.col)) << choice;
            if (c.pair) {
                const Trace& second = l.v.sd.param[1];
                ASSERT_EQ(second.count(), 50) << choice;
                ASSERT_EQ(second.deg[7], static_cast<float>(c.row2 - c.col2)) << choice;
            }
            ASSERT_EQ(l.v.st.paramChoice, c.pair ? kParamBoth : kParamFirst);
        }
    }
}

TEST(LoadSweep, AValueBeyondTheStoresInAnyParameterTheFieldMayShow) {
    // The second point of a three-port file (lines 5 to 7, named by the line it starts on)
    // holds 1e39 dB in one parameter: refused where some choice of the program's field
    // shows it.
    auto file = [](int row, int col) {
        std::string text = "# HZ S DB R 50\n";
        for (int k = 0; k < 60; ++k) {
            text += std::to_string(1000 + k);
            for (int r = 1; r <= 3; ++r) {
                for (int c = 1; c <= 3; ++c)
                    text += k == 1 && r == row && c == col ? " 1e39 0" : " -1 0";
                text += "\n";
            }
        }
        return text;
    };
    struct Case {
        const Program& prog;
        int row, col;
        const char* reason;
    };
    const Case cases[] = {
        {reflviewProgram(), 3, 3, "line 5: a value out of range"},
        {reflviewProgram(), 3, 1, ""},
        {transviewProgram(), 3, 1, "line 5: a value out of range"},
        {transviewProgram(), 2, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prog.name) + " s" + std::to_string(c.row) +
                     std::to_string(c.col));
        Loaded l(c.prog);
        EXPECT_EQ(support::loadText(l.v, file(c.row, c.col), "a.s3p").reason, c.reason);
    }
}

TEST(LoadSweep, AUtf16CopyOfAnExampleLoadsAsTheExample) {
    const std::string text = support::exampleBytes("series_rlc.s1p");
    ASSERT_FALSE(text.empty());
    std::string le = "\xFF\xFE";
    for (char c : text) {
        le += c;
        le += '\0';
    }
    Loaded plain(reflviewProgram());
    Loaded wide(reflviewProgram());
    ASSERT_TRUE(support::loadText(plain.v, text, "series_rlc.s1p").ok);
    const LoadOutcome load = support::loadText(wide.v, le, "series_rlc.s1p");
    ASSERT_TRUE(load.ok) << load.reason;
    EXPECT_EQ(wide.v.sd.pointCount, 401);
    EXPECT_EQ(wide.v.sd.sweep.read, plain.v.sd.sweep.read);
    const Trace& a = wide.v.sd.param[0];
    const Trace& b = plain.v.sd.param[0];
    EXPECT_EQ(a.count(), 401);
    EXPECT_EQ(a.db, b.db);
    EXPECT_EQ(a.deg, b.deg);
    EXPECT_EQ(a.r, b.r);
    EXPECT_EQ(a.x, b.x);
}

// Equal bit for bit (values that are not a number included).
template <typename T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Everything a trace holds, as it was.
void expectSameTrace(const Trace& now, const Trace& was) {
    EXPECT_EQ(now.row, was.row);
    EXPECT_EQ(now.col, was.col);
    EXPECT_EQ(now.label, was.label);
    EXPECT_EQ(now.filled, was.filled);
    EXPECT_EQ(now.refImpedance, was.refImpedance);
    EXPECT_TRUE(sameBits(now.db, was.db));
    EXPECT_TRUE(sameBits(now.deg, was.deg));
    EXPECT_TRUE(sameBits(now.r, was.r));
    EXPECT_TRUE(sameBits(now.x, was.x));
    EXPECT_EQ(now.impedanceMade, was.impedanceMade);
    EXPECT_TRUE(sameBits(now.turns, was.turns));
    EXPECT_EQ(now.turnsMade, was.turnsMade);
    EXPECT_TRUE(sameBits(now.q1, was.q1));
    EXPECT_TRUE(sameBits(now.q2, was.q2));
    // Nothing was converted again: a picture of the trace still shows it.
    EXPECT_EQ(now.version, was.version);
}

TEST(LoadSweep, FailedLoadLeavesTheLoadedSweepAlone) {
    struct Case {
        const char* what;
        const Program& prog;
        std::string good;  // loaded first
        const char* goodName;
        std::string bad;
        const char* badName;
        const char* reason;
        int paramChoice = kParamFirst;  // shown before the refusal
    };
    std::string onePort = "# MHZ S DB R 75\n";
    for (int i = 0; i < 60; ++i)
        onePort += std::to_string(1 + i) + " -10 " + std::to_string(i) + "\n";
    const std::string twoPort =
        "# HZ S DB R 75\n" + twoPortLinesOf(60, "-6 -66 -2 -22 -3 -33 -7 -77");
    // 70 points, the 71st holding 1e39 dB in the pair at `at` (1 to 4: S11, S21, S12, S22).
    auto beyondIn = [](int at) {
        std::string pairs;
        for (int i = 1; i <= 4; ++i) pairs += i == at ? " 1e39 0" : " -1 0";
        return "# HZ S DB R 50\n" + twoPortLines(70) + "1000000000" + pairs + "\n";
    };
    const Case cases[] = {
        {"unreadable", reflviewProgram(), onePort, "good.s1p", "# HZ S DB R 50\n1 2 3\n4 5\n",
         "bad.s1p", "line 3: 3 numbers expected, 2 found"},
        {"too few points", reflviewProgram(), onePort, "good.s1p",
         "# HZ S DB R 50\n" + onePortLines(1), "bad.s1p", "1 point; at least 2 are needed"},
        {"s11 beyond the stores", reflviewProgram(), onePort, "good.s1p",
         "# HZ S DB R 50\n" + onePortLines(70) + "1e9 1e39 0\n", "bad.s1p",
         "line 72: a value out of range"},
        {"s21 beyond the stores", transviewProgram(), twoPort, "good.s2p", beyondIn(2), "bad.s2p",
         "line 72: a value out of range"},
        // The first parameter of these files is sound and converted before the second is
        // found beyond the stores; s12 is shown when the file is refused, s22 not yet.
        {"s12 beyond the stores", transviewProgram(), twoPort, "good.s2p", beyondIn(3), "bad.s2p",
         "line 72: a value out of range", kParamBoth},
        {"s22 beyond the stores", reflviewProgram(), twoPort, "good.s2p", beyondIn(4), "bad.s2p",
         "line 72: a value out of range"},
        {"one port in transview", transviewProgram(), twoPort, "good.s2p",
         "# HZ S DB R 50\n" + onePortLines(70), "bad.s1p",
         "a one-port file has no transmission to show"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded l(c.prog);
        ASSERT_TRUE(support::loadText(l.v, c.good, c.goodName).ok);
        l.v.st.paramChoice = c.paramChoice;
        recomputeAllPoints(l.v.prog, l.v.st, l.v.sd);
        const SweepData& sd = l.v.sd;
        const Sweep sweep = sd.sweep;
        const Trace first = sd.param[0];
        const Trace second = sd.param[1];
        const int portCount = l.v.st.portCount;
        const double fmin = l.v.st.freqMin;
        const double fmax = l.v.st.freqMax;
        ASSERT_EQ(first.count(), 60);
        ASSERT_EQ(first.refImpedance, 75.0);
        ASSERT_EQ(second.filled, c.paramChoice == kParamBoth);
        // Twice: the second refusal meets what the first one left.
        for (int time = 0; time < 2; ++time) {
            const LoadOutcome load = support::loadText(l.v, c.bad, c.badName);
            EXPECT_FALSE(load.ok);
            EXPECT_EQ(load.reason, c.reason);
            EXPECT_EQ(sd.pointCount, 60);
            EXPECT_EQ(l.v.st.portCount, portCount);
            EXPECT_EQ(l.v.st.freqMin, fmin);
            EXPECT_EQ(l.v.st.freqMax, fmax);
            EXPECT_DOUBLE_EQ(l.v.st.axis.lo, 1e6);
            EXPECT_DOUBLE_EQ(l.v.st.axis.hi, 60e6);
            EXPECT_EQ(sd.sweep.read, sweep.read);
            EXPECT_EQ(sd.sweep.plot, sweep.plot);
            EXPECT_EQ(sd.sweep.ownFrequencies, sweep.ownFrequencies);
            EXPECT_EQ(sd.sweep.logarithmic, sweep.logarithmic);
            // The shown trace's values too, though the refused file may have been converted up
            // to its bad line.
            expectSameTrace(sd.param[0], first);
            expectSameTrace(sd.param[1], second);
            EXPECT_EQ(sd.param[0].sweep, &sd.sweep);
        }
        // The second parameter, once shown, is the loaded file's.
        if (portCount == 2) {
            showBoth(l.v);
            ASSERT_EQ(sd.param[1].count(), 60);
            const bool trans = &c.prog == &transviewProgram();
            EXPECT_EQ(sd.param[1].db[7], trans ? -3.0f : -7.0f);  // s12 or s22
            EXPECT_EQ(sd.param[1].refImpedance, 75.0);
        }
    }
}

// The second parameter's stores wait for the field to show it, and then hold the values of the
// file loaded last, whatever came between.
TEST(LoadSweep, TheSecondParameterIsConvertedWhenFirstShown) {
    const std::string option = "# HZ S DB R 50\n";
    {
        // transview keeps its choice of both: each load shows the s12 of its own file.
        Loaded l(transviewProgram());
        l.v.st.paramChoice = kParamBoth;
        const SweepData& sd = l.v.sd;
        ASSERT_TRUE(support::loadText(l.v, option + twoPortLines(60), "a.s2p").ok);
        ASSERT_EQ(sd.shownCount, 2);
        ASSERT_EQ(sd.param[1].count(), 60);
        EXPECT_EQ(sd.param[1].db[7], -3.0f);
        ASSERT_TRUE(support::loadText(
                        l.v, option + twoPortLinesOf(60, "-1 -11 -2 -22 -5 -55 -4 -44"), "b.s2p")
                        .ok);
        ASSERT_EQ(sd.shownCount, 2);
        expectTraceOf(sd.param[1], 1, 2, true);
        EXPECT_EQ(sd.param[1].db[7], -5.0f);
        EXPECT_EQ(sd.param[1].deg[7], -55.0f);
        EXPECT_EQ(sd.shown(1).q1[7], -5.0);
    }
    for (bool seen : {false, true}) {
        // A one-port file after a two-port one has no s22: the second trace, seen before or
        // not, holds nothing of the file before once shown.
        SCOPED_TRACE(seen ? "s22 seen" : "s22 unseen");
        Loaded l(reflviewProgram());
        const SweepData& sd = l.v.sd;
        ASSERT_TRUE(support::loadText(l.v, option + twoPortLines(60), "a.s2p").ok);
        if (seen) {
            showBoth(l.v);
            ASSERT_EQ(sd.param[1].count(), 60);
            EXPECT_EQ(sd.param[1].db[7], -4.0f);
        }
        ASSERT_TRUE(support::loadText(l.v, option + onePortLines(60), "b.s1p").ok);
        EXPECT_EQ(l.v.st.portCount, 1);
        EXPECT_EQ(sd.param[0].db[7], -0.5f);
        EXPECT_FALSE(sd.param[1].filled);
        showBoth(l.v);
        expectTraceOf(sd.param[1], 2, 2, true);
        EXPECT_EQ(sd.param[1].count(), 0);
        EXPECT_TRUE(sd.param[1].q1.empty());
        EXPECT_TRUE(sd.param[1].q2.empty());
        EXPECT_EQ(sd.param[0].db[7], -0.5f);
    }
    {
        // A refused file, its s11 written over up to the bad line, leaves the loaded file's s11
        // and, once shown, its s22.
        Loaded l(reflviewProgram());
        ASSERT_TRUE(support::loadText(l.v, option + twoPortLines(60), "a.s2p").ok);
        std::string lines = twoPortLinesOf(60, "-6 -66 -2 -22 -3 -33 -7 -77");
        const size_t at = lines.find("21000000 ");
        lines.replace(at, lines.find('\n', at) - at, "21000000 1e39 0 0 0 0 0 0 0");
        const LoadOutcome bad = support::loadText(l.v, option + lines, "c.s2p");
        EXPECT_EQ(bad.reason, "line 22: a value out of range");
        const SweepData& sd = l.v.sd;
        EXPECT_EQ(sd.param[0].db[7], -1.0f);
        EXPECT_FALSE(sd.param[1].filled);
        showBoth(l.v);
        ASSERT_EQ(sd.param[1].count(), 60);
        EXPECT_EQ(sd.param[1].db[7], -4.0f);
        EXPECT_EQ(sd.param[1].deg[7], -44.0f);
        // Its impedance: a reflection of 10^(-4/20) at -44 degrees against 50 ohms.
        const std::complex<double> g =
            std::polar(std::pow(10.0, -4.0 / 20.0), -44.0 * M_PI / 180.0);
        const std::complex<double> z = 50.0 * (1.0 + g) / (1.0 - g);
        ASSERT_EQ(sd.param[1].r.size(), 60u);
        EXPECT_NEAR(sd.param[1].r[7], z.real(), 1e-5);
        EXPECT_NEAR(sd.param[1].x[7], z.imag(), 1e-5);
    }
}

TEST(LoadSweep, The32767PointsOfTheLargestFileAndNothingPast) {
    Loaded l(reflviewProgram());
    std::string text = "# HZ S DB R 50\n";
    text.reserve(kMaxPoints * 12);
    for (int i = 0; i < kMaxPoints; ++i) text += std::to_string(i + 1) + " -1 2\n";
    ASSERT_TRUE(support::loadText(l.v, text, "big.s1p").ok);
    const SweepData& sd = l.v.sd;
    EXPECT_EQ(sd.pointCount, kMaxPoints);
    // Every store holds the file's points, and none past them.
    const size_t n = kMaxPoints;
    ASSERT_EQ(sd.sweep.read.size(), n);
    EXPECT_EQ(sd.sweep.plot.size(), n);
    EXPECT_DOUBLE_EQ(sd.sweep.read[n - 1], kMaxPoints);
    EXPECT_DOUBLE_EQ(sd.sweep.plot[n - 1], kMaxPoints);
    const Trace& t = sd.param[0];
    ASSERT_EQ(t.db.size(), n);
    EXPECT_EQ(t.deg.size(), n);
    EXPECT_EQ(t.q1.size(), n);
    EXPECT_EQ(t.q2.size(), n);
    EXPECT_EQ(t.db[n - 1], -1.0f);
    EXPECT_EQ(t.deg[n - 1], 2.0f);
}

TEST(LoadSweep, TheStateALoadLeaves) {
    for (const Program* prog : {&reflviewProgram(), &transviewProgram()}) {
        SCOPED_TRACE(prog->name);
        Loaded l(*prog);
        ViewerState& st = l.v.st;
        st.displayMode = 2;
        st.paramChoice = kParamBoth;
        st.stepping = 1;
        st.scanDone = 0;
        st.scale1Error = st.scale2Error = st.freqError = 1;
        st.markers[0].grab = 1;
        st.markers[0].offset = 400;
        st.markers[1].offset = 800;
        ASSERT_TRUE(support::loadText(l.v, "# HZ S DB R 50\n" + twoPortLines(101), "m.s2p").ok);
        EXPECT_EQ(st.displayMode, 0);
        // reflview starts every file at its first parameter; transview keeps the choice.
        EXPECT_EQ(st.paramChoice, prog == &reflviewProgram() ? kParamFirst : kParamBoth);
        EXPECT_EQ(st.stepping, 0);
        EXPECT_EQ(st.scanDone, 1);
        EXPECT_EQ(st.scale1Error + st.scale2Error + st.freqError, 0);
        EXPECT_EQ(st.markers[0].grab + st.markers[1].grab, 0);
        EXPECT_EQ(st.markers[0].index, 50);  // 100 * 400 / 800
        EXPECT_EQ(st.markers[1].index, 100);
        EXPECT_EQ(st.markers[0].offset, 400);
        EXPECT_EQ(st.markers[1].offset, 800);
        EXPECT_EQ(st.sweepLog, 0);
        EXPECT_DOUBLE_EQ(l.v.sd.sweep.plot[100], 101e6);
        // The axis spans the sweep, linear.
        EXPECT_DOUBLE_EQ(st.axis.lo, 1e6);
        EXPECT_DOUBLE_EQ(st.axis.hi, 101e6);
        EXPECT_FALSE(st.axis.log);
    }
}

TEST(LoadSweep, StartScreenRefusesFilesThatCannotBeRead) {
    support::ScratchDir dir;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    ASSERT_EQ(mkdir("folder.s1p", 0755), 0);
    ASSERT_EQ(mkfifo("pipe.s2p", 0644), 0);
    // Larger than 256 MB: refused without being read (a sparse file costs no space).
    std::FILE* f = std::fopen("huge.s1p", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("# HZ S DB R 50\n", f);
    std::fclose(f);
    ASSERT_EQ(truncate("huge.s1p", 256ll * 1024 * 1024 + 1), 0);
    const std::pair<const char*, const char*> cases[] = {
        {"missing.s1p", "the file cannot be opened"},
        {"folder.s1p", "not a plain file"},
        {"pipe.s2p", "not a plain file"},
        {"huge.s1p", "larger than 256 MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        Loaded l(reflviewProgram());
        EXPECT_EQ(loadPickedFile(l.v, c.first), NextScreen::StartScreen);  // and no hang
        // The reason on the line under the error.
        const std::string shown = " " + std::string(c.second) + " ";
        std::string row;
        for (int col = 5; col < 5 + static_cast<int>(shown.size()); ++col)
            row += static_cast<char>(cellChar(l.con, 0, 6, col));
        EXPECT_EQ(row, shown);
    }
    ASSERT_EQ(chdir(cwd), 0);
}

}  // namespace
