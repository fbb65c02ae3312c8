// A short random-input soak in the test run (the long one is `viewer-soak --passes N`): random
// mouse moves, clicks of both buttons, wheel turns and typed keys on both programs, over the
// bundled examples and over a folder of awkward files, with the viewer's invariants checked at
// every snap and a clean exit on Escape.
#include "tools/soak/soak.h"

#include <string>

#include "apps/programs.h"
#include "tests/shell_replay.h"

namespace {

using namespace shelltest;

TEST(Soak, RandomInputKeepsTheInvariantsAndEndsCleanly) {
    TempDir awkward;
    ASSERT_TRUE(writeAwkwardFolder(awkward.path()));
    SoakOptions options;
    options.folders = {std::string(VIEWER_SOURCE_DIR) + "/examples", awkward.path()};
    options.runs = 4;
    options.eventsPerRun = 600;
    for (const Program* prog : {&reflviewProgram(), &transviewProgram()}) {
        const SoakReport report = runSoak(*prog, options);
        EXPECT_EQ(report.runs, 4);
        EXPECT_GT(report.snaps, 40u);
        for (const std::string& f : report.failures) ADD_FAILURE() << f;
    }
}

TEST(Soak, InvariantCheckSpotsBrokenStates) {
    const std::string good =
        "displayMode 10\nparamChoice 1\nportCount 1\nmarker1Index 0\nmarker2Index 400\n"
        "marker1Grab 1\nmarker2Grab 0\npointCount 401\n";
    EXPECT_EQ(checkInvariants(reflviewProgram(), good), "");
    EXPECT_NE(checkInvariants(transviewProgram(), good), "");  // mode 10 is not one of transview's
    const std::pair<const char*, const char*> broken[] = {
        {"displayMode 10", "displayMode 12"},     {"paramChoice 1", "paramChoice 2"},
        {"marker2Index 400", "marker2Index 401"}, {"marker1Index 0", "marker1Index -1"},
        {"marker2Grab 0", "marker2Grab 1"},
    };
    for (const auto& b : broken) {
        std::string s = good;
        s.replace(s.find(b.first), std::string(b.first).size(), b.second);
        EXPECT_NE(checkInvariants(reflviewProgram(), s), "") << b.second;
    }
}

}  // namespace
