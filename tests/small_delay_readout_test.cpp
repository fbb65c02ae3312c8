// The readout of a small group delay: under 0.01 us, where six decimals of a microsecond would
// keep fewer than four significant digits, the delay reads in nanoseconds, and under 10 ps in
// picoseconds, with its unit. Expected values: a matched line of delay tau has the group delay
// tau at every point (its phase falls by 360 f tau degrees).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <string>

#include "apps/programs.h"
#include "tests/shell_replay.h"

namespace {

using namespace shelltest;

TEST(SmallDelayReadout, NanosecondsAndPicosecondsKeepFourDigits) {
    struct Case {
        double tau;        // seconds
        double shown;      // in the unit shown
        const char* unit;  // columns 59 to 62 of a marker's row
    };
    const Case cases[] = {
        {50e-9, 0.05, "  us"},
        {48.33e-12, 0.04833, "  ns"},
        {2.5e-9, 2.5, "  ns"},
        {5e-12, 5, "  ps"},
    };
    const double pi = std::acos(-1.0);
    for (const Case& c : cases) {
        TempDir dir;
        {
            std::ofstream out(dir.file("line.s2p"));
            out << "# HZ S RI R 50\n";
            for (int k = 0; k < 101; ++k) {
                const double f = 1e6 + 9e6 * k / 100;
                const std::complex<double> s = std::polar(1.0, -2 * pi * f * c.tau);
                char line[160];
                std::snprintf(line, sizeof line, "%.17g 0 0 %.17g %.17g %.17g %.17g 0 0\n", f,
                              s.real(), s.imag(), s.real(), s.imag());
                out << line;
            }
        }
        const ReplayRun r =
            run(transviewProgram(), dir,
                pickFirst() + click(900, 24) + click(900, 24) + moveTo(600, 400) + snapAs("delay"));
        const ReplaySnap* s = snap(r, "delay");
        ASSERT_NE(s, nullptr) << r.error;
        // The phases are kept in single precision: the last of the six decimals may differ.
        for (int row = 45; row <= 46; ++row) {
            const std::string value = cells(*s, row, 46, 13);
            EXPECT_NEAR(std::stod(value), c.shown, 1e-4 * c.shown) << c.tau << " " << value;
            EXPECT_EQ(cells(*s, row, 59, 4), c.unit) << c.tau << " row " << row;
        }
    }
}

}  // namespace
