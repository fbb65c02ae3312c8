// A recompute converts a shown trace again only when what its quantities are made of changed:
// the display mode, the group-delay aperture of a delay mode, the values or the frequencies
// shown. A change of scales or of the display row leaves every trace as converted, and a
// trace whose points were last converted in another mode, in part or whole, is converted
// again whatever asks for the recompute.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <string>

#include "apps/programs.h"
#include "core/program.h"
#include "quantities/derive_sweep.h"
#include "shell/graph_keys.h"
#include "tests/support/loaded_viewer.h"
#include "tests/support/sweep_files.h"

namespace {

// The series impedance of a reflection given in dB and degrees, worked out here with complex
// numbers: Z = R0 (1 + G) / (1 - G). The viewers' own value of pi is 3.1415926.
std::complex<double> impedanceOf(double r0, float db, float deg) {
    const double m = std::pow(10.0, static_cast<double>(db) / 20.0);
    const double a = 3.1415926 * static_cast<double>(deg) / 180.0;
    const std::complex<double> g = std::polar(m, a);
    return r0 * (1.0 + g) / (1.0 - g);
}

struct Loaded {
    explicit Loaded(bool refl) : lv(refl ? reflviewProgram() : transviewProgram()) {
        ok = lv.loadBytes(support::stressSweepFile(801), "stress.s2p");
    }
    void recompute() { recomputeAllPoints(lv.v.prog, lv.v.st, lv.v.sd); }
    support::LoadedViewer lv;
    bool ok = false;
};

// Changes that alter no quantity: the traces keep their conversion (their version).
struct KeptCase {
    const char* what;
    bool refl;
    std::function<void(Viewer&)> change;
};

TEST(ConversionStamp, ChangesOfNoQuantityConvertNothing) {
    const KeptCase cases[] = {
        {"a scale limit typed", true, [](Viewer& v) { v.st.scale1Max[0] = 777.0; }},
        {"the lower right limit", false, [](Viewer& v) { v.st.scale2Min[0] = -90.0; }},
        {"the display row", true, [](Viewer& v) { v.st.showMode = 1; }},
        {"autoscale", true, [](Viewer& v) { autoscaleScales(v.prog, v.st, v.sd); }},
        {"autoscale", false, [](Viewer& v) { autoscaleScales(v.prog, v.st, v.sd); }},
        {"default scales", false, [](Viewer& v) { restoreDefaultScales(v.prog, v.st); }},
        {"the aperture outside a delay mode", true, [](Viewer& v) { v.st.delayAperture = 8; }},
    };
    for (const KeptCase& c : cases) {
        SCOPED_TRACE(std::string(c.refl ? "reflview: " : "transview: ") + c.what);
        Loaded l(c.refl);
        ASSERT_TRUE(l.ok);
        const uint64_t before = l.lv.v.sd.shown(0).version;
        c.change(l.lv.v);
        l.recompute();
        EXPECT_EQ(l.lv.v.sd.shown(0).version, before);
        EXPECT_EQ(l.lv.v.st.pointIdx, 0);
    }
}

// reflview's R/X mode (1) shows the series resistance and reactance.
TEST(ConversionStamp, AModeChangeConvertsTheShownTrace) {
    Loaded l(true);
    ASSERT_TRUE(l.ok);
    Viewer& v = l.lv.v;
    const uint64_t before = v.sd.shown(0).version;
    v.st.displayMode = 1;
    l.recompute();
    const Trace& t = v.sd.shown(0);
    EXPECT_NE(t.version, before);
    for (int k : {0, 1, 400, 799, 800}) {
        const std::complex<double> z = impedanceOf(t.refImpedance, t.db[k], t.deg[k]);
        EXPECT_NEAR(t.q1[k], z.real(), 1e-6 * (1.0 + std::abs(z))) << "point " << k;
        EXPECT_NEAR(t.q2[k], z.imag(), 1e-6 * (1.0 + std::abs(z))) << "point " << k;
    }
    // Back to mode 0: |Z| again.
    v.st.displayMode = 0;
    l.recompute();
    for (int k : {0, 400, 800})
        EXPECT_NEAR(t.q1[k], std::abs(impedanceOf(t.refImpedance, t.db[k], t.deg[k])),
                    1e-6 * (1.0 + t.q1[k]));
}

// Points converted one at a time in another mode (as stepping does) leave a trace that holds
// two modes' values: the next recompute converts every point again.
TEST(ConversionStamp, APartlyConvertedTraceIsConvertedAgain) {
    Loaded l(true);
    ASSERT_TRUE(l.ok);
    Viewer& v = l.lv.v;
    v.st.displayMode = 1;
    v.prog.convertPoints(v.st, v.sd, 0, 3);
    v.st.displayMode = 0;
    l.recompute();
    const Trace& t = v.sd.shown(0);
    for (int k : {0, 1, 2, 3})
        EXPECT_NEAR(t.q1[k], std::abs(impedanceOf(t.refImpedance, t.db[k], t.deg[k])),
                    1e-6 * (1.0 + t.q1[k]))
            << "point " << k;
    // The same mode's points converted again keep the trace whole: nothing more to convert.
    v.prog.convertPoints(v.st, v.sd, 5, 6);
    const uint64_t after = t.version;
    l.recompute();
    EXPECT_EQ(t.version, after);
}

// Both parameters shown: the first, already converted, is kept; the second is converted.
TEST(ConversionStamp, AParameterShownConvertsOnlyThatTrace) {
    Loaded l(true);
    ASSERT_TRUE(l.ok);
    Viewer& v = l.lv.v;
    const uint64_t first = v.sd.param[0].version;
    v.st.paramChoice = kParamBoth;
    l.recompute();
    ASSERT_EQ(v.sd.shownCount, 2);
    EXPECT_EQ(v.sd.param[0].version, first);
    const Trace& t = v.sd.param[1];
    ASSERT_EQ(t.q1.size(), t.db.size());
    for (int k : {0, 400, 800})
        EXPECT_NEAR(t.q1[k], std::abs(impedanceOf(t.refImpedance, t.db[k], t.deg[k])),
                    1e-6 * (1.0 + t.q1[k]));
}

// What a conversion is made of, changed: the trace is converted again.
struct RedoneCase {
    const char* what;
    bool refl;
    int mode;
    std::function<void(Viewer&)> change;
};

TEST(ConversionStamp, AChangeOfWhatTheQuantitiesAreMadeOfConvertsAgain) {
    const RedoneCase cases[] = {
        {"the aperture of the delay mode", false, 2, [](Viewer& v) { v.st.delayAperture = 8; }},
        {"new values", true, 0,
         [](Viewer& v) {
             Trace& t = v.sd.shown(0);
             t.db[10] = -3.0f;
             t.valuesChanged();
         }},
        {"frequencies shown anew", true, 2,
         [](Viewer& v) {
             for (double& f : v.sd.sweep.plot) f *= 2.0;
             v.sd.sweep.forgetPlaces();
         }},
    };
    for (const RedoneCase& c : cases) {
        SCOPED_TRACE(std::string(c.refl ? "reflview: " : "transview: ") + c.what);
        Loaded l(c.refl);
        ASSERT_TRUE(l.ok);
        Viewer& v = l.lv.v;
        v.st.displayMode = c.mode;
        l.recompute();
        const Trace& t = v.sd.shown(0);
        const double q1 = t.q1[10];
        const uint64_t before = t.version;
        c.change(v);
        l.recompute();
        EXPECT_NE(t.version, before);
        if (c.mode == 0 && c.refl) {  // |Z| of the new value at point 10
            EXPECT_NEAR(t.q1[10], std::abs(impedanceOf(t.refImpedance, t.db[10], t.deg[10])),
                        1e-6 * (1.0 + t.q1[10]));
        }
        if (c.mode == 2 && c.refl) {  // a series capacitance halves with the frequency doubled
            EXPECT_NEAR(t.q1[10], q1 / 2.0, 1e-9 * std::fabs(q1));
        }
    }
}

}  // namespace
