// The graph screen's pictures of long sweeps, pixel for pixel: 4001 and 32767 points of a
// smooth sweep (a band-pass filter) and of the stress sweep (every phase turning half a circle
// from point to point), and a segmented stress sweep shown at its own frequencies, each loaded
// as the start screen loads a file, in both programs, every display mode, one parameter, the
// other alone with its first curve only, and both. After each full redraw, marker move and
// partly stepped sweep all three pages are folded into the scenario's hash. The expected hashes
// are the pictures of the code that drew every segment of every curve one after the other;
// drawing the curves a pixel column at a time must leave every pixel as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "apps/programs.h"
#include "core/markers.h"
#include "core/program.h"
#include "core/viewer.h"
#include "display/redraw.h"
#include "platform/console.h"
#include "quantities/derive_sweep.h"
#include "tests/support/loaded_viewer.h"
#include "tests/support/page_hash.h"
#include "tests/support/sweep_files.h"

namespace {

struct Scenario {
    explicit Scenario(const Program& p) : lv(p) {}

    void markers(int o1, int o2) {
        ViewerState& st = lv.v.st;
        st.markers[0].offset = o1;
        st.markers[1].offset = o2;
        st.markers[0].index = markerIndex(st, lv.v.sd, o1);
        st.markers[1].index = markerIndex(st, lv.v.sd, o2);
    }

    void fold() { hash = support::foldPages(lv.con, hash); }

    // One setting drawn in full, then a drag's small steps, long jumps and a partly stepped
    // sweep over it.
    void screens(int mode, int param, int show, int aperture) {
        Viewer& v = lv.v;
        ViewerState& st = v.st;
        st.displayMode = mode;
        st.paramChoice = param;
        st.showMode = show;
        st.delayAperture = aperture;
        st.scanDone = 1;
        recomputeAllPoints(v.prog, st, v.sd);
        markers(100, 200);
        fullRedraw(v);
        fold();
        const int moves[][2] = {{101, 200}, {102, 200}, {102, 199}, {0, 800}, {399, 400}, {800, 1}};
        for (const auto& m : moves) {
            markers(m[0], m[1]);
            markerRedraw(v);
            fold();
        }
        st.scanDone = 0;
        for (int last : {1, v.sd.pointCount / 2}) {
            st.lastPoint = last;
            markerRedraw(v);
            fold();
        }
        st.scanDone = 1;
    }

    Viewer& v() { return lv.v; }

    support::LoadedViewer lv;
    uint64_t hash = 14695981039346656037ull;
};

struct Case {
    const char* name;
    bool reflview;
    const char* file;  // smooth, stress, segmented
    int points;
    uint64_t hash;
};

uint64_t run(const Case& c) {
    Scenario s(c.reflview ? reflviewProgram() : transviewProgram());
    const std::string kind = c.file;
    const std::string bytes = kind == "smooth"
                                  ? support::circuitModelFile(false, c.points)
                                  : support::stressSweepFile(c.points, kind == "segmented");
    if (!s.lv.loadBytes(bytes, "sweep.s2p")) {
        ADD_FAILURE() << c.name << ": the file was refused";
        return 0;
    }
    EXPECT_EQ(s.v().sd.sweep.ownFrequencies, kind == "segmented") << c.name;
    for (int m = 0; m < s.v().prog.modeCount; ++m) {
        s.screens(m, kParamFirst, 0, 2);
        s.screens(m, kParamSecond, 1, 3);
        s.screens(m, kParamBoth, 0, 9);
    }
    return s.hash;
}

}  // namespace

TEST(LongSweepPixels, EveryScreenAsWhenEachSegmentWasDrawnAlone) {
    const Case cases[] = {
        {"reflview smooth 4001", true, "smooth", 4001, 0x78ff03322fe0f834ull},
        {"reflview stress 4001", true, "stress", 4001, 0x1a78b0391d276a4dull},
        {"reflview segmented stress 4001", true, "segmented", 4001, 0x07026697dece0c87ull},
        {"reflview smooth 32767", true, "smooth", 32767, 0x5dabd4562af2b165ull},
        {"reflview stress 32767", true, "stress", 32767, 0x7d89173a71f128fdull},
        {"transview smooth 4001", false, "smooth", 4001, 0x6f4c73c10c29082cull},
        {"transview stress 4001", false, "stress", 4001, 0x446eb24ee7121214ull},
        {"transview segmented stress 4001", false, "segmented", 4001, 0xc4df7f1606f8fae1ull},
        {"transview smooth 32767", false, "smooth", 32767, 0xdd6378910403baf3ull},
        {"transview stress 32767", false, "stress", 32767, 0xa3d1755576011c6eull},
    };
    for (const Case& c : cases) {
        const uint64_t hash = run(c);
        EXPECT_EQ(hash, c.hash) << c.name << ": 0x" << std::hex << hash;
    }
}
