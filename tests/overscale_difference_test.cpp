// The readout's difference row of two values beyond what their fields show: an ideal open's
// impedance at both markers (its stand-in of 1e30 ohm) reads overscale in the difference too,
// not the 0 of the stand-ins' difference.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "apps/programs.h"
#include "tests/shell_replay.h"

namespace {

using namespace shelltest;

TEST(OverscaleDifference, TwoOpensReadOverscale) {
    TempDir dir;
    {
        std::ofstream out(dir.file("open.s1p"));
        out << "# HZ S RI R 50\n";
        for (int k = 0; k < 101; ++k) out << 1e6 * (k + 1) << " 1 0\n";
    }
    const ReplayRun r = run(reflviewProgram(), dir, pickFirst() + snapAs("open"));
    const ReplaySnap* s = snap(r, "open");
    ASSERT_NE(s, nullptr) << r.error;
    // Rows 45 and 46 the markers, 47 their difference; |z| from column 29.
    for (int row = 45; row <= 47; ++row) EXPECT_EQ(cells(*s, row, 29, 13), "  overscale  ") << row;
}

}  // namespace
