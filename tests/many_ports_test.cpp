// Files of many ports: a file of up to 64 ports opens in both programs, on the graph screen and
// in the export, and its "Parameter:" field reaches every port; a file of more is refused with
// its port count, whether its name or its [Number of Ports] gives it. The expected values are
// the coupler network the files are written from (tests/support/sweep_files.h), worked here
// from its formula.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "formats/touchstone.h"
#include "shell/program_main.h"
#include "tests/shell_replay.h"
#include "tests/support/sweep_files.h"

namespace {

using namespace shelltest;

// S(i, j) of the coupler network (ports counted from 1) at point k of n, in dB and degrees.
struct Expected {
    double db;
    double deg;
};
Expected coupler(int i, int j, int k, int n) {
    const double f = 10e6 + (20e9 - 10e6) * k / (n - 1);
    const double x = f / 20e9;
    const int apart = std::abs(i - j);
    const double mag = (apart == 0 ? 0.1 + 0.2 * x : 0.7 / (1 + apart)) *
                       std::exp(-0.3 * x * (1 + 0.1 * (i - 1 + j - 1)));
    double deg = std::remainder(-360.0 * x * (3 + apart + 0.5 * (i - 1)), 360.0);
    return {20 * std::log10(mag), deg};
}

struct Export {
    int status = 0;
    std::string err;
    std::vector<std::vector<std::string>> rows;
};

Export exportIn(const TempDir& dir, bool refl, std::vector<std::string> args) {
    Export e;
    std::ostringstream out, err;
    const std::string here = std::filesystem::current_path();
    EXPECT_EQ(chdir(dir.path().c_str()), 0);
    e.status = programMain(
        refl ? reflviewProgram() : transviewProgram(),
        refl ? reflviewCommandLine() : transviewCommandLine(), args,
        [](const Console&, const char*, std::string& error) {
            ADD_FAILURE() << "an export opened a window";
            error = "no window in this test";
            return std::unique_ptr<Device>();
        },
        out, err);
    EXPECT_EQ(chdir(here.c_str()), 0);
    e.err = err.str();
    std::ifstream in(dir.file("out.csv"));
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::istringstream s(line);
        for (std::string cell; std::getline(s, cell, ',');) cells.push_back(cell);
        e.rows.push_back(cells);
    }
    return e;
}

void write(const TempDir& dir, const std::string& name, const std::string& text) {
    std::ofstream(dir.file(name), std::ios::binary) << text;
}

TEST(ManyPorts, FilesOfUpToSixtyFourPortsExportEveryPortsValues) {
    constexpr int kPoints = 7;
    for (const int ports : {32, 64}) {
        TempDir dir;
        const std::string name = "coupler.s" + std::to_string(ports) + "p";
        write(dir, name, support::manyPortFile(ports, kPoints));
        struct Case {
            bool refl;
            int row, col;
        };
        const std::vector<Case> cases = {
            {false, 2, 1}, {false, ports, 1},    {false, 1, ports}, {false, ports, ports - 1},
            {true, 1, 1},  {true, ports, ports},
        };
        for (const Case& c : cases) {
            const std::string param =
                c.refl && c.row == 1 ? "s11"
                : c.row < 10 && c.col < 10
                    ? "s" + std::to_string(c.row) + std::to_string(c.col)
                    : "s" + std::to_string(c.row) + "," + std::to_string(c.col);
            // reflview mode 4 and transview mode 0: the parameter in dB and degrees.
            const Export e = exportIn(dir, c.refl,
                                      {"--export", "out.csv", "--export", "out.png", "--mode",
                                       c.refl ? "4" : "0", "--param", param, name});
            ASSERT_EQ(e.status, 0) << ports << " " << param << ": " << e.err;
            ASSERT_EQ(e.rows.size(), static_cast<size_t>(kPoints) + 1) << param;
            for (int k = 0; k < kPoints; ++k) {
                const auto& row = e.rows[static_cast<size_t>(k) + 1];
                ASSERT_EQ(row.size(), 3u);
                const Expected want = coupler(c.row, c.col, k, kPoints);
                EXPECT_NEAR(std::stod(row[1]), want.db, 1e-4) << param << " point " << k;
                EXPECT_NEAR(std::remainder(std::stod(row[2]) - want.deg, 360.0), 0.0, 1e-3)
                    << param << " point " << k;
            }
        }
    }
}

// Picked from the list, the file opens on the graph screen; the "Parameter:" field's right
// click steps back from the first choice to the last, the far ports' pair.
TEST(ManyPorts, TheGraphOpensAndTheFieldReachesTheLastPorts) {
    for (const bool refl : {true, false})
        for (const int ports : {32, 64}) {
            TempDir dir;
            write(dir, "coupler.s" + std::to_string(ports) + "p", support::manyPortFile(ports, 9));
            const ReplayRun r = run(
                refl ? reflviewProgram() : transviewProgram(), dir,
                pickFirst() + snapAs("open") + click(900, 376, 2) + "wait 60\n" + snapAs("last"));
            const ReplaySnap* open = snap(r, "open");
            const ReplaySnap* last = snap(r, "last");
            ASSERT_TRUE(open && last) << r.error;
            EXPECT_EQ(state(*open, "pointCount"), 9) << refl << " " << ports;
            EXPECT_EQ(state(*open, "portCount"), ports) << refl << " " << ports;
            // The field's last choice: reflview the last port's reflection, transview the
            // pair of the last two ports, both ways.
            const std::string p = std::to_string(ports), q = std::to_string(ports - 1);
            const std::string want =
                refl ? "s" + p + "," + p : "s" + p + "," + q + "&s" + q + "," + p;
            std::string screen;
            for (const std::string& line : last->text) screen += line + "\n";
            EXPECT_NE(screen.find(want), std::string::npos) << want << "\n" << screen;
        }
}

TEST(ManyPorts, AFileOfMorePortsIsRefusedWithItsCount) {
    struct Case {
        const char* what;
        std::string name;
        std::string text;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"named", "coupler.s65p", support::manyPortFile(65, 3), "65 ports; at most 64 are read"},
        {"a hundred named", "coupler.s100p", "# HZ S RI R 50\n1 0 0\n",
         "100 ports; at most 64 are read"},
        {"its [Number of Ports]", "coupler.ts",
         "[Version] 2.0\n# HZ S RI R 50\n[Number of Ports] 65\n[Number of Frequencies] 1\n"
         "[Network Data]\n",
         "65 ports; at most 64 are read"},
    };
    for (const Case& c : cases)
        for (const bool refl : {true, false}) {
            TempDir dir;
            write(dir, c.name, c.text);
            const Export e = exportIn(dir, refl, {"--export", "out.png", c.name});
            EXPECT_EQ(e.status, 1) << c.what;
            EXPECT_EQ(e.err, std::string(refl ? "reflview" : "transview") + ": '" + c.name +
                                 "' is refused: " + c.reason + "\n")
                << c.what;
        }
}

TEST(ManyPorts, TheNameGivesItsCountBeyondTheMost) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"a.s64p", 64},   {"a.s65p", 65},  {"a.S99P", 99}, {"a.s100p", 100},
        {"a.s999p", 999}, {"a.s1000p", 0}, {"a.s065p", 0}, {"a.ts", 0},
    };
    for (const auto& [name, ports] : cases) {
        EXPECT_EQ(touchstoneNamedPorts(name), ports) << name;
        EXPECT_EQ(touchstonePortCount(name), ports <= 64 ? ports : 0) << name;
    }
}

}  // namespace
