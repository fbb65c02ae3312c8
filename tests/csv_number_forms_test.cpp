// What the CSV's cells hold: a frequency plain unless its exponent form is much shorter (a
// sweep far below one hertz is not written as hundreds of digits), and an empty cell for a
// value that is not defined - as every circuit-model quantity of an ideal open, whose
// impedance has no finite value (no capacitance, inductance, Q or parallel R is there).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "shell/program_main.h"
#include "tests/support/scratch_dir.h"

namespace {

std::vector<std::vector<std::string>> csvOf(const std::string& bytes, int mode) {
    support::ScratchDir dir;
    std::ofstream(dir.file("m.s1p"), std::ios::binary) << bytes;
    std::ostringstream out, err;
    const std::string here = std::filesystem::current_path();
    EXPECT_EQ(chdir(dir.path().c_str()), 0);
    const int status = programMain(
        reflviewProgram(), reflviewCommandLine(),
        {"--export", "out.csv", "--mode", std::to_string(mode), "m.s1p"},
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

TEST(CsvNumberForms, AFrequencyIsPlainUnlessItsExponentFormIsMuchShorter) {
    const auto rows = csvOf(
        "# HZ S DB R 50\n1e-300 -1 0\n2.5e-300 -1 0\n1e-9 -1 0\n0.125 -1 0\n1e6 -1 0\n"
        "1234567.5 -1 0\n1e9 -1 0\n",
        0);
    const std::vector<std::string> want = {"1e-300",  "2.5e-300",  "1e-09",     "0.125",
                                           "1000000", "1234567.5", "1000000000"};
    ASSERT_EQ(rows.size(), want.size() + 1);
    for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(rows[k + 1][0], want[k]);
}

TEST(CsvNumberForms, AnIdealOpenHasNoCircuitModelValues) {
    // An ideal open (G = 1) at 1 MHz, then a load of G = 0.5 + 0.5j: Z = 50 (1 + G) / (1 - G)
    // = 50 + 100j ohm at 2 MHz.
    const std::string file = "# HZ S RI R 50\n1e6 1 0\n2e6 0.5 0.5\n";
    const double pi = 3.1415926;  // the viewers' own pi, which their omega uses
    const double w = 2 * pi * 2e6;
    struct Case {
        int mode;
        double left, right;  // at the second point
    };
    // Series C = -1 / (w X) in pF and Q = |X / R|; series L = X / w in nH; parallel: Rp =
    // |Z|^2 / R = 250 ohm, Xp = |Z|^2 / X = 125 ohm, C = -1 / (w Xp), L = Xp / w, Q = Rp / Xp.
    const Case cases[] = {
        {2, -1e12 / (w * 100), 2}, {3, 1e9 * 100 / w, 2},       {5, -1e12 / (w * 125), 2},
        {6, 1e9 * 125 / w, 2},     {7, -1e12 / (w * 125), 250}, {8, 1e9 * 125 / w, 250},
    };
    for (const Case& c : cases) {
        const auto rows = csvOf(file, c.mode);
        ASSERT_EQ(rows.size(), 3u) << c.mode;
        EXPECT_EQ(rows[1], (std::vector<std::string>{"1000000", "", ""})) << c.mode;
        ASSERT_EQ(rows[2].size(), 3u);
        EXPECT_NEAR(std::stod(rows[2][1]), c.left, 1e-6 * std::fabs(c.left)) << c.mode;
        EXPECT_NEAR(std::stod(rows[2][2]), c.right, 1e-6 * std::fabs(c.right)) << c.mode;
    }
}

}  // namespace
