// The graph screen's pictures, pixel for pixel, as a guard for work on the drawing code that
// must not change them: many screens of both programs (the bundled examples, every display
// mode, parameter and display choice, delay apertures, marker moves, point stepping, values out
// of scale, not a number or infinite, 57 and 32767 points) are drawn in turn and all three
// pages hashed after each redraw. The expected hashes are the pictures of the code before the
// speed-up of the redraws; a change that alters a single pixel of one screen changes its
// scenario's hash. (Whether the pictures are right is what the other display tests check.)
// The wild sweeps, whose 0 Hz first point takes them off one even grid, have been pictures of
// their points at their own frequencies since such sweeps are shown so; in transview their
// group delays follow the phase across the whole aperture (non-finite phases inside it, and
// the exact last digits of large delays).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "core/markers.h"
#include "core/program.h"
#include "core/viewer.h"
#include "display/redraw.h"
#include "platform/console.h"
#include "quantities/derive_sweep.h"
#include "tests/support/load.h"
#include "tests/support/null_device.h"
#include "tests/support/page_hash.h"

namespace {

// One program with its default scales; every redraw folds the three pages into the hash.
struct Scenario {
    explicit Scenario(const Program& p) : v(p, con, dev) { resetScales(v); }

    bool load(const std::string& name) { return support::loadExample(v, name).ok; }

    // A two-port sweep written into the values of both parameters, as a load leaves them: a
    // smooth curve with a few points that are not a number or infinite, and, with `wild`, a
    // 0 Hz first point and values far out of scale.
    void synthetic(int points, bool log, bool wild) {
        const float nanF = std::numeric_limits<float>::quiet_NaN();
        const float infF = std::numeric_limits<float>::infinity();
        SweepData& sd = v.sd;
        const size_t n = static_cast<size_t>(points);
        sd.sweep.read.resize(n);
        for (int i = 0; i < 2; ++i) {
            Trace& t = sd.param[i];
            t.row = v.prog.shown[i].row;
            t.col = v.prog.shown[i].col;
            t.sweep = &sd.sweep;
            t.filled = true;
            t.db.resize(n);
            t.deg.resize(n);
            t.q1.clear();
            t.q2.clear();
            t.valuesChanged();
        }
        Trace& first = sd.param[0];
        Trace& second = sd.param[1];
        for (int k = 0; k < points; ++k) {
            const double t = static_cast<double>(k) / (points - 1);
            sd.sweep.read[k] = log ? 1e6 * std::pow(300.0, t) : 1e6 + 299e6 * t;
            float db = static_cast<float>(-20 + 25 * std::sin(k * 0.05) +
                                          (wild ? 90 * std::sin(k * 1.7) : 0));
            float deg = static_cast<float>(std::fmod(k * 13.7, 360.0) - 180);
            if (wild && k % 11 == 5) db = nanF;
            if (wild && k % 13 == 7) deg = infF;
            if (wild && k % 17 == 1) db = -infF;
            first.db[k] = db;
            first.deg[k] = deg;
            second.db[k] = db * 0.5f - 30;
            second.deg[k] = -deg;
        }
        if (wild) sd.sweep.read[0] = 0;
        v.st.portCount = 2;
        deriveSweep(v.prog, v.st, sd, points);
    }

    void markers(int o1, int o2) {
        v.st.markers[0].offset = o1;
        v.st.markers[1].offset = o2;
        v.st.markers[0].index = markerIndex(v.st, v.sd, o1);
        v.st.markers[1].index = markerIndex(v.st, v.sd, o2);
    }

    void fold() { hash = support::foldPages(con, hash); }

    // One setting drawn in full, then marker moves and point stepping over it.
    void screens(int mode, int param, int show, int aperture) {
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
        const int moves[][2] = {{0, 800}, {399, 400}, {800, 1}};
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

    void everyMode(int param, int show, int aperture) {
        for (int m = 0; m < v.prog.modeCount; ++m) screens(m, param, show, aperture);
    }

    Console con;
    support::NullDevice dev;
    Viewer v;
    uint64_t hash = 14695981039346656037ull;
};

struct Expected {
    const char* name;
    uint64_t hash;
};

uint64_t run(const std::string& name) {
    const bool refl = name.rfind("reflview", 0) == 0;
    Scenario s(refl ? reflviewProgram() : transviewProgram());
    auto file = [&](const char* f) {
        if (!s.load(f)) ADD_FAILURE() << "cannot read " << f;
    };
    if (name == "reflview series_rlc") {
        file("series_rlc.s1p");
        s.everyMode(1, 0, 2);
    } else if (name == "reflview capacitor_esr") {
        file("capacitor_esr.s1p");
        s.everyMode(1, 0, 2);
    } else if (name == "reflview inductor_srf log sweep") {
        file("inductor_srf.s1p");
        s.everyMode(1, 0, 2);
        s.everyMode(1, 1, 2);
    } else if (name == "reflview bandpass_filter both parameters") {
        file("bandpass_filter.s2p");
        s.everyMode(3, 0, 2);
        s.everyMode(2, 1, 2);
    } else if (name == "reflview amplifier") {
        file("amplifier.s2p");
        s.everyMode(3, 0, 2);
    } else if (name == "transview bandpass_filter apertures") {
        file("bandpass_filter.s2p");
        for (int a : {2, 3, 4, 9}) s.everyMode(3, 0, a);
        s.everyMode(1, 1, 2);
    } else if (name == "transview amplifier") {
        file("amplifier.s2p");
        for (int p : {1, 2, 3}) s.everyMode(p, 0, 3);
    } else if (name.find("57 points") != std::string::npos) {
        s.synthetic(57, false, true);
        s.everyMode(3, 0, 9);
        // Equal, reversed and far limits of both scales.
        const double limits[][2] = {{1, 1}, {-5, 5}, {1e300, -1e300}, {0, -1}};
        for (const auto& l : limits) {
            for (int m = 0; m < s.v.prog.modeCount; ++m) {
                s.v.st.scale1Max[m] = l[0];
                s.v.st.scale1Min[m] = l[1];
                s.v.st.scale2Max[m] = l[1];
                s.v.st.scale2Min[m] = l[0];
            }
            s.everyMode(3, 0, 3);
        }
    } else if (name.find("32767 points") != std::string::npos) {
        s.synthetic(kMaxPoints, true, true);
        s.screens(0, 3, 0, 9);
        s.screens(s.v.prog.modeCount - 1, 1, 0, 2);
    }
    return s.hash;
}

}  // namespace

TEST(RedrawPixels, EveryScreenAsBeforeTheSpeedUp) {
    const Expected cases[] = {
        {"reflview series_rlc", 0x0bd95dbb97f9629dull},
        {"reflview capacitor_esr", 0x1497363cdf2d1b4aull},
        {"reflview inductor_srf log sweep", 0x49d639f7e883d815ull},
        {"reflview bandpass_filter both parameters", 0x4b2a409531a4c33eull},
        {"reflview amplifier", 0x361aba43e14ecd1bull},
        {"reflview 57 points, wild values, odd scales", 0xa08d98845c5ef01cull},
        {"reflview 32767 points", 0xfaf63e60249285cbull},
        {"transview bandpass_filter apertures", 0x57ad699653aa4334ull},
        {"transview amplifier", 0x563f41ffc525d719ull},
        {"transview 57 points, wild values, odd scales", 0x9d8b956f439d75e5ull},
        {"transview 32767 points", 0x59f52481ddc10b0aull},
    };
    for (const Expected& c : cases) {
        const uint64_t hash = run(c.name);
        EXPECT_EQ(hash, c.hash) << c.name << ": 0x" << std::hex << hash;
    }
}
