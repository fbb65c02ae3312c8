// The panel's aperture row in the gain and delay mode: the aperture in percent of the sweep
// with as many significant digits as fit before its "%", which ends the row at the screen's
// right edge (column 128); a value that fits is written whole.
#include <gtest/gtest.h>

#include <string>

#include "apps/programs.h"
#include "tests/shell_replay.h"

namespace {

using namespace shelltest;

TEST(ApertureRow, ThePercentFitsBeforeTheEdge) {
    struct Case {
        int points;
        const char* shown;  // columns 102 to 128
    };
    const Case cases[] = {
        // 200 / 400 = 0.5 exactly.
        {401, "delay aper: 0.5%           "},
        // 200 / 2005 = 0.0997506234413965...: eleven significant digits fit.
        {2006, "delay aper: 0.099750623441%"},
        // 200 / 56 = 3.5714285714285714...: thirteen fit.
        {57, "delay aper: 3.571428571429%"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeTouchstone(dir, "t.s2p", c.points, true);
        const ReplayRun r =
            run(transviewProgram(), dir,
                pickFirst() + click(900, 24) + click(900, 24) + moveTo(600, 400) + snapAs("delay"));
        const ReplaySnap* s = snap(r, "delay");
        ASSERT_NE(s, nullptr) << r.error;
        EXPECT_EQ(state(*s, "delayAperture"), 2) << c.points;
        EXPECT_EQ(cells(*s, 22, 102, 27), c.shown) << c.points;
    }
}

}  // namespace
