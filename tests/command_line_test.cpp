// The command line of both programs as a user types it: the interactive forms, --help and
// --version, the export form with its settings, and every kind of usage error with the one
// line that names what was wrong.
#include "shell/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "tests/support/scratch_dir.h"

namespace {

// The disk as the cases see it.
PathKind fakeDisk(const std::string& path) {
    // The name with a leading dash is listed so that the case with "--" in front of it can succeed
    // as a file.
    if (path == "examples/series_rlc.s1p" || path == "amp.s2p" || path == "-odd.s1p")
        return PathKind::File;
    if (path == "examples" || path == "/tmp") return PathKind::Folder;
    // Any other name is missing, so the results do not depend on the folder the test is started
    // from.
    return PathKind::Missing;
}

// Has to stay one of the names fakeDisk calls a file; otherwise the export rows built on it would
// end in "no such file or folder".
const std::string kFile = "examples/series_rlc.s1p";

// One command line with its expected outcome. The action and the message are compared for each
// row, and check, where given, then looks into the parsed result. A row that leaves check out can
// end after its message.
struct Case {
    const char* what;
    // True runs the row through transview's option table, false through reflview's. The program's
    // name at the start of the expected message has to agree with it.
    bool trans;
    std::vector<std::string> args;
    CommandAction action;
    std::string message;  // the whole usage-error line; empty for the other actions
    std::function<void(const CommandLine&)> check = nullptr;
};

// Builds the table that TableOfCases walks. Each row is parsed by itself, so rows can be added or
// moved freely. An ASSERT inside a check leaves only that lambda, and the remaining rows still
// run.
std::vector<Case> cases() {
    using A = CommandAction;
    // Wraps settings into a complete reflview export: ex({"--mode", "2"}) becomes --export out.png
    // --mode 2 examples/series_rlc.s1p. With the output and the FILE in place, an error in such a
    // row can only come from the settings.
    const auto ex = [](std::vector<std::string> settings) {
        std::vector<std::string> a = {"--export", "out.png"};
        a.insert(a.end(), settings.begin(), settings.end());
        a.push_back(kFile);
        return a;
    };
    // The same for transview, with a CSV output and a two-port file. Rows that use it set trans to
    // true, as the wrapper itself does not choose the program.
    const auto tex = [](std::vector<std::string> settings) {
        std::vector<std::string> a = {"--export", "out.csv"};
        a.insert(a.end(), settings.begin(), settings.end());
        a.push_back("amp.s2p");
        return a;
    };
    // Several rows fix which finding wins. Options are read from left to right, so "--no-such
    // --help" is an error while "--help --no-such" is the help. A path is looked up only after the
    // reading, which is why "nowhere --help" still gives the help. Two settings that exclude each
    // other are reported before their values are judged: "--autoscale --scale1 x:y" names the
    // clash and not the bad number.
    return {
        // The interactive forms.
        {"no argument: the current folder",
         false,
         {},
         A::Interactive,
         "",
         [](const CommandLine& c) { EXPECT_TRUE(c.path.empty()); }},
        {"a file",
         false,
         {kFile},
         A::Interactive,
         "",
         [](const CommandLine& c) {
             EXPECT_EQ(c.path, kFile);
             EXPECT_EQ(c.pathKind, PathKind::File);
             // An empty export list goes with the interactive form; the file is to be opened on
             // the screen and nothing is written.
             EXPECT_TRUE(c.exports.empty());
         }},
        {"a folder",
         true,
         {"examples"},
         A::Interactive,
         "",
         [](const CommandLine& c) { EXPECT_EQ(c.pathKind, PathKind::Folder); }},
        {"a file whose name starts with a dash, after --",
         false,
         {"--", "-odd.s1p"},
         A::Interactive,
         "",
         [](const CommandLine& c) { EXPECT_EQ(c.path, "-odd.s1p"); }},
        {"a path that does not exist",
         false,
         {"nowhere.s1p"},
         A::UsageError,
         "reflview: no such file or folder: 'nowhere.s1p'"},
        {"a file and a folder",
         false,
         {kFile, "examples"},
         A::UsageError,
         "reflview: 'examples' is a folder; several FILEs must be files"},

        // Help and version.
        {"--help", false, {"--help"}, A::Help, ""},
        {"--help ends the reading", true, {"--help", "--no-such"}, A::Help, ""},
        {"an error before --help",
         true,
         {"--no-such", "--help"},
         A::UsageError,
         "transview: unknown option '--no-such'"},
        {"--help with a missing path", false, {"nowhere", "--help"}, A::Help, ""},
        {"--version", true, {"--version"}, A::Version, ""},
        {"--help=x",
         false,
         {"--help=x"},
         A::UsageError,
         "reflview: option '--help' takes no value"},

        // Unknown options.
        {"unknown long option",
         false,
         {"--frobnicate", kFile},
         A::UsageError,
         "reflview: unknown option '--frobnicate'"},
        {"unknown option with a value",
         false,
         {"--colour=red"},
         A::UsageError,
         "reflview: unknown option '--colour'"},
        {"a short option other than -h",
         false,
         {"-x"},
         A::UsageError,
         "reflview: unknown option '-x'"},
        {"--smith in transview",
         true,
         {"--export", "a.png", "--smith", "amp.s2p"},
         A::UsageError,
         "transview: '--smith' is not an option of transview"},
        {"--aperture in reflview", false, ex({"--aperture", "2"}), A::UsageError,
         "reflview: '--aperture' is not an option of reflview"},
        {"option without its value",
         false,
         {kFile, "--export"},
         A::UsageError,
         "reflview: option '--export' needs a value"},

        // The export form.
        {"export with every default", false, ex({}), A::Export, "",
         [](const CommandLine& c) {
             // The count is asserted first because the next lines index the list; without it an
             // empty list would be read out of bounds.
             ASSERT_EQ(c.exports.size(), 1u);
             EXPECT_EQ(c.exports[0].path, "out.png");
             EXPECT_EQ(c.exports[0].format, ExportFormat::Png);
             EXPECT_EQ(c.path, kFile);
             // Settings that were not given stay empty instead of being filled with a default, so
             // code that uses the result can tell "not given" from a value such as mode 0.
             EXPECT_FALSE(c.settings.mode || c.settings.paramChoice || c.settings.scale1 ||
                          c.settings.scale2 || c.settings.markers || c.settings.aperturePercent);
             EXPECT_FALSE(c.settings.smith);
             EXPECT_EQ(c.exitStatus, 0);
         }},
        {"repeated export, endings in either case",
         false,
         {"--export", "a.png", "--export=dir/b.CSV", "--export", "C.Bmp", kFile},
         A::Export,
         "",
         [](const CommandLine& c) {
             // The outputs keep the order of the command line, and both spellings, "--export X"
             // and "--export=X", add to the same list.
             ASSERT_EQ(c.exports.size(), 3u);
             EXPECT_EQ(c.exports[0].format, ExportFormat::Png);
             // The ending is matched without regard to letter case, but the path itself is kept as
             // typed, since file names may differ by case.
             EXPECT_EQ(c.exports[1].path, "dir/b.CSV");
             EXPECT_EQ(c.exports[1].format, ExportFormat::Csv);
             EXPECT_EQ(c.exports[2].format, ExportFormat::Bmp);
         }},
        {"the same output twice",
         false,
         {"--export", "a.png", "--export", "a.png", kFile},
         A::UsageError,
         "reflview: --export 'a.png' is given twice"},
        {"an output of another kind",
         false,
         {"--export", "a.jpg", kFile},
         A::UsageError,
         "reflview: --export 'a.jpg': OUT must be a name ending in .png, .bmp or .csv"},
        {"an output that is only an ending",
         false,
         {"--export", "dir/.png", kFile},
         A::UsageError,
         "reflview: --export 'dir/.png': OUT must be a name ending in .png, .bmp or .csv"},
        {"export of a folder",
         false,
         {"--export", "a.png", "examples"},
         A::UsageError,
         "reflview: 'examples' is a folder; --export needs a measurement FILE"},
        {"export without a file",
         false,
         {"--export", "a.png", "--mode", "2"},
         A::UsageError,
         "reflview: --export needs a measurement FILE"},
        {"export of a missing file",
         false,
         {"--export", "a.png", "gone.s1p"},
         A::UsageError,
         "reflview: no such file or folder: 'gone.s1p'"},
        {"a setting without --export",
         false,
         {"--mode", "2", kFile},
         A::UsageError,
         "reflview: '--mode' is only read with --export"},
        {"a setting twice", false, ex({"--mode", "1", "--mode=2"}), A::UsageError,
         "reflview: '--mode' is given twice"},

        // Modes: the program's own count.
        {"every setting", false,
         ex({"--mode=10", "--param", "S22", "--scale1", "0.01:4.7k", "--scale2", "-90:90",
             "--markers", "1e6,2500000", "--smith"}),
         A::Export, "",
         [](const CommandLine& c) {
             EXPECT_EQ(c.settings.mode, 10);
             // The choice is a number, not a bit of text: S22 is 2 here, and the pair s11,s22 is 3
             // in a row further down.
             EXPECT_EQ(c.settings.paramChoice, 2);
             ASSERT_TRUE(c.settings.scale1 && c.settings.scale2 && c.settings.markers);
             EXPECT_EQ(c.settings.scale1->min, 0.01);
             // The unit letter multiplies the number: 4.7k is 4.7 times 1000. The MIN of 0.01
             // passes in mode 10 because it is above zero; a row below shows 0 refused there.
             EXPECT_EQ(c.settings.scale1->max, 4700.0);
             EXPECT_EQ(c.settings.scale2->min, -90.0);
             EXPECT_EQ(c.settings.scale2->max, 90.0);
             // Both ways of writing a frequency give the same kind of value, 1e6 and 2500000
             // becoming 1e6 and 2.5e6, and they are compared in the order given.
             EXPECT_EQ(c.settings.markers->hz, (std::vector<double>{1e6, 2.5e6}));
             EXPECT_TRUE(c.settings.smith);
         }},
        // The graph screen's keys.
        {"the keys' settings", true, tex({"--autoscale", "--bandwidth", "--mode", "1"}), A::Export,
         "",
         [](const CommandLine& c) {
             EXPECT_TRUE(c.settings.autoscale);
             EXPECT_TRUE(c.settings.bandwidth);
             // Checks that the flags do not set one another: --autoscale and --bandwidth were
             // given, --peak was not.
             EXPECT_FALSE(c.settings.peak);
             // The parser only records that autoscale and bandwidth were asked for. It puts no
             // limits or marker frequencies in their place, so these stay empty.
             EXPECT_FALSE(c.settings.scale1 || c.settings.scale2 || c.settings.markers);
         }},
        {"the peak with the Smith chart", false, ex({"--smith", "--peak"}), A::Export, "",
         [](const CommandLine& c) { EXPECT_TRUE(c.settings.peak && c.settings.smith); }},
        {"a key's setting without --export",
         false,
         {"--peak", kFile},
         A::UsageError,
         "reflview: '--peak' is only read with --export"},
        {"a key's setting twice", true, tex({"--autoscale", "--autoscale"}), A::UsageError,
         "transview: '--autoscale' is given twice"},
        {"a key's setting with a value", false, ex({"--bandwidth=3"}), A::UsageError,
         "reflview: option '--bandwidth' takes no value"},
        {"autoscale and a scale of one's own", false, ex({"--scale2", "-90:90", "--autoscale"}),
         A::UsageError, "reflview: --autoscale and --scale2 cannot be given together"},
        {"autoscale and the left scale", true, tex({"--autoscale", "--scale1", "-10:10"}),
         A::UsageError, "transview: --autoscale and --scale1 cannot be given together"},
        {"autoscale of the Smith chart, which has no scales", false, ex({"--smith", "--autoscale"}),
         A::UsageError, "reflview: --autoscale and --smith cannot be given together"},
        {"the peak and markers of one's own", true, tex({"--markers", "1e6,2e6", "--peak"}),
         A::UsageError, "transview: --peak and --markers cannot be given together"},
        {"the band and markers of one's own", false, ex({"--bandwidth", "--markers", "1e6,2e6"}),
         A::UsageError, "reflview: --bandwidth and --markers cannot be given together"},
        {"the peak and the band", true, tex({"--bandwidth", "--peak"}), A::UsageError,
         "transview: --peak and --bandwidth cannot be given together"},
        {"a clash named before a bad value", false, ex({"--autoscale", "--scale1", "x:y"}),
         A::UsageError, "reflview: --autoscale and --scale1 cannot be given together"},
        {"reflview's last mode", false, ex({"--mode", "10"}), A::Export, ""},
        {"a mode past reflview's last", false, ex({"--mode", "12"}), A::UsageError,
         "reflview: --mode '12': the display modes are 0 to 11"},
        {"transview's last mode", true, tex({"--mode", "2"}), A::Export, "",
         [](const CommandLine& c) { EXPECT_EQ(c.settings.mode, 2); }},
        {"a mode past transview's last", true, tex({"--mode", "5"}), A::UsageError,
         "transview: --mode '5': the display modes are 0 to 4"},
        {"a negative mode", false, ex({"--mode", "-1"}), A::UsageError,
         "reflview: --mode '-1': the display modes are 0 to 11"},
        {"a mode that is no whole number", false, ex({"--mode", "2.0"}), A::UsageError,
         "reflview: --mode '2.0': the display modes are 0 to 11"},

        // Parameters: a name or a pair, either way round, either letter case.
        {"the pair", false, ex({"--param", "s11,s22"}), A::Export, "",
         [](const CommandLine& c) { EXPECT_EQ(c.settings.paramChoice, 3); }},
        {"the pair the other way round", true, tex({"--param", "S12,s21"}), A::Export, "",
         [](const CommandLine& c) { EXPECT_EQ(c.settings.paramChoice, 3); }},
        {"transview's reverse", true, tex({"--param", "s12"}), A::Export, "",
         [](const CommandLine& c) { EXPECT_EQ(c.settings.paramChoice, 2); }},
        {"a transmission in reflview", false, ex({"--param", "s21"}), A::UsageError,
         "reflview: --param 's21': reflview shows s11, s22 or s11,s22"},
        {"a pair of one", true, tex({"--param", "s21,s21"}), A::UsageError,
         "transview: --param 's21,s21': transview shows s21, s12 or s21,s12"},
        // A name that only a file of more ports offers waits for the file; which file is
        // read is known after the load. A name no file offers the program is refused now.
        {"a third port's reflection", false, ex({"--param", "S33"}), A::Export, "",
         [](const CommandLine& c) {
             // With S33 there is no number to choose yet, so the choice stays empty and the name
             // is kept exactly as typed, capital letter included, to be matched once the file's
             // ports are known.
             EXPECT_FALSE(c.settings.paramChoice);
             EXPECT_EQ(c.settings.paramName, "S33");
         }},
        {"a pair as the field writes it", false, ex({"--param", "s44 & s33"}), A::Export, "",
         [](const CommandLine& c) { EXPECT_EQ(c.settings.paramName, "s44 & s33"); }},
        {"a two-digit index", true, tex({"--param", "s12,3"}), A::Export, "",
         [](const CommandLine& c) { EXPECT_EQ(c.settings.paramName, "s12,3"); }},
        {"the program's own name is kept too", true, tex({"--param", "S12"}), A::Export, "",
         [](const CommandLine& c) {
             // For a name the program knows by itself both are filled: the number 2 for s12 and
             // the typed text "S12".
             EXPECT_EQ(c.settings.paramChoice, 2);
             EXPECT_EQ(c.settings.paramName, "S12");
         }},
        {"a transmission of many ports in reflview", false, ex({"--param", "s12,3"}), A::UsageError,
         "reflview: --param 's12,3': reflview shows s11, s22 or s11,s22"},
        {"a reflection of many ports in transview", true, tex({"--param", "s33"}), A::UsageError,
         "transview: --param 's33': transview shows s21, s12 or s21,s12"},
        {"a port beyond sixty-four", true, tex({"--param", "s65,1"}), A::UsageError,
         "transview: --param 's65,1': transview shows s21, s12 or s21,s12"},
        {"a pair the field does not show", false, ex({"--param", "s11,s33"}), A::UsageError,
         "reflview: --param 's11,s33': reflview shows s11, s22 or s11,s22"},

        // Scale pairs, checked as a typed entry is.
        {"one number", false, ex({"--scale1", "5"}), A::UsageError,
         "reflview: --scale1 '5': MIN:MAX expected"},
        {"three numbers", false, ex({"--scale1", "1:2:3"}), A::UsageError,
         "reflview: --scale1 '1:2:3': MIN:MAX expected"},
        {"not a number", true, tex({"--scale2", "a:5"}), A::UsageError,
         "transview: --scale2 'a:5': MIN 'a' is not a number"},
        {"an empty limit", true, tex({"--scale2", "0:"}), A::UsageError,
         "transview: --scale2 '0:': Max '' is not a number"},
        {"an exponent", false, ex({"--scale1", "0:1e3"}), A::Export, "",
         [](const CommandLine& c) { EXPECT_EQ(c.settings.scale1->max, 1000.0); }},
        {"a unit letter of another mode", false, ex({"--mode", "4", "--scale1", "-50:4k"}),
         A::UsageError, "reflview: --scale1 '-50:4k': Max '4k' is not a number"},
        {"picofarads in a capacitance mode", false, ex({"--scale1", "1n:2.2u", "--mode", "2"}),
         A::Export, "",
         [](const CommandLine& c) {
             // In mode 2 the values are held in picofarads, so 1n is 1000 and 2.2u is 2.2e6. The
             // row puts --mode after --scale1 on purpose: a scale can be judged only when the
             // whole line has been read, since its letters and range depend on the mode.
             EXPECT_EQ(c.settings.scale1->min, 1000.0);
             EXPECT_EQ(c.settings.scale1->max, 2.2e6);
         }},
        {"letters in transview", true, tex({"--scale1", "-10:1k"}), A::UsageError,
         "transview: --scale1 '-10:1k': Max '1k' is not a number"},
        {"crossed limits", false, ex({"--scale2", "500:100"}), A::UsageError,
         "reflview: --scale2 '500:100': MIN is above Max"},
        {"equal limits", false, ex({"--scale2", "5:5"}), A::UsageError,
         "reflview: --scale2 '5:5': MIN equals Max"},
        {"a MIN under the logarithmic floor", false, ex({"--mode", "10", "--scale1", "0:100"}),
         A::UsageError, "reflview: --scale1 '0:100': MIN '0' is refused in display mode 10"},
        {"the same MIN in a linear mode", false, ex({"--mode", "0", "--scale1", "0:100"}),
         A::Export, ""},
        {"a Max beyond the entry's range", false, ex({"--scale1", "0:10000000000"}), A::UsageError,
         "reflview: --scale1 '0:10000000000': Max '10000000000' is refused in display mode 0"},
        {"a gain below transview's range", true, tex({"--scale1", "-600:0"}), A::UsageError,
         "transview: --scale1 '-600:0': MIN '-600' is refused in display mode 0"},

        // Markers and the delay aperture.
        {"one marker", false, ex({"--markers", "1e6"}), A::UsageError,
         "reflview: --markers '1e6': two to eight frequencies in Hz expected, F1,F2,..."},
        {"a negative frequency", false, ex({"--markers", "-5,1e6"}), A::UsageError,
         "reflview: --markers '-5,1e6': '-5' is not a frequency in Hz"},
        {"an infinite frequency", false, ex({"--markers", "1e6,inf"}), A::UsageError,
         "reflview: --markers '1e6,inf': 'inf' is not a frequency in Hz"},
        {"a frequency past the largest number", false, ex({"--markers", "1e999,1"}), A::UsageError,
         "reflview: --markers '1e999,1': '1e999' is not a frequency in Hz"},
        {"the largest aperture", true, tex({"--aperture", "16"}), A::Export, "",
         [](const CommandLine& c) { EXPECT_EQ(c.settings.aperturePercent, 16.0); }},
        {"a small aperture", true, tex({"--aperture=0.25"}), A::Export, "",
         [](const CommandLine& c) { EXPECT_EQ(c.settings.aperturePercent, 0.25); }},
        {"an aperture past 16 %", true, tex({"--aperture", "16.5"}), A::UsageError,
         "transview: --aperture '16.5': a percentage of the sweep above 0 and at most 16 "
         "expected"},
        {"no aperture", true, tex({"--aperture", "0"}), A::UsageError,
         "transview: --aperture '0': a percentage of the sweep above 0 and at most 16 "
         "expected"},

        // Whatever the user passed, the message stays on one line.
        {"a line break in a value", false, ex({"--mode", "1\n2"}), A::UsageError,
         "reflview: --mode '1?2': the display modes are 0 to 11"},
    };
}

TEST(CommandLine, TableOfCases) {
    // The loop keeps the returned vector alive until it ends, so the reference to each row stays
    // valid.
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        const CommandLineProgram& prog = c.trans ? transviewCommandLine() : reflviewCommandLine();
        const CommandLine got = parseCommandLine(prog, c.args, fakeDisk);
        EXPECT_EQ(got.action, c.action);
        // Compared for successful rows too, whose message must be empty, so a stray text beside an
        // accepted command line also fails.
        EXPECT_EQ(got.message, c.message);
        // Usage errors leave with status 2; the interactive form, the export, the help and the
        // version leave the parser with 0.
        EXPECT_EQ(got.exitStatus, c.action == CommandAction::UsageError ? 2 : 0);
        // Runs even if a comparison above has failed, so a check must not assume that the parse
        // succeeded. An empty function would throw when called, hence the test.
        if (c.check) c.check(got);
    }
}

// The options a text names, as "--name" words.
std::set<std::string> optionsIn(const std::string& text) {
    // A set, because a text may mention an option several times and only its presence counts.
    std::set<std::string> found;
    // A word must end in a letter or digit, so "--export=OUT" yields "--export" and a bare "--"
    // yields nothing. A long option of a single letter would not be found, as the pattern needs at
    // least two characters after the dashes.
    const std::regex word("--[a-z][a-z0-9-]*[a-z0-9]");
    // The iterator refers to the text and the pattern without copying them, so both have to
    // outlive the loop; that is why the pattern is a named variable.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word);
         it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

// Every option the parser reads is in --help, and nothing else is.
TEST(CommandLine, HelpNamesEveryOptionOfEachProgram) {
    // Options shared by the two programs. A new shared option has to be added here as well as to
    // the help, since the sets are compared for equality and fail on a missing name as much as on
    // an extra one.
    const std::set<std::string> both = {
        "--export",     "--mode",    "--param",       "--scale1", "--scale2",    "--markers",
        "--help",       "--version", "--autoscale",   "--peak",   "--bandwidth", "--memory",
        "--difference", "--labels",  "--no-settings", "--span",   "--logf",      "--time",
        "--velocity",   "--window",  "--each",        "--jobs",   "--summary",   "--limits"};
    // Each program then adds the one option the other refuses: --smith for reflview, --aperture
    // for transview.
    std::set<std::string> refl = both, trans = both;
    refl.insert("--smith");
    trans.insert("--aperture");
    EXPECT_EQ(optionsIn(usageText(reflviewCommandLine())), refl);
    EXPECT_EQ(optionsIn(usageText(transviewCommandLine())), trans);
    const std::string help = usageText(reflviewCommandLine());
    EXPECT_NE(help.find("10  |z| on a logarithmic scale"), std::string::npos);
    EXPECT_NE(help.find("s11, s22 or s11,s22"), std::string::npos);
    // Walks the text line by line, start at a line's first character and end at its newline. It
    // relies on the text ending in a newline, so that find succeeds for every line.
    for (size_t start = 0, end; start < help.size(); start = end + 1) {
        // The newline is not counted, so a line of exactly 80 characters still passes.
        end = help.find('\n', start);
        EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
    }
}

// Returns the whole file as one string. A file that cannot be opened gives an empty string rather
// than an error, so the caller has to test for that.
std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each manual page names exactly the options of its program's --help.
TEST(CommandLine, ManualPagesNameTheOptionsOfHelp) {
    for (const CommandLineProgram* p : {&reflviewCommandLine(), &transviewCommandLine()}) {
        // For reflview this reads man/reflview.1.in, the template in the source tree.
        // VIEWER_SOURCE_DIR must be a string literal from the build, because it is joined to
        // "/man/" by writing the two side by side.
        std::string page = fileText(std::string(VIEWER_SOURCE_DIR "/man/") + p->name + ".1.in");
        // Without this stop an unreadable page would show up only as a page that names no options,
        // which hides the real cause.
        ASSERT_FALSE(page.empty()) << p->name;
        // Manual pages write an option's dash as a backslash and a minus, so "\-\-export" has to
        // become "--export" before the pattern can find it. Each replacement makes the text one
        // character shorter, so the search comes to an end.
        for (size_t at; (at = page.find("\\-")) != std::string::npos;) page.replace(at, 2, "-");
        EXPECT_EQ(optionsIn(page), optionsIn(usageText(*p))) << p->name;
    }
}

TEST(CommandLine, VersionLineNamesTheProgram) {
    // The whole line is compared, newline included, so the text can be printed as it is.
    EXPECT_EQ(versionText(transviewCommandLine()),
              std::string("transview ") + viewerVersion() + "\n");
    // regex_match has to cover the entire string: three numbers with points between them pass,
    // while a suffix or a missing third number fails.
    EXPECT_TRUE(
        std::regex_match(std::string(viewerVersion()), std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")));
}

// The disk's answers as the programs pass them to the parser: links are followed, and
// anything that exists and is no folder is a FILE for the reader to judge.
TEST(CommandLine, PathKindsOnDisk) {
    // Real files are needed here, because this test asks pathKindOnDisk itself and not the fake
    // used by the table.
    support::ScratchDir dir;
    const std::string d = dir.path();
    // The temporary stream creates an empty file and closes it at the end of the statement. The
    // content does not matter, since only the kind of the path is asked for.
    ASSERT_TRUE(std::ofstream(d + "/a.s1p").good());
    ASSERT_EQ(::mkdir((d + "/sub").c_str(), 0755), 0);
    // A relative target is resolved from the link's own folder, so "sub" means the folder made
    // just above, wherever the test is run.
    ASSERT_EQ(::symlink("sub", (d + "/to-sub").c_str()), 0);
    // The target is never created, so following the link finds nothing and the answer is Missing
    // although the link itself exists.
    ASSERT_EQ(::symlink("gone.s1p", (d + "/dangling.s1p").c_str()), 0);
    // A FIFO is neither a regular file nor a folder, and it counts as File. Opening one for
    // reading normally waits for a writer, so the kind has to be found without such an open.
    ASSERT_EQ(::mkfifo((d + "/fifo.s1p").c_str(), 0644), 0);
    // Further edges: a slash after a folder's name changes nothing, the empty path is Missing, and
    // so is a path that goes on below a regular file, such as a.s1p/x.
    const struct {
        std::string path;
        PathKind kind;
    } cases[] = {
        {d + "/a.s1p", PathKind::File},           {d + "/sub", PathKind::Folder},
        {d + "/sub/", PathKind::Folder},          {d + "/to-sub", PathKind::Folder},
        {d + "/dangling.s1p", PathKind::Missing}, {d + "/fifo.s1p", PathKind::File},
        {d + "/no-such", PathKind::Missing},      {"", PathKind::Missing},
        {d + "/a.s1p/x", PathKind::Missing},
    };
    for (const auto& c : cases) EXPECT_EQ(pathKindOnDisk(c.path), c.kind) << c.path;
    // The same lookup handed to the parser: a link to a folder given as the only argument starts
    // the interactive form on a folder, just as the folder itself would.
    const CommandLine got =
        parseCommandLine(reflviewCommandLine(), {d + "/to-sub"}, pathKindOnDisk);
    EXPECT_EQ(got.action, CommandAction::Interactive);
    EXPECT_EQ(got.pathKind, PathKind::Folder);
}

}  // namespace
