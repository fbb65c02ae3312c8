// Replays every input of the reader's fuzz corpus (fuzz/corpus/) through the fuzz target's own
// entry point, and checks that a successful load writes no entry past its last point.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "fuzz/touchstone_fuzz.cpp"
#include "tests/support/files.h"

namespace {

std::vector<std::filesystem::path> corpusFiles() {
    return support::filesIn(VIEWER_SOURCE_DIR "/fuzz/corpus");
}

TEST(FuzzCorpus, EveryInputRunsThroughTheTarget) {
    const auto files = corpusFiles();
    ASSERT_FALSE(files.empty());
    for (const auto& f : files) {
        SCOPED_TRACE(f.filename().string());
        const std::string data = support::readBytes(f);
        EXPECT_EQ(
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(data.data()), data.size()), 0);
    }
}

TEST(FuzzCorpus, SuccessfulLoadsWriteNothingPastTheirPoints) {
    constexpr float kMark = -777.0f;
    int loaded = 0;
    for (const auto& f : corpusFiles()) {
        SCOPED_TRACE(f.filename().string());
        const std::string data = support::readBytes(f);
        if (data.empty()) continue;
        support::NullDevice dev;
        Console con;
        const bool trans = (data[0] & 1) != 0;
        const std::string name = touchstone_fuzz::nameOf(static_cast<uint8_t>(data[0]));
        int ports = touchstonePortCount(name);
        if (ports == 0) ports = trans ? 2 : 1;
        Viewer v(trans ? transviewProgram() : reflviewProgram(), con, dev);
        SweepData& sd = v.sd;
        std::fill(sd.freqRead.begin(), sd.freqRead.end(), kMark);
        for (auto* s : {&sd.s11Db, &sd.s11Deg, &sd.s22Db, &sd.s22Deg, &sd.s21Db, &sd.s21Deg,
                        &sd.s12Db, &sd.s12Deg})
            std::fill(s->begin(), s->end(), kMark);

        // The reader's record holds a whole matrix and a line for every point it kept.
        Network net;
        std::string reason;
        const bool read = readTouchstone(data.data() + 1, data.size() - 1, ports, net, reason);
        ASSERT_LE(net.points(), kMaxPoints);
        // (a refused version 2 file's port count is its keyword's, which the record only
        // holds once read).
        bool whole = false;
        for (size_t n = 1; n <= kTouchstoneMaxPorts; ++n)
            if (net.pairs.size() == net.frequencies.size() * n * n &&
                (!read || n == static_cast<size_t>(net.portCount)))
                whole = true;
        ASSERT_TRUE(whole);
        ASSERT_EQ(net.lines.size(), net.frequencies.size());
        ASSERT_EQ(read, reason.empty());

        const LoadOutcome load = loadSweep(v, data.data() + 1, data.size() - 1, name);
        if (!load.ok) continue;
        ASSERT_TRUE(read);
        ++loaded;
        const int n = sd.pointCount;
        ASSERT_EQ(n, net.points());
        for (int i = n; i < kStoreSize; ++i) {
            ASSERT_EQ(sd.freqRead[i], kMark) << i;
            ASSERT_EQ(sd.s11Db[i], kMark) << i;
            ASSERT_EQ(sd.s21Db[i], kMark) << i;
            ASSERT_EQ(sd.s22Deg[i], kMark) << i;
            ASSERT_EQ(sd.s12Deg[i], kMark) << i;
        }
    }
    EXPECT_GE(loaded, 3);
}

}  // namespace
