// The loaded-viewer fixture that drawing tests and benchmarks start from: it must leave the
// program as picking a file on the start screen does, or whatever is measured or compared on
// it is not what a user sees (with every scale limit 0, each curve lies on one row).
#include "tests/support/loaded_viewer.h"

#include <gtest/gtest.h>

#include <set>

#include "apps/programs.h"
#include "core/program.h"
#include "platform/console.h"

namespace {

// The rows of the graph's inside where the first curve's colour (yellow, 14) shows.
std::set<int> firstCurveRows(const Console& con) {
    std::set<int> rows;
    const uint8_t* p = con.page(con.visiblePage());
    for (int y = 4; y < 693; ++y)
        for (int x = 4; x < 803; ++x)
            if (p[y * Console::kWidth + x] == 14) rows.insert(y);
    return rows;
}

TEST(LoadedViewer, StandsWhereAPickedFileLeavesTheProgram) {
    struct Case {
        const Program* prog;
        const char* file;
    };
    for (const Case& c : {Case{&reflviewProgram(), "series_rlc.s1p"},
                          Case{&transviewProgram(), "bandpass_filter.s2p"}}) {
        SCOPED_TRACE(c.file);
        support::LoadedViewer lv(*c.prog);
        ASSERT_TRUE(lv.loadExample(c.file));
        const ViewerState& st = lv.v.st;
        for (int m = 0; m < c.prog->modeCount; ++m) {
            EXPECT_EQ(st.scale1Max[m], c.prog->modes[m].scale1Max) << m;
            EXPECT_EQ(st.scale1Min[m], c.prog->modes[m].scale1Min) << m;
            EXPECT_EQ(st.scale2Max[m], c.prog->modes[m].scale2Max) << m;
            EXPECT_EQ(st.scale2Min[m], c.prog->modes[m].scale2Min) << m;
        }
        ASSERT_EQ(st.markerCount, 2);
        EXPECT_EQ(st.markers[0].offset, 100);
        EXPECT_EQ(st.markers[1].offset, 200);
        EXPECT_EQ(st.activeMarker, 0);
        EXPECT_EQ(st.displayMode, 0);
        EXPECT_EQ(st.scanDone, 1);
        // Both examples sweep through a resonance: the first curve climbs and falls over far
        // more than a handful of rows.
        EXPECT_GT(firstCurveRows(lv.con).size(), 100u);
    }
}

TEST(LoadedViewer, RefusesWhatTheProgramRefuses) {
    support::LoadedViewer lv(reflviewProgram());
    EXPECT_FALSE(lv.loadBytes("# HZ S DB R 50\n1 2 3\n", "short.s1p"));  // fewer than 2 points
    EXPECT_FALSE(lv.load(support::examplePath("no_such_file.s1p")));
}

}  // namespace
