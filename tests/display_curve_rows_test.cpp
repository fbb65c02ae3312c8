// The curve rows of a linear scale, four values at a time, against the plain per-value rule
// they must equal: the value in single precision (beyond the float range, infinite), the
// scale's single-precision mapping, the clamp to the graph, drawLine's rounding (halves up).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "display/curve_rows.h"
#include "platform/console.h"

namespace {

struct Scale {
    float top, bottom, offset, factor;
};

// The oracle: one value at a time, branch after branch.
int32_t plainRow(const Scale& s, double v) {
    float u;
    if (v > FLT_MAX)
        u = std::numeric_limits<float>::infinity();
    else if (v < -FLT_MAX)
        u = -std::numeric_limits<float>::infinity();
    else
        u = static_cast<float>(v);
    float y = s.top + (s.offset - u * s.factor);
    if (std::isnan(y)) return Console::kNoPixel;
    if (y > s.bottom) y = s.bottom;
    if (y < s.top) y = s.top;
    return static_cast<int32_t>(static_cast<double>(y) + 0.5);
}

void expectPlainRows(const Scale& s, const std::vector<double>& values) {
    // Every count from 0 to 9 values, from every start, so that each place of a value in a
    // group of four and every length of the last group is met.
    for (size_t from = 0; from < values.size(); ++from) {
        for (size_t n = 0; n <= 9 && from + n <= values.size(); ++n) {
            std::vector<int32_t> got(n + 1, -12345);
            linearScaleRows(values.data() + from, static_cast<int>(n), s.top, s.bottom, s.offset,
                            s.factor, got.data());
            for (size_t k = 0; k < n; ++k)
                ASSERT_EQ(got[k], plainRow(s, values[from + k]))
                    << "value " << values[from + k] << " at " << k << " of " << n;
            EXPECT_EQ(got[n], -12345) << "a row written past the last value";
        }
    }
}

const Scale kScales[] = {
    {3, 693, 345, 3.45f},      // 100 ... -100 over the graph's 690 rows
    {3, 693, 0, -6.9f},        // a scale whose maximum lies below its minimum
    {3, 693, 0, -1},           // y = 3 + value: halves fall on exact halves
    {3, 693, 3.4e38f, 1e30f},  // factors near the end of the float range
    {0, 767, 383.5f, 1e-30f},  // a scale so wide every value lies on its middle
};

TEST(CurveRows, SpecialValuesAsThePlainRule) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> values = {
        0.0,      -0.0,     nan,     inf,       -inf,   FLT_MAX, -FLT_MAX, 3.5e38, -3.5e38, DBL_MAX,
        -DBL_MAX, 1e-320,   -1e-320, 100.5,     101.5,  -0.5,    0.5,      689.5,  690.5,   -1e9,
        1e9,      99.99999, 100.0,   100.00001, -100.0, 1.0 / 3, nan,      2.5};
    for (const Scale& s : kScales) {
        SCOPED_TRACE(s.factor);
        expectPlainRows(s, values);
    }
}

TEST(CurveRows, RandomValuesAsThePlainRule) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> near(-300, 300);
    std::uniform_int_distribution<int> exponent(-40, 40);
    std::vector<double> values;
    for (int i = 0; i < 400; ++i) {
        const double v = near(rng);
        values.push_back(i % 3 == 0 ? v * std::pow(10.0, exponent(rng)) : v);
    }
    for (const Scale& s : kScales) {
        SCOPED_TRACE(s.factor);
        expectPlainRows(s, values);
    }
}

}  // namespace
