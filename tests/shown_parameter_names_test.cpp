// The title rows and the CSV's columns name the parameter the graph shows: the second parameter
// of a two-port file, the choice of a file of more ports, or the pair shown together, each as
// the parameter field names it; where the program's first parameter is shown alone they read
// as they always have. The screens are reached by clicks, as a user reaches them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "platform/screen_text.h"
#include "shell/program_main.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/snaps.h"
#include "tools/replay/replay.h"

namespace {

namespace fs = std::filesystem;

const std::string kExamples = VIEWER_SOURCE_DIR "/examples/";

// A text of the program's font (code page 437 bytes) as the screen reads back.
std::string onScreen(const std::string& cp437) {
    std::string out;
    for (char c : cp437) out += cp437ToUtf8(static_cast<uint8_t>(c));
    return out;
}

// A press and release of one button at (x, y), the pointer resting there before and after.
std::string click(int x, int y, int button) {
    const std::string at = "mouse " + std::to_string(x) + " " + std::to_string(y);
    return at + "\nwait 40\n" + at + " " + std::to_string(button) + "\nwait 40\n" + at +
           "\nwait 40\n";
}

constexpr int kTitleX = 900, kTitleY = 24;   // the title, row 2
constexpr int kParamX = 900, kParamY = 376;  // the parameter field, row 24

// A version 1 file of `ports` ports, 51 points from 100 MHz, every parameter -10 dB at 0 degrees.
std::string manyPortFile(int ports) {
    std::string text = "# MHZ S DB R 50\n";
    for (int p = 0; p <= 50; ++p) {
        text += std::to_string(100 + p);
        for (int r = 0; r < ports; ++r) {
            for (int c = 0; c < ports; ++c) {
                if (c > 0 && c % 4 == 0) text += "\n";
                text += " -10 0";
            }
            text += "\n";
        }
    }
    return text;
}

struct TitleCase {
    const char* what;
    bool trans;
    const char* file;  // an example, or "ten_ports.s10p" made here
    int modePresses;   // left presses on the title from mode 0
    int paramPresses;  // left presses on the parameter field
    // Title rows 1 to 3, columns 103 ... 127, in the program's font; nullptr: not looked at.
    const char* rows[3];
};

TEST(ShownParameterNames, TitleRowsNameTheParameterShown) {
    const TitleCase cases[] = {
        {"the first parameter: as always",
         false,
         "amplifier.s2p",
         4,
         0,
         {"                         ", "    s11 vs frequency     ",
          "\xB3s11\xB3(dB) & arg(s11)(deg)"}},
        {"s22 of a two-port file",
         false,
         "amplifier.s2p",
         4,
         1,
         {"                         ", "    s22 vs frequency     ",
          "\xB3s22\xB3(dB) & arg(s22)(deg)"}},
        {"s22 as a ratio",
         false,
         "amplifier.s2p",
         9,
         1,
         {nullptr, "    s22 vs frequency     ", "\xB3s22\xB3(U) & arg(s22)(deg) "}},
        {"both: the pair, named once where twice does not fit",
         false,
         "amplifier.s2p",
         4,
         2,
         {nullptr, " s11 & s22 vs frequency  ", "\xB3s11&s22\xB3(dB) & arg(deg) "}},
        {"a mode that names no parameter stays",
         false,
         "amplifier.s2p",
         0,
         1,
         {nullptr, " Impedance vs frequency  ", "  \xB3z\xB3(\xEA) & arg(z)(deg)   "}},
        {"s33 of four ports",
         false,
         "coupler_10db.s4p",
         4,
         2,
         {"     s33 of 4 ports      ", "    s33 vs frequency     ",
          "\xB3s33\xB3(dB) & arg(s33)(deg)"}},
        {"a pair of four ports",
         false,
         "coupler_10db.s4p",
         4,
         4,
         {"  s11 & s22 of 4 ports   ", " s11 & s22 vs frequency  ", nullptr}},
        {"a two-digit port: named once",
         false,
         "ten_ports.s10p",
         4,
         9,
         {nullptr, "   s10,10 vs frequency   ", " \xB3s10,10\xB3(dB) & arg(deg) "}},
        {"transview's s12: its titles name no parameter",
         true,
         "amplifier.s2p",
         0,
         1,
         {"gain & phase vs frequency", "    gain: dB scale       ", "      dB & degres        "}},
    };
    for (const TitleCase& c : cases) {
        support::ScratchDir dir;
        const std::string file = c.file;
        if (file == "ten_ports.s10p") {
            std::ofstream(dir.file(file)) << manyPortFile(10);
        } else {
            const std::string from =
                fs::exists(kExamples + file) ? kExamples + file : kExamples + "more/" + file;
            fs::copy_file(from, dir.file(file));
        }
        std::string script = "wait 100\n";
        for (int k = 0; k < c.modePresses; ++k) script += click(kTitleX, kTitleY, 1);
        for (int k = 0; k < c.paramPresses; ++k) script += click(kParamX, kParamY, 1);
        script += "mouse 500 400\nwait 40\nsnap shown\nkey Escape\nwait 50\n";
        ReplayOptions options;
        options.start.path = file;
        const ReplayRun run = replayScript(c.trans ? transviewProgram() : reflviewProgram(),
                                           dir.path(), script, "", options);
        ASSERT_EQ(run.exitStatus, 0) << c.what << ": " << run.error;
        const ReplaySnap* s = support::findSnap(run, "shown");
        ASSERT_TRUE(s) << c.what;
        for (int r = 0; r < 3; ++r) {
            if (!c.rows[r]) continue;
            EXPECT_EQ(support::snapCells(*s, 1 + r, 103, 25), onScreen(c.rows[r]))
                << c.what << ", row " << 1 + r;
        }
    }
}

// The program's main() on the arguments, in dir.
int runMain(bool trans, const std::string& dir, const std::vector<std::string>& args,
            std::string& err) {
    char buf[4096];
    const std::string old = ::getcwd(buf, sizeof buf) ? buf : "/";
    EXPECT_EQ(::chdir(dir.c_str()), 0);
    std::ostringstream out, errors;
    const int status = programMain(
        trans ? transviewProgram() : reflviewProgram(),
        trans ? transviewCommandLine() : reflviewCommandLine(), args,
        [](const Console&, const char*, std::string& error) {
            error = "no window in this test";
            return std::unique_ptr<Device>();
        },
        out, errors);
    EXPECT_EQ(::chdir(old.c_str()), 0);
    err = errors.str();
    return status;
}

std::string firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// A single parameter other than the program's first is named in every column of its values;
// the first parameter's columns stay bare.
TEST(ShownParameterNames, CsvColumnsOfASingleSecondParameterNameIt) {
    struct CsvCase {
        bool trans;
        const char* mode;
        const char* param;
        const char* header;
    } cases[] = {
        {false, "4", "s22", "freq_Hz,s22_S_mag_dB,s22_S_angle_deg"},
        {false, "4", "s11", "freq_Hz,S_mag_dB,S_angle_deg"},
        {true, "0", "s12", "freq_Hz,s12_gain_dB,s12_phase_deg"},
        {true, "0", "s21", "freq_Hz,gain_dB,phase_deg"},
    };
    for (const CsvCase& c : cases) {
        support::ScratchDir dir;
        std::string err;
        const int status = runMain(c.trans, dir.path(),
                                   {"--export", "data.csv", "--mode", c.mode, "--param", c.param,
                                    kExamples + "amplifier.s2p"},
                                   err);
        ASSERT_EQ(status, 0) << err;
        EXPECT_EQ(firstLine(dir.file("data.csv")), c.header) << c.param;
    }
}

}  // namespace
