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
#include "tests/support/export_run.h"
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

Export exportWith(const Program& prog, const CommandLineProgram& cl,
                  const std::vector<std::string>& args) {
    support::ScratchDir dir;
    const support::ExportRun r = support::exportInFolder(dir.path(), prog, cl, args);
    return {r.status, r.err, r.rows};
}

Export exportOf(const std::vector<std::string>& args) {
    return exportWith(reflviewProgram(), reflviewCommandLine(), args);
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

// --- The memory and the difference -------------------------------------------------------------

namespace difference_test {

// A one-port file of the impedance z(f) at n points from f0 to f1, in RI.
void writeImpedance(const std::string& path, int n, double f0, double f1,
                    std::complex<double> (*z)(double)) {
    std::ofstream out(path);
    out.precision(17);
    out << "# HZ S RI R 50\n";
    for (int k = 0; k < n; ++k) {
        const double f = f0 + (f1 - f0) * k / (n - 1);
        const std::complex<double> g = (z(f) - 50.0) / (z(f) + 50.0);
        out << f << " " << g.real() << " " << g.imag() << "\n";
    }
}

std::complex<double> seriesRl(double hz) {  // 10 ohm, 100 nH
    return {10.0, 2 * kPi * hz * 100e-9};
}
std::complex<double> seriesRc(double hz) {  // 20 ohm, 100 pF
    return {20.0, -1 / (2 * kPi * hz * 100e-12)};
}

double wrap(double d) {
    while (d > 180) d -= 360;
    while (d <= -180) d += 360;
    return d;
}

}  // namespace difference_test

TEST(SeveralFiles, TheDifferenceOfAFileWithItselfIsZeroInEveryMode) {
    using namespace difference_test;
    struct Case {
        const Program& prog;
        const CommandLineProgram& cl;
        const char* file;
        int modes;
    };
    for (const Case& c :
         {Case{reflviewProgram(), reflviewCommandLine(), "series_rlc.s1p", 10},
          Case{reflviewProgram(), reflviewCommandLine(), "bandpass_filter.s2p", 10},
          Case{transviewProgram(), transviewCommandLine(), "bandpass_filter.s2p", 3},
          Case{transviewProgram(), transviewCommandLine(), "amplifier.s2p", 3}}) {
        const std::string f = kExamples + c.file;
        for (int m = 0; m < c.modes; ++m) {
            const Export e = exportWith(c.prog, c.cl,
                                        {"--export", "out.csv", "--mode", std::to_string(m),
                                         "--memory", f, "--difference", f});
            ASSERT_EQ(e.status, 0) << c.file << " " << m << " " << e.err;
            ASSERT_GT(e.rows.size(), 50u);
            int numbers[2] = {0, 0};
            for (size_t r = 1; r < e.rows.size(); ++r)
                for (int col : {1, 2}) {
                    const std::string& cell = e.rows[r][static_cast<size_t>(col)];
                    if (cell.empty()) continue;
                    ++numbers[col - 1];
                    // A ratio divided by itself is 1, every other quantity less itself 0.
                    const bool ratio =
                        c.cl.csvColumns[2 * m + col - 1] == std::string("S_mag_ratio") ||
                        c.cl.csvColumns[2 * m + col - 1] == std::string("gain_ratio");
                    EXPECT_EQ(std::stod(cell), ratio ? 1.0 : 0.0)
                        << c.file << " mode " << m << " row " << r << " col " << col;
                }
            EXPECT_GT(numbers[0], 50) << c.file << " " << m;
            EXPECT_GT(numbers[1], 50) << c.file << " " << m;
        }
    }
    // The logarithmic mode has no difference: a usage error.
    const Export log =
        exportWith(reflviewProgram(), reflviewCommandLine(),
                   {"--export", "out.csv", "--mode", "10", "--memory", kExamples + "series_rlc.s1p",
                    "--difference", kExamples + "series_rlc.s1p"});
    EXPECT_EQ(log.status, 2);
    EXPECT_TRUE(log.rows.empty());
}

TEST(SeveralFiles, TheDifferenceOfTwoCircuitsIsTheirModelsDifference) {
    using namespace difference_test;
    support::ScratchDir dir;
    const std::string rl = dir.file("rl.s1p"), rc = dir.file("rc.s1p");
    writeImpedance(rl, 201, 10e6, 110e6, seriesRl);
    writeImpedance(rc, 201, 10e6, 110e6, seriesRc);
    // The memory on a sweep of other points: its values are taken linearly between them.
    const std::string rcFine = dir.file("rc_fine.s1p");
    writeImpedance(rcFine, 2001, 5e6, 115e6, seriesRc);
    for (const std::string& memory : {rc, rcFine})
        for (int m : {0, 1, 9}) {
            const Export e = exportWith(reflviewProgram(), reflviewCommandLine(),
                                        {"--export", "out.csv", "--mode", std::to_string(m),
                                         "--memory", memory, "--difference", rl});
            ASSERT_EQ(e.status, 0) << e.err;
            ASSERT_EQ(e.rows.size(), 202u);
            for (size_t r = 1; r < e.rows.size(); ++r) {
                const double f = std::stod(e.rows[r][0]);
                const std::complex<double> a = seriesRl(f), b = seriesRc(f);
                const std::complex<double> ga = (a - 50.0) / (a + 50.0),
                                           gb = (b - 50.0) / (b + 50.0);
                double want[2];
                if (m == 0) {
                    want[0] = std::abs(a) - std::abs(b);
                    want[1] = wrap((std::arg(a) - std::arg(b)) * 180 / kPi);
                } else if (m == 1) {
                    want[0] = a.real() - b.real();
                    want[1] = a.imag() - b.imag();
                } else {
                    want[0] = std::abs(ga) / std::abs(gb);
                    want[1] = wrap((std::arg(ga) - std::arg(gb)) * 180 / kPi);
                }
                // Between the fine memory's points the reactance 1 / (w C) is taken linearly: a
                // small error where it bends most.
                const double tolerance = memory == rc ? 1e-3 : 2e-2;
                for (int col : {0, 1}) {
                    const double got = std::stod(e.rows[r][static_cast<size_t>(col + 1)]);
                    EXPECT_NEAR(got, want[col], tolerance * (1 + std::fabs(want[col])))
                        << "mode " << m << " f " << f << " col " << col << " memory " << memory;
                }
            }
        }
}

TEST(SeveralFiles, KeysStoreAndForgetTheMemoryAndToggleTheDifference) {
    ScriptTimeline t;
    t.mouse(kRestX, kRestY).wait(100).key("m").wait(100).snap("stored");
    t.key("d").wait(100).snap("difference").key("d").wait(100).snap("back");
    // The file the memory was taken from removed: the memory shows where it was.
    clickAt(t, legendX(0), legendY(0), 2).mouse(kRestX, kRestY).wait(100).snap("alone");
    t.key("M").wait(100).snap("forgotten").key("d").wait(100).snap("refused").key("\x1b");
    const Shown s({"series_rlc.s1p", "capacitor_esr.s1p"}, t);
    EXPECT_EQ(s.run.exitStatus, 0) << s.run.error;
    const ReplaySnap& stored = s.at("stored");
    EXPECT_EQ(cells(stored, kMemoryRow, kMemoryCol, 22), "memory: series_rlc.s1p");
    // Under the file it was taken from, the memory is covered.
    EXPECT_EQ(graphPixels(stored, kMemoryColours[0]), 0);
    EXPECT_GT(graphPixels(s.at("alone"), kMemoryColours[0]), 20);
    const ReplaySnap& difference = s.at("difference");
    EXPECT_EQ(cells(difference, 1, 103, 25), "       difference        ");
    // The active file less itself: the readout's values are zero.
    EXPECT_EQ(std::stod(cells(difference, 45, 30, 9)), 0.0) << cells(difference, 45, 30, 9);
    EXPECT_EQ(std::stod(cells(difference, 45, 47, 11)), 0.0) << cells(difference, 45, 47, 11);
    EXPECT_EQ(graphPixels(difference, kMemoryColours[0]), 0);
    EXPECT_EQ(s.at("back").pixels, stored.pixels);
    const ReplaySnap& forgotten = s.at("forgotten");
    EXPECT_EQ(cells(forgotten, kMemoryRow, kMemoryCol, 22), std::string(22, ' '));
    bool noted = false;
    for (const std::string& row : s.at("refused").text)
        noted = noted || row.find("no memory to take off") != std::string::npos;
    EXPECT_TRUE(noted);
}

// o opens the list to add a file: a pick is added beside the files shown, Escape goes back as
// the graph was, a refused file shows its reason and the graph comes back; with eight files shown
// o opens nothing and says why.
TEST(SeveralFiles, OAddsAFilePickedFromTheList) {
    TempDir dir;
    for (const char* n : {"capacitor_esr.s1p", "series_rlc.s1p"})
        std::filesystem::copy_file(kExamples + n, dir.file(n));
    std::ofstream(dir.file("few.s1p")) << "# HZ S DB R 50\n1 -1 0\n";
    // The list, sorted: capacitor_esr.s1p, few.s1p, series_rlc.s1p, then ../ .
    auto pickRow = [](ScriptTimeline& t, int row) -> ScriptTimeline& {
        return clickAt(t, cellX(70), cellY(row + 1), 1).wait(100);
    };
    ScriptTimeline t;
    t.mouse(kRestX, kRestY).wait(100).snap("one");
    t.key("o").wait(100).mouse(kRestX, 700).wait(60).snap("list").key("\x1b").wait(100);
    t.mouse(kRestX, kRestY).wait(100).snap("back");
    t.key("o").wait(100);
    pickRow(t, 2).mouse(kRestX, kRestY).wait(3500).snap("refused");
    t.key("o").wait(100);
    pickRow(t, 1).mouse(kRestX, kRestY).wait(100).snap("two").key("\x1b");
    ReplayOptions options;
    options.start.path = dir.file("series_rlc.s1p");
    const ReplayRun run = replayTimeline(reflviewProgram(), dir.path(), t, "", options);
    ASSERT_EQ(run.exitStatus, 0) << run.error;
    auto at = [&](const std::string& n) -> const ReplaySnap& {
        static const ReplaySnap none;
        const ReplaySnap* s = snap(run, n);
        if (!s) ADD_FAILURE() << "no snap " << n;
        return s ? *s : none;
    };
    EXPECT_NE(at("list").text[19].find("Choose the file to add to the graph"), std::string::npos)
        << at("list").text[19];
    EXPECT_EQ(at("back").pixels, at("one").pixels);
    EXPECT_EQ(at("back").title, at("one").title);
    EXPECT_EQ(at("refused").pixels, at("one").pixels);
    const ReplaySnap& two = at("two");
    EXPECT_EQ(two.title, "reflview" + kDash + "series_rlc.s1p (+1)");
    EXPECT_EQ(legendEntry(two, 0), ">1 series_rlc.s~");
    EXPECT_EQ(legendEntry(two, 1), " 2 capacitor_es~");
    EXPECT_GT(graphPixels(two, kFileColours[1][0]), 50);
}

TEST(SeveralFiles, WithEightFilesShownOOpensNothing) {
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i) names.push_back("series_rlc.s1p");
    ScriptTimeline t;
    t.mouse(kRestX, kRestY).wait(100).key("o").wait(100).snap("eight").key("\x1b");
    TempDir dir;
    std::filesystem::copy_file(kExamples + "series_rlc.s1p", dir.file("series_rlc.s1p"));
    ReplayOptions options;
    options.start.path = dir.file("series_rlc.s1p");
    for (int i = 1; i < 8; ++i) options.start.more.push_back(dir.file("series_rlc.s1p"));
    const ReplayRun run = replayTimeline(reflviewProgram(), dir.path(), t, "", options);
    ASSERT_EQ(run.exitStatus, 0) << run.error;
    const ReplaySnap* s = snap(run, "eight");
    ASSERT_NE(s, nullptr);
    bool noted = false;
    for (const std::string& row : s->text)
        noted = noted || row.find("8 files at most") != std::string::npos;
    EXPECT_TRUE(noted);
    EXPECT_EQ(legendEntry(*s, 7), " 8 series_rlc.s~");
}

// Files dropped on the window together open together, on the list and on the graph.
TEST(SeveralFiles, FilesDroppedTogetherOpenTogether) {
    TempDir dir;
    for (const char* n : {"capacitor_esr.s1p", "series_rlc.s1p", "inductor_srf.s1p"})
        std::filesystem::copy_file(kExamples + n, dir.file(n));
    ScriptTimeline t;
    t.wait(100).drop(dir.file("series_rlc.s1p"), {dir.file("capacitor_esr.s1p")}).wait(200);
    t.mouse(kRestX, kRestY).wait(100).snap("list drop");
    t.drop(dir.file("inductor_srf.s1p"),
           {dir.file("series_rlc.s1p"), dir.file("capacitor_esr.s1p")})
        .wait(200)
        .mouse(kRestX + 1, kRestY)
        .wait(100)
        .snap("graph drop")
        .key("\x1b");
    const ReplayRun run = replayTimeline(reflviewProgram(), dir.path(), t, "", ReplayOptions());
    ASSERT_EQ(run.exitStatus, 0) << run.error;
    const ReplaySnap* a = snap(run, "list drop");
    const ReplaySnap* b = snap(run, "graph drop");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->title, "reflview" + kDash + "series_rlc.s1p (+1)");
    EXPECT_EQ(legendEntry(*a, 1), " 2 capacitor_es~");
    // A drop on the graph opens its files in place of those shown.
    EXPECT_EQ(b->title, "reflview" + kDash + "inductor_srf.s1p (+2)");
    EXPECT_EQ(legendEntry(*b, 0), ">1 inductor_srf~");
    EXPECT_EQ(legendEntry(*b, 2), " 3 capacitor_es~");
}
