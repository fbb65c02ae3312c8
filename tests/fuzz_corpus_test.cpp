// Replays every input of the reader's fuzz corpus (fuzz/corpus/) through the fuzz target's own
// entry point, and checks that a successful load holds no entry past its last point.
#include <gtest/gtest.h>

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

// Every store of a taken file holds its points and none past them, in a viewer that held a
// longer sweep of both parameters before and has met every input before this one, as a
// running program has.
TEST(FuzzCorpus, SuccessfulLoadsHoldTheirPointsAndNothingPast) {
    support::NullDevice dev;
    Console con;
    Viewer reflViewer(reflviewProgram(), con, dev);
    Viewer transViewer(transviewProgram(), con, dev);
    std::string longer = "# HZ S DB R 50\n";
    for (int k = 0; k < 2000; ++k)
        longer += std::to_string(1000000 + 1000 * k) + " -1 10 -2 20 -3 30 -4 40\n";
    for (Viewer* v : {&reflViewer, &transViewer}) {
        ASSERT_TRUE(loadSweep(*v, longer.data(), longer.size(), "longer.s2p").ok);
        v->st.paramChoice = kParamBoth;
        recomputeAllPoints(v->prog, v->st, v->sd);
        ASSERT_EQ(v->sd.param[1].count(), 2000);
    }
    int loaded = 0;
    for (const auto& f : corpusFiles()) {
        SCOPED_TRACE(f.filename().string());
        const std::string data = support::readBytes(f);
        if (data.empty()) continue;
        const bool trans = (data[0] & 1) != 0;
        const std::string name = touchstone_fuzz::nameOf(static_cast<uint8_t>(data[0]));
        int ports = touchstonePortCount(name);
        if (ports == 0) ports = trans ? 2 : 1;
        Viewer& v = trans ? transViewer : reflViewer;
        SweepData& sd = v.sd;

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
        const size_t count = static_cast<size_t>(n);
        ASSERT_EQ(sd.sweep.read.size(), count);
        ASSERT_EQ(sd.sweep.plot.size(), count);
        // Every trace shown holds the file's points; so does the second once shown.
        if (v.st.portCount >= 2 && sd.shownCount < 2) {
            v.st.paramChoice = kParamBoth;
            recomputeAllPoints(v.prog, v.st, sd);
        }
        for (int i = 0; i < sd.shownCount; ++i) {
            const Trace& t = sd.shown(i);
            ASSERT_TRUE(t.filled) << i;
            ASSERT_EQ(t.db.size(), count) << i;
            ASSERT_EQ(t.deg.size(), count) << i;
            ASSERT_EQ(t.q1.size(), count) << i;
            ASSERT_EQ(t.q2.size(), count) << i;
            if (t.impedanceMade) {
                ASSERT_EQ(t.r.size(), count) << i;
                ASSERT_EQ(t.x.size(), count) << i;
            }
        }
        if (v.st.portCount < 2) {
            ASSERT_FALSE(sd.param[1].filled);
        }
    }
    EXPECT_GE(loaded, 3);
}

}  // namespace
