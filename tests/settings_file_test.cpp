// The settings file: its lines read into the settings or named on standard error, where it is
// found, and what `labels = on` and `autoscale = on` do in the window and in the export; that
// --no-settings and a run that is given no settings file (the tests, the replay tool) draw the
// defaults even with a settings file in the user's home.
#include "shell/settings_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "platform/console.h"
#include "platform/scripted_device.h"
#include "quantities/derive_sweep.h"
#include "shell/graph_keys.h"
#include "shell/program_main.h"
#include "tests/support/loaded_viewer.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/snaps.h"
#include "tools/replay/replay.h"

namespace {

const std::string kExamples = VIEWER_SOURCE_DIR "/examples";

void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// --- The lines ------------------------------------------------------------------------------

TEST(SettingsFileLines, EachLineReadOrNamed) {
    struct Case {
        const char* what;
        const char* text;
        bool autoscale, labels;
        const char* problems;
    } const cases[] = {
        {"empty", "", false, false, ""},
        {"both on", "autoscale = on\nlabels = on\n", true, true, ""},
        {"comments, blanks and no spaces round =", "# mine\n\n   \nlabels=on\n", false, true, ""},
        {"either letter case, a comment after the value, CRLF lines",
         "AutoScale = ON   # always\r\nlabels = Off\r\n", true, false, ""},
        {"a later line over an earlier one", "labels = on\nlabels = off\n", false, false, ""},
        {"an unknown key, the lines round it still count",
         "labels = on\ncolour = red\nautoscale = on\n", true, true,
         "S:2: unknown setting 'colour' (the settings are autoscale, labels, velocity, window)\n"},
        {"a value the key does not take", "autoscale = yes\nlabels = on", false, true,
         "S:1: autoscale: 'yes' is not a value it takes (on or off)\n"},
        {"an empty value", "labels =\n", false, false,
         "S:1: labels: '' is not a value it takes (on or off)\n"},
        {"no =", "labels on\n\n# ok\nautoscale\n", false, false,
         "S:1: 'labels on': key = value expected\nS:4: 'autoscale': key = value expected\n"},
    };
    for (const Case& c : cases) {
        Preferences prefs;
        std::string problems;
        readSettings(c.text, "S", prefs, problems);
        EXPECT_EQ(prefs.autoscale, c.autoscale) << c.what;
        EXPECT_EQ(prefs.labels, c.labels) << c.what;
        EXPECT_EQ(problems, c.problems) << c.what;
    }
}

TEST(SettingsFileLines, WhereTheFileIs) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* path;
    } const cases[] = {
        {"/cfg", "/home/u", "/cfg/vna-viewers/settings"},
        {nullptr, "/home/u", "/home/u/.config/vna-viewers/settings"},
        {"", "/home/u", "/home/u/.config/vna-viewers/settings"},
        // A relative XDG_CONFIG_HOME is not taken.
        {"cfg", "/home/u", "/home/u/.config/vna-viewers/settings"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        auto env = [&](const char* name) -> const char* {
            return std::string(name) == "XDG_CONFIG_HOME" ? c.xdg
                   : std::string(name) == "HOME"          ? c.home
                                                          : nullptr;
        };
        EXPECT_EQ(userSettingsPath(env), c.path)
            << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
    }
}

TEST(SettingsFileLines, AMissingFileIsNoProblemAnUnreadableOneIs) {
    support::ScratchDir dir;
    std::string problems;
    const Preferences missing = loadSettingsFile(dir.file("none"), problems);
    EXPECT_FALSE(missing.labels);
    EXPECT_EQ(problems, "");
    std::filesystem::create_directory(dir.file("folder"));
    loadSettingsFile(dir.file("folder"), problems);
    EXPECT_EQ(problems,
              dir.file("folder") + ": the settings file cannot be read; the defaults hold\n");
    writeFile(dir.file("s"), "labels = on\nwidth = 3\n");
    problems.clear();
    EXPECT_TRUE(loadSettingsFile(dir.file("s"), problems).labels);
    EXPECT_EQ(
        problems,
        dir.file("s") +
            ":2: unknown setting 'width' (the settings are autoscale, labels, velocity, window)\n");
}

// --- What the settings do -------------------------------------------------------------------

struct Main {
    int status = -1;
    std::string err;
    std::map<std::string, std::vector<uint8_t>> snaps;  // the window's snaps: the visible page
};

// main() of the program on the arguments, given the settings file at settingsPath (none:
// empty); a window plays the timeline and photographs every snap.
Main runMain(const Program& prog, const CommandLineProgram& cl,
             const std::vector<std::string>& args, const std::string& settingsPath,
             ScriptTimeline timeline = ScriptTimeline()) {
    // The window works in the folder of the file it is given: the test's own is kept.
    struct KeepFolder {
        std::filesystem::path was = std::filesystem::current_path();
        ~KeepFolder() { std::filesystem::current_path(was); }
    } keep;
    Main m;
    const WindowOpener opener = [&](const Console& con, const char*, std::string&) {
        auto dev = std::make_unique<ScriptedDevice>(timeline);
        dev->setSnapHandler([&m, &con](const std::string& name) {
            const uint8_t* page = con.page(con.visiblePage());
            m.snaps[name].assign(page, page + Console::kPageBytes);
        });
        return std::unique_ptr<Device>(std::move(dev));
    };
    std::ostringstream out, err;
    try {
        m.status = programMain(prog, cl, args, opener, out, err, settingsPath);
    } catch (const ScriptedDeviceStop& stop) {
        ADD_FAILURE() << "the window did not end: " << stop.message;
    }
    m.err = err.str();
    return m;
}

// The palette indexes of a 1024 x 768 BMP of 256 colours, top row first.
std::vector<uint8_t> bmpPixels(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> pixels;
    constexpr size_t kHeader = 14 + 40 + 4 * 256;
    if (bytes.size() != kHeader + Console::kPageBytes) return pixels;
    for (int row = Console::kHeight - 1; row >= 0; --row) {
        const char* line = bytes.data() + kHeader + static_cast<size_t>(row) * Console::kWidth;
        pixels.insert(pixels.end(), line, line + Console::kWidth);
    }
    return pixels;
}

// The window on the file, a snap of it once shown, then Escape.
ScriptTimeline snapShown() {
    ScriptTimeline t;
    t.wait(100).mouse(500, 400).wait(40).snap("shown").key("\x1b").wait(50);
    return t;
}

// The picture the export writes with these arguments before FILE.
std::vector<uint8_t> exported(const Program& prog, const CommandLineProgram& cl,
                              const std::vector<std::string>& options, const std::string& file,
                              const std::string& settingsPath, std::string* err = nullptr) {
    support::ScratchDir dir;
    std::vector<std::string> args = {"--export", dir.file("out.bmp")};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(file);
    const Main m = runMain(prog, cl, args, settingsPath);
    EXPECT_EQ(m.status, 0) << m.err;
    if (err) *err = m.err;
    return bmpPixels(dir.file("out.bmp"));
}

TEST(SettingsLabels, OnInTheWindowAndTheExportAsTheKeyAndTheOption) {
    for (bool refl : {true, false}) {
        const Program& prog = refl ? reflviewProgram() : transviewProgram();
        const CommandLineProgram& cl = refl ? reflviewCommandLine() : transviewCommandLine();
        const std::string file = kExamples + (refl ? "/series_rlc.s1p" : "/amplifier.s2p");
        support::ScratchDir dir;
        writeFile(dir.file("settings"), "labels = on\n");

        // The screen after the key L, and without it.
        ReplayOptions options;
        options.start.path = file;
        const ReplayRun r = replayScript(prog, "",
                                         "wait 100\nmouse 500 400\nwait 40\nsnap plain\nkey L\n"
                                         "wait 40\nsnap labels\nkey Escape\nwait 50\n",
                                         "", options);
        ASSERT_EQ(r.exitStatus, 0) << r.error;
        const std::vector<uint8_t>& withL = support::findSnap(r, "labels")->pixels;
        const std::vector<uint8_t>& plain = support::findSnap(r, "plain")->pixels;

        const Main window = runMain(prog, cl, {file}, dir.file("settings"), snapShown());
        EXPECT_EQ(window.status, 0) << window.err;
        EXPECT_EQ(window.snaps.at("shown"), withL) << prog.name;
        EXPECT_EQ(exported(prog, cl, {}, file, dir.file("settings")), withL) << prog.name;
        // --no-settings reads none, in either form.
        EXPECT_EQ(exported(prog, cl, {"--no-settings"}, file, dir.file("settings")), plain);
        const Main bare =
            runMain(prog, cl, {"--no-settings", file}, dir.file("settings"), snapShown());
        EXPECT_EQ(bare.snaps.at("shown"), plain) << prog.name;
    }
}

// The scales the key a gives the display mode of a freshly loaded file.
struct Limits {
    double s1max, s1min, s2max, s2min;
};
Limits afterKeyA(const Program& prog, const std::string& file, int mode) {
    support::LoadedViewer lv(prog);
    EXPECT_TRUE(lv.load(file));
    lv.v.st.displayMode = mode;
    recomputeAllPoints(prog, lv.v.st, lv.v.sd);
    graphKey(lv.v, "a");
    const ViewerState& st = lv.v.st;
    return {st.scale1Max[mode], st.scale1Min[mode], st.scale2Max[mode], st.scale2Min[mode]};
}

std::string limitText(double min, double max) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "%.17g:%.17g", min, max);
    return buf;
}

TEST(SettingsAutoscale, AfterEveryLoadInTheWindowAndInTheExport) {
    support::ScratchDir dir;
    writeFile(dir.file("settings"), "autoscale = on\n");
    const std::string capacitor = kExamples + "/capacitor_esr.s1p";
    const std::string series = kExamples + "/series_rlc.s1p";
    const Limits cap = afterKeyA(reflviewProgram(), capacitor, 0);
    const Limits rlc = afterKeyA(reflviewProgram(), series, 0);
    // The round limits differ from the mode's defaults (100 ... 0 ohm), so that the test sees
    // them taken.
    ASSERT_NE(cap.s1max, 100);
    ASSERT_NE(rlc.s1max, 100);

    // In the window: the first file, then File Access and the second. Every load is scaled,
    // the readout does not mark the active marker and no note is left.
    ScriptTimeline t;
    t.wait(100).mouse(500, 400).wait(40).snap("first");
    t.mouse(900, 632).wait(40).mouse(900, 632, 1).wait(40).mouse(900, 632).wait(100);
    t.mouse(520, 40).wait(40).mouse(520, 40, 1).wait(40).mouse(520, 40).wait(100);
    t.mouse(500, 400).wait(40).snap("second").key("\x1b").wait(50);
    support::ScratchDir folder;
    for (const char* name : {"capacitor_esr.s1p", "series_rlc.s1p"})
        std::filesystem::copy_file(kExamples + "/" + name, folder.file(name));
    const Main window = runMain(reflviewProgram(), reflviewCommandLine(),
                                {folder.file("capacitor_esr.s1p")}, dir.file("settings"), t);
    ASSERT_EQ(window.status, 0) << window.err;

    // The same pictures drawn with those limits typed in the export, which takes no
    // autoscale from the settings when limits are given.
    const std::vector<std::string> capScales = {"--scale1", limitText(cap.s1min, cap.s1max),
                                                "--scale2", limitText(cap.s2min, cap.s2max)};
    const std::vector<std::string> rlcScales = {"--scale1", limitText(rlc.s1min, rlc.s1max),
                                                "--scale2", limitText(rlc.s2min, rlc.s2max)};
    const std::vector<uint8_t> capPicture = exported(reflviewProgram(), reflviewCommandLine(),
                                                     capScales, capacitor, dir.file("settings"));
    const std::vector<uint8_t> rlcPicture =
        exported(reflviewProgram(), reflviewCommandLine(), rlcScales, series, dir.file("settings"));
    EXPECT_EQ(window.snaps.at("first"), capPicture);
    EXPECT_EQ(window.snaps.at("second"), rlcPicture);
    // The export of the file alone takes the setting, in the mode it is given.
    EXPECT_EQ(
        exported(reflviewProgram(), reflviewCommandLine(), {}, capacitor, dir.file("settings")),
        capPicture);
    EXPECT_NE(exported(reflviewProgram(), reflviewCommandLine(), {"--no-settings"}, capacitor,
                       dir.file("settings")),
              capPicture);
    const Limits mode4 = afterKeyA(reflviewProgram(), capacitor, 4);
    EXPECT_EQ(exported(reflviewProgram(), reflviewCommandLine(),
                       {"--mode", "4", "--scale1", limitText(mode4.s1min, mode4.s1max), "--scale2",
                        limitText(mode4.s2min, mode4.s2max)},
                       capacitor, dir.file("settings")),
              exported(reflviewProgram(), reflviewCommandLine(), {"--mode", "4"}, capacitor,
                       dir.file("settings")));
}

TEST(SettingsFileMessages, NamedOnceOnStandardErrorAndTheRestTaken) {
    support::ScratchDir dir;
    writeFile(dir.file("settings"), "labels = on\nspeed = 0.66\n");
    std::string err;
    const std::string file = kExamples + "/series_rlc.s1p";
    exported(reflviewProgram(), reflviewCommandLine(), {}, file, dir.file("settings"), &err);
    EXPECT_EQ(
        err,
        dir.file("settings") +
            ":2: unknown setting 'speed' (the settings are autoscale, labels, velocity, window)\n");
    const Main window = runMain(reflviewProgram(), reflviewCommandLine(), {file},
                                dir.file("settings"), snapShown());
    EXPECT_EQ(window.err, err);
    // --help, --version and a usage error read no settings.
    for (const char* arg : {"--help", "--version", "--nothing"})
        EXPECT_EQ(runMain(reflviewProgram(), reflviewCommandLine(), {arg}, dir.file("settings"))
                      .err.find("speed"),
                  std::string::npos)
            << arg;
}

// A settings file in the user's home, named by the environment as the programs find it, is
// not read by a main() given no settings file, as the tests run it, nor by the replay tool.
TEST(SettingsFileOfTheUser, NotReadByTheTestsNorTheReplayTool) {
    struct Env {
        std::string name;
        std::optional<std::string> before;
    };
    std::vector<Env> saved;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
        const char* v = std::getenv(name);
        saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
    support::ScratchDir home;
    writeFile(home.file(".config/vna-viewers/settings"), "labels = on\nautoscale = on\n");
    ::setenv("HOME", home.path().c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    const std::string userFile = userSettingsPath([](const char* n) { return std::getenv(n); });
    EXPECT_EQ(userFile, home.file(".config/vna-viewers/settings"));

    const std::string file = kExamples + "/series_rlc.s1p";
    const std::vector<uint8_t> plain =
        exported(reflviewProgram(), reflviewCommandLine(), {"--no-settings"}, file, userFile);
    EXPECT_NE(exported(reflviewProgram(), reflviewCommandLine(), {}, file, userFile), plain);
    EXPECT_EQ(exported(reflviewProgram(), reflviewCommandLine(), {}, file, ""), plain);
    const Main window = runMain(reflviewProgram(), reflviewCommandLine(), {file}, "", snapShown());
    EXPECT_EQ(window.snaps.at("shown"), plain);
    ReplayOptions options;
    options.start.path = file;
    const ReplayRun r = replayScript(reflviewProgram(), "",
                                     "wait 100\nmouse 500 400\nwait 40\nsnap shown\nkey Escape\n"
                                     "wait 50\n",
                                     "", options);
    ASSERT_EQ(r.exitStatus, 0) << r.error;
    EXPECT_EQ(support::findSnap(r, "shown")->pixels, plain);
    EXPECT_EQ(support::stateText(*support::findSnap(r, "shown"), "axisLabels"), "0");

    for (const Env& e : saved)
        if (e.before)
            ::setenv(e.name.c_str(), e.before->c_str(), 1);
        else
            ::unsetenv(e.name.c_str());
}

}  // namespace
