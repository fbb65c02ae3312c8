// --labels on the export's command line: the picture written is the screen after the key L, in
// both programs; without it the picture has no labels; it does not go with --smith.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "platform/console.h"
#include "shell/program_main.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/snaps.h"
#include "tools/replay/replay.h"

namespace {

const std::string kExamples = VIEWER_SOURCE_DIR "/examples";

// What one command-line run leaves behind. The status starts at -1, so a run that never set it
// cannot pass for a success with 0 or a refusal with 2.
struct Main {
    int status = -1;
    std::string err;
};

// Runs the whole command line in-process. The callback that would open a window fails the test and
// returns no device, so an export has to finish without one. Standard output is collected but
// dropped; only the error text is kept.
Main runMain(const Program& prog, const CommandLineProgram& cl,
             const std::vector<std::string>& args) {
    std::ostringstream out, err;
    Main m;
    m.status = programMain(
        prog, cl, args,
        [](const Console&, const char*, std::string& error) {
            ADD_FAILURE() << "an export opened a window";
            error = "no window here";
            return std::unique_ptr<Device>();
        },
        out, err);
    m.err = err.str();
    return m;
}

// The palette indexes of a 1024 x 768 BMP of 256 colours, top row first.
std::vector<uint8_t> bmpPixels(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> pixels;
    // File header, info header and 256 palette entries of 4 bytes: 14 + 40 + 1024 = 1078 bytes
    // before the pixels.
    constexpr size_t kHeader = 14 + 40 + 4 * 256;
    // A missing, short or oversized file gives an empty vector, which then fails the comparison
    // with a snap's pixels.
    if (bytes.size() != kHeader + Console::kPageBytes) return pixels;
    // The file stores its bottom row first, so reading starts at the last one: row 767 begins at
    // byte 1078 + 767 * 1024 = 786486. A width of 1024 is a multiple of 4, so rows carry no
    // padding.
    for (int row = Console::kHeight - 1; row >= 0; --row) {
        const char* line = bytes.data() + kHeader + static_cast<size_t>(row) * Console::kWidth;
        pixels.insert(pixels.end(), line, line + Console::kWidth);
    }
    return pixels;
}

TEST(AxisLabelsExport, ThePictureOfTheScreenAfterL) {
    struct Case {
        const Program& prog;
        const CommandLineProgram& cl;
        const char* file;
    } const cases[] = {
        {reflviewProgram(), reflviewCommandLine(), "capacitor_esr.s1p"},
        {transviewProgram(), transviewCommandLine(), "bandpass_filter.s2p"},
    };
    for (const Case& c : cases) {
        ReplayOptions options;
        options.start.path = c.file;
        // One replay supplies both references: "plain" is taken before L and "labels" after it,
        // with the mouse at the same place.
        const ReplayRun r = replayScript(c.prog, kExamples,
                                         "wait 100\nmouse 500 400\nwait 40\nsnap plain\nkey L\n"
                                         "wait 40\nsnap labels\nkey Escape\nwait 50\n",
                                         "", options);
        ASSERT_EQ(r.exitStatus, 0) << r.error;
        support::ScratchDir dir;
        const std::string file = kExamples + "/" + c.file;
        const Main with =
            runMain(c.prog, c.cl, {"--export", dir.file("with.bmp"), "--labels", file});
        const Main without = runMain(c.prog, c.cl, {"--export", dir.file("without.bmp"), file});
        ASSERT_EQ(with.status, 0) << with.err;
        ASSERT_EQ(without.status, 0) << without.err;
        EXPECT_EQ(bmpPixels(dir.file("with.bmp")), support::findSnap(r, "labels")->pixels)
            << c.file;
        EXPECT_EQ(bmpPixels(dir.file("without.bmp")), support::findSnap(r, "plain")->pixels)
            << c.file;
    }
}

TEST(AxisLabelsExport, NotTogetherWithTheSmithChart) {
    support::ScratchDir dir;
    // The exit status and the exact message are both checked, so a run failing for another reason
    // does not pass.
    const Main m = runMain(
        reflviewProgram(), reflviewCommandLine(),
        {"--export", dir.file("x.png"), "--labels", "--smith", kExamples + "/series_rlc.s1p"});
    EXPECT_EQ(m.status, 2);
    EXPECT_EQ(m.err, "reflview: --labels and --smith cannot be given together\n");
}

}  // namespace
