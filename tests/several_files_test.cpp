// Several measurement files on one graph, as a user meets them: files named together on the
// command line are drawn together, each in its own colours on one axis that spans them all;
// the legend names them and marks the active one, whose values the readout shows; a click on
// the legend makes another file active (left) or removes one (right), Delete removes the
// active one; the export's picture and CSV hold every file. Expected values come from the
// circuit models the example files were computed from.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "core/sweep_data.h"
#include "display/legend.h"
#include "shell/program_main.h"
#include "tests/shell_replay.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace shelltest;

const double kPi = std::acos(-1.0);
const std::string kExamples = VIEWER_SOURCE_DIR "/examples/";
const std::string kDash = " \xE2\x80\x94 ";
const std::string kDel("\0S", 2);

// The frequencies of a one-port example file, in hertz.
std::vector<double> frequenciesOf(const std::string& name) {
    std::vector<double> hz;
    std::ifstream in(kExamples + name);
    double unit = 1;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '!') continue;
        if (line[0] == '#') {
            unit = line.find("GHZ") != std::string::npos   ? 1e9
                   : line.find("MHZ") != std::string::npos ? 1e6
                   : line.find("KHZ") != std::string::npos ? 1e3
                                                           : 1;
            continue;
        }
        std::istringstream words(line);
        double f = 0;
        if (words >> f) hz.push_back(f * unit);
    }
    return hz;
}

// The series impedance of the circuits the examples were computed from.
std::complex<double> seriesRlc(double hz) {  // series_rlc.s1p: 5 ohm, 1 uH, 1 nF
    const double w = 2 * kPi * hz;
    return {5.0, w * 1e-6 - 1 / (w * 1e-9)};
}
std::complex<double> capacitorEsr(double hz) {  // capacitor_esr.s1p: 10 nF, 0.1 ohm, 1 nH
    const double w = 2 * kPi * hz;
    return {0.1, w * 1e-9 - 1 / (w * 10e-9)};
}

bool near(double got, double want) {
    return std::fabs(got - want) <= 2e-3 * std::fabs(want) + 2e-3;
}

struct Export {
    int status = 0;
    std::string err;
    std::vector<std::vector<std::string>> rows;  // of the CSV, the header first
};

Export exportOf(const std::vector<std::string>& args) {
    support::ScratchDir dir;
    Export e;
    std::ostringstream out, err;
    const std::string here = std::filesystem::current_path();
    EXPECT_EQ(chdir(dir.path().c_str()), 0);
    e.status = programMain(
        reflviewProgram(), reflviewCommandLine(), args,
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
        if (!line.empty() && line.back() == ',') cells.push_back("");
        e.rows.push_back(cells);
    }
    return e;
}

// The index of a frequency among a file's (to a part in 10^12), or -1.
int indexOf(const std::vector<double>& hz, double f) {
    for (size_t k = 0; k < hz.size(); ++k)
        if (std::fabs(hz[k] - f) <= 1e-12 * f) return static_cast<int>(k);
    return -1;
}

TEST(SeveralFiles, CsvHoldsEachFilesValuesOnTheUnionOfTheirFrequencies) {
    const std::vector<double> rlc = frequenciesOf("series_rlc.s1p");
    const std::vector<double> cap = frequenciesOf("capacitor_esr.s1p");
    ASSERT_EQ(rlc.size(), 401u);
    ASSERT_EQ(cap.size(), 801u);
    std::vector<double> all = rlc;
    all.insert(all.end(), cap.begin(), cap.end());
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end(),
                          [](double a, double b) { return std::fabs(a - b) <= 1e-12 * b; }),
              all.end());

    const Export e = exportOf({"--export", "out.csv", "--mode", "1", kExamples + "series_rlc.s1p",
                               kExamples + "capacitor_esr.s1p"});
    ASSERT_EQ(e.status, 0) << e.err;
    ASSERT_EQ(e.rows.size(), all.size() + 1);
    EXPECT_EQ(e.rows[0], (std::vector<std::string>{"freq_Hz", "file1_Z_re_ohm", "file1_Z_im_ohm",
                                                   "file2_Z_re_ohm", "file2_Z_im_ohm"}));
    int both = 0;
    for (size_t r = 1; r < e.rows.size(); ++r) {
        const std::vector<std::string>& row = e.rows[r];
        ASSERT_EQ(row.size(), 5u) << r;
        const double f = std::stod(row[0]);
        EXPECT_NEAR(f, all[r - 1], 1e-9 * f) << r;
        struct File {
            const std::vector<double>& hz;
            std::complex<double> (*model)(double);
            int col;
        };
        int in = 0;
        for (const File& file : {File{rlc, seriesRlc, 1}, File{cap, capacitorEsr, 3}}) {
            if (indexOf(file.hz, f) < 0) {
                EXPECT_EQ(row[file.col], "") << f;
                EXPECT_EQ(row[file.col + 1], "") << f;
                continue;
            }
            ++in;
            const std::complex<double> z = file.model(f);
            EXPECT_TRUE(near(std::stod(row[file.col]), z.real())) << f << " " << row[file.col];
            EXPECT_TRUE(near(std::stod(row[file.col + 1]), z.imag()))
                << f << " " << row[file.col + 1];
        }
        EXPECT_GE(in, 1) << f;
        both += in == 2;
    }
    // The two sweeps share the decade from 1 MHz: a few frequencies are in both.
    EXPECT_GE(both, 1);
}

TEST(SeveralFiles, ASingleFileKeepsItsColumnsAndANinthFileIsAUsageError) {
    const Export one = exportOf({"--export", "out.csv", kExamples + "series_rlc.s1p"});
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.rows[0], (std::vector<std::string>{"freq_Hz", "Z_mag_ohm", "Z_angle_deg"}));

    std::vector<std::string> nine = {"--export", "out.csv"};
    for (int i = 0; i < 9; ++i) nine.push_back(kExamples + "series_rlc.s1p");
    const Export e = exportOf(nine);
    EXPECT_EQ(e.status, 2);
    EXPECT_NE(e.err.find("at most 8"), std::string::npos) << e.err;
    EXPECT_TRUE(e.rows.empty());

    // A refused file among them writes nothing.
    const Export refused = exportOf({"--export", "out.csv", kExamples + "series_rlc.s1p",
                                     kExamples + "bandpass_filter.s2p", "/dev/null"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("'/dev/null' is refused"), std::string::npos) << refused.err;
    EXPECT_TRUE(refused.rows.empty());
}

// --- On the graph screen ---------------------------------------------------------------------

constexpr int kRestX = 520, kRestY = 400;

struct Shown {
    TempDir dir;
    ReplayRun run;
    Shown(const std::vector<std::string>& names, const ScriptTimeline& t) {
        for (const std::string& n : names)
            std::filesystem::copy_file(kExamples + n, dir.file(n),
                                       std::filesystem::copy_options::overwrite_existing);
        ReplayOptions options;
        options.start.path = dir.file(names[0]);
        for (size_t i = 1; i < names.size(); ++i) options.start.more.push_back(dir.file(names[i]));
        run = replayTimeline(reflviewProgram(), dir.path(), t, "", options);
    }
    const ReplaySnap& at(const std::string& name) const {
        static const ReplaySnap none;
        const ReplaySnap* s = snap(run, name);
        if (!s) ADD_FAILURE() << "no snap " << name;
        return s ? *s : none;
    }
};

// How many pixels of the graph area have one colour.
int graphPixels(const ReplaySnap& s, int colour) {
    int n = 0;
    for (int y = 4; y < 693; ++y)
        for (int x = 4; x < 803; ++x) n += pixel(s, x, y) == colour;
    return n;
}

// The legend entry of a place, its blanks at the end taken off.
std::string legendEntry(const ReplaySnap& s, int place) {
    std::string t =
        cells(s, kLegendRow + place % kLegendRows, kLegendCols[place / kLegendRows], kLegendWidth);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

ScriptTimeline& clickAt(ScriptTimeline& t, int x, int y, int buttons) {
    return t.mouse(x, y).wait(40).mouse(x, y, buttons).wait(40).mouse(x, y).wait(40);
}

// The pixel in the middle of a place's legend entry.
int legendX(int place) {
    return (kLegendCols[place / kLegendRows] - 1) * 8 + 40;
}
int legendY(int place) {
    return (kLegendRow - 1 + place % kLegendRows) * 16 + 8;
}

TEST(SeveralFiles, TheLegendTheTitleAndTheReadoutNameTheFilesAndClicksChooseOrRemoveThem) {
    ScriptTimeline t;
    t.mouse(kRestX, kRestY).wait(100).snap("three");
    clickAt(t, legendX(1), legendY(1), 1).mouse(kRestX, kRestY).wait(100).snap("second");
    clickAt(t, legendX(0), legendY(0), 2).mouse(kRestX, kRestY).wait(100).snap("removed");
    t.key(kDel).wait(100).snap("deleted").key(kDel).wait(100).snap("last").key("\x1b");
    const Shown s({"series_rlc.s1p", "capacitor_esr.s1p", "inductor_srf.s1p"}, t);
    EXPECT_EQ(s.run.exitStatus, 0) << s.run.error;

    const ReplaySnap& three = s.at("three");
    EXPECT_EQ(three.title, "reflview" + kDash + "series_rlc.s1p (+2)");
    EXPECT_EQ(legendEntry(three, 0), ">1 series_rlc.s~");
    EXPECT_EQ(legendEntry(three, 1), " 2 capacitor_es~");
    EXPECT_EQ(legendEntry(three, 2), " 3 inductor_srf~");
    EXPECT_EQ(cells(three, 45, 65, 2), "#1");
    // Each file's first quantity in its own colour; the first file keeps the curves' yellow.
    for (int colour : {kFileColours[0][0], kFileColours[1][0], kFileColours[2][0]})
        EXPECT_GT(graphPixels(three, colour), 50) << colour;
    EXPECT_EQ(graphPixels(three, kFileColours[3][0]), 0);

    const ReplaySnap& second = s.at("second");
    EXPECT_EQ(second.title, "reflview" + kDash + "capacitor_esr.s1p (+2)");
    EXPECT_EQ(legendEntry(second, 0), " 1 series_rlc.s~");
    EXPECT_EQ(legendEntry(second, 1), ">2 capacitor_es~");
    EXPECT_EQ(cells(second, 45, 65, 2), "#2");
    EXPECT_EQ(stateText(second, "chosenFile"), "capacitor_esr.s1p");
    EXPECT_EQ(state(second, "pointCount"), 801);
    // The markers stand on the active file's points nearest their frequencies before.
    const std::vector<double> cap = frequenciesOf("capacitor_esr.s1p");
    const std::vector<double> rlc = frequenciesOf("series_rlc.s1p");
    for (const char* m : {"marker1Index", "marker2Index"}) {
        const double before = rlc[static_cast<size_t>(state(three, m))];
        const size_t k = static_cast<size_t>(state(second, m));
        for (double f : cap) EXPECT_LE(std::fabs(cap[k] - before), std::fabs(f - before) + 1) << m;
    }

    // A right click on the first entry removes that file; the active one stays active.
    const ReplaySnap& removed = s.at("removed");
    EXPECT_EQ(removed.title, "reflview" + kDash + "capacitor_esr.s1p (+1)");
    EXPECT_EQ(legendEntry(removed, 0), ">1 capacitor_es~");
    EXPECT_EQ(legendEntry(removed, 1), " 2 inductor_srf~");
    EXPECT_EQ(graphPixels(removed, kFileColours[0][0]), 0);

    // Delete removes the active file, and the next becomes active; the last file stays.
    const ReplaySnap& deleted = s.at("deleted");
    EXPECT_EQ(deleted.title, "reflview" + kDash + "inductor_srf.s1p");
    EXPECT_EQ(stateText(deleted, "chosenFile"), "inductor_srf.s1p");
    EXPECT_EQ(legendEntry(deleted, 0), "");
    EXPECT_EQ(cells(deleted, 45, 65, 2), "  ");
    const ReplaySnap& last = s.at("last");
    EXPECT_EQ(last.title, deleted.title);
    EXPECT_EQ(last.pixels, deleted.pixels);
}

TEST(SeveralFiles, EachCurveStandsAtItsOwnFrequenciesOnTheSharedAxis) {
    // Two one-port files of constant reflections over different ranges: a 401-point one from
    // 10 to 50 MHz and a 1601-point one from 30 to 130 MHz. In mode 4 (|s11| in dB) each is a
    // level line that must run from its first frequency's column to its last's on the axis of
    // 10 ... 130 MHz.
    TempDir dir;
    auto write = [&](const std::string& name, int n, double f0, double f1, double db) {
        std::ofstream out(dir.file(name));
        out << "# HZ S DB R 50\n";
        for (int k = 0; k < n; ++k) out << f0 + (f1 - f0) * k / (n - 1) << " " << db << " 0\n";
    };
    write("a.s1p", 401, 10e6, 50e6, -10);
    write("b.s1p", 1601, 30e6, 130e6, -30);
    support::ScratchDir out;
    std::ostringstream o, e;
    const std::string here = std::filesystem::current_path();
    ASSERT_EQ(chdir(out.path().c_str()), 0);
    const int status = programMain(
        reflviewProgram(), reflviewCommandLine(),
        {"--export", "x.bmp", "--mode", "4", "--scale1", "-40:0", dir.file("a.s1p"),
         dir.file("b.s1p")},
        [](const Console&, const char*, std::string& error) {
            error = "none";
            return std::unique_ptr<Device>();
        },
        o, e);
    ASSERT_EQ(chdir(here.c_str()), 0);
    ASSERT_EQ(status, 0) << e.str();
    std::ifstream in(out.file("x.bmp"), std::ios::binary);
    const std::string bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bmp.size(), 1078u + 1024u * 768u);
    // Bottom-up rows of 1024 palette indexes after the 1078-byte header and palette.
    auto px = [&](int x, int y) {
        return static_cast<uint8_t>(bmp[1078 + static_cast<size_t>(767 - y) * 1024 + x]);
    };
    const double lo = 10e6, hi = 130e6;
    auto column = [&](double f) {
        return static_cast<int>(std::floor(3 + 800 * (f - lo) / (hi - lo) + 0.5));
    };
    // A level on the scale of -40 ... 0 dB over the 690 rows from row 3, rounded as lines are.
    auto row = [](double db) {
        return static_cast<int>(std::floor(3 + 690 * (0 - db) / 40 + 0.5));
    };
    struct Line {
        double f0, f1;
        int row, colour;
    };
    for (const Line& l : {Line{10e6, 50e6, row(-10), kFileColours[0][0]},
                          Line{30e6, 130e6, row(-30), kFileColours[1][0]}}) {
        int first = -1, last = -1;
        for (int x = 0; x < 1024; ++x)
            if (px(x, l.row) == l.colour) {
                if (first < 0) first = x;
                last = x;
            }
        EXPECT_EQ(first, column(l.f0)) << l.colour;
        EXPECT_EQ(last, column(l.f1)) << l.colour;
    }
}

}  // namespace
