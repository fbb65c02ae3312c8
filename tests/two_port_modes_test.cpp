// transview's display modes 3 and 4, worked from all four S-parameters of a transmission's two
// ports: the stability factors K and mu (CSV K,mu), and the largest gain in dB - the maximum
// available gain where K > 1, the maximum stable gain |S21 / S12| where not - beside the gain
// (CSV MAG_dB,gain_dB). Expected values are worked here from the parameters the files are
// written with, by the textbook formulas:
//   D = S11 S22 - S12 S21, K = (1 - |S11|^2 - |S22|^2 + |D|^2) / (2 |S12 S21|),
//   mu = (1 - |S11|^2) / (|S22 - D conj(S11)| + |S12 S21|),
//   MAG = |S21 / S12| (K - sqrt(K^2 - 1)) for K > 1, MSG = |S21 / S12|, both 10 log10.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "shell/program_main.h"
#include "tests/shell_replay.h"

namespace {

using namespace shelltest;
using C = std::complex<double>;

struct TwoPort {
    C s11, s21, s12, s22;
};

// An amplifier stable at every load (K > 1), one that is not (K < 1), a lossy match and one
// of almost no transmission back (K very large, the largest gain near the gain itself).
const TwoPort kPoints[] = {
    {{0.3, -0.2}, {2.5, 1.0}, {0.02, 0.01}, {0.25, 0.1}},
    {{0.6, -0.5}, {3.0, 2.0}, {0.1, 0.05}, {0.5, 0.3}},
    {{0.1, 0.0}, {0.7, -0.1}, {0.7, -0.1}, {0.1, 0.05}},
    {{0.2, 0.1}, {1.5, 0.0}, {1e-6, 0.0}, {0.3, 0.0}},
};
constexpr int kCount = 4;

double kOf(const TwoPort& s) {
    const C d = s.s11 * s.s22 - s.s12 * s.s21;
    return (1 - std::norm(s.s11) - std::norm(s.s22) + std::norm(d)) / (2 * std::abs(s.s12 * s.s21));
}
double muOf(const TwoPort& s) {
    const C d = s.s11 * s.s22 - s.s12 * s.s21;
    return (1 - std::norm(s.s11)) /
           (std::abs(s.s22 - d * std::conj(s.s11)) + std::abs(s.s12 * s.s21));
}
double largestGainDb(const TwoPort& s) {
    const double k = kOf(s);
    const double msg = std::abs(s.s21) / std::abs(s.s12);
    return 10 * std::log10(k > 1 ? msg * (k - std::sqrt(k * k - 1)) : msg);
}
TwoPort reversed(const TwoPort& s) {
    return {s.s22, s.s12, s.s21, s.s11};
}

std::string ri(C v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " %.17g %.17g", v.real(), v.imag());
    return buf;
}

std::vector<std::vector<std::string>> exportCsv(const TempDir& dir, const std::string& file,
                                                const std::string& mode, const std::string& param) {
    std::ostringstream out, err;
    const std::string here = std::filesystem::current_path();
    EXPECT_EQ(chdir(dir.path().c_str()), 0);
    const int status = programMain(
        transviewProgram(), transviewCommandLine(),
        {"--export", "out.csv", "--export", "out.png", "--mode", mode, "--param", param, file},
        [](const Console&, const char*, std::string& error) {
            error = "no window in this test";
            return std::unique_ptr<Device>();
        },
        out, err);
    EXPECT_EQ(chdir(here.c_str()), 0);
    EXPECT_EQ(status, 0) << err.str();
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(dir.file("out.csv"));
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::istringstream s(line);
        for (std::string cell; std::getline(s, cell, ',');) cells.push_back(cell);
        if (!line.empty() && line.back() == ',') cells.push_back("");
        rows.push_back(cells);
    }
    return rows;
}

// The values are kept in single precision: a part in 10^7 of each parameter, which these
// quantities carry at most a few times over.
void expectNear(const std::string& cell, double want, const std::string& what) {
    if (!std::isfinite(want)) {
        EXPECT_EQ(cell, "") << what;
        return;
    }
    ASSERT_FALSE(cell.empty()) << what;
    EXPECT_NEAR(std::stod(cell), want, 1e-5 * std::fabs(want) + 1e-7) << what;
}

TEST(TwoPortModes, StabilityAndLargestGainOfATwoPortFile) {
    TempDir dir;
    {
        std::ofstream out(dir.file("amp.s2p"));
        out << "# MHZ S RI R 50\n";
        for (int k = 0; k < kCount; ++k) {
            const TwoPort& s = kPoints[k];
            // Version 1 two-port order: S11 S21 S12 S22.
            out << k + 1 << ri(s.s11) << ri(s.s21) << ri(s.s12) << ri(s.s22) << "\n";
        }
    }
    struct Case {
        const char* param;
        bool reverse;
    };
    for (const Case& c : {Case{"s21", false}, Case{"s12", true}}) {
        const auto stability = exportCsv(dir, "amp.s2p", "3", c.param);
        const auto gain = exportCsv(dir, "amp.s2p", "4", c.param);
        ASSERT_EQ(stability.size(), static_cast<size_t>(kCount) + 1);
        ASSERT_EQ(gain.size(), static_cast<size_t>(kCount) + 1);
        // The second parameter's columns carry its name.
        const std::string prefix = c.reverse ? "s12_" : "";
        EXPECT_EQ(stability[0], (std::vector<std::string>{"freq_Hz", prefix + "K", prefix + "mu"}));
        EXPECT_EQ(gain[0],
                  (std::vector<std::string>{"freq_Hz", prefix + "MAG_dB", prefix + "gain_dB"}));
        for (int k = 0; k < kCount; ++k) {
            const TwoPort s = c.reverse ? reversed(kPoints[k]) : kPoints[k];
            const std::string what = std::string(c.param) + " point " + std::to_string(k);
            const auto& st = stability[static_cast<size_t>(k) + 1];
            const auto& g = gain[static_cast<size_t>(k) + 1];
            ASSERT_EQ(st.size(), 3u) << what;
            ASSERT_EQ(g.size(), 3u) << what;
            expectNear(st[1], kOf(s), what + " K");
            expectNear(st[2], muOf(s), what + " mu");
            expectNear(g[1], largestGainDb(s), what + " MAG");
            expectNear(g[2], 20 * std::log10(std::abs(s.s21)), what + " gain");
        }
    }
    // The cases are what they are meant to be: stable, not, and all but one-way.
    EXPECT_GT(kOf(kPoints[0]), 1);
    EXPECT_LT(kOf(kPoints[1]), 1);
    EXPECT_GT(kOf(kPoints[3]), 1e4);
}

// Of a file of more ports, the chosen pair's four parameters: S31 reads S11, S13 and S33.
TEST(TwoPortModes, TheChosenPairOfAManyPortFile) {
    TempDir dir;
    const TwoPort s = kPoints[1];
    const C other(0.05, 0.02);
    {
        std::ofstream out(dir.file("three.s3p"));
        out << "# MHZ S RI R 50\n";
        for (int k = 0; k < 2; ++k)
            // Rows of the matrix: S11 S12 S13 / S21 S22 S23 / S31 S32 S33, port 2 unrelated.
            out << k + 1 << ri(s.s11) << ri(other) << ri(s.s12) << "\n"
                << ri(other) << ri(other) << ri(other) << "\n"
                << ri(s.s21) << ri(other) << ri(s.s22) << "\n";
    }
    const auto stability = exportCsv(dir, "three.s3p", "3", "s31");
    const auto gain = exportCsv(dir, "three.s3p", "4", "s31");
    ASSERT_EQ(stability.size(), 3u);
    ASSERT_EQ(gain.size(), 3u);
    for (size_t k = 1; k < 3; ++k) {
        expectNear(stability[k][1], kOf(s), "K");
        expectNear(stability[k][2], muOf(s), "mu");
        expectNear(gain[k][1], largestGainDb(s), "MSG");
    }
}

// The memory holds copied values only: no two-port, so its curves in these modes are empty,
// and a recorded stepping through the modes runs on.
TEST(TwoPortModes, TheModesOnTheGraphScreen) {
    TempDir dir;
    writeTouchstone(dir, "a.s2p", 101, true);
    std::string script = pickFirst() + "key m\nwait 40\n";
    for (int mode = 1; mode <= 4; ++mode)
        script += click(900, 24) + "wait 60\nkey p\nwait 40\nkey a\nwait 40\n" +
                  snapAs("m" + std::to_string(mode));
    const ReplayRun r = run(transviewProgram(), dir, script);
    ASSERT_EQ(r.snaps.size(), 4u) << r.error;
    EXPECT_EQ(state(*snap(r, "m3"), "displayMode"), 3);
    EXPECT_EQ(state(*snap(r, "m4"), "displayMode"), 4);
    EXPECT_EQ(cells(*snap(r, "m3"), 1, 103, 25), "stability vs frequency   ");
    EXPECT_EQ(cells(*snap(r, "m4"), 1, 103, 25), "largest gain vs frequency");
}

}  // namespace
