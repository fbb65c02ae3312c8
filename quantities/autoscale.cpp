// Round limits: the 1-2-5 ladder of linear steps, whole decades, and the typed form of a limit.
#include "quantities/autoscale.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kDivisions = 10;
// Quotients within this fraction of a whole number count as whole: a value on a step's
// multiple stays on it in spite of the rounding of the division.
constexpr double kSlack = 1e-9;

// 10^e as the text "1e<e>" reads: the double nearest the decade, as typing it would give.
double decade(int e) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "1e%d", e);
    return std::strtod(buf, nullptr);
}

// Rung i of the ladder: 1, 2, 5 times 10^(i / 3), i counted from 1 (i = 0), down as well.
double ladderStep(int i) {
    static const int kMantissas[3] = {1, 2, 5};
    const int e = i >= 0 ? i / 3 : -((-i + 2) / 3);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%de%d", kMantissas[i - 3 * e], e);
    return std::strtod(buf, nullptr);
}

// The largest e with 10^e <= x, for x > 0; x is held within 1e-300 ... 1e300.
int decadeAtOrBelow(double x) {
    if (!(x >= 1e-300)) x = 1e-300;
    if (!(x <= 1e300)) x = 1e300;
    int e = static_cast<int>(std::floor(std::log10(x)));
    while (decade(e + 1) <= x) ++e;
    while (decade(e) > x) --e;
    return e;
}

// The number a user types for v and the field stores: v with the panel's decimals, trailing
// zeros left off. False when that text is longer than the field takes or the number falls
// outside what it accepts.
bool typedValue(double v, const ScaleRules& r, double& stored) {
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%.*f", r.decimals, v);
    if (n <= 0 || n >= static_cast<int>(sizeof buf)) return false;
    std::string text = buf;
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    if (static_cast<int>(text.size()) > r.typedChars) return false;
    stored = std::strtod(text.c_str(), nullptr);
    if (!(stored > r.typedLow && stored < r.typedHigh)) return false;
    return !r.logarithmic || stored > r.logFloor;
}

bool typedPair(double max, double min, const ScaleRules& r, ScaleLimits& out) {
    if (!typedValue(max, r, out.max) || !typedValue(min, r, out.min)) return false;
    out.found = out.max > out.min;
    return out.found;
}

// Which side of zero the values are on: values all at or above zero (a magnitude) keep the
// MIN at or above it, values all at or below zero (a gain in dB) the Max at or below it. Values
// that are all zero keep neither, so that they get a range around zero.
struct ZeroSide {
    bool minAtOrAbove = false;
    bool maxAtOrBelow = false;
};

// Ten divisions of the smallest step that holds lo ... hi on the values' side of zero, the
// values' middle at or above the scale's, so that the largest value lies in the upper half.
// Limits the fields would refuse move inwards by whole steps; a step whose limits cannot be
// typed gives way to the next. Values spread wider than any typable ten divisions get the
// widest ones there are, around their middle.
ScaleLimits linearLimits(double lo, double hi, const ScaleRules& r, ZeroSide side) {
    auto typable = [&r](double v) {
        return v < r.typedLow ? r.typedLow : (v > r.typedHigh ? r.typedHigh : v);
    };
    lo = typable(lo);
    hi = typable(hi);
    if (hi == lo) {  // a range of a fifth of the value around it, or of 1 around zero
        const double half = lo != 0 ? std::fabs(lo) / 10 : 0.5;
        lo -= half;
        hi += half;
    }
    const double finest = decade(-r.decimals);
    const double wanted = (hi - lo) / kDivisions;
    int i = 3 * decadeAtOrBelow(wanted > finest ? wanted : finest);
    // Ten divisions of the step must fit between the fields' limits.
    auto fits = [&r](double s) {
        return std::floor(r.typedLow / s) + 1 <= std::ceil(r.typedHigh / s) - 1 - kDivisions;
    };
    while (!fits(ladderStep(i)) && ladderStep(i - 1) >= finest * (1 - kSlack)) --i;
    ScaleLimits widest;
    for (double s = ladderStep(i); std::isfinite(s); s = ladderStep(++i)) {
        if (s < finest * (1 - kSlack)) continue;
        if (!fits(s)) break;  // no wider step fits the fields either
        const double kTypedLow = std::floor(r.typedLow / s) + 1;
        const double kTypedHigh = std::ceil(r.typedHigh / s) - 1 - kDivisions;
        double kLow = std::ceil(hi / s - kSlack) - kDivisions;  // the Max reaches hi
        double kHigh = std::floor(lo / s + kSlack);             // the MIN reaches lo
        if (side.minAtOrAbove && kLow < 0) kLow = 0;
        if (side.maxAtOrBelow && kHigh > -kDivisions) kHigh = -kDivisions;
        const bool holds = kLow <= kHigh;
        double k = std::floor((lo + hi) / (2 * s) - kDivisions / 2 + kSlack);
        if (holds && k < kLow) k = kLow;
        if (holds && k > kHigh) k = kHigh;
        if (k < kTypedLow) k = kTypedLow;
        if (k > kTypedHigh) k = kTypedHigh;
        ScaleLimits out;
        if (!typedPair((k + kDivisions) * s, k * s, r, out)) continue;
        if (holds) return out;
        widest = out;
    }
    return widest;
}

// Whole decades from the one at or below the lowest value to the one at or above the highest,
// the lowest no lower than the first decade above the floor that the panel prints; one decade
// each side of a constant on a decade.
ScaleLimits logLimits(double lo, double hi, const ScaleRules& r) {
    int first = decadeAtOrBelow(r.logFloor > 0 ? r.logFloor : decade(-r.decimals)) + 1;
    if (first < -r.decimals) first = -r.decimals;
    int top = decadeAtOrBelow(r.typedHigh);
    if (!(decade(top) < r.typedHigh)) --top;
    int eMin = first, eMax = first + 1;
    if (hi > decade(first)) {
        eMin = lo > decade(first) ? decadeAtOrBelow(lo) : first;
        eMax = decadeAtOrBelow(hi);
        if (decade(eMax) < hi) ++eMax;
        if (eMax == eMin) {
            ++eMax;
            if (eMin > first) --eMin;
        }
    }
    if (eMax > top) eMax = top;
    if (eMin >= eMax) eMin = eMax - 1;
    ScaleLimits out;
    if (eMin < first || !typedPair(decade(eMax), decade(eMin), r, out)) return ScaleLimits{};
    return out;
}

}  // namespace

void ValueSpan::take(const double* values, int from, int to) {
    for (int k = from; k <= to; ++k) {
        const double v = values[k];
        if (!std::isfinite(v)) continue;
        if (!any || v < lowest) lowest = v;
        if (!any || v > highest) highest = v;
        any = true;
    }
}

ScaleLimits roundLimits(const ValueSpan& values, const ScaleRules& rules) {
    if (!values.any) return ScaleLimits{};
    if (rules.angle && values.lowest >= rules.angleMin && values.highest <= rules.angleMax)
        return ScaleLimits{true, rules.angleMax, rules.angleMin};
    if (rules.logarithmic) return logLimits(values.lowest, values.highest, rules);
    ZeroSide side;
    side.minAtOrAbove = values.lowest >= 0 && values.highest > 0;
    side.maxAtOrBelow = values.highest <= 0 && values.lowest < 0;
    return linearLimits(values.lowest, values.highest, rules, side);
}
