// Two conveniences of the command line: "-h" asks for the help as "--help" does, and a scale
// limit may be written with an exponent as the frequencies of --markers may ("1e3"), the value
// then checked against the panel's rules like any other limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/programs.h"
#include "shell/command_line.h"

namespace {

// Feeds reflview's command line parser small tables of arguments and compares the action, exit
// status and message, or the scale limits it read. The parser learns what a path is from the
// function passed to it, so oneFile stands in for the disk and knows a single name, rlc.s1p.
// parsed() joins that function to reflview's option table, and the tests with arguments go through
// it. The scale tests put each row's settings between "--export a.png" and the FILE, because such
// settings are read with an export.
PathKind oneFile(const std::string& path) {
    return path == "rlc.s1p" ? PathKind::File : PathKind::Missing;
}

CommandLine parsed(const std::vector<std::string>& args) {
    return parseCommandLine(reflviewCommandLine(), args, oneFile);
}

TEST(ShortHelp, DashHIsTheHelpWhereverItStands) {
    // In the last row "--bogus" would be an unknown option and the export has no FILE, so Help
    // comes out only if the reading stops at "-h" and the later checks are skipped.
    const struct {
        const char* what;
        std::vector<std::string> args;
    } cases[] = {
        {"alone", {"-h"}},
        {"after a FILE", {"rlc.s1p", "-h"}},
        {"among export settings, ending the reading", {"--export", "a.png", "-h", "--bogus"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CommandLine cmd = parsed(c.args);
        EXPECT_EQ(cmd.action, CommandAction::Help);
        EXPECT_EQ(cmd.exitStatus, 0);
        EXPECT_EQ(cmd.message, "");
    }
}

TEST(ShortHelp, OnlyTheExactShortFormIsTaken) {
    // The message for "-h=1" names just '-h': the text from '=' on is taken as a value and left
    // out. "--h" shows that a long option is not completed from its first letters.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"-hh"}, "reflview: unknown option '-hh'"},
        {{"-h=1"}, "reflview: unknown option '-h'"},
        {{"-x"}, "reflview: unknown option '-x'"},
        {{"--h"}, "reflview: unknown option '--h'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const CommandLine cmd = parsed(c.args);
        EXPECT_EQ(cmd.action, CommandAction::UsageError);
        EXPECT_EQ(cmd.exitStatus, 2);
        EXPECT_EQ(cmd.message, c.message);
    }
    // After "--" it is a name like any other.
    const CommandLine named = parsed({"--", "-h"});
    // oneFile knows no file called "-h", so the error about a missing path shows that the word was
    // looked up as a name and not read as an option.
    EXPECT_EQ(named.action, CommandAction::UsageError);
    EXPECT_EQ(named.message, "reflview: no such file or folder: '-h'");
}

TEST(ShortHelp, TheHelpTextNamesIt) {
    const std::string text = usageText(reflviewCommandLine());
    EXPECT_NE(text.find("-h, --help"), std::string::npos) << text;
}

TEST(ScaleExponents, LimitsWithAnExponentReadAsTheirValue) {
    // For example "-1E2:5e-1" splits at the colon into -100 and 0.5. In "0:1e2k" the exponent is
    // applied first and the letter after it: 100 times 1000 is 100e3.
    const struct {
        const char* what;
        std::vector<std::string> settings;  // between the export and the FILE
        double min, max;
    } cases[] = {
        {"both limits", {"--scale1", "1e3:2e3"}, 1000, 2000},
        {"capital E, signs of both kinds", {"--scale1", "-1E2:5e-1"}, -100, 0.5},
        {"a '+' in the exponent and a point before it", {"--scale1", "2.5e+1:.5e2"}, 25, 50},
        {"an exponent before a unit letter", {"--scale1", "0:1e2k"}, 0, 100e3},
        {"the right scale too", {"--scale2", "-1.8e2:1.8e2"}, -180, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--export", "a.png"};
        args.insert(args.end(), c.settings.begin(), c.settings.end());
        args.push_back("rlc.s1p");
        const CommandLine cmd = parsed(args);
        ASSERT_EQ(cmd.action, CommandAction::Export) << cmd.message;
        // The row's first word tells which scale it sets, so that one is examined.
        const std::optional<ScaleLimits>& l =
            c.settings[0] == "--scale1" ? cmd.settings.scale1 : cmd.settings.scale2;
        // Stops the test here if the limit was not stored, since the next lines read through the
        // optional.
        ASSERT_TRUE(l.has_value());
        EXPECT_EQ(l->min, c.min);
        EXPECT_EQ(l->max, c.max);
    }
}

TEST(ScaleExponents, WhatIsNoNumberOrNoValueOfThePanelIsStillRefused) {
    // The rows fail at different stages. "1e400" is too large for a double and so counts as no
    // number, while "1e300" is a number and is refused only by the range of display mode 0. In
    // "2e3:1e3" both limits pass alone and the order of the pair fails.
    const struct {
        std::vector<std::string> settings;
        const char* message;
    } cases[] = {
        {{"--scale1", "0:1e"}, "reflview: --scale1 '0:1e': Max '1e' is not a number"},
        {{"--scale1", "e3:5"}, "reflview: --scale1 'e3:5': MIN 'e3' is not a number"},
        {{"--scale1", "0:1e3.5"}, "reflview: --scale1 '0:1e3.5': Max '1e3.5' is not a number"},
        {{"--scale1", "0:1e400"}, "reflview: --scale1 '0:1e400': Max '1e400' is not a number"},
        {{"--scale1", "+1e2:5e2"}, "reflview: --scale1 '+1e2:5e2': MIN '+1e2' is not a number"},
        {{"--scale1", "0:inf"}, "reflview: --scale1 '0:inf': Max 'inf' is not a number"},
        {{"--scale1", "0:0x10"}, "reflview: --scale1 '0:0x10': Max '0x10' is not a number"},
        // Written with an exponent, a value beyond the entry's range is still beyond it.
        {{"--scale1", "0:1e300"},
         "reflview: --scale1 '0:1e300': Max '1e300' is refused in display mode 0"},
        {{"--mode", "10", "--scale1", "1e-9:1e3"},
         "reflview: --scale1 '1e-9:1e3': MIN '1e-9' is refused in display mode 10"},
        {{"--scale1", "2e3:1e3"}, "reflview: --scale1 '2e3:1e3': MIN is above Max"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = {"--export", "a.png"};
        args.insert(args.end(), c.settings.begin(), c.settings.end());
        args.push_back("rlc.s1p");
        const CommandLine cmd = parsed(args);
        EXPECT_EQ(cmd.action, CommandAction::UsageError);
        EXPECT_EQ(cmd.exitStatus, 2);
        EXPECT_EQ(cmd.message, c.message);
    }
}

}  // namespace
