// The export of the command line, judged by what it writes: the PNG (read back by Python's
// PIL) and the BMP hold exactly the picture a replay shows after the same settings are made
// with the mouse and the keyboard; the CSV holds the bundled examples' quantities as their
// circuit models and their own numbers give them, computed here independently; a setting a
// one-port file cannot take, a refused file and an output that cannot be written give their
// exit statuses and leave nothing behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "formats/bmp.h"
#include "platform/console.h"
#include "shell/program_main.h"
#include "tests/shell_replay.h"
#include "tests/support/scratch_dir.h"
#include "tools/replay/replay.h"

namespace {

namespace fs = std::filesystem;
using cd = std::complex<double>;
const double kPi = std::acos(-1.0);

std::string example(const std::string& name) {
    return std::string(VIEWER_SOURCE_DIR) + "/examples/" + name;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Back to the test's own current directory afterwards.
class InFolder {
  public:
    explicit InFolder(const std::string& dir) {
        char buf[4096];
        old_ = ::getcwd(buf, sizeof buf) ? buf : "/";
        EXPECT_EQ(::chdir(dir.c_str()), 0);
    }
    ~InFolder() { EXPECT_EQ(::chdir(old_.c_str()), 0); }

  private:
    std::string old_;
};

struct Exported {
    int status = -1;
    std::string err;
};

// The program's main() on the arguments in `dir`; an export never opens a window.
Exported runMain(bool trans, const std::string& dir, const std::vector<std::string>& args) {
    InFolder in(dir);
    std::ostringstream out, err;
    Exported e;
    e.status = programMain(
        trans ? transviewProgram() : reflviewProgram(),
        trans ? transviewCommandLine() : reflviewCommandLine(), args,
        [](const Console&, const char*, std::string& error) {
            ADD_FAILURE() << "an export opened a window";
            error = "no window in this test";
            return std::unique_ptr<Device>();
        },
        out, err);
    // Only a band found by --bandwidth is printed on standard output (none when a side of it
    // is missing or the run fails).
    const bool band = std::find(args.begin(), args.end(), "--bandwidth") != args.end();
    if (band) {
        EXPECT_TRUE(out.str().empty() || out.str().rfind("bandwidth_Hz=", 0) == 0) << out.str();
    } else {
        EXPECT_EQ(out.str(), "");
    }
    e.err = err.str();
    return e;
}

// The numbers of a Touchstone file as written: frequency in Hz, then the pairs of each line.
struct Table {
    std::vector<double> hz;
    std::vector<std::vector<double>> values;
};

Table readTable(const std::string& path) {
    Table t;
    std::istringstream in(readAll(path));
    double unit = 1e9;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '!') continue;
        if (line[0] == '#') {
            if (line.find("MHZ") != std::string::npos)
                unit = 1e6;
            else if (line.find("KHZ") != std::string::npos)
                unit = 1e3;
            else if (line.find("GHZ") != std::string::npos)
                unit = 1e9;
            else if (line.find("HZ") != std::string::npos)
                unit = 1;
            continue;
        }
        std::istringstream words(line);
        double f;
        words >> f;
        t.hz.push_back(f * unit);
        std::vector<double> v;
        for (double x; words >> x;) v.push_back(x);
        t.values.push_back(v);
    }
    return t;
}

// Rows of a CSV text, each a list of cells; the header is row 0.
std::vector<std::vector<std::string>> csvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        size_t start = 0;
        for (;;) {
            const size_t comma = line.find(',', start);
            cells.push_back(line.substr(start, comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        rows.push_back(cells);
    }
    return rows;
}

double number(const std::string& cell) {
    char* end = nullptr;
    const double v = std::strtod(cell.c_str(), &end);
    EXPECT_TRUE(!cell.empty() && *end == '\0') << "'" << cell << "' is not a number";
    return v;
}

// ---- Pictures ----------------------------------------------------------------------------

// Panel places of the graph screen (text rows of 16 pixels, the panel from x = 816).
constexpr int kPanelX = 900;
constexpr int kTitleY = 20, kScale1MaxY = 88, kScale1MinY = 104, kScale2MaxY = 152;
constexpr int kApertureY = 344, kParamY = 376;
// Where the pointer rests at the end: beside the panel's rows, over nothing.
const std::string kRest = shelltest::moveTo(900, 740, 200);

std::string clicks(int y, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += shelltest::click(kPanelX, y) + "wait 100\n";
    return s;
}

std::string typed(int y, const std::string& text) {
    std::string s = shelltest::moveTo(kPanelX, y, 100);
    for (char c : text)
        s += c == '\r' ? "key Enter\nwait 20\n" : std::string("key ") + c + "\nwait 20\n";
    return s + "wait 100\n";
}

// A marker dragged from its line at offset `from` to offset `to` (the graph starts at x = 3).
std::string drag(int from, int to) {
    std::string s = shelltest::moveTo(3 + from, 300, 60);
    s += "mouse " + std::to_string(3 + from) + " 300 1\nwait 40\n";
    s += "mouse " + std::to_string(3 + to) + " 300 1\nwait 40\n";
    s += "mouse " + std::to_string(3 + to) + " 300\nwait 40\n";
    return s + kRest;
}

std::string hz(double f) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", f);
    return buf;
}

struct PictureCase {
    const char* what;
    bool trans;
    const char* file;
    std::function<std::vector<std::string>()> settings;
    std::function<std::string()> steps;  // the same settings made on the graph screen
    const char* warning = "";            // how standard error starts; empty: nothing on it
};

std::string keys(const std::string& names) {
    std::string s;
    for (char c : names) s += std::string("key ") + c + "\nwait 100\n";
    return s;
}

TEST(Export, PngAndBmpHoldThePictureOfTheScreenWithTheSameSettings) {
    if (std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3 with PIL (python3-pil) is not installed";
    // On the 801 points of capacitor_esr.s1p marker offset o stands on point o; on the 401 of
    // series_rlc.s1p offset 2 i on point i.
    const Table cap = readTable(example("capacitor_esr.s1p"));
    const Table rlc = readTable(example("series_rlc.s1p"));
    const PictureCase cases[] = {
        {"reflview's defaults", false, "series_rlc.s1p", [] { return std::vector<std::string>{}; },
         [] { return kRest; }},
        {"series C and Q with both scales and both markers set", false, "capacitor_esr.s1p",
         [&] {
             return std::vector<std::string>{
                 "--mode",   "2",     "--scale1",  "9000:11000",
                 "--scale2", "0:200", "--markers", hz(cap.hz[300]) + "," + hz(cap.hz[520])};
         },
         [] {
             return clicks(kTitleY, 2) + typed(kScale1MaxY, "11000\r") +
                    typed(kScale1MinY, "9000\r") + typed(kScale2MaxY, "200\r") + drag(100, 300) +
                    drag(200, 520) + kRest;
         }},
        {"the Smith chart with markers", false, "series_rlc.s1p",
         [&] {
             return std::vector<std::string>{"--smith", "--markers",
                                             hz(rlc.hz[70]) + "," + hz(rlc.hz[160])};
         },
         [] { return drag(100, 140) + drag(200, 320) + "key s\nwait 100\n" + kRest; }},
        {"reflview's |s| of both ports of a two-port file", false, "amplifier.s2p",
         [] {
             return std::vector<std::string>{"--mode", "4", "--param", "s11,s22"};
         },
         [] { return clicks(kTitleY, 4) + clicks(kParamY, 2) + kRest; }},
        {"transview's group delay over 4 % of the sweep", true, "bandpass_filter.s2p",
         [] {
             return std::vector<std::string>{"--mode", "2", "--aperture", "4", "--scale2", "0:0.1"};
         },
         [] {
             return clicks(kTitleY, 2) + clicks(kApertureY, 4) + typed(kScale2MaxY, "0.1\r") +
                    kRest;
         }},
        {"transview's reverse gain as a ratio", true, "amplifier.s2p",
         [] {
             return std::vector<std::string>{"--mode", "1", "--param", "s12", "--scale1", "0:0.01"};
         },
         [] {
             return clicks(kTitleY, 1) + clicks(kParamY, 1) + typed(kScale1MaxY, "0.01\r") + kRest;
         }},
        // A four-port file: --param names a choice of its own field, the picture is the one
        // the field's clicks leave (its title and readout name the parameter).
        {"reflview's third port of a four-port file", false, "more/coupler_10db.s4p",
         [] {
             return std::vector<std::string>{"--param", "s33"};
         },
         [] { return clicks(kParamY, 2) + kRest; }},
        {"reflview's pair of the last two ports, named the other way round", false,
         "more/coupler_10db.s4p",
         [] {
             return std::vector<std::string>{"--mode", "4", "--param", "S44 & s33"};
         },
         [] { return clicks(kTitleY, 4) + clicks(kParamY, 5) + kRest; }},
        {"transview's isolation of a four-port file in the delay mode", true,
         "more/coupler_10db.s4p",
         [] {
             return std::vector<std::string>{"--mode", "2", "--param", "s41"};
         },
         [] { return clicks(kTitleY, 2) + clicks(kParamY, 6) + kRest; }},
        {"transview's last pair of a four-port file", true, "more/coupler_10db.s4p",
         [] {
             return std::vector<std::string>{"--param", "s34,s43", "--autoscale"};
         },
         [] { return clicks(kParamY, 17) + keys("a") + kRest; }},
        // The keys of the graph screen: the readout marks the active marker from then on.
        {"transview's markers on the band-pass filter's -3 dB band", true, "bandpass_filter.s2p",
         [] { return std::vector<std::string>{"--bandwidth"}; }, [] { return keys("b") + kRest; }},
        {"transview's amplifier gain autoscaled", true, "amplifier.s2p",
         [] { return std::vector<std::string>{"--autoscale"}; }, [] { return keys("a") + kRest; }},
        {"autoscale, then the peak of the gain as a ratio", true, "bandpass_filter.s2p",
         [] {
             return std::vector<std::string>{"--peak", "--mode", "1", "--autoscale"};
         },
         [] { return clicks(kTitleY, 1) + keys("ap") + kRest; }},
        // The amplifier's |s11| rises 3 dB above its smallest value only on the higher side:
        // the note stays on the picture, and standard error says the same.
        {"a band with no lower side, with its note", false, "amplifier.s2p",
         [] {
             return std::vector<std::string>{"--mode", "4", "--bandwidth"};
         },
         [] { return clicks(kTitleY, 4) + keys("b") + kRest; },
         "reflview: warning: --bandwidth: no -3 dB point below "},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.what);
        support::ScratchDir dir;
        const std::string file = fs::path(c.file).filename().string();
        fs::copy_file(example(c.file), dir.file(file));
        std::vector<std::string> args = {"--export", "pic.png", "--export", "pic.bmp"};
        for (const std::string& a : c.settings()) args.push_back(a);
        args.push_back(file);
        const Exported e = runMain(c.trans, dir.path(), args);
        ASSERT_EQ(e.status, 0) << e.err;
        const std::string warning = c.warning;
        if (warning.empty())
            EXPECT_EQ(e.err, "");
        else
            EXPECT_EQ(e.err.substr(0, warning.size()), warning) << e.err;
        EXPECT_EQ(e.err.find('\n'), e.err.empty() ? std::string::npos : e.err.size() - 1);

        ReplayOptions options;
        options.start.path = file;
        const ReplayRun run = replayScript(
            c.trans ? transviewProgram() : reflviewProgram(), dir.path(),
            "wait 100\n" + c.steps() + "snap screen\nkey Escape\nwait 50\n", "", options);
        ASSERT_EQ(run.exitStatus, 0) << run.error;
        const ReplaySnap* screen = shelltest::snap(run, "screen");
        ASSERT_TRUE(screen);

        const std::string bmp = readAll(dir.file("pic.bmp"));
        ASSERT_EQ(bmp.size(), static_cast<size_t>(kBmpFileSize));
        std::vector<uint8_t> bmpPixels(Console::kPageBytes);
        for (int y = 0; y < Console::kHeight; ++y)
            std::memcpy(&bmpPixels[static_cast<size_t>(y) * Console::kWidth],
                        bmp.data() + 1078 + static_cast<size_t>(767 - y) * Console::kWidth,
                        Console::kWidth);
        const size_t differ = [&] {
            size_t n = 0;
            for (size_t i = 0; i < bmpPixels.size(); ++i) n += bmpPixels[i] != screen->pixels[i];
            return n;
        }();
        EXPECT_EQ(differ, 0u) << "pixels of the BMP that differ from the replay's screen";

        std::ofstream(dir.file("screen.raw"), std::ios::binary)
            .write(reinterpret_cast<const char*>(screen->pixels.data()),
                   static_cast<std::streamsize>(screen->pixels.size()));
        std::ofstream(dir.file("check.py")) << R"(import sys
from PIL import Image
d = sys.argv[1]
png = Image.open(d + '/pic.png')
png.load()
bmp = Image.open(d + '/pic.bmp')
raw = open(d + '/screen.raw', 'rb').read()
problems = []
if png.format != 'PNG' or png.mode != 'P' or png.size != (1024, 768):
    problems.append('png is %s %s %s' % (png.format, png.mode, png.size))
if png.tobytes() != raw:
    problems.append('png indexes differ from the screen')
if png.convert('RGB').tobytes() != bmp.convert('RGB').tobytes():
    problems.append('png colours differ from the bmp')
if problems:
    print('; '.join(problems))
sys.exit(1 if problems else 0)
)";
        const std::string cmd =
            "/usr/bin/python3 '" + dir.file("check.py") + "' '" + dir.path() + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
}

// ---- Data --------------------------------------------------------------------------------

struct Csv {
    std::vector<std::vector<std::string>> rows;
    Table file;
};

// Exports the CSV of the bundled example with the settings, and the example's own numbers.
Csv exportCsv(bool trans, const std::string& file, std::vector<std::string> settings) {
    support::ScratchDir dir;
    std::vector<std::string> args = {"--export", "out/data.csv"};
    args.insert(args.end(), settings.begin(), settings.end());
    args.push_back(example(file));
    fs::create_directory(dir.file("out"));
    const Exported e = runMain(trans, dir.path(), args);
    EXPECT_EQ(e.status, 0) << e.err;
    Csv c;
    c.rows = csvRows(readAll(dir.file("out/data.csv")));
    c.file = readTable(example(file));
    // One row per point, each at the file's own frequency.
    EXPECT_EQ(c.rows.size(), c.file.hz.size() + 1);
    for (size_t k = 0; k + 1 < c.rows.size() && k < c.file.hz.size(); ++k)
        EXPECT_NEAR(number(c.rows[k + 1][0]), c.file.hz[k], 1e-9 * c.file.hz[k]) << "row " << k;
    return c;
}

// The example files hold 12 digits; the program keeps each reflection G as a single-precision
// magnitude in dB and angle in degrees (2^-24 of each, 6e-8), and turns the degrees into
// radians with its own pi, 3.1415926 (2e-8 off): G is within 2e-7 of the file's. Through
// Z = R0 (1 + G) / (1 - G), dZ = dG (Z + R0)^2 / (2 R0): near a short that is an error of a
// few micro-ohms, near an open one of many ohms.
double zError(cd z) {
    return 2e-7 * std::norm(z + 50.0) / 100.0;
}

TEST(ExportCsv, SeriesRlcImpedanceAsItsCircuitGivesIt) {
    for (const int mode : {0, 1}) {
        const Csv c = exportCsv(false, "series_rlc.s1p", {"--mode", std::to_string(mode)});
        ASSERT_GT(c.rows.size(), 1u);
        EXPECT_EQ(c.rows[0],
                  (mode == 0 ? std::vector<std::string>{"freq_Hz", "Z_mag_ohm", "Z_angle_deg"}
                             : std::vector<std::string>{"freq_Hz", "Z_re_ohm", "Z_im_ohm"}));
        for (size_t k = 0; k < c.file.hz.size() && k + 1 < c.rows.size(); ++k) {
            const double w = 2 * kPi * c.file.hz[k];
            const cd z(5.0, w * 1e-6 - 1.0 / (w * 1e-9));  // R 5 ohm, L 1 uH, C 1 nF
            const double dz = zError(z);
            const auto& row = c.rows[k + 1];
            const std::string at = "point " + std::to_string(k);
            if (mode == 0) {
                EXPECT_NEAR(number(row[1]), std::abs(z), dz) << at;
                EXPECT_NEAR(number(row[2]), std::arg(z) * 180 / kPi, dz / std::abs(z) * 180 / kPi)
                    << at;
            } else {
                EXPECT_NEAR(number(row[1]), 5.0, dz) << at;
                EXPECT_NEAR(number(row[2]), z.imag(), dz) << at;
            }
        }
    }
}

TEST(ExportCsv, CapacitorSeriesCAndQAsItsCircuitGivesThem) {
    const Csv c = exportCsv(false, "capacitor_esr.s1p", {"--mode", "2"});
    ASSERT_GT(c.rows.size(), 1u);
    EXPECT_EQ(c.rows[0], (std::vector<std::string>{"freq_Hz", "C_series_pF", "Q"}));
    for (size_t k = 0; k < c.file.hz.size() && k + 1 < c.rows.size(); ++k) {
        const double w = 2 * kPi * c.file.hz[k];
        const cd z(0.1, w * 1e-9 - 1.0 / (w * 10e-9));  // ESR 0.1 ohm, ESL 1 nH, C 10 nF
        const double x = z.imag(), dz = zError(z);
        const std::string at = "point " + std::to_string(k);
        // C = -1 / (w X) and Q = |X| / R.
        const double pF = -1e12 / (w * x);
        EXPECT_NEAR(number(c.rows[k + 1][1]), pF, std::fabs(pF) * dz / std::fabs(x)) << at;
        EXPECT_NEAR(number(c.rows[k + 1][2]), std::fabs(x) / 0.1,
                    dz / 0.1 * (1 + std::fabs(x) / 0.1))
            << at;
    }
}

TEST(ExportCsv, InductorSeriesLAsItsCircuitGivesIt) {
    const Csv c = exportCsv(false, "inductor_srf.s1p", {"--mode", "3"});
    ASSERT_GT(c.rows.size(), 1u);
    EXPECT_EQ(c.rows[0], (std::vector<std::string>{"freq_Hz", "L_series_nH", "Q"}));
    for (size_t k = 0; k < c.file.hz.size() && k + 1 < c.rows.size(); ++k) {
        const double w = 2 * kPi * c.file.hz[k];
        // L 100 nH with 0.5 ohm in series, 0.5 pF across.
        const cd branch(0.5, w * 100e-9);
        const cd shunt(0.0, -1.0 / (w * 0.5e-12));
        const cd z = branch * shunt / (branch + shunt);
        EXPECT_NEAR(number(c.rows[k + 1][1]), 1e9 * z.imag() / w, 1e9 * zError(z) / w)
            << "point " << k;
    }
}

// transview's gain and phase are the file's own S21, and the group delay the slope of its
// phase over the aperture, written at the aperture's middle; where the aperture leaves the
// sweep the cell is empty.
TEST(ExportCsv, TransmissionGainPhaseAndDelayFromTheFilesOwnNumbers) {
    const Csv gain = exportCsv(true, "bandpass_filter.s2p", {});
    ASSERT_GT(gain.rows.size(), 1u);
    EXPECT_EQ(gain.rows[0], (std::vector<std::string>{"freq_Hz", "gain_dB", "phase_deg"}));
    std::vector<double> phase;  // of S21, the file's second pair (real, imaginary)
    for (size_t k = 0; k < gain.file.hz.size(); ++k) {
        const cd s21(gain.file.values[k][2], gain.file.values[k][3]);
        phase.push_back(std::arg(s21) * 180 / kPi);
        if (k + 1 >= gain.rows.size()) continue;
        // A single-precision dB value near -100 dB holds 1e-5 dB.
        EXPECT_NEAR(number(gain.rows[k + 1][1]), 20 * std::log10(std::abs(s21)), 2e-5) << k;
        EXPECT_NEAR(number(gain.rows[k + 1][2]), phase.back(), 2e-5) << k;
    }

    // 1 % of the 800 intervals: an aperture of 8 points.
    const Csv delay = exportCsv(true, "bandpass_filter.s2p", {"--mode", "2", "--aperture", "1"});
    ASSERT_EQ(delay.rows.size(), phase.size() + 1);
    EXPECT_EQ(delay.rows[0], (std::vector<std::string>{"freq_Hz", "gain_dB", "delay_us"}));
    const int a = 8, n = static_cast<int>(phase.size());
    for (int j = 0; j < n; ++j) {
        const std::string& cell = delay.rows[j + 1][2];
        if (j < a / 2 || j > n - 1 - a / 2) {
            EXPECT_EQ(cell, "") << "row " << j << " lies outside the aperture's stretch";
            continue;
        }
        const int hi = j + a / 2, lo = hi - a;
        double turned = 0;  // the phase followed from point to point, each step the short way
        for (int i = lo + 1; i <= hi; ++i) {
            double d = phase[i] - phase[i - 1];
            d -= 360 * std::round(d / 360);
            turned += d;
        }
        const double us = -1e6 * turned / 360 / (delay.file.hz[hi] - delay.file.hz[lo]);
        // A single-precision phase holds 1e-5 deg; over 1 MHz that is 3e-8 us.
        EXPECT_NEAR(number(cell), us, 1e-7) << "row " << j;
    }
}

// Both parameters: four quantity columns, each named after its parameter.
TEST(ExportCsv, BothParametersOfATwoPortFile) {
    const Csv t = exportCsv(true, "amplifier.s2p", {"--mode", "1", "--param", "s21,s12"});
    ASSERT_GT(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0], (std::vector<std::string>{"freq_Hz", "s21_gain_ratio", "s21_phase_deg",
                                                   "s12_gain_ratio", "s12_phase_deg"}));
    const Csv r = exportCsv(false, "amplifier.s2p", {"--mode", "4", "--param", "s22,s11"});
    ASSERT_GT(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0], (std::vector<std::string>{"freq_Hz", "s11_S_mag_dB", "s11_S_angle_deg",
                                                   "s22_S_mag_dB", "s22_S_angle_deg"}));
    // The file is in dB and degrees: s11, s21, s12, s22.
    for (size_t k = 0; k < t.file.hz.size() && k + 1 < t.rows.size() && k + 1 < r.rows.size();
         ++k) {
        const std::vector<double>& v = t.file.values[k];
        const double single = 1e-6;  // of a value near 100 in single precision
        EXPECT_NEAR(number(t.rows[k + 1][1]), std::pow(10, v[2] / 20),
                    std::pow(10, v[2] / 20) * 1e-6);
        EXPECT_NEAR(number(t.rows[k + 1][2]), v[3], 180 * single);
        EXPECT_NEAR(number(t.rows[k + 1][3]), std::pow(10, v[4] / 20),
                    std::pow(10, v[4] / 20) * 1e-6);
        EXPECT_NEAR(number(t.rows[k + 1][4]), v[5], 180 * single);
        EXPECT_NEAR(number(r.rows[k + 1][1]), v[0], 100 * single);
        EXPECT_NEAR(number(r.rows[k + 1][2]), v[1], 180 * single);
        EXPECT_NEAR(number(r.rows[k + 1][3]), v[6], 100 * single);
        EXPECT_NEAR(number(r.rows[k + 1][4]), v[7], 180 * single);
    }
}

// The points of a version 1 file of more ports as written: frequency in Hz, then the n x n
// pairs row by row over the point's lines.
struct ManyPorts {
    std::vector<double> hz;
    std::vector<std::vector<double>> pairs;  // per point, 2 n n numbers
};

ManyPorts readManyPorts(const std::string& path, int n) {
    ManyPorts t;
    std::istringstream in(readAll(path));
    std::vector<double> numbers;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '!' || line[0] == '#') continue;
        std::istringstream words(line);
        for (double x; words >> x;) numbers.push_back(x);
    }
    const size_t per = 1 + 2 * static_cast<size_t>(n * n);
    for (size_t k = 0; k + per <= numbers.size(); k += per) {
        t.hz.push_back(numbers[k] * 1e9);  // the coupler's file is in GHz
        t.pairs.emplace_back(numbers.begin() + static_cast<long>(k + 1),
                             numbers.begin() + static_cast<long>(k + per));
    }
    return t;
}

// The CSV rows of an export of a file in `dir` with the settings.
std::vector<std::vector<std::string>> csvOf(bool trans, const support::ScratchDir& dir,
                                            const std::string& file,
                                            std::vector<std::string> settings) {
    std::vector<std::string> args = {"--export", "data.csv"};
    args.insert(args.end(), settings.begin(), settings.end());
    args.push_back(file);
    const Exported e = runMain(trans, dir.path(), args);
    EXPECT_EQ(e.status, 0) << e.err;
    EXPECT_EQ(e.err, "");
    return csvRows(readAll(dir.file("data.csv")));
}

// A file of more than two ports names the parameter shown in every column; the values are
// those of the file's own pairs of that parameter (the coupler's file is in dB and degrees,
// S(r, c) at pair 4 (r - 1) + c - 1 of its point).
TEST(ExportCsv, AFourPortFilesChoiceNamedInEveryColumn) {
    support::ScratchDir dir;
    fs::copy_file(example("more/coupler_10db.s4p"), dir.file("coupler.s4p"));
    const ManyPorts file = readManyPorts(dir.file("coupler.s4p"), 4);
    ASSERT_EQ(file.hz.size(), 401u);
    auto dbOf = [&](size_t k, int r, int c) { return file.pairs[k][8 * (r - 1) + 2 * (c - 1)]; };
    auto degOf = [&](size_t k, int r, int c) {
        return file.pairs[k][8 * (r - 1) + 2 * (c - 1) + 1];
    };
    const double single = 1e-6;  // of a value near 100 in single precision

    const auto isolation = csvOf(true, dir, "coupler.s4p", {"--param", "S41"});
    ASSERT_EQ(isolation.size(), file.hz.size() + 1);
    EXPECT_EQ(isolation[0], (std::vector<std::string>{"freq_Hz", "s41_gain_dB", "s41_phase_deg"}));
    const auto pair = csvOf(true, dir, "coupler.s4p", {"--param", "s34 & s43", "--mode", "1"});
    ASSERT_EQ(pair.size(), file.hz.size() + 1);
    EXPECT_EQ(pair[0], (std::vector<std::string>{"freq_Hz", "s43_gain_ratio", "s43_phase_deg",
                                                 "s34_gain_ratio", "s34_phase_deg"}));
    const auto first = csvOf(false, dir, "coupler.s4p", {"--mode", "1"});
    ASSERT_EQ(first.size(), file.hz.size() + 1);
    EXPECT_EQ(first[0], (std::vector<std::string>{"freq_Hz", "s11_Z_re_ohm", "s11_Z_im_ohm"}));
    const auto ports34 = csvOf(false, dir, "coupler.s4p", {"--param", "s44,s33", "--mode", "4"});
    ASSERT_EQ(ports34.size(), file.hz.size() + 1);
    EXPECT_EQ(ports34[0], (std::vector<std::string>{"freq_Hz", "s33_S_mag_dB", "s33_S_angle_deg",
                                                    "s44_S_mag_dB", "s44_S_angle_deg"}));
    for (size_t k = 0; k < file.hz.size(); ++k) {
        SCOPED_TRACE(k);
        const size_t row = k + 1;
        EXPECT_NEAR(number(isolation[row][0]), file.hz[k], 1e-9 * file.hz[k]);
        EXPECT_NEAR(number(isolation[row][1]), dbOf(k, 4, 1), 100 * single);
        EXPECT_NEAR(number(isolation[row][2]), degOf(k, 4, 1), 180 * single);
        const double ratio43 = std::pow(10, dbOf(k, 4, 3) / 20);
        const double ratio34 = std::pow(10, dbOf(k, 3, 4) / 20);
        EXPECT_NEAR(number(pair[row][1]), ratio43, ratio43 * 1e-6);
        EXPECT_NEAR(number(pair[row][2]), degOf(k, 4, 3), 180 * single);
        EXPECT_NEAR(number(pair[row][3]), ratio34, ratio34 * 1e-6);
        EXPECT_NEAR(number(pair[row][4]), degOf(k, 3, 4), 180 * single);
        const cd g = std::polar(std::pow(10, dbOf(k, 1, 1) / 20), degOf(k, 1, 1) * kPi / 180);
        const cd z = 50.0 * (1.0 + g) / (1.0 - g);
        EXPECT_NEAR(number(first[row][1]), z.real(), zError(z));
        EXPECT_NEAR(number(first[row][2]), z.imag(), zError(z));
        EXPECT_NEAR(number(ports34[row][1]), dbOf(k, 3, 3), 100 * single);
        EXPECT_NEAR(number(ports34[row][2]), degOf(k, 3, 3), 180 * single);
        EXPECT_NEAR(number(ports34[row][3]), dbOf(k, 4, 4), 100 * single);
        EXPECT_NEAR(number(ports34[row][4]), degOf(k, 4, 4), 180 * single);
    }
}

// A version 2 file of twelve ports, 50 points: S(r, c) of magnitude (r + c / 100) / 20 at
// r - c degrees.
std::string twelvePorts() {
    std::string text =
        "[Version] 2.0\n# HZ S MA R 50\n[Number of Ports] 12\n"
        "[Number of Frequencies] 50\n[Network Data]\n";
    for (int k = 0; k < 50; ++k) {
        text += std::to_string(1000 + k);
        for (int r = 1; r <= 12; ++r)
            for (int c = 1; c <= 12; ++c)
                text += " " + std::to_string((r + c / 100.0) / 20) + " " + std::to_string(r - c);
        text += "\n";
    }
    return text + "[End]\n";
}

// A comma of a two-digit index would split the CSV's column: it is written as a point.
TEST(ExportCsv, ATwoDigitIndexInTheColumnsName) {
    support::ScratchDir dir;
    std::ofstream(dir.file("twelve.ts"), std::ios::binary) << twelvePorts();
    const auto rows = csvOf(true, dir, "twelve.ts", {"--param", "s12,3"});
    ASSERT_EQ(rows.size(), 51u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"freq_Hz", "s12.3_gain_dB", "s12.3_phase_deg"}));
    for (size_t k = 1; k < rows.size(); ++k) {
        EXPECT_NEAR(number(rows[k][1]), 20 * std::log10(12.03 / 20), 1e-5) << k;
        EXPECT_NEAR(number(rows[k][2]), 9.0, 1e-5) << k;
    }
}

// ---- Failures ----------------------------------------------------------------------------

// A --param name is checked against the file that is read: one of more than two ports lists
// the choices of its field, shortening a long run of them; one of one or two ports the
// program's own three. Nothing is written.
TEST(Export, ParameterNamesAFileDoesNotOffer) {
    support::ScratchDir dir;
    fs::copy_file(example("more/coupler_10db.s4p"), dir.file("coupler.s4p"));
    fs::copy_file(example("more/quarter_wave_50_75.s2p"), dir.file("line.s2p"));
    fs::copy_file(example("more/coil_z.s1p"), dir.file("coil.s1p"));
    std::ofstream(dir.file("twelve.ts"), std::ios::binary) << twelvePorts();
    const struct {
        const char* what;
        bool trans;
        std::vector<std::string> args;
        std::string err;  // the whole of standard error
    } cases[] = {
        {"a fifth port of four",
         false,
         {"--export", "a.png", "--param", "s55", "coupler.s4p"},
         "reflview: --param 's55': 'coupler.s4p' is a 4-port file, which has s11, s22, s33, "
         "s44, s11 & s22 or s33 & s44\n"},
        {"a pair of ports the file does not have",
         false,
         {"--export", "a.png", "--param", "s66,s55", "coupler.s4p"},
         "reflview: --param 's66,s55': 'coupler.s4p' is a 4-port file, which has s11, s22, "
         "s33, s44, s11 & s22 or s33 & s44\n"},
        {"transview's twelve singles shortened",
         true,
         {"--export", "a.csv", "--param", "s12,3", "coupler.s4p"},
         "transview: --param 's12,3': 'coupler.s4p' is a 4-port file, which has s21, s12, "
         "s31, s13, ..., s34, s21 & s12, s31 & s13, s32 & s23, s41 & s14, s42 & s24 or "
         "s43 & s34 (18 choices)\n"},
        {"singles and pairs shortened",
         true,
         {"--export", "a.csv", "--param", "s13,1", "twelve.ts"},
         "transview: --param 's13,1': 'twelve.ts' is a 12-port file, which has s21, s12, "
         "s31, s13, ..., s11,12, s21 & s12, s31 & s13, s32 & s23, s41 & s14, ... or "
         "s12,11&s11,12 (198 choices)\n"},
        {"a third port of a two-port file",
         false,
         {"--export", "a.png", "--param", "s33", "line.s2p"},
         "reflview: --param 's33': reflview shows s11, s22 or s11,s22\n"},
        {"a pair as the field of many ports writes it, of a two-port file",
         true,
         {"--export", "a.png", "--param", "s21 & s12", "line.s2p"},
         "transview: --param 's21 & s12': transview shows s21, s12 or s21,s12\n"},
        {"a third port of a one-port file",
         false,
         {"--export", "a.png", "--param", "s33", "coil.s1p"},
         "reflview: --param 's33': reflview shows s11, s22 or s11,s22\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Exported e = runMain(c.trans, dir.path(), c.args);
        EXPECT_EQ(e.status, 2);
        EXPECT_EQ(e.err, c.err);
        EXPECT_FALSE(fs::exists(dir.file("a.png")));
        EXPECT_FALSE(fs::exists(dir.file("a.csv")));
    }
}

TEST(Export, FailuresGiveTheirStatusAndLeaveNothingBehind) {
    support::ScratchDir dir;
    fs::copy_file(example("series_rlc.s1p"), dir.file("rlc.s1p"));
    fs::copy_file(example("amplifier.s2p"), dir.file("amp.s2p"));
    std::ofstream(dir.file("few.s1p")) << "# HZ S DB R 50\n1 -1 0\n";
    fs::create_directory(dir.file("folder.png"));
    std::ofstream(dir.file("kept.png")) << "kept";
    fs::permissions(dir.file("kept.png"), fs::perms::owner_read);
    const struct {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string err;  // the whole of standard error
    } cases[] = {
        {"a refused file",
         {"--export", "a.png", "few.s1p"},
         1,
         "reflview: 'few.s1p' is refused: 1 point; at least 2 are needed\n"},
        {"a missing file",
         {"--export", "a.png", "gone.s1p"},
         2,
         "reflview: no such file or folder: 'gone.s1p'\n"},
        {"a refused scale",
         {"--export", "a.png", "--mode", "10", "--scale1", "0:100", "rlc.s1p"},
         2,
         "reflview: --scale1 '0:100': MIN '0' is refused in display mode 10\n"},
        {"the second port of a one-port file",
         {"--export", "a.png", "--param", "s22", "rlc.s1p"},
         2,
         "reflview: --param 's22': 'rlc.s1p' is a one-port file, which has s11 only\n"},
        {"a -3 dB band in a mode that has none",
         {"--export", "a.png", "--mode", "2", "--bandwidth", "rlc.s1p"},
         2,
         "reflview: --bandwidth: display mode 2 has no -3 dB band; modes 4 and 9 have one\n"},
        {"an output in a folder that is not there",
         {"--export", "no/a.png", "rlc.s1p"},
         1,
         "reflview: cannot write 'no/a.png': No such file or directory\n"},
        {"an output that is a folder",
         {"--export", "folder.png", "rlc.s1p"},
         1,
         "reflview: cannot write 'folder.png': it exists and is not a plain file\n"},
        {"a read-only output, beside one that is written",
         {"--export", "kept.png", "--export", "a.csv", "rlc.s1p"},
         1,
         "reflview: cannot write 'kept.png': it exists and is read-only\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Exported e = runMain(false, dir.path(), c.args);
        EXPECT_EQ(e.status, c.status);
        EXPECT_EQ(e.err, c.err);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        std::vector<std::string> want = {"amp.s2p", "few.s1p", "folder.png", "kept.png", "rlc.s1p"};
        if (c.status == 1 && c.args.size() == 5) want.insert(want.begin(), "a.csv");
        EXPECT_EQ(names, want);
        EXPECT_EQ(readAll(dir.file("kept.png")), "kept");
        fs::remove(dir.file("a.csv"));
    }
}

}  // namespace
