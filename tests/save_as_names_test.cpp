// Save As takes "-" and "." in a name (not as its first character); a name ending in ".png"
// saves a PNG picture, any other name a BMP picture of that name and ".bmp" (of that name
// where it ends in ".bmp"). Back on the graph
// screen the panel's note names the picture saved, until the next key or click.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "apps/programs.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/snaps.h"
#include "tools/replay/replay.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string click(int x, int y) {
    const std::string at = "mouse " + std::to_string(x) + " " + std::to_string(y);
    return at + "\nwait 40\n" + at + " 1\nwait 40\n" + at + "\nwait 40\n";
}

// From the graph screen: Copy Screen to File, the name typed and confirmed (snap "confirmed"),
// then "save"; back on the graph screen with the pointer on the empty graph (snap "saved").
std::string saveSteps(const std::string& typed) {
    return "wait 100\n" + click(900, 440) + "wait 100\nmouse 200 120\nwait 40\ntype " + typed +
           "\nwait 60\nkey Enter\nwait 600\nsnap confirmed\n" + click(150, 184) +
           "wait 200\nmouse 500 400\nwait 60\nsnap saved\n";
}

std::string trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string padded(std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
}

struct NameCase {
    bool trans;
    const char* typed;
    const char* name;  // as the name field keeps it
    const char* file;  // the picture written
    bool png;
};

TEST(SaveAsNames, TheNameTypedIsTheFileSavedAndTheNoteSaysIt) {
    const NameCase cases[] = {
        {false, "amp-s11", "amp-s11", "amp-s11.bmp", false},
        {true, "amp-s21", "amp-s21", "amp-s21.bmp", false},
        {false, "gain.v2", "gain.v2", "gain.v2.bmp", false},
        {false, "amp.s11.png", "amp.s11.png", "amp.s11.png", true},
        {true, "filter-1.PNG", "filter-1.PNG", "filter-1.PNG", true},
        // A name ending in the BMP picture's ending is not given it twice.
        {false, "shot.bmp", "shot.bmp", "shot.bmp", false},
        // Characters a name cannot hold are dropped as they are typed; so is a leading point.
        {false, ".shot!-1", "shot-1", "shot-1.bmp", false},
    };
    for (const NameCase& c : cases) {
        support::ScratchDir dir;
        fs::copy_file(VIEWER_SOURCE_DIR "/examples/amplifier.s2p", dir.file("amplifier.s2p"));
        ReplayOptions options;
        options.start.path = "amplifier.s2p";
        const ReplayRun run = replayScript(
            c.trans ? transviewProgram() : reflviewProgram(), dir.path(),
            saveSteps(c.typed) + "key Tab\nwait 60\nsnap after_key\nkey Escape\n" + "wait 50\n", "",
            options);
        ASSERT_EQ(run.exitStatus, 0) << c.typed << ": " << run.error;

        // Only the picture of that name is written, in its format.
        std::vector<std::string> written;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename() != "amplifier.s2p")
                written.push_back(e.path().filename().string());
        EXPECT_EQ(written, std::vector<std::string>{c.file}) << c.typed;
        const std::string bytes = readAll(dir.file(c.file));
        if (c.png) {
            ASSERT_GE(bytes.size(), 24u) << c.typed;
            EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n") << c.typed;
            EXPECT_EQ(bytes.substr(16, 8), std::string("\0\0\x04\0\0\0\x03\0", 8))
                << c.typed << ": 1024 x 768";
        } else {
            EXPECT_EQ(bytes.size(), 787510u) << c.typed;
            EXPECT_EQ(bytes.substr(0, 2), "BM") << c.typed;
        }

        // The dialog shows the name and the type it saves.
        const ReplaySnap* confirmed = support::findSnap(run, "confirmed");
        ASSERT_TRUE(confirmed) << c.typed;
        EXPECT_EQ(support::snapCells(*confirmed, 8, 23, 41), padded(c.name, 41)) << c.typed;
        EXPECT_EQ(trimmed(support::snapCells(*confirmed, 10, 22, 11)), c.png ? "png" : "bmp")
            << c.typed;

        // The note names the picture until the next key.
        const ReplaySnap* saved = support::findSnap(run, "saved");
        const ReplaySnap* afterKey = support::findSnap(run, "after_key");
        ASSERT_TRUE(saved && afterKey) << c.typed;
        EXPECT_EQ(support::snapCells(*saved, 36, 103, 23), padded("Saved as", 23)) << c.typed;
        EXPECT_EQ(support::snapCells(*saved, 37, 103, 23), padded(c.file, 23)) << c.typed;
        EXPECT_EQ(support::snapCells(*afterKey, 36, 103, 23), std::string(23, ' ')) << c.typed;
        EXPECT_EQ(support::snapCells(*afterKey, 37, 103, 23), std::string(23, ' ')) << c.typed;
    }
}

// A click ends the note as a key does; a name longer than the note's row is shown by its
// beginning and its end.
TEST(SaveAsNames, AClickEndsTheNoteAndALongNameKeepsItsEnds) {
    support::ScratchDir dir;
    fs::copy_file(VIEWER_SOURCE_DIR "/examples/amplifier.s2p", dir.file("amplifier.s2p"));
    ReplayOptions options;
    options.start.path = "amplifier.s2p";
    const std::string typed = "amplifier-s11-after-the-mend.png";  // 32 characters
    const ReplayRun run =
        replayScript(reflviewProgram(), dir.path(),
                     saveSteps(typed) + click(850, 520) + "snap after_click\nkey Escape\nwait 50\n",
                     "", options);
    ASSERT_EQ(run.exitStatus, 0) << run.error;
    EXPECT_TRUE(fs::exists(dir.file(typed)));
    const ReplaySnap* saved = support::findSnap(run, "saved");
    const ReplaySnap* afterClick = support::findSnap(run, "after_click");
    ASSERT_TRUE(saved && afterClick);
    EXPECT_EQ(support::snapCells(*saved, 37, 103, 23), "amplifier-...e-mend.png");
    EXPECT_EQ(support::snapCells(*afterClick, 36, 103, 23), std::string(23, ' '));
    EXPECT_EQ(support::snapCells(*afterClick, 37, 103, 23), std::string(23, ' '));
}

// The warning of a picture that exists names the file the name saves.
TEST(SaveAsNames, TheWarningNamesThePictureThatExists) {
    support::ScratchDir dir;
    fs::copy_file(VIEWER_SOURCE_DIR "/examples/amplifier.s2p", dir.file("amplifier.s2p"));
    std::ofstream(dir.file("old.png")) << "x";
    ReplayOptions options;
    options.start.path = "amplifier.s2p";
    const ReplayRun run = replayScript(reflviewProgram(), dir.path(),
                                       saveSteps("old.png") + "key Escape\nwait 50\n", "", options);
    ASSERT_EQ(run.exitStatus, 0) << run.error;
    const ReplaySnap* confirmed = support::findSnap(run, "confirmed");
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(support::snapCells(*confirmed, 32, 5, 32), "The file old.png already exists.");
}

}  // namespace
