// Autoscale keeps the side of zero the values are on: values that are all at or above zero (a
// magnitude, an impedance) get a MIN at or above zero, values all at or below zero (a gain or
// a reflection in dB) a Max at or below zero, each still ten divisions of the smallest step of
// the 1-2-5 ladder that holds them. Values on both sides of zero are scaled as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/program.h"
#include "quantities/autoscale.h"
#include "shell/graph_keys.h"
#include "tests/support/loaded_viewer.h"

// The programs' records (apps/programs.h, whose command line has a ScaleLimits of its own).
const Program& reflviewProgram();
const Program& transviewProgram();

namespace {

// The fields' rules as the programs have them: reflview's linear scales (three decimals) and
// transview's gain (five decimals, typed above -500).
const ScaleRules kLinear = {-999999999.98, 9999999999.98, 3, 13, false, 0, false, 0, 0};
const ScaleRules kGain = {-500, 9999999.9998, 5, 13, false, 0, false, 0, 0};

ValueSpan spanOf(const std::vector<double>& v) {
    ValueSpan s;
    s.take(v.data(), 0, static_cast<int>(v.size()) - 1);
    return s;
}

TEST(AutoscaleSign, NoLimitCrossesZeroWhereTheValuesDoNot) {
    struct Case {
        const char* what;
        std::vector<double> values;
        const ScaleRules& rules;
        double max;
        double min;
    } cases[] = {
        // 0 ... 100 misses 153; 0 ... 200 in steps of 20 holds it.
        {"|z| of 5 ... 153 ohm", {5, 153, 40}, kLinear, 200, 0},
        // -50 ... 0 misses -52.5; -100 ... 0 in steps of 10 holds it.
        {"a gain of -52.5 ... -0.17 dB", {-52.5, -0.17, -3}, kGain, 0, -100},
        {"values starting at zero", {0, 7.3}, kLinear, 10, 0},
        {"values ending at zero", {-7.3, 0}, kGain, 0, -10},
        // Far from zero the limits need not reach it: 1630 ... 1730 as before.
        {"positive values far from zero", {1650, 1720}, kLinear, 1730, 1630},
        {"negative values far from zero", {-47.3, -12.1}, kGain, -5, -55},
        // Below what the panel prints: the smallest step it shows, from zero up.
        {"tiny positive values", {1e-6, 3e-6}, kGain, 0.0001, 0},
        {"values on both sides keep straddling zero", {-0.8, 1.3}, kGain, 2.5, -2.5},
    };
    for (const Case& c : cases) {
        const ScaleLimits l = roundLimits(spanOf(c.values), c.rules);
        ASSERT_TRUE(l.found) << c.what;
        EXPECT_EQ(l.max, c.max) << c.what;
        EXPECT_EQ(l.min, c.min) << c.what;
    }
}

// Over ranges of every size on either side of zero, touching it or not: the limits stay on
// the values' side and hold them. (Below -200 the gain's fields, which take limits above -500,
// hold no ten divisions that reach both the values and zero; there the values are held.)
TEST(AutoscaleSign, EveryRangeOnOneSideStaysOnIt) {
    const double ends[] = {0, 0.0071, 0.3, 3.2, 15.32, 99.99, 480};
    const double widths[] = {0.00003, 0.0071, 0.9, 1.7, 13, 250, 7777};
    for (const ScaleRules* r : {&kLinear, &kGain})
        for (double end : ends)
            for (double w : widths)
                for (const int sign : {1, -1}) {
                    const double near = sign * end, far = sign * (end + w);
                    if (far < -200) continue;
                    const ScaleLimits l = roundLimits(spanOf({near, far}), *r);
                    const std::string what = std::to_string(near) + " ... " + std::to_string(far);
                    ASSERT_TRUE(l.found) << what;
                    EXPECT_GE(sign > 0 ? l.min : -l.max, 0) << what;
                    const double tol = 1e-9 * (std::fabs(near) + std::fabs(far));
                    EXPECT_LE(l.min, std::min(near, far) + tol) << what;
                    EXPECT_GE(l.max, std::max(near, far) - tol) << what;
                }
}

// The `a` key on the bundled examples: the left scale of the series R-L-C's |z| and of the
// band-pass filter's gain, as the panel then holds them.
TEST(AutoscaleSign, TheAKeyOnTheExamples) {
    struct Case {
        bool trans;
        const char* file;
        double max;
        double min;
    } cases[] = {
        {false, "series_rlc.s1p", 200, 0},
        {true, "bandpass_filter.s2p", 0, -100},
    };
    for (const Case& c : cases) {
        support::LoadedViewer lv(c.trans ? transviewProgram() : reflviewProgram());
        ASSERT_TRUE(lv.loadExample(c.file)) << c.file;
        graphKey(lv.v, "a");
        EXPECT_EQ(lv.v.st.scale1Max[0], c.max) << c.file;
        EXPECT_EQ(lv.v.st.scale1Min[0], c.min) << c.file;
    }
}

}  // namespace
