// One export per file (--each): the output names made from patterns, names that two files would
// share or that land on a file refused before anything is written, the summary lines in the
// files' order whatever the threads' order, a refused file among good ones. The lot is made of
// series resonators between the two ports, whose centre and -3 dB width follow from the circuit:
// S21 = 2 Z0 / (2 Z0 + Z), Z = R + j (w L - 1 / (w C)); the -3 dB points lie where the reactance
// equals the loop's resistance R + 2 Z0, a width of (R + 2 Z0) / (2 pi L) exactly.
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
#include "shell/command_line.h"
#include "shell/program_main.h"
#include "tests/support/export_run.h"
#include "tests/support/scratch_dir.h"

namespace {

const double kPi = std::acos(-1.0);

using RunResult = support::ExportRun;

// transview with `args` in `folder`, no settings file, no window.
RunResult transview(const std::string& folder, const std::vector<std::string>& args) {
    return support::exportInFolder(folder, transviewProgram(), transviewCommandLine(), args);
}

// A series resonator of centre f0 and inductance L (C from both), R = 0, between 50-ohm ports,
// 801 points over f0 +- 40 %.
struct Resonator {
    double f0;
    double inductance;
    double widthHz() const { return 100.0 / (2 * kPi * inductance); }
    double first() const { return 0.6 * f0; }
    double last() const { return 1.4 * f0; }
    double step() const { return (last() - first()) / 800; }
};

void writeResonator(const std::string& path, const Resonator& r) {
    std::ofstream out(path);
    out.precision(17);
    out << "# HZ S RI R 50\n";
    const double c = 1 / (std::pow(2 * kPi * r.f0, 2) * r.inductance);
    for (int k = 0; k <= 800; ++k) {
        const double f = r.first() + r.step() * k;
        const double w = 2 * kPi * f;
        const std::complex<double> z(0, w * r.inductance - 1 / (w * c));
        const std::complex<double> s11 = z / (z + 100.0), s21 = 100.0 / (z + 100.0);
        out << f << " " << s11.real() << " " << s11.imag() << " " << s21.real() << " " << s21.imag()
            << " " << s21.real() << " " << s21.imag() << " " << s11.real() << " " << s11.imag()
            << "\n";
    }
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The fields of a summary line: "file=a x=1" as {file: a, x: 1}, and the order of the keys.
std::map<std::string, std::string> fieldsOf(const std::string& line,
                                            std::vector<std::string>* keys = nullptr) {
    std::map<std::string, std::string> f;
    std::istringstream words(line);
    for (std::string w; words >> w;) {
        const size_t eq = w.find('=');
        f[w.substr(0, eq)] = eq == std::string::npos ? "" : w.substr(eq + 1);
        if (keys) keys->push_back(w.substr(0, eq));
    }
    return f;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST(EachExportPatterns, NameAndFolderOfEachFile) {
    struct Case {
        const char* pattern;
        const char* file;
        const char* expected;
    } cases[] = {
        {"out/{name}.png", "lot/f017.s2p", "out/f017.png"},
        {"{dir}/{name}.csv", "lot/f017.s2p", "lot/f017.csv"},
        {"{dir}/{name}.csv", "f017.s2p", "./f017.csv"},
        {"{dir}/x-{name}-{name}.png", "/data/a.b.s2p", "/data/x-a.b-a.b.png"},
        {"o/{name}.png", "lot/.hidden", "o/.hidden.png"},
        {"o/{name}.png", "lot/noending", "o/noending.png"},
        {"o/{nam}{dir.png", "lot/a.s2p", "o/{nam}{dir.png"},
        {"{dir}.png", "/a.s2p", "/.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expandPattern(c.pattern, c.file), c.expected) << c.pattern << " " << c.file;
}

TEST(EachExportPatterns, OptionsOfEachOnly) {
    const std::vector<std::vector<std::string>> refused = {
        {"--export", "o.png", "-j", "2", "a.s2p"},             // -j without --each
        {"--export", "o.png", "--summary", "s.csv", "a.s2p"},  // --summary without --each
        {"--each", "--export", "o.png", "-j", "0", "a.s2p"},   // no jobs
        {"--each", "--export", "o.png", "-jx", "a.s2p"},       // not a count
        {"--each", "--export", "{name}.png", "--summary", "s.txt", "a.s2p"},
        {"--each", "a.s2p"},  // nothing to export
    };
    auto exists = [](const std::string&) { return PathKind::File; };
    for (const auto& args : refused) {
        const CommandLine cmd = parseCommandLine(transviewCommandLine(), args, exists);
        EXPECT_EQ(cmd.action, CommandAction::UsageError) << args[2];
    }
    const CommandLine ok = parseCommandLine(
        transviewCommandLine(), {"--each", "--export", "{name}.png", "-j3", "a", "b"}, exists);
    ASSERT_EQ(ok.action, CommandAction::Export) << ok.message;
    EXPECT_TRUE(ok.each);
    EXPECT_EQ(ok.jobs, 3);
    // With --each more files than one graph shows are taken.
    std::vector<std::string> many = {"--each", "--export", "{name}.png"};
    for (int k = 0; k < 20; ++k) many.push_back("f" + std::to_string(k) + ".s2p");
    EXPECT_EQ(parseCommandLine(transviewCommandLine(), many, exists).action, CommandAction::Export);
    many.erase(many.begin());
    EXPECT_EQ(parseCommandLine(transviewCommandLine(), many, exists).action,
              CommandAction::UsageError);
}

TEST(EachExport, EveryFileWritesItsOwnOutputs) {
    support::ScratchDir dir;
    std::filesystem::create_directories(dir.file("lot"));
    std::filesystem::create_directories(dir.file("out"));
    writeResonator(dir.file("lot/a.s2p"), {100e6, 1e-6});
    writeResonator(dir.file("lot/b.s2p"), {300e6, 2e-6});
    const RunResult r = transview(dir.path(), {"--each", "--export", "out/{name}.png", "--export",
                                               "{dir}/{name}.csv", "lot/a.s2p", "lot/b.s2p"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* f : {"out/a.png", "out/b.png", "lot/a.csv", "lot/b.csv"})
        EXPECT_TRUE(std::filesystem::is_regular_file(dir.file(f))) << f;
    // Each CSV is of its own file alone: one pair of columns, the file's own sweep.
    const std::vector<std::string> a = linesOf(slurp(dir.file("lot/a.csv")));
    const std::vector<std::string> b = linesOf(slurp(dir.file("lot/b.csv")));
    ASSERT_EQ(a.size(), 802u);
    ASSERT_EQ(b.size(), 802u);
    EXPECT_EQ(a[0], "freq_Hz,gain_dB,phase_deg");
    EXPECT_EQ(std::stod(a[1].substr(0, a[1].find(','))), 60e6);
    EXPECT_EQ(std::stod(b[801].substr(0, b[801].find(','))), 420e6);
    // The pictures differ: each shows its own file.
    EXPECT_NE(slurp(dir.file("out/a.png")), slurp(dir.file("out/b.png")));
    EXPECT_EQ(r.out, "file=lot/a.s2p\nfile=lot/b.s2p\n");
}

TEST(EachExport, NamesWrittenTwiceOrOverAFileAreRefusedFirst) {
    support::ScratchDir dir;
    for (const char* sub : {"x", "y", "out"}) std::filesystem::create_directories(dir.file(sub));
    writeResonator(dir.file("x/a.s2p"), {100e6, 1e-6});
    writeResonator(dir.file("y/a.s2p"), {200e6, 1e-6});
    writeResonator(dir.file("x/b.s2p"), {300e6, 1e-6});
    // An output name that is a link to one of the files.
    std::filesystem::create_symlink(dir.file("x/b.s2p"), dir.file("out/a.csv"));
    struct Case {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"--each", "--export", "out/{name}.png", "x/a.s2p", "y/a.s2p"}, "written from both"},
        {{"--each", "--export", "out/one.png", "x/a.s2p", "x/b.s2p"}, "written from both"},
        {{"--each", "--export", "out/{name}.png", "--export", "out/./{name}.png", "x/a.s2p"},
         "written from both"},
        {{"--each", "--export", "out/{name}.csv", "x/b.s2p", "x/a.s2p"}, "measurement file"},
        {{"--each", "--export", "o{name}.png", "--export", "out/{name}.csv", "--summary",
          "out/b.csv", "x/b.s2p"},
         "written from both"},
    };
    for (const Case& c : cases) {
        const RunResult r = transview(dir.path(), c.args);
        EXPECT_EQ(r.status, 2) << c.args[2];
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        // Nothing was written: the folder holds the link alone.
        int entries = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.file("out"))) {
            (void)e;
            ++entries;
        }
        EXPECT_EQ(entries, 1) << c.args[2];
        EXPECT_FALSE(std::filesystem::exists(dir.file("ob.png")));
        EXPECT_FALSE(std::filesystem::exists(dir.file("oa.png")));
    }
}

TEST(EachExport, RefusedFileNamedTheOthersWritten) {
    support::ScratchDir dir;
    writeResonator(dir.file("a.s2p"), {100e6, 1e-6});
    { std::ofstream(dir.file("bad.s2p")) << "# HZ S RI R 50\nnot a number\n"; }
    writeResonator(dir.file("c.s2p"), {200e6, 1e-6});
    std::filesystem::create_directories(dir.file("ro"));
    const RunResult r = transview(
        dir.path(), {"--each", "--peak", "--export", "{name}.png", "a.s2p", "bad.s2p", "c.s2p"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("'bad.s2p' is refused"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir.file("a.png")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("c.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("bad.png")));
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(fieldsOf(lines[0])["file"], "a.s2p");
    EXPECT_EQ(fieldsOf(lines[1])["file"], "c.s2p");
    // An output that cannot be written is the same: named, the others written, status 1.
    const RunResult w = transview(dir.path(), {"--each", "--export", "{name}-missing/x.png",
                                               "--export", "{name}.csv", "a.s2p", "c.s2p"});
    EXPECT_EQ(w.status, 1);
    EXPECT_NE(w.err.find("cannot write 'a-missing/x.png'"), std::string::npos) << w.err;
    EXPECT_TRUE(std::filesystem::exists(dir.file("a.csv")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("c.csv")));
}

// 48 resonators of spread centres and widths on 8 threads: the lines come in the files' order,
// and each holds its own band as the circuit puts it.
TEST(EachExport, SummaryLinesInTheFilesOrderUnderEightThreads) {
    support::ScratchDir dir;
    std::vector<std::string> args = {"--each",   "--bandwidth", "-j",        "8",
                                     "--export", "{name}.csv",  "--summary", "summary.csv"};
    std::vector<Resonator> lot;
    for (int k = 0; k < 48; ++k) {
        // Centres of 50 MHz to 1 GHz, not in rising order; Q from 10 to 50.
        const double f0 = 50e6 * std::pow(20.0, ((k * 29) % 48) / 47.0);
        const double q = 10 + (k * 7) % 41;
        const Resonator r{f0, 100.0 * q / (2 * kPi * f0)};
        lot.push_back(r);
        char name[32];
        std::snprintf(name, sizeof name, "r%02d.s2p", k);
        writeResonator(dir.file(name), r);
        args.push_back(name);
    }
    const RunResult r = transview(dir.path(), args);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), lot.size());
    const std::vector<std::string> csv = linesOf(slurp(dir.file("summary.csv")));
    ASSERT_EQ(csv.size(), lot.size() + 1);
    EXPECT_EQ(csv[0],
              "file,marker1_Hz,marker1_value,marker2_Hz,marker2_value,bandwidth_Hz,"
              "center_Hz,Q");
    for (size_t k = 0; k < lot.size(); ++k) {
        std::vector<std::string> keys;
        std::map<std::string, std::string> f = fieldsOf(lines[k], &keys);
        EXPECT_EQ(f["file"], args[8 + k]);
        ASSERT_EQ(keys.size(), 8u);
        EXPECT_EQ(keys[0], "file");
        const Resonator& res = lot[k];
        // The points nearest the circuit's: the centre within half a step; each edge is the
        // first point at least 3 dB down, so the width is the circuit's, and at most two steps
        // more.
        EXPECT_NEAR(std::stod(f["center_Hz"]), res.f0, res.step() / 2 + 1e-6) << lines[k];
        const double width = std::stod(f["bandwidth_Hz"]);
        EXPECT_GE(width, res.widthHz() - 1e-3) << lines[k];
        EXPECT_LE(width, res.widthHz() + 2 * res.step() + 1e-3) << lines[k];
        EXPECT_NEAR(std::stod(f["Q"]), std::stod(f["center_Hz"]) / width, 1e-9);
        EXPECT_LE(std::stod(f["marker1_value"]), -3.0);
        EXPECT_LE(std::stod(f["marker2_value"]), -3.0);
        // The CSV row holds the same values in the same order.
        std::string row;
        for (const std::string& key : keys) row += (row.empty() ? "" : ",") + f[key];
        EXPECT_EQ(csv[k + 1], row);
    }
}

}  // namespace
