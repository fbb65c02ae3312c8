// transview's group delay worked the long way, as the reference the program's own must match bit
// for bit: at every point the phase is followed across the whole aperture, each step between
// neighbouring points taken the short way, and the steps' whole turns are summed there and then.
#pragma once

#include <cmath>
#include <vector>

#include "core/trace.h"

namespace support {

inline double wholeTurnsOfStep(double d) {
    return std::fabs(d) <= 180.0 ? 0.0 : std::round(d / 360.0);
}

// The delay in microseconds at point k over the aperture a (1 <= a <= k).
inline double delayBySteps(const std::vector<float>& deg, const std::vector<double>& freq, int k,
                           int a) {
    double turns = 0.0;
    double prev = deg[k - a];
    for (int i = k - a + 1; i <= k; ++i) {
        const double next = deg[i];
        turns += wholeTurnsOfStep(next - prev);
        prev = next;
    }
    const double d = static_cast<double>(deg[k]) - static_cast<double>(deg[k - a]) - 360.0 * turns;
    return -1e6 * (d / 360.0) / (freq[k] - freq[k - a]);
}

// A full recompute of the gain and delay mode of one trace done that way: gain in dB and the
// delay at the middle of each aperture (the upper middle for an odd one), not a number where
// the aperture passes an end of the sweep.
inline void recomputeDelayBySteps(Trace& t, int a) {
    const int n = t.count();
    t.q1.resize(static_cast<size_t>(n));
    t.q2.resize(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        t.q1[k] = t.db[k];
        if (a >= 1 && k >= a) t.q2[k - a / 2] = delayBySteps(t.deg, t.sweep->read, k, a);
    }
    // The first ceil(a / 2) points and the last floor(a / 2) (every point, for no aperture).
    const int head = a >= 1 ? a - a / 2 : n;
    for (int j = 0; j < n && j < head; ++j) t.q2[j] = std::nan("");
    for (int j = n - a / 2 < 0 ? 0 : n - a / 2; j < n; ++j) t.q2[j] = std::nan("");
}

}  // namespace support
