// The frequency axis's span and law, changed by the panel's frequency rows, the wheel over the
// graph and the keys x and l.
#include "shell/frequency_span.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/markers.h"

namespace {

// One step in keeps 0.8 of the width and one step out divides by it, so a step each way restores
// the width: 100 to 80 to 100.
constexpr double kZoomStep = 0.8;

}  // namespace

// Takes the lowest start and highest end over the main sweep and the others; the law, linear or
// logarithmic, stays that of the main sweep.
FrequencyAxis wholeSweepAxis(const SweepData& sd) {
    FrequencyAxis axis = sd.sweep.axis();
    for (const auto& f : sd.others) {
        const FrequencyAxis a = f->sweep.axis();
        axis.lo = std::min(axis.lo, a.lo);
        axis.hi = std::max(axis.hi, a.hi);
    }
    return axis;
}

void showAxis(Viewer& v, const FrequencyAxis& axis) {
    ViewerState& st = v.st;
    st.axis = axis;
    st.freqMin = axis.lo;
    st.freqMax = axis.hi;
    st.span = st.freqMax - st.freqMin;
    st.center = (st.freqMax + st.freqMin) / 2.0;
    st.freqError = 0;
    // Each marker keeps its point index and is placed again, after the new axis is in the state.
    for (int i = 0; i < st.markerCount; ++i)
        putMarkerOnPoint(st, v.sd, st.markers[i].index, st.markers[i]);
    st.recalc = 1;
}

void applyFrequencyRows(Viewer& v) {
    ViewerState& st = v.st;
    // The negated comparison also turns away a NaN limit.
    if (st.freqError != 0 || !(st.freqMin < st.freqMax)) return;
    FrequencyAxis axis{st.freqMin, st.freqMax, st.axis.log};
    // A logarithmic axis has no place for 0 Hz: the span reaching it is shown linear.
    if (axis.log && !(axis.lo > 0)) axis.log = false;
    if (axis != st.axis) showAxis(v, axis);
}

bool zoomAxis(Viewer& v, double x, int direction) {
    const FrequencyAxis& now = v.st.axis;
    const FrequencyAxis whole = wholeSweepAxis(v.sd);
    if (!(now.lo < now.hi) || !(whole.lo < whole.hi)) return false;
    const double width = v.st.graphWidth;
    const double at = std::clamp(x, 0.0, width) / width;  // the pointer's share of the width
    const double factor = direction > 0 ? kZoomStep : 1.0 / kZoomStep;
    // On a logarithmic axis the zoom works on the logarithms of the frequencies.
    auto to = [&](double f) { return now.log ? std::log(f) : f; };
    auto from = [&](double u) { return now.log ? std::exp(u) : u; };
    const double lo = to(now.lo), hi = to(now.hi);
    const double wholeLo = now.log && !(whole.lo > 0) ? lo : to(whole.lo);
    const double wholeHi = to(whole.hi);
    // The frequency under the pointer keeps its place. On a linear axis of 100 to 200 with the
    // pointer at 0.25, the pivot is 125; zooming in gives width 80 and a span of 105 to 185, where
    // 125 is again a quarter of the way.
    const double pivot = lo + (hi - lo) * at;
    double width2 = (hi - lo) * factor;
    if (width2 >= wholeHi - wholeLo) width2 = wholeHi - wholeLo;
    double newLo = pivot - width2 * at;
    double newHi = newLo + width2;
    // A span past an end is shifted, not cut, so its width survives. As the width is capped at the
    // whole sweep's, the shift cannot push the other end out.
    if (newLo < wholeLo) {
        newLo = wholeLo;
        newHi = wholeLo + width2;
    }
    if (newHi > wholeHi) {
        newHi = wholeHi;
        newLo = wholeHi - width2;
    }
    FrequencyAxis axis{from(newLo), from(newHi), now.log};
    // The ends of the whole sweep are kept exact.
    if (newLo <= wholeLo) axis.lo = whole.lo;
    if (newHi >= wholeHi) axis.hi = whole.hi;
    // False tells the caller that the axis, and so the state, is unchanged.
    if (!(axis.lo < axis.hi) || axis == now) return false;
    showAxis(v, axis);
    return true;
}

bool otherAxisLaw(const FrequencyAxis& axis, FrequencyAxis& out) {
    // On refusal `out` is left as it was.
    if (!axis.log && !(axis.lo > 0)) return false;
    out = {axis.lo, axis.hi, !axis.log};
    return true;
}

// Accepts a number with at most one unit character directly after it. `f` may be written even when
// the result is false.
bool parseFrequency(const char* text, double& f) {
    if (text == nullptr || *text == 0) return false;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text) return false;
    double unit = 1.0;
    if (*end != 0) {
        unit = frequencyUnit(*end);
        if (unit == 0.0 || end[1] != 0) return false;
    }
    f = value * unit;
    // Refuses values that overflow to infinity as well as a typed "nan" or "inf"; 0 is accepted.
    return std::isfinite(f) && f >= 0;
}

bool parseSpan(const char* text, double& lo, double& hi) {
    const std::string s = text ? text : "";
    const size_t colon = s.find(':');
    if (colon == std::string::npos) return false;
    // An empty side fails in parseFrequency, so ":5" and "5:" are refused, as are equal ends.
    return parseFrequency(s.substr(0, colon).c_str(), lo) &&
           parseFrequency(s.substr(colon + 1).c_str(), hi) && lo < hi;
}
