// The span, the axis law, up to eight markers and the band on the command line: --span MIN:MAX
// with unit letters, --logf, --markers of three to eight frequencies, the CSV of the points
// inside the span, --bandwidth's line on standard output, and the usage errors of bad values.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "shell/program_main.h"
#include "tests/support/scratch_dir.h"

namespace {

// Runs transview's command line in-process on sweeps it synthesises, and checks the exit status,
// the two output streams and the files left behind. Each test writes its input into a scratch
// folder of its own, runs the program with that folder as the working folder, then reads the
// results back through the scratch folder's path. The sweeps are computed from simple formulas, so
// the expected frequencies, point counts and band follow by arithmetic and not from recorded
// output.
constexpr double kPi = 3.14159265358979323846;

struct Ran {
    int status = -1;
    std::string out, err;
};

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

Ran runTransview(const std::string& dir, const std::vector<std::string>& args) {
    InFolder in(dir);
    std::ostringstream out, err;
    Ran r;
    r.status = programMain(
        transviewProgram(), transviewCommandLine(), args,
        [](const Console&, const char*, std::string& error) {
            // Reaching this callback at all fails the test; the null device and the error text
            // only let the call return.
            ADD_FAILURE() << "an export opened a window";
            error = "no window in this test";
            return std::unique_ptr<Device>();
        },
        out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// Binary mode keeps the byte count exact for pictures; a file that cannot be opened gives an empty
// string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// 1 MHz to 9 MHz in 81 points of 100 kHz, the gain -0.1 dB a point.
void writeSweep(const support::ScratchDir& dir) {
    std::ofstream out(dir.file("sweep.s2p"), std::ios::binary);
    out << "# HZ S DB R 50\n";
    char line[256];
    for (int k = 0; k <= 80; ++k) {
        // A two-port row runs S11, S21, S12, S22, so the sloping gain goes in the second pair: 0
        // dB at k = 0, -8 dB at k = 80.
        std::snprintf(line, sizeof line, "%.3f -20 0 %.6f 0 -40 0 -20 0\n", 1e6 + 1e5 * k,
                      -0.1 * k);
        out << line;
    }
}

// A series resonator of loaded Q 50 at 100 MHz between two 50 ohm ports (as in
// band_interpolation_test.cpp): its band is (2 Z0) / (2 pi L) = 2 MHz around 100 MHz.
void writeResonator(const support::ScratchDir& dir) {
    const double f0 = 100e6, q = 50, z0 = 50;
    // The inductance comes from the loaded Q over both ports, 50 * 100 / (2 pi f0), about 7.96 uH;
    // the capacitance then cancels its reactance at f0, so the gain peaks there at 0 dB.
    const double l = q * 2 * z0 / (2 * kPi * f0), c = 1 / ((2 * kPi * f0) * (2 * kPi * f0) * l);
    std::ofstream out(dir.file("res.s2p"), std::ios::binary);
    out << "# HZ S DB R 50\n";
    char line[256];
    for (int k = 0; k < 401; ++k) {
        const double f = 94e6 + 12e6 * k / 400, w = 2 * kPi * f;
        const std::complex<double> s =
            2 * z0 / (2 * z0 + std::complex<double>(0, w * l - 1 / (w * c)));
        std::snprintf(line, sizeof line, "%.3f -20 0 %.9f %.6f -40 0 -20 0\n", f,
                      20 * std::log10(std::abs(s)), std::arg(s) * 180 / kPi);
        out << line;
    }
}

// The first column of a CSV's lines after the header.
std::vector<double> csvFrequencies(const std::string& csv) {
    std::vector<double> f;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) f.push_back(std::strtod(line.c_str(), nullptr));
    return f;
}

// Limits may fall between points: 6.05M ends at 6.0 MHz, and 4.05m:4.35m holds just 4.1, 4.2 and
// 4.3 MHz, a small m also meaning mega.
TEST(SpanCommandLine, ACsvOfASpanHoldsThePointsInsideIt) {
    struct Case {
        const char* span;
        double lo, hi;  // the first and last frequency inside
    } cases[] = {
        {"4M:6M", 4e6, 6e6},
        {"4000k:6.05M", 4e6, 6e6},
        {"2500000:0.0031G", 2.5e6, 3.1e6},
        {"4.05m:4.35m", 4.1e6, 4.3e6},
    };
    for (const Case& c : cases) {
        support::ScratchDir dir;
        writeSweep(dir);
        const Ran r =
            runTransview(dir.path(), {"--export", "out.csv", "--span", c.span, "sweep.s2p"});
        EXPECT_EQ(r.status, 0) << r.err;
        const std::vector<double> f = csvFrequencies(readAll(dir.file("out.csv")));
        // Must stop the test here, since front() and back() of an empty vector are undefined.
        ASSERT_FALSE(f.empty()) << c.span;
        EXPECT_EQ(f.front(), c.lo) << c.span;
        EXPECT_EQ(f.back(), c.hi) << c.span;
        // Both ends count, hence the 1 added: 4 to 6 MHz in 100 kHz steps is 21 points. With the
        // two ends this shows that no point was dropped or repeated.
        EXPECT_EQ(static_cast<int>(f.size()),
                  static_cast<int>(std::lround((c.hi - c.lo) / 1e5)) + 1)
            << c.span;
    }
}

// In the case of 0:6M the message must name --logf, as a logarithmic axis cannot start at zero.
// The marker lists fail on a ninth entry and on an empty one.
TEST(SpanCommandLine, BadValuesAreUsageErrorsNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        const char* named;
    } cases[] = {
        {{"--span", "6M:4M"}, "--span"},
        {{"--span", "4M:4M"}, "--span"},
        {{"--span", "4M"}, "--span"},
        {{"--span", "4X:6M"}, "--span"},
        {{"--span", "-1:6M"}, "--span"},
        {{"--span", "0:6M", "--logf"}, "--logf"},
        {{"--markers", "1e6,2e6,3e6,4e6,5e6,6e6,7e6,8e6,9e6"}, "--markers"},
        {{"--markers", "1e6,,3e6"}, "--markers"},
    };
    for (const Case& c : cases) {
        support::ScratchDir dir;
        writeSweep(dir);
        std::vector<std::string> args = {"--export", "out.png"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("sweep.s2p");
        const Ran r = runTransview(dir.path(), args);
        EXPECT_EQ(r.status, 2) << c.args[1];
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        // A refused command must leave no picture behind.
        EXPECT_FALSE(std::ifstream(dir.file("out.png")).good()) << c.args[1];
    }
}

TEST(SpanCommandLine, EightMarkersAndALogAxisArePictures) {
    support::ScratchDir dir;
    writeSweep(dir);
    const Ran r =
        runTransview(dir.path(), {"--export", "out.bmp", "--logf", "--span", "2M:8M", "--markers",
                                  "2e6,3e6,4e6,5e6,6e6,7e6,7.5e6,8e6", "sweep.s2p"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string bmp = readAll(dir.file("out.bmp"));
    // More than 786432 bytes, one for each pixel of a 1024 by 768 picture.
    EXPECT_GT(bmp.size(), 1024u * 768u);
}

TEST(SpanCommandLine, TheBandOfAResonatorOnStandardOutput) {
    support::ScratchDir dir;
    writeResonator(dir);
    const Ran r = runTransview(dir.path(), {"--export", "out.png", "--bandwidth", "res.s2p"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    double bw = 0, centre = 0, q = 0;
    // The scan stops at the first label that differs, so a count of 3 proves the labels and their
    // order too.
    ASSERT_EQ(std::sscanf(r.out.c_str(), "bandwidth_Hz=%lf center_Hz=%lf Q=%lf", &bw, &centre, &q),
              3)
        << r.out;
    // Half a percent is 10 kHz here, while the sweep's points stand 30 kHz apart, so the band's
    // edges have to be found between points.
    EXPECT_NEAR(bw, 2e6, 0.005 * 2e6);
    EXPECT_NEAR(centre, 100e6, 0.005 * 100e6);
    EXPECT_NEAR(q, 50, 0.005 * 50);
    EXPECT_EQ(r.out.back(), '\n');
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);  // one line
}

}  // namespace
