// Round scale limits for a curve's values: ten divisions of a 1-2-5 step around the values, whole
// decades on a logarithmic scale, angles kept at their defaults while they fit, and every limit
// one that its field would take typed.
#include "quantities/autoscale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The fields' rules as the two programs have them: transview's gain (five decimals, typed
// above -500) and phase (eleven characters, an angle of +-225), reflview's linear and
// logarithmic scales (three decimals, the log scale above 0.0008).
const ScaleRules kGain = {-500, 9999999.9998, 5, 13, false, 0, false, 0, 0};
const ScaleRules kPhase = {-999999, 9999999, 5, 11, false, 0, true, 225, -225};
const ScaleRules kLinear = {-999999999.98, 9999999999.98, 3, 13, false, 0, false, 0, 0};
const ScaleRules kLog = {-999999999.98, 9999999999.98, 3, 13, true, 0.0008, false, 0, 0};

ValueSpan spanOf(const std::vector<double>& v) {
    ValueSpan s;
    s.take(v.data(), 0, static_cast<int>(v.size()) - 1);
    return s;
}

struct LimitCase {
    const char* what;
    std::vector<double> values;
    const ScaleRules& rules;
    double max;
    double min;
};

TEST(Autoscale, RoundLimitsAroundTheValues) {
    const LimitCase cases[] = {
        {"positive: step 1", {3.2, 8.7, 5}, kGain, 10, 0},
        {"negative: step 5", {-47.3, -12.1}, kGain, -5, -55},
        {"mixed: step 0.5", {-0.8, 1.3}, kGain, 2.5, -2.5},
        {"a constant curve: a range around it", {17, 17, 17}, kGain, 19.5, 14.5},
        {"a constant zero", {0, 0}, kGain, 0.5, -0.5},
        {"below what the panel prints: the smallest step it shows, from zero",
         {1e-6, 3e-6},
         kGain,
         0.0001,
         0},
        {"values below the field's lowest typed limit", {-800, -100}, kGain, 50, -450},
        {"points not finite passed over; values on multiples fit exactly",
         {kNaN, 2.5, kInf, 7.5, -kInf},
         kGain,
         7.5,
         2.5},
        {"a capacitance of 1.7 nF in pF", {1650, 1720}, kLinear, 1730, 1630},
        {"angles within +-225 keep it", {-170, 175}, kPhase, 225, -225},
        {"angles beyond it are scaled as any value", {-300, 10}, kPhase, 100, -400},
        {"log: whole decades", {3.3, 4700}, kLog, 10000, 1},
        {"log: values under the floor start at its first decade", {0.0001, 50}, kLog, 100, 0.001},
        {"log: nothing above zero", {-5, 0}, kLog, 0.01, 0.001},
        {"log: a constant on a decade gets one each side", {100, 100}, kLog, 1000, 10},
        {"log: a constant between decades", {0.5, 0.5}, kLog, 1, 0.1},
    };
    for (const LimitCase& c : cases) {
        const ScaleLimits l = roundLimits(spanOf(c.values), c.rules);
        ASSERT_TRUE(l.found) << c.what;
        EXPECT_EQ(l.max, c.max) << c.what;
        EXPECT_EQ(l.min, c.min) << c.what;
    }
}

// Values no field can hold, and values too close together for the panel to print, still get
// limits the fields take.
TEST(Autoscale, ExtremeValuesStillGetTypableLimits) {
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double huge = std::numeric_limits<double>::max();
    const struct {
        std::vector<double> values;
        const ScaleRules& rules;
    } cases[] = {
        {{-huge, huge}, kLinear}, {{-huge, huge}, kGain},    {{huge}, kLinear},
        {{-huge}, kGain},         {{tiny, 2 * tiny}, kGain}, {{-tiny}, kLinear},
        {{huge}, kLog},           {{tiny, huge}, kLog},      {{-1e300, 1e300}, kPhase},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const ScaleLimits l = roundLimits(spanOf(c.values), c.rules);
        const std::string what = "case " + std::to_string(i + 1);
        ASSERT_TRUE(l.found) << what;
        EXPECT_GT(l.max, l.min) << what;
        for (double limit : {l.max, l.min}) {
            EXPECT_GT(limit, c.rules.typedLow) << what;
            EXPECT_LT(limit, c.rules.typedHigh) << what;
            if (c.rules.logarithmic) {
                EXPECT_GT(limit, c.rules.logFloor) << what;
            }
        }
    }
}

TEST(Autoscale, NoLimitsWithoutAFiniteValue) {
    EXPECT_FALSE(roundLimits(spanOf({kNaN, kInf, -kInf}), kGain).found);
    EXPECT_FALSE(roundLimits(spanOf({}), kLog).found);
}

// The shortest text a user would type for a limit: the panel's decimals, trailing zeros left off.
std::string typedText(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

// The rung of the 1-2-5 ladder a division lies on (it is worked out from the limits, so only
// nearly), or 0 when it lies on none.
double rungOf(double step) {
    const double e = std::floor(std::log10(step) + 1e-6);
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        const double rung = m * std::pow(10.0, e);
        if (std::fabs(step - rung) <= 1e-6 * rung) return rung;
    }
    return 0;
}

// Over ranges of every size and place: the limits hold the values, the largest value lies in
// the upper half (unless the scale starts at zero on the values' side of it), the division is
// a 1-2-5 step with the limits on its multiples, and each limit is what its typed text stores.
TEST(Autoscale, EveryRangeGetsTypableLimitsOnTheLadder) {
    const ScaleRules* rules[] = {&kGain, &kPhase, &kLinear};
    const double starts[] = {-431.7, -12.25, -0.3, 0, 0.0071, 3.2, 15.32, 99.99, 123456.00001};
    const double widths[] = {0.00003, 0.0071, 0.9, 1.7, 13, 250, 7777};
    for (const ScaleRules* r : rules)
        for (double lo : starts)
            for (double w : widths) {
                const double hi = lo + w;
                const ScaleLimits l = roundLimits(spanOf({lo, hi}), *r);
                const std::string what = std::to_string(lo) + " ... " + std::to_string(hi);
                ASSERT_TRUE(l.found) << what;
                if (r->angle && lo >= r->angleMin && hi <= r->angleMax) continue;
                const double step = rungOf((l.max - l.min) / 10);
                ASSERT_GT(step, 0) << what << ": division " << (l.max - l.min) / 10;
                const double tol = step * 1e-9;
                // Only where the next step down would be refused by the field may the MIN lie
                // above the lowest value.
                EXPECT_TRUE(l.min <= lo + tol || l.min - step <= r->typedLow) << what;
                EXPECT_GE(l.max, hi - tol) << what;
                if (!(lo >= 0 && l.min == 0)) {
                    EXPECT_GE(hi, (l.max + l.min) / 2 - tol) << what;
                }
                const double multiple = l.min / step;
                EXPECT_NEAR(multiple, std::round(multiple), 1e-6 + std::fabs(multiple) * 1e-12)
                    << what;
                for (double limit : {l.max, l.min}) {
                    const std::string text = typedText(limit, r->decimals);
                    EXPECT_LE(static_cast<int>(text.size()), r->typedChars) << what << ": " << text;
                    EXPECT_EQ(std::strtod(text.c_str(), nullptr), limit) << what << ": " << text;
                    EXPECT_GT(limit, r->typedLow) << what;
                    EXPECT_LT(limit, r->typedHigh) << what;
                }
            }
}

}  // namespace
