// Replays every input of the reader's fuzz corpus (fuzz/corpus/) through the fuzz target's own
// entry point, and checks that a successful read writes no entry past its last point.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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

TEST(FuzzCorpus, SuccessfulReadsWriteNothingPastTheirPoints) {
    constexpr float kMark = -777.0f;
    for (const auto& f : corpusFiles()) {
        SCOPED_TRACE(f.filename().string());
        const std::string data = support::readBytes(f);
        if (data.empty()) continue;
        SweepData sd;
        std::fill(sd.freqRead.begin(), sd.freqRead.end(), kMark);
        for (auto* v : {&sd.s11Db, &sd.s11Deg, &sd.s22Db, &sd.s22Deg, &sd.s21Db, &sd.s21Deg,
                        &sd.s12Db, &sd.s12Deg})
            std::fill(v->begin(), v->end(), kMark);
        const bool trans = (data[0] & 1) != 0;
        const int ports = (data[0] & 2) != 0 ? 2 : 1;
        int n = -1;
        const bool ok =
            parseTouchstone(data.data() + 1, data.size() - 1,
                            trans ? ProgramKind::Transview : ProgramKind::Reflview, ports, sd, n);
        ASSERT_GE(n, 0);
        ASSERT_LE(n, kMaxPoints);
        if (!ok) continue;
        for (int i = n; i < kStoreSize; ++i) {
            ASSERT_EQ(sd.freqRead[i], kMark) << i;
            ASSERT_EQ(sd.s11Db[i], kMark) << i;
            ASSERT_EQ(sd.s21Db[i], kMark) << i;
            ASSERT_EQ(sd.s22Deg[i], kMark) << i;
            ASSERT_EQ(sd.s12Deg[i], kMark) << i;
        }
    }
}

}  // namespace
