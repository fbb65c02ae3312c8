// Replays every input of the graph screen's fuzz corpus (fuzz/screen_corpus/) through the fuzz
// target's own entry, so that each file and each combination of settings found worth keeping
// is read and drawn again by every test run (under the sanitizers in the sanitizer build).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "fuzz/screen_entry.h"
#include "tests/support/files.h"
#include "tests/support/null_device.h"

namespace {

std::vector<std::filesystem::path> corpusFiles() {
    return support::filesIn(VIEWER_SOURCE_DIR "/fuzz/screen_corpus");
}

TEST(ScreenFuzzCorpus, EveryInputRunsThroughTheTarget) {
    const auto files = corpusFiles();
    ASSERT_FALSE(files.empty());
    for (const auto& f : files) {
        SCOPED_TRACE(f.filename().string());
        const std::string data = support::readBytes(f);
        EXPECT_EQ(screen_fuzz::runInput(reinterpret_cast<const uint8_t*>(data.data()), data.size()),
                  0);
    }
}

// Inputs kept for the drawing (every name but the reader's "reader_" ones) hold files the
// viewer accepts, so that they really reach the redraws rather than stopping at the reader.
TEST(ScreenFuzzCorpus, DrawingInputsAreAccepted) {
    for (const auto& f : corpusFiles()) {
        const std::string name = f.filename().string();
        if (name.rfind("reader_", 0) == 0) continue;
        SCOPED_TRACE(name);
        const std::string data = support::readBytes(f);
        ASSERT_GE(data.size(), screen_fuzz::kSettingsBytes);
        const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
        const screen_fuzz::Settings s = screen_fuzz::decodeSettings(bytes);
        Console con;
        support::NullDevice dev;
        Viewer v(s.trans ? transviewProgram() : reflviewProgram(), con, dev);
        EXPECT_TRUE(screen_fuzz::drawWithSettings(v, s, data.data() + screen_fuzz::kSettingsBytes,
                                                  data.size() - screen_fuzz::kSettingsBytes));
        // What is on show is a graph screen: the frame's top-left corner lies on the graph's
        // background or one of its lines, never on the cleared black.
        EXPECT_NE(con.page(0)[3 * Console::kWidth + 3], 0);
    }
}

}  // namespace
