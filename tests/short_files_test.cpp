// Files of few points: a sweep of two points or more is shown. Every display mode, the marker
// keys and searches, autoscale, the Smith chart and the export run on sweeps of 2, 3, 5, 17 and
// 37 points; the group delay is undefined where its aperture does not fit, and the aperture
// never goes below one point. Expected values come from the circuits the files are made of: a
// series RLC (5 ohm, 1 uH, 1 nF) against 50 ohm, and a matched line of 50 ns delay and 1 dB loss.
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
#include "shell/load_sweep.h"
#include "shell/program_main.h"
#include "tests/shell_replay.h"
#include "tests/support/export_run.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace shelltest;

const double kPi = std::acos(-1.0);
constexpr int kPointCounts[] = {2, 3, 5, 17, 37};

double pointHz(int k, int n) {
    return 1e6 + 9e6 * k / (n - 1);
}

std::complex<double> rlcS11(double hz) {
    const double w = 2 * kPi * hz;
    const std::complex<double> z(5.0, w * 1e-6 - 1 / (w * 1e-9));
    return (z - 50.0) / (z + 50.0);
}

std::complex<double> lineS21(double hz) {
    return std::pow(10.0, -1.0 / 20) * std::exp(std::complex<double>(0, -2 * kPi * hz * 50e-9));
}

std::string ri(std::complex<double> s) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " %.17g %.17g", s.real(), s.imag());
    return buf;
}

// The series circuit as a one-port file and the line as a two-port file (its ends matched by
// the circuit's reflection), n points from 1 to 10 MHz.
void writeFiles(const TempDir& dir, int n) {
    std::ofstream one(dir.file("rlc.s1p")), two(dir.file("line.s2p"));
    one << "# HZ S RI R 50\n";
    two << "# HZ S RI R 50\n";
    for (int k = 0; k < n; ++k) {
        const double f = pointHz(k, n);
        char hz[32];
        std::snprintf(hz, sizeof hz, "%.17g", f);
        one << hz << ri(rlcS11(f)) << "\n";
        two << hz << ri(rlcS11(f)) << ri(lineS21(f)) << ri(lineS21(f)) << ri(rlcS11(f)) << "\n";
    }
}

struct Export {
    int status = 0;
    std::string err;
    std::vector<std::vector<std::string>> rows;  // of the CSV, the header first
};

Export exportIn(const TempDir& dir, const Program& prog, const CommandLineProgram& cl,
                std::vector<std::string> args) {
    std::vector<std::string> all = {"--export", "out.csv", "--export", "out.png"};
    all.insert(all.end(), args.begin(), args.end());
    const support::ExportRun r = support::exportInFolder(dir.path(), prog, cl, all);
    return {r.status, r.err, r.rows};
}

bool near(const std::string& cell, double want, double rel = 1e-5) {
    return !cell.empty() && std::fabs(std::stod(cell) - want) <= rel * std::fabs(want) + 1e-9;
}

TEST(ShortFiles, TheRefusalNamesTheFewestPoints) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "0 points; at least 2 are needed"},
        {1, "1 point; at least 2 are needed"},
    };
    for (const auto& [n, reason] : cases) {
        TempDir dir;
        {
            std::ofstream out(dir.file("few.s1p"));
            out << "# HZ S DB R 50\n";
            for (int k = 0; k < n; ++k) out << 1e6 * (k + 1) << " -1 -10\n";
        }
        const Export e = exportIn(dir, reflviewProgram(), reflviewCommandLine(), {"few.s1p"});
        EXPECT_NE(e.status, 0) << n;
        EXPECT_EQ(e.err, "reflview: 'few.s1p' is refused: " + reason + "\n") << n;
    }
}

// The CSV of every mode holds the circuit's numbers at every point, whatever the options.
TEST(ShortFiles, ExportsOfEveryModeHoldTheCircuitsValues) {
    const std::vector<std::vector<std::string>> options = {
        {}, {"--autoscale"}, {"--peak"}, {"--labels"}, {"--markers", "1e6,1e7"}};
    for (const int n : kPointCounts) {
        TempDir dir;
        writeFiles(dir, n);
        for (int mode = 0; mode < 3; ++mode)
            for (const auto& opt : options) {
                std::vector<std::string> args = {"--mode", std::to_string(mode)};
                args.insert(args.end(), opt.begin(), opt.end());
                args.push_back("line.s2p");
                const Export e = exportIn(dir, transviewProgram(), transviewCommandLine(), args);
                ASSERT_EQ(e.status, 0) << n << " " << mode << ": " << e.err;
                ASSERT_EQ(e.rows.size(), static_cast<size_t>(n) + 1);
                for (int k = 0; k < n; ++k) {
                    const auto& row = e.rows[static_cast<size_t>(k) + 1];
                    ASSERT_EQ(row.size(), 3u);
                    EXPECT_TRUE(near(row[0], pointHz(k, n), 1e-12)) << row[0];
                    const std::complex<double> s = lineS21(pointHz(k, n));
                    const double phase = std::arg(s) * 180 / kPi;
                    if (mode == 0) {
                        EXPECT_TRUE(near(row[1], -1.0)) << row[1];
                    }
                    if (mode == 1) {
                        EXPECT_TRUE(near(row[1], std::abs(s))) << row[1];
                    }
                    if (mode < 2) {
                        EXPECT_TRUE(near(row[2], phase, 1e-4)) << n << " " << row[2];
                    }
                    // The default aperture of 2 points is held within 16 % of the sweep, and
                    // at one point or more: 1 point below 14 points. A point has a delay where
                    // ceil(a / 2) points lie before it and floor(a / 2) after it.
                    const int a = n < 14 ? 1 : 2;
                    const bool inside = k >= a - a / 2 && k <= n - 1 - a / 2;
                    if (mode == 2 && inside) {
                        EXPECT_TRUE(near(row[2], 0.05)) << n << " " << k << " " << row[2];
                    }
                    if (mode == 2 && !inside) {
                        EXPECT_EQ(row[2], "") << n << " " << k;
                    }
                }
            }
        for (int mode = 0; mode <= 10; ++mode)
            for (const auto& opt : options) {
                std::vector<std::string> args = {"--mode", std::to_string(mode)};
                args.insert(args.end(), opt.begin(), opt.end());
                args.push_back("rlc.s1p");
                const Export e = exportIn(dir, reflviewProgram(), reflviewCommandLine(), args);
                ASSERT_EQ(e.status, 0) << n << " " << mode << ": " << e.err;
                ASSERT_EQ(e.rows.size(), static_cast<size_t>(n) + 1);
                for (int k = 0; k < n; ++k) {
                    const auto& row = e.rows[static_cast<size_t>(k) + 1];
                    const std::complex<double> s = rlcS11(pointHz(k, n));
                    const std::complex<double> z = 50.0 * (1.0 + s) / (1.0 - s);
                    if (mode == 1) {
                        EXPECT_TRUE(near(row[1], z.real(), 1e-4)) << n << " " << row[1];
                        EXPECT_TRUE(near(row[2], z.imag(), 1e-4)) << n << " " << row[2];
                    }
                    if (mode == 9) {
                        EXPECT_TRUE(near(row[1], std::abs(s))) << row[1];
                    }
                }
            }
        const Export smith =
            exportIn(dir, reflviewProgram(), reflviewCommandLine(), {"--smith", "rlc.s1p"});
        EXPECT_EQ(smith.status, 0) << smith.err;
        const Export band = exportIn(dir, reflviewProgram(), reflviewCommandLine(),
                                     {"--mode", "4", "--bandwidth", "rlc.s1p"});
        EXPECT_EQ(band.status, 0) << band.err;
        const Export diff = exportIn(dir, transviewProgram(), transviewCommandLine(),
                                     {"--memory", "line.s2p", "--difference", "line.s2p"});
        ASSERT_EQ(diff.status, 0) << diff.err;
        for (size_t k = 1; k < diff.rows.size(); ++k) EXPECT_TRUE(near(diff.rows[k][1], 0.0));
    }
}

// The aperture field on short sweeps: halving and doubling stay within the sweep and at one
// point or more.
TEST(ShortFiles, TheApertureStaysAtOnePointOrMore) {
    struct Case {
        int points;
        std::string presses;  // l for a left press, r for a right one
        int want;
    };
    // 16 % of the sweep: 0.16 (2 points), 0.64 (5), 2.56 (17, rounds to 3), 5.76 (37, 6).
    const std::vector<Case> cases = {
        {2, "r", 1},  {2, "rr", 1},  {2, "l", 1},    {2, "rl", 1},    {5, "r", 1},
        {17, "r", 3}, {17, "rr", 2}, {17, "rrr", 3}, {17, "rrrr", 2}, {17, "l", 2},
        {37, "l", 4}, {37, "ll", 2}, {37, "r", 6},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeFiles(dir, c.points);
        std::string script = pickFirst() + click(900, 24) + click(900, 24) + "wait 100\n";
        for (const char p : c.presses) script += click(900, 344, p == 'l' ? 1 : 2);
        script += "wait 100\n" + snapAs("after");
        const ReplayRun r = run(transviewProgram(), dir, script);
        const ReplaySnap* s = snap(r, "after");
        ASSERT_NE(s, nullptr) << r.error;
        EXPECT_EQ(state(*s, "displayMode"), 2);
        EXPECT_EQ(state(*s, "delayAperture"), c.want) << c.points << " " << c.presses;
    }
}

// Every mode with every marker key, search, autoscale and the Smith chart: the run goes on to
// the end of its script and no readout shows a number that is not one.
TEST(ShortFiles, EveryKeyOfEveryModeRuns) {
    const std::string keys[] = {"p",     "v",    "P",   "V",    "b",    "a",    "Tab",
                                "Right", "Left", "End", "Home", "PgUp", "PgDn", "L",
                                "m",     "d",    "A",   "M",    "L"};
    for (const int n : kPointCounts)
        for (const bool refl : {true, false}) {
            TempDir dir;
            writeFiles(dir, n);
            std::string script = pickFirst();
            const int modes = refl ? 11 : 3;
            for (int mode = 0; mode < modes; ++mode) {
                for (const std::string& key : keys) script += "key " + key + "\nwait 40\n";
                script += "mouse 300 400 1\nwait 40\nmouse 900 400 1\nwait 40\nmouse 900 400\n";
                script += "key Space\nwait 200\nkey Space\nwait 40\n";
                if (!refl) script += click(900, 344, 2) + click(900, 344);
                script += snapAs("mode" + std::to_string(mode));
                script += click(900, 24) + "wait 60\n";
            }
            if (refl)
                script += "key s\nwait 60\nkey End\nwait 40\nkey Tab\nwait 40\n" + snapAs("smith") +
                          "key s\nwait 60\n";
            const ReplayRun r = run(refl ? reflviewProgram() : transviewProgram(), dir, script);
            EXPECT_EQ(r.exitStatus, 3) << n << " " << r.error;
            EXPECT_EQ(r.snaps.size(), static_cast<size_t>(modes + (refl ? 1 : 0)));
            for (const ReplaySnap& s : r.snaps)
                for (const std::string& line : s.text) {
                    EXPECT_EQ(line.find("nan"), std::string::npos) << s.name << ": " << line;
                    EXPECT_EQ(line.find("inf"), std::string::npos) << s.name << ": " << line;
                }
        }
}

// The delay's readout on a two-point sweep: the first point has no aperture inside the sweep,
// the second the line's 50 ns.
TEST(ShortFiles, TheDelayReadoutOfTwoPoints) {
    TempDir dir;
    writeFiles(dir, 2);
    const std::string script = pickFirst() + click(900, 24) + click(900, 24) + "wait 100\n" +
                               "key Home\nwait 40\n" + snapAs("first") + "key End\nwait 40\n" +
                               snapAs("second");
    const ReplayRun r = run(transviewProgram(), dir, script);
    const ReplaySnap* first = snap(r, "first");
    const ReplaySnap* second = snap(r, "second");
    ASSERT_TRUE(first && second) << r.error;
    auto screen = [](const ReplaySnap& s) {
        std::string all;
        for (const std::string& line : s.text) all += line + "\n";
        return all;
    };
    EXPECT_EQ(screen(*first).find("0.050000"), std::string::npos) << screen(*first);
    EXPECT_NE(screen(*second).find("0.050000"), std::string::npos) << screen(*second);
}

}  // namespace
