// reflview's display mode 11: the standing-wave ratio (left) and the return loss in dB (right,
// positive for a passive load), in the export's CSV as VSWR and RL_dB and on the graph screen.
// The expected values are worked from the reflection coefficients the file is written from:
// VSWR = (1 + |G|) / (1 - |G|), RL = -20 log10 |G|; a reflection of magnitude 1 or more has no
// standing-wave ratio.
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

// Reflections from a near match to an open and beyond (an active load), in real and
// imaginary parts.
const std::complex<double> kReflections[] = {
    {0.0, 0.001}, {0.1, 0.0},   {-0.2, 0.3}, {0.5, -0.5},
    {0.0, -0.9},  {0.999, 0.0}, {1.0, 0.0},  {0.0, 1.2},
};
constexpr int kPoints = static_cast<int>(sizeof kReflections / sizeof kReflections[0]);

std::vector<std::vector<std::string>> csvOf(const std::string& path) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::istringstream s(line);
        for (std::string cell; std::getline(s, cell, ',');) cells.push_back(cell);
        if (!line.empty() && line.back() == ',') cells.push_back("");
        rows.push_back(cells);
    }
    return rows;
}

TEST(VswrMode, TheCsvHoldsTheStandingWaveRatioAndTheReturnLoss) {
    TempDir dir;
    {
        std::ofstream out(dir.file("load.s1p"));
        out << "# MHZ S RI R 50\n";
        char line[128];
        for (int k = 0; k < kPoints; ++k) {
            std::snprintf(line, sizeof line, "%d %.17g %.17g\n", k + 1, kReflections[k].real(),
                          kReflections[k].imag());
            out << line;
        }
    }
    std::ostringstream out, err;
    const std::string here = std::filesystem::current_path();
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    const int status = programMain(
        reflviewProgram(), reflviewCommandLine(),
        {"--export", "out.csv", "--export", "out.png", "--mode", "11", "load.s1p"},
        [](const Console&, const char*, std::string& error) {
            error = "no window in this test";
            return std::unique_ptr<Device>();
        },
        out, err);
    ASSERT_EQ(chdir(here.c_str()), 0);
    ASSERT_EQ(status, 0) << err.str();
    const auto rows = csvOf(dir.file("out.csv"));
    ASSERT_EQ(rows.size(), static_cast<size_t>(kPoints) + 1);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"freq_Hz", "VSWR", "RL_dB"}));
    for (int k = 0; k < kPoints; ++k) {
        const auto& row = rows[static_cast<size_t>(k) + 1];
        ASSERT_EQ(row.size(), 3u) << k;
        const double m = std::abs(kReflections[k]);
        const double rl = -20 * std::log10(m);
        // The file's values are kept in single precision: a part in 10^7 of |G|, which the
        // ratio magnifies by 2 / (1 - |G|^2) near an open.
        EXPECT_NEAR(std::stod(row[2]), rl, 1e-5 * std::fabs(rl) + 1e-6) << k;
        if (m < 0.9999) {
            const double vswr = (1 + m) / (1 - m);
            const double rel = m > 0.99 ? 1e-3 : 1e-5;
            EXPECT_NEAR(std::stod(row[1]), vswr, rel * vswr) << k;
        } else {
            EXPECT_EQ(row[1], "") << k << ": |G| " << m;
        }
    }
}

// Right from mode 0 the title steps back to the last mode, this one; its title, scale names
// and readout units are on the screen.
TEST(VswrMode, TheGraphScreenNamesItsQuantities) {
    TempDir dir;
    writeTouchstone(dir, "a.s1p", 101, false);
    const ReplayRun r =
        run(reflviewProgram(), dir,
            pickFirst() + click(900, 24, 2) + "wait 100\nkey Home\nwait 60\n" + snapAs("vswr"));
    const ReplaySnap* s = snap(r, "vswr");
    ASSERT_NE(s, nullptr) << r.error;
    EXPECT_EQ(state(*s, "displayMode"), 11);
    EXPECT_EQ(cells(*s, 3, 103, 25), "   VSWR & return loss    ");
    // The Home key puts marker 1 on writeTouchstone's first point, -1 dB: RL 1 dB and VSWR
    // (1 + m) / (1 - m) with m = 10^-0.05, 17.391 to the readout's three decimals.
    std::string screen;
    for (const std::string& line : s->text) screen += line + "\n";
    EXPECT_NE(screen.find("VSWR"), std::string::npos) << screen;
    EXPECT_NE(screen.find(" 17.391 "), std::string::npos) << screen;
    EXPECT_NE(screen.find(" 1.000 "), std::string::npos) << screen;
}

}  // namespace
