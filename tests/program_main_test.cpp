// Both programs' main() as a user starts them: a FILE opened at once in its own folder, a
// FOLDER's chooser, a refused FILE's message and then the chooser of the folder it was started
// in, and the command lines that end before any window opens (a missing path, an unknown
// option, --help, --version). The window is a scripted device here, so what the program
// showed, its window title and the folder it worked in can be read at each snap.
#include "shell/program_main.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/screen_text.h"
#include "platform/scripted_device.h"
#include "tests/support/scratch_dir.h"

namespace {

const std::string kDash = " \xE2\x80\x94 ";

struct Snap {
    std::string name;
    std::vector<std::string> text;
    std::string title;
    std::string folder;  // the name of the current directory at the snap
};

struct Started {
    int status = -1;
    bool windowOpened = false;
    std::string out;
    std::string err;
    std::vector<Snap> snaps;
    std::string stopped;  // why the scripted window stopped the program, if it did
};

// Back to the test's own current directory, whatever the program made current.
class KeepCurrentDirectory {
  public:
    KeepCurrentDirectory() {
        char buf[4096];
        dir_ = ::getcwd(buf, sizeof buf) ? buf : "/";
    }
    ~KeepCurrentDirectory() { EXPECT_EQ(::chdir(dir_.c_str()), 0); }

  private:
    std::string dir_;
};

// Runs main() of the program in `dir` with the arguments; a window, if one is opened, plays
// the timeline.
Started start(bool trans, const std::string& dir, const std::vector<std::string>& args,
              ScriptTimeline timeline) {
    Started r;
    KeepCurrentDirectory keep;
    EXPECT_EQ(::chdir(dir.c_str()), 0);
    const WindowOpener opener = [&](const Console& con, const char*, std::string&) {
        r.windowOpened = true;
        auto dev = std::make_unique<ScriptedDevice>(timeline);
        ScriptedDevice* d = dev.get();
        dev->setSnapHandler([&r, &con, d](const std::string& name) {
            r.snaps.push_back(
                {name, screenLines(con, con.visiblePage()), d->title(), currentFolderName()});
        });
        return std::unique_ptr<Device>(std::move(dev));
    };
    std::ostringstream out, err;
    try {
        r.status = programMain(trans ? transviewProgram() : reflviewProgram(),
                               trans ? transviewCommandLine() : reflviewCommandLine(), args, opener,
                               out, err);
    } catch (const ScriptedDeviceStop& stop) {
        r.stopped = stop.message;
    }
    r.out = out.str();
    r.err = err.str();
    return r;
}

const Snap* snapNamed(const Started& r, const std::string& name) {
    for (const Snap& s : r.snaps)
        if (s.name == name) return &s;
    return nullptr;
}

bool screenHas(const Snap& s, const std::string& text) {
    for (const std::string& line : s.text)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A folder "meas" holding the bundled series RLC measurement, a second one and a file of one
// point, which is refused for having fewer than 2.
void fillFolder(const support::ScratchDir& dir) {
    ASSERT_EQ(::mkdir(dir.file("meas").c_str(), 0755), 0);
    const std::string rlc = readAll(VIEWER_SOURCE_DIR "/examples/series_rlc.s1p");
    ASSERT_FALSE(rlc.empty());
    std::ofstream(dir.file("meas/rlc.s1p"), std::ios::binary) << rlc;
    std::ofstream(dir.file("meas/cap.s1p"), std::ios::binary)
        << readAll(VIEWER_SOURCE_DIR "/examples/capacitor_esr.s1p");
    std::ofstream(dir.file("meas/few.s1p")) << "# HZ S DB R 50\n1 -1 0\n";
    std::ofstream(dir.file("meas/amp.s2p"), std::ios::binary)
        << readAll(VIEWER_SOURCE_DIR "/examples/amplifier.s2p");
}

// The names of the chooser's list, rows 2 on.
std::vector<std::string> listed(const Snap& s) {
    std::vector<std::string> names;
    for (size_t row = 1; row < s.text.size(); ++row) {
        std::string line = s.text[row];
        // The names start at column 63; UTF-8 cells before them are single bytes here.
        if (line.size() < 63) continue;
        std::string name = line.substr(62);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        if (name.empty()) break;
        names.push_back(name);
    }
    return names;
}

// A snap at 200 ms, a click on " File Access " of the graph screen and a snap of what comes,
// then Escape. On the start screen the click lands on nothing.
ScriptTimeline firstLookThenFileAccess() {
    ScriptTimeline t;
    t.mouse(400, 400).wait(200).snap("first");
    t.wait(3500).snap("later");
    t.mouse(860, 632).wait(100).mouse(860, 632, 1).wait(60).mouse(860, 632).wait(300);
    t.snap("after File Access");
    t.key("\x1b").wait(100);
    return t;
}

struct Case {
    const char* what;
    bool trans;
    std::vector<std::string> args;
    int status;
    bool window;
    // What standard error holds: empty for nothing, else a text its one line contains.
    std::string errHas;
    std::function<void(const Started&)> check;
};

TEST(ProgramMain, TableOfCommandLines) {
    support::ScratchDir dir;
    fillFolder(dir);
    // The files, then the folder above them.
    const std::vector<std::string> inMeas = {"amp.s2p", "cap.s1p", "few.s1p", "rlc.s1p", "../"};
    const Case cases[] = {
        {"FILE: shown at once, the program works in its folder",
         false,
         {"meas/rlc.s1p"},
         0,
         true,
         "",
         [&](const Started& r) {
             const Snap* s = snapNamed(r, "first");
             ASSERT_TRUE(s);
             EXPECT_TRUE(screenHas(*s, "meas/scan: 401")) << "not the graph of rlc.s1p";
             EXPECT_EQ(s->title, "reflview" + kDash + "rlc.s1p");
             EXPECT_EQ(s->folder, "meas");
             const Snap* a = snapNamed(r, "after File Access");
             ASSERT_TRUE(a);
             EXPECT_EQ(listed(*a), inMeas);
             EXPECT_EQ(a->title, "reflview" + kDash + "meas");
         }},
        {"FILE by an absolute path, in transview",
         true,
         {dir.file("meas/amp.s2p")},
         0,
         true,
         "",
         [&](const Started& r) {
             const Snap* s = snapNamed(r, "first");
             ASSERT_TRUE(s);
             EXPECT_TRUE(screenHas(*s, "meas/scan: 401"));
             EXPECT_EQ(s->title, "transview" + kDash + "amp.s2p");
             EXPECT_EQ(s->folder, "meas");
         }},
        {"FOLDER: its chooser",
         false,
         {"meas"},
         0,
         true,
         "",
         [&](const Started& r) {
             const Snap* s = snapNamed(r, "first");
             ASSERT_TRUE(s);
             EXPECT_EQ(listed(*s), inMeas);
             EXPECT_EQ(s->title, "reflview" + kDash + "meas");
         }},
        {"a refused FILE: the message with its reason, then the chooser of the folder it was "
         "started in",
         false,
         {"meas/few.s1p"},
         0,
         true,
         "",
         [&](const Started& r) {
             const Snap* s = snapNamed(r, "first");
             ASSERT_TRUE(s);
             EXPECT_TRUE(screenHas(*s, " error : the file is not compatible "));
             EXPECT_TRUE(screenHas(*s, " 1 point; at least 2 are needed "));
             const Snap* later = snapNamed(r, "later");
             ASSERT_TRUE(later);
             const std::string startedIn = std::filesystem::path(dir.path()).filename();
             // No file: the folders only, under the "no file" message.
             EXPECT_EQ(listed(*later), (std::vector<std::string>{"../", "meas/"}));
             EXPECT_EQ(later->title, "reflview" + kDash + startedIn);
             EXPECT_EQ(later->folder, startedIn);
         }},
        {"a path that does not exist",
         false,
         {"meas/gone.s1p"},
         2,
         false,
         "'meas/gone.s1p'",
         nullptr},
        {"an unknown option", true, {"--frobnicate", "meas"}, 2, false, "'--frobnicate'", nullptr},
        {"--help: the usage text on standard output",
         false,
         {"--help"},
         0,
         false,
         "",
         [](const Started& r) { EXPECT_EQ(r.out, usageText(reflviewCommandLine())); }},
        {"--version",
         true,
         {"--version"},
         0,
         false,
         "",
         [](const Started& r) { EXPECT_EQ(r.out, versionText(transviewCommandLine())); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Started r = start(c.trans, dir.path(), c.args, firstLookThenFileAccess());
        EXPECT_EQ(r.stopped, "");
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.windowOpened, c.window);
        if (c.errHas.empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
            EXPECT_EQ(r.err.rfind(c.trans ? "transview: " : "reflview: ", 0), 0u) << r.err;
        }
        if (!c.window) {
            EXPECT_EQ(r.out.empty(), c.check == nullptr);
        }
        if (c.check) c.check(r);
    }
}

// A window that cannot be opened: the opener's message after the program's name, status 1.
TEST(ProgramMain, AWindowThatCannotOpenIsReported) {
    support::ScratchDir dir;
    KeepCurrentDirectory keep;
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    std::ostringstream out, err;
    const int status = programMain(
        reflviewProgram(), reflviewCommandLine(), {},
        [](const Console&, const char*, std::string& error) {
            error = "no display found";
            return std::unique_ptr<Device>();
        },
        out, err);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err.str(), "reflview: no display found\n");
}

}  // namespace
