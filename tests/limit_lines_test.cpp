// Limit lines (--limits): the file's rows as read and refused, the limits between rows and the
// check of each point (inside, on a line, outside, one side only, rows beyond the sweep), the
// lines and the points outside on the picture, and a lot of series resonators of spread centres
// against one limits file, each file's pass or fail against the circuit: S21 = 2 Z0 / (2 Z0 + Z)
// is at least -3 dB exactly between the edges f1,2 = sqrt(f0^2 + (W/2)^2) -+ W/2, W = 2 Z0 /
// (2 pi L), and the gain of a resonator falls away from its centre on both sides.
#include "core/limit_lines.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "platform/console.h"
#include "platform/screen_text.h"
#include "platform/scripted_device.h"
#include "shell/limits_file.h"
#include "shell/program_main.h"
#include "tests/support/export_run.h"
#include "tests/support/scratch_dir.h"

namespace {

const double kPi = std::acos(-1.0);
const double kNaN = std::numeric_limits<double>::quiet_NaN();

using RunResult = support::ExportRun;

RunResult transview(const std::string& folder, const std::vector<std::string>& args) {
    return support::exportInFolder(folder, transviewProgram(), transviewCommandLine(), args);
}

// A two-port file of 801 points over 50 ... 150 MHz whose S21 is `s21(f)`.
template <typename F>
void writeTwoPort(const std::string& path, F s21) {
    std::ofstream out(path);
    out.precision(17);
    out << "# HZ S RI R 50\n";
    for (int k = 0; k <= 800; ++k) {
        const double f = 50e6 + 125e3 * k;
        const std::complex<double> t = s21(f), r = 1.0 - t;
        out << f << " " << r.real() << " " << r.imag() << " " << t.real() << " " << t.imag() << " "
            << t.real() << " " << t.imag() << " " << r.real() << " " << r.imag() << "\n";
    }
}

std::complex<double> resonator(double f, double f0, double widthHz) {
    const double l = 100.0 / (2 * kPi * widthHz);
    const double c = 1 / (std::pow(2 * kPi * f0, 2) * l);
    const double w = 2 * kPi * f;
    return 100.0 / (100.0 + std::complex<double>(0, w * l - 1 / (w * c)));
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::map<std::string, std::string> fieldsOf(const std::string& line) {
    std::map<std::string, std::string> f;
    std::istringstream words(line);
    for (std::string w; words >> w;) {
        const size_t eq = w.find('=');
        f[w.substr(0, eq)] = eq == std::string::npos ? "" : w.substr(eq + 1);
    }
    return f;
}

TEST(LimitsFile, RowsReadAndLinesRefused) {
    struct Case {
        const char* text;
        const char* error;  // "" when read
        size_t rows;
    } cases[] = {
        {"freq_Hz,min,max\n1e6,-3,3\n2e6,,3\n3e6,-3,\n", "", 3},
        {"1e6,-3,3\r\n\r\n2e6,-1,1\r\n", "", 2},
        {"freq_Hz,min,max\n1e6,-3,3\n1e6,-3,3\n", "line 3: the frequency does not rise", 0},
        {"1e6,-3\n", "line 1: three cells expected, freq_Hz,min,max", 0},
        {"1e6,-3,3\n2e6,x,3\n", "line 2: 'x' is not a number", 0},
        {"1e6,3,-3\n", "line 1: min is above max", 0},
        {"h\n-1,0,1\n", "line 2: '-1' is not a frequency in Hz", 0},
        {"freq_Hz,min,max\n", "line 2: no rows of freq_Hz,min,max", 0},
        {"1e6,-3,3,4\n", "line 1: three cells expected, freq_Hz,min,max", 0},
    };
    for (const Case& c : cases) {
        LimitLines lines;
        std::string error;
        const bool ok = parseLimits(c.text, lines, error);
        EXPECT_EQ(ok, std::string(c.error).empty()) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        if (ok) {
            EXPECT_EQ(lines.rows.size(), c.rows) << c.text;
        }
    }
    LimitLines lines;
    std::string error;
    ASSERT_TRUE(parseLimits("1e6,,3\n2e6,-3,\n", lines, error));
    EXPECT_TRUE(std::isnan(lines.rows[0].min));
    EXPECT_EQ(lines.rows[0].max, 3);
    EXPECT_EQ(lines.rows[1].min, -3);
    EXPECT_TRUE(std::isnan(lines.rows[1].max));
}

TEST(LimitsCheck, PointsAgainstTheLines) {
    // 10 ... 30 Hz: max 0 rising to 10, min -10 to -10; from 30 to 40 a max alone.
    const LimitLines lines{{{10, -10, 0}, {30, -10, 10}, {40, kNaN, 10}}};
    struct Case {
        const char* what;
        double hz, value;
        bool checked, inside;
        double margin;
    } cases[] = {
        {"inside, halfway up the max", 20, 0, true, true, 5},
        {"on the max between rows", 20, 5, true, true, 0},
        {"on the min at a row", 10, -10, true, true, 0},
        {"above the max", 15, 3, true, false, -0.5},
        {"below the min", 25, -11, true, false, -1},
        {"one side: no min from 30 on", 35, -1000, true, true, 1010},
        {"one side: above the max alone", 35, 11, true, false, -1},
        {"below the first row", 5, 100, false, true, 0},
        {"above the last row", 41, 100, false, true, 0},
    };
    for (const Case& c : cases) {
        const LimitCheck k = checkLimits(lines, &c.hz, &c.value, 1);
        EXPECT_EQ(k.worst >= 0, c.checked) << c.what;
        EXPECT_EQ(k.pass, c.inside) << c.what;
        if (c.checked) {
            EXPECT_NEAR(k.worstMargin, c.margin, 1e-12) << c.what;
        }
    }
    // Of several points the worst is the one of the smallest margin.
    const double hz[] = {12, 20, 28, 35};
    const double values[] = {-1, 4, 2, 9.5};
    const LimitCheck k = checkLimits(lines, hz, values, 4);
    EXPECT_TRUE(k.pass);
    EXPECT_EQ(k.worst, 3);
    EXPECT_DOUBLE_EQ(k.worstMargin, 0.5);
}

// A flat -10 dB file on the default scale (0 ... -100 dB over rows 3 ... 693): the upper line
// at -5 dB lies on row 3 + 5 * 6.9 = 37.5, the lower at -40 dB on row 279; with an upper line
// at -15 dB every point is outside and marked in marker 1's colour on the curve's row, 72.
TEST(LimitLinesPicture, LinesAndPointsOutsideDrawn) {
    support::ScratchDir dir;
    writeTwoPort(dir.file("flat.s2p"),
                 [](double) { return std::complex<double>(std::pow(10.0, -0.5), 0); });
    { std::ofstream(dir.file("loose.csv")) << "freq_Hz,min,max\n40e6,-40,-5\n200e6,-40,-5\n"; }
    { std::ofstream(dir.file("tight.csv")) << "60e6,,-15\n140e6,,-15\n"; }
    auto bmp = [&](const std::string& limits, int expected) {
        const RunResult r = transview(
            dir.path(), {"--export", "x.bmp", "--export", "x.csv", "--limits", limits, "flat.s2p"});
        EXPECT_EQ(r.status, expected) << r.err;
        return slurp(dir.file("x.bmp"));
    };
    auto px = [](const std::string& b, int x, int y) {
        return static_cast<uint8_t>(b[1078 + static_cast<size_t>(767 - y) * 1024 + x]);
    };
    auto rowHas = [&](const std::string& b, int x, int y0, int y1, int colour) {
        for (int y = y0; y <= y1; ++y)
            if (px(b, x, y) == colour) return true;
        return false;
    };
    const std::string loose = bmp("loose.csv", 0);
    ASSERT_EQ(loose.size(), 1078u + 1024u * 768u);
    for (int x : {10, 400, 790}) {
        EXPECT_TRUE(rowHas(loose, x, 37, 38, 41)) << x;
        EXPECT_TRUE(rowHas(loose, x, 278, 280, 42)) << x;
        EXPECT_FALSE(rowHas(loose, x, 60, 84, 12)) << x;
    }
    const std::string tight = bmp("tight.csv", 3);
    // 60 ... 140 MHz: columns 3 + 80 ... 3 + 720.
    for (int x : {100, 400, 700}) {
        EXPECT_TRUE(rowHas(tight, x, 106, 107, 41)) << x;  // -15 dB: row 3 + 103.5
        EXPECT_TRUE(rowHas(tight, x, 71, 73, 12)) << x;
    }
    EXPECT_FALSE(rowHas(tight, 40, 71, 73, 12));  // 55 MHz: below the first row, not checked
    EXPECT_FALSE(rowHas(tight, 40, 100, 110, 41));
    // The palette of the BMP holds the lines' colours: entry 41 is not entry 42.
    EXPECT_NE(tight.substr(54 + 4 * 41, 4), tight.substr(54 + 4 * 42, 4));
}

// 50 resonators of 20 MHz width, centres 88 ... 112 MHz, against a mask that asks at least
// -3 dB over 95 ... 105 MHz and at most -10 dB above 140 MHz.
TEST(LimitLinesLot, EachFilePassesOrFailsAsItsCircuit) {
    support::ScratchDir dir;
    {
        std::ofstream(dir.file("mask.csv")) << "freq_Hz,min,max\n95e6,-3,\n105e6,-3,\n"
                                               "140e6,,-10\n150e6,,-10\n";
    }
    std::vector<std::string> args = {"--each",   "--limits",   "mask.csv",  "-j",   "8",
                                     "--export", "{name}.png", "--summary", "s.csv"};
    const double width = 20e6, step = 125e3;
    std::vector<int> expected;  // 1 pass, 0 fail, -1 too near the line to say on this grid
    bool anyFail = false;
    for (int k = 0; k < 50; ++k) {
        const double f0 = 88e6 + 24e6 * k / 49;
        char name[32];
        std::snprintf(name, sizeof name, "f%02d.s2p", k);
        writeTwoPort(dir.file(name), [&](double f) { return resonator(f, f0, width); });
        args.push_back(name);
        const double mid = std::sqrt(f0 * f0 + width * width / 4);
        const double f1 = mid - width / 2, f2 = mid + width / 2;
        // At 140 MHz and above: |S21|^2 = 1 / (1 + ((f/f0 - f0/f) f0 / W)^2), falling.
        const double x = (140e6 / f0 - f0 / 140e6) * f0 / width;
        const double stopDb = -10 * std::log10(1 + x * x);
        const double low = 95e6 - f1, high = f2 - 105e6;
        const bool pass = low >= 0 && high >= 0 && stopDb <= -10;
        // 140 MHz is a point of the grid, and the gain falls above it.
        const bool near = std::fabs(low) < 2 * step || std::fabs(high) < 2 * step ||
                          std::fabs(stopDb + 10) < 0.01;
        expected.push_back(near ? -1 : pass ? 1 : 0);
        anyFail = anyFail || (!near && !pass);
    }
    ASSERT_TRUE(anyFail);
    const RunResult r = transview(dir.path(), args);
    EXPECT_EQ(r.status, 3) << r.err;
    std::istringstream lines(r.out);
    int passes = 0, fails = 0;
    for (int k = 0; k < 50; ++k) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line)) << k;
        std::map<std::string, std::string> f = fieldsOf(line);
        EXPECT_EQ(f["file"], args[9 + k]);
        // Every output is there, whether the file passed or not.
        EXPECT_TRUE(std::filesystem::exists(dir.file(f["file"].substr(0, 3) + ".png"))) << k;
        if (expected[k] < 0) continue;
        EXPECT_EQ(f["pass"], expected[k] ? "1" : "0") << line;
        (expected[k] ? passes : fails)++;
        const double margin = std::stod(f["worst_margin"]);
        EXPECT_EQ(margin >= 0, expected[k] == 1) << line;
    }
    EXPECT_GT(passes, 5);
    EXPECT_GT(fails, 5);
    EXPECT_NE(slurp(dir.file("s.csv")).find("pass,worst_Hz,worst_margin"), std::string::npos);
    // A refused file makes the status 1 whatever the limits.
    { std::ofstream(dir.file("bad.s2p")) << "junk\n"; }
    args.push_back("bad.s2p");
    EXPECT_EQ(transview(dir.path(), args).status, 1);
}

TEST(LimitLinesLot, UnreadableLimitsAreAUsageErrorNamingTheLine) {
    support::ScratchDir dir;
    writeTwoPort(dir.file("a.s2p"), [](double f) { return resonator(f, 100e6, 20e6); });
    { std::ofstream(dir.file("m.csv")) << "freq_Hz,min,max\n1e8,-3,\n9e7,-3,\n"; }
    const RunResult r =
        transview(dir.path(), {"--each", "--limits", "m.csv", "--export", "{name}.png", "a.s2p"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 3"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("a.png")));
    const RunResult missing =
        transview(dir.path(), {"--limits", "none.csv", "--export", "x.png", "a.s2p"});
    EXPECT_EQ(missing.status, 2);
}

// The window with --limits: the lines on the graph and the panel's note, kept when a marker
// moves (the key p redraws the markers alone).
TEST(LimitLinesWindow, LinesAndNoteShownAndKeptOverMarkerMoves) {
    support::ScratchDir dir;
    writeTwoPort(dir.file("flat.s2p"),
                 [](double) { return std::complex<double>(std::pow(10.0, -0.5), 0); });
    { std::ofstream(dir.file("tight.csv")) << "60e6,,-15\n140e6,,-15\n"; }
    { std::ofstream(dir.file("loose.csv")) << "60e6,-20,\n140e6,-20,\n"; }
    struct Seen {
        std::vector<std::string> text;
        std::vector<uint8_t> page;
    };
    auto show = [&](const std::string& limits) {
        std::vector<Seen> seen;
        ScriptTimeline t;
        t.wait(300).snap("loaded").key("p").wait(200).snap("peak").key("\x1b").wait(100);
        const WindowOpener opener = [&](const Console& con, const char*, std::string&) {
            auto dev = std::make_unique<ScriptedDevice>(t);
            dev->setSnapHandler([&seen, &con](const std::string&) {
                const uint8_t* p = con.page(con.visiblePage());
                seen.push_back({screenLines(con, con.visiblePage()),
                                std::vector<uint8_t>(p, p + Console::kWidth * Console::kHeight)});
            });
            return std::unique_ptr<Device>(std::move(dev));
        };
        std::ostringstream out, err;
        const std::string here = std::filesystem::current_path();
        EXPECT_EQ(chdir(dir.path().c_str()), 0);
        try {
            programMain(transviewProgram(), transviewCommandLine(),
                        {"--limits", limits, "flat.s2p"}, opener, out, err);
        } catch (const ScriptedDeviceStop&) {
        }
        EXPECT_EQ(chdir(here.c_str()), 0);
        EXPECT_EQ(err.str(), "");
        return seen;
    };
    auto has = [](const Seen& s, const std::string& text) {
        for (const std::string& line : s.text)
            if (line.find(text) != std::string::npos) return true;
        return false;
    };
    auto px = [](const Seen& s, int x, int y) { return s.page[static_cast<size_t>(y) * 1024 + x]; };
    const std::vector<Seen> tight = show("tight.csv");
    ASSERT_EQ(tight.size(), 2u);
    for (const Seen& s : tight) {
        EXPECT_TRUE(has(s, "limits: FAIL"));
        // The upper line at -15 dB, row 106 or 107, across 60 ... 140 MHz; the points outside
        // on the curve's row 72 in marker 1's colour.
        for (int x : {100, 103, 400, 700}) {
            EXPECT_TRUE(px(s, x, 106) == 41 || px(s, x, 107) == 41) << x;
            EXPECT_TRUE(px(s, x, 71) == 12 || px(s, x, 72) == 12 || px(s, x, 73) == 12) << x;
        }
    }
    const std::vector<Seen> loose = show("loose.csv");
    ASSERT_EQ(loose.size(), 2u);
    EXPECT_TRUE(has(loose[1], "limits: PASS"));
    // -20 dB: row 3 + 138.
    EXPECT_TRUE(px(loose[1], 400, 141) == 42 || px(loose[1], 400, 140) == 42);
}

}  // namespace
