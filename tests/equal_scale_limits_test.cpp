// A scale whose MIN equals its Max has no height to draw a curve in: the command line refuses
// such a pair as it refuses crossed limits, and the panel shows the error box of crossed
// limits for it, holding back the redraw until the limits differ again.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "shell/command_line.h"
#include "shell/program_main.h"
#include "tests/shell_replay.h"

namespace {

using namespace shelltest;
namespace fs = std::filesystem;

PathKind oneFile(const std::string& path) {
    return path == "rlc.s1p" || path == "amp.s2p" ? PathKind::File : PathKind::Missing;
}

TEST(EqualScaleLimits, TheCommandLineRefusesThemAsAUsageError) {
    const struct {
        bool trans;
        std::vector<std::string> settings;
        const char* message;
    } cases[] = {
        {false, {"--scale1", "5:5"}, "reflview: --scale1 '5:5': MIN equals Max"},
        {false, {"--scale2", "-225:-225"}, "reflview: --scale2 '-225:-225': MIN equals Max"},
        {false, {"--scale1", "100:100.0"}, "reflview: --scale1 '100:100.0': MIN equals Max"},
        // Equal once the unit letter is applied.
        {false, {"--scale1", "1000:1k"}, "reflview: --scale1 '1000:1k': MIN equals Max"},
        {true, {"--scale1", "0:0"}, "transview: --scale1 '0:0': MIN equals Max"},
        {true, {"--mode", "2", "--scale2", "-0:0"}, "transview: --scale2 '-0:0': MIN equals Max"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = {"--export", "a.png"};
        args.insert(args.end(), c.settings.begin(), c.settings.end());
        args.push_back(c.trans ? "amp.s2p" : "rlc.s1p");
        const CommandLine cmd = parseCommandLine(
            c.trans ? transviewCommandLine() : reflviewCommandLine(), args, oneFile);
        EXPECT_EQ(cmd.action, CommandAction::UsageError);
        EXPECT_EQ(cmd.exitStatus, 2);
        EXPECT_EQ(cmd.message, c.message);
    }
    // Limits that differ by little are still a scale.
    const CommandLine near = parseCommandLine(
        reflviewCommandLine(), {"--export", "a.png", "--scale1", "5:5.001", "rlc.s1p"}, oneFile);
    EXPECT_EQ(near.action, CommandAction::Export) << near.message;
}

TEST(EqualScaleLimits, AnExportOfThemWritesNothing) {
    TempDir dir;
    fs::copy_file(std::string(VIEWER_SOURCE_DIR) + "/examples/series_rlc.s1p", dir.file("rlc.s1p"));
    const std::string old = fs::current_path().string();
    fs::current_path(dir.path());
    std::ostringstream out, err;
    const int status = programMain(
        reflviewProgram(), reflviewCommandLine(),
        {"--export", "a.png", "--export", "a.csv", "--scale1", "5:5", "rlc.s1p"},
        [](const Console&, const char*, std::string& error) {
            error = "no window in this test";
            return std::unique_ptr<Device>();
        },
        out, err);
    fs::current_path(old);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(err.str(), "reflview: --scale1 '5:5': MIN equals Max\n");
    EXPECT_FALSE(fs::exists(dir.file("a.png")));
    EXPECT_FALSE(fs::exists(dir.file("a.csv")));
}

// A typed entry that makes a pair equal: the box of crossed limits with the scale's reason,
// gone once the pair differs again.
TEST(EqualScaleLimits, ThePanelShowsTheErrorBoxOfCrossedLimits) {
    const struct {
        const char* what;
        bool trans;
        int row;             // the field typed into
        const char* equal;   // the value of its partner in display mode 0
        const char* mended;  // a value that parts them again
        const char* flag;
        const char* reason;  // code page 437
    } cases[] = {
        {"reflview |z| MIN up to Max", false, 7, "100", "50", "scale1Error",
         "   \xB3z\xB3 Max < \xB3z\xB3 Min   "},
        {"reflview angle Max down to MIN", false, 10, "-225", "90", "scale2Error",
         "   arg Max < arg Min   "},
        {"transview gain Max down to MIN", true, 6, "-100", "10", "scale1Error",
         "  Gain Max < Gain Min  "},
        {"transview phase MIN up to Max", true, 11, "225", "-90", "scale2Error",
         " Phase Max < Phase Min "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeTouchstone(dir, c.trans ? "a.s2p" : "a.s1p", 101, c.trans);
        const auto typeInto = [&](const char* value) {
            return click(900, cellY(c.row)) + "type " + value + "\nwait 40\nkey Enter\nwait 100\n";
        };
        const std::string script = pickFirst() + typeInto(c.equal) + snapAs("equal") +
                                   typeInto(c.mended) + moveTo(500, 400) + snapAs("mended") +
                                   "key Escape\nwait 50\n";
        const ReplayRun r = run(c.trans ? transviewProgram() : reflviewProgram(), dir, script);
        const ReplaySnap* equal = snap(r, "equal");
        const ReplaySnap* mended = snap(r, "mended");
        ASSERT_TRUE(equal && mended);
        EXPECT_EQ(state(*equal, c.flag), 1);
        EXPECT_EQ(cells(*equal, 31, 103, 23), "        Error          ");
        EXPECT_EQ(cells(*equal, 32, 103, 23), utf8(c.reason));
        EXPECT_EQ(pixel(*equal, 102 * 8 + 1, 30 * 16 + 1), 6);  // orange
        EXPECT_EQ(state(*mended, c.flag), 0);
        EXPECT_EQ(cells(*mended, 31, 103, 23), std::string(23, ' '));
        EXPECT_EQ(cells(*mended, 32, 103, 23), std::string(23, ' '));
    }
}

}  // namespace
