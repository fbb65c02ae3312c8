// Where a group delay has no value: over an aperture of a points the delay is written at the
// middle of its stretch, so the first ceil(a / 2) and the last floor(a / 2) points of a sweep
// have none. The CSV export leaves exactly those cells empty, and autoscale of the delay scale
// looks at the defined values only, whatever the stores still hold at the ends. The expected
// delays are worked here from the file's own numbers: the slope of the phase of S21 over the
// stretch, the phase followed from point to point the short way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "core/viewer.h"
#include "quantities/derive_sweep.h"
#include "shell/graph_keys.h"
#include "shell/program_main.h"
#include "tests/support/loaded_viewer.h"
#include "tests/support/scratch_dir.h"

namespace {

const double kPi = std::acos(-1.0);
const std::string kFilter = "bandpass_filter.s2p";

// The band-pass filter as its file writes it (MHz, real and imaginary parts): each point's
// frequency in Hz and the phases of S21 and S12 in degrees.
struct FilterFile {
    std::vector<double> hz, s21Deg, s12Deg;
};

FilterFile readFilter() {
    FilterFile f;
    std::ifstream in(support::examplePath(kFilter));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '!') continue;
        if (line[0] == '#') {
            EXPECT_NE(line.find("MHZ S RI"), std::string::npos) << line;
            continue;
        }
        std::istringstream words(line);
        double mhz, v[8];
        words >> mhz;
        for (double& x : v) words >> x;
        if (!words) continue;
        f.hz.push_back(mhz * 1e6);
        f.s21Deg.push_back(std::arg(std::complex<double>(v[2], v[3])) * 180 / kPi);
        f.s12Deg.push_back(std::arg(std::complex<double>(v[4], v[5])) * 180 / kPi);
    }
    return f;
}

// The group delay in us over points lo .. hi: -dphi / domega.
double delayUs(const std::vector<double>& deg, const std::vector<double>& hz, int lo, int hi) {
    double turned = 0;
    for (int i = lo + 1; i <= hi; ++i) {
        double d = deg[i] - deg[i - 1];
        d -= 360 * std::round(d / 360);
        turned += d;
    }
    return -1e6 * turned / 360 / (hz[hi] - hz[lo]);
}

// The lowest and highest delay over every stretch of a + 1 points that lies within the sweep.
std::pair<double, double> delayRange(const std::vector<double>& deg, const std::vector<double>& hz,
                                     int a) {
    double low = INFINITY, high = -INFINITY;
    for (int hi = a; hi < static_cast<int>(hz.size()); ++hi) {
        const double d = delayUs(deg, hz, hi - a, hi);
        low = std::min(low, d);
        high = std::max(high, d);
    }
    return {low, high};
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

// transview's main() exporting the filter's CSV with the arguments; the rows of cells, the
// header first.
std::vector<std::vector<std::string>> exportedRows(const std::vector<std::string>& settings) {
    support::ScratchDir dir;
    std::vector<std::string> args = {"--export", "data.csv"};
    args.insert(args.end(), settings.begin(), settings.end());
    args.push_back(support::examplePath(kFilter));
    std::ostringstream out, err;
    {
        InFolder in(dir.path());
        const int status = programMain(
            transviewProgram(), transviewCommandLine(), args,
            [](const Console&, const char*, std::string& error) {
                ADD_FAILURE() << "an export opened a window";
                error = "no window in this test";
                return std::unique_ptr<Device>();
            },
            out, err);
        EXPECT_EQ(status, 0) << err.str();
    }
    EXPECT_EQ(err.str(), "");
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(dir.file("data.csv"));
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::istringstream s(line);
        for (std::string cell; std::getline(s, cell, ',');) cells.push_back(cell);
        if (!line.empty() && line.back() == ',') cells.push_back("");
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

// The export's --aperture is a percentage of the sweep's 800 intervals. With a points the
// first stretch, points 0 .. a, has its middle (the upper one for an odd a) at point
// ceil(a / 2); the last, 800 - a .. 800, at 800 - floor(a / 2).
TEST(UndefinedValues, ExportLeavesDelayCellsEmptyExactlyWhereTheApertureLeavesTheSweep) {
    const struct {
        const char* percent;
        int aperture;
        int emptyAtStart;
        int emptyAtEnd;
    } cases[] = {
        {"0.375", 3, 2, 1},  // odd: the middle is the upper of two
        {"0.5", 4, 2, 2},
        {"1.125", 9, 5, 4},
    };
    const FilterFile file = readFilter();
    const int n = static_cast<int>(file.hz.size());
    ASSERT_EQ(n, 801);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("--aperture ") + c.percent);
        const auto rows = exportedRows({"--mode", "2", "--aperture", c.percent});
        ASSERT_EQ(static_cast<int>(rows.size()), n + 1);
        EXPECT_EQ(rows[0], (std::vector<std::string>{"freq_Hz", "gain_dB", "delay_us"}));
        int leading = 0, trailing = 0;
        while (leading < n && rows[leading + 1].at(2).empty()) ++leading;
        while (trailing < n && rows[n - trailing].at(2).empty()) ++trailing;
        EXPECT_EQ(leading, c.emptyAtStart);
        EXPECT_EQ(trailing, c.emptyAtEnd);
        for (int k = 0; k < n; ++k) {
            const std::vector<std::string>& row = rows[k + 1];
            ASSERT_EQ(row.size(), 3u) << "row " << k;
            EXPECT_FALSE(row[1].empty()) << "the gain of point " << k;
            const bool defined = k >= c.emptyAtStart && k < n - c.emptyAtEnd;
            EXPECT_EQ(row[2].empty(), !defined) << "the delay of point " << k;
        }
        // The cells next to the empty ones hold the delays of the first and the last stretch.
        // A single-precision phase of up to 180 degrees is within 1e-5 degrees of the file's.
        const int a = c.aperture;
        const double tolerance = 2e-5 / 360 / (file.hz[a] - file.hz[0]) * 1e6;
        const std::string& first = rows[c.emptyAtStart + 1].at(2);
        const std::string& last = rows[n - c.emptyAtEnd].at(2);
        if (!first.empty()) {
            EXPECT_NEAR(number(first), delayUs(file.s21Deg, file.hz, 0, a), tolerance);
        }
        if (!last.empty()) {
            EXPECT_NEAR(number(last), delayUs(file.s21Deg, file.hz, n - 1 - a, n - 1), tolerance);
        }
    }
}

// The rung of the 1-2-5 ladder a division lies on, or 0 when it lies on none.
double rungOf(double step) {
    const double e = std::floor(std::log10(step) + 1e-9);
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        const double rung = m * std::pow(10.0, e);
        if (std::fabs(step - rung) <= 1e-9 * rung) return rung;
    }
    return 0;
}

// The filter's delay lies between about 0.0014 and 0.047 us. The curves are shown in mode 0
// first, whose second curve is the phase, so where the delay has no value the stores still
// hold phases of some hundred degrees: `a` must pass over them. The apertures are ones the
// command line's --aperture gives; an odd one the panel's clicks never reach on 801 points.
TEST(UndefinedValues, AutoscaleOfTheDelayHoldsItsDefinedValuesOnly) {
    const struct {
        const char* what;
        int aperture;
        int paramChoice;
    } cases[] = {
        {"s21 over 3 points", 3, kParamFirst},
        {"s21 and s12 over 3 points", 3, kParamBoth},
        {"s21 over 9 points", 9, kParamFirst},
        {"s21 over 4 points", 4, kParamFirst},
    };
    const FilterFile file = readFilter();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        support::LoadedViewer lv(transviewProgram());
        ASSERT_TRUE(lv.loadExample(kFilter));
        ViewerState& st = lv.v.st;
        // The parameters shown in mode 0 first, so that the stores of each hold its phases;
        // then the delay mode over the aperture.
        st.paramChoice = c.paramChoice;
        recomputeAllPoints(lv.v.prog, st, lv.v.sd);
        st.displayMode = 2;
        st.delayAperture = c.aperture;
        recomputeAllPoints(lv.v.prog, st, lv.v.sd);
        EXPECT_EQ(graphKey(lv.v, "a"), GraphKeyEffect::Scales);

        auto [low, high] = delayRange(file.s21Deg, file.hz, c.aperture);
        if (c.paramChoice == kParamBoth) {
            const auto [low12, high12] = delayRange(file.s12Deg, file.hz, c.aperture);
            low = std::min(low, low12);
            high = std::max(high, high12);
        }
        ASSERT_GT(low, 0.001);
        ASSERT_LT(high, 0.05);
        const double max = st.scale2Max[2], min = st.scale2Min[2];
        EXPECT_LE(min, low);
        EXPECT_GE(max, high);
        // Round: ten divisions of a 1-2-5 step, the limits on its multiples, and no wider than
        // a sensible scale for the values (three times their range).
        EXPECT_LE(max - min, 3 * (high - low)) << min << " ... " << max;
        const double step = rungOf((max - min) / 10);
        EXPECT_GT(step, 0) << min << " ... " << max;
        if (step > 0) {
            EXPECT_NEAR(min / step, std::round(min / step), 1e-6) << min;
            EXPECT_NEAR(max / step, std::round(max / step), 1e-6) << max;
        }
    }
}

}  // namespace
