// transview's group delay worked the long way, as the reference the program's own must match bit
// for bit: at every point the phase is followed across the whole aperture, each step between
// neighbouring points taken the short way, and the steps' whole turns are summed there and then.
#pragma once

#include <cmath>
#include <vector>

#include "core/sweep_data.h"
#include "core/viewer_state.h"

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

// A full recompute of the gain and delay mode done that way: gain in dB and the delay at the
// middle of each aperture (the upper middle for an odd one), for the parameters chosen.
inline void recomputeDelayBySteps(SweepData& sd, int a, int paramChoice) {
    struct Param {
        const std::vector<float>& db;
        const std::vector<float>& deg;
        std::vector<double>& c1;
        std::vector<double>& c2;
    };
    const Param s21{sd.s21Db, sd.s21Deg, sd.curve1, sd.curve2};
    const Param s12First{sd.s12Db, sd.s12Deg, sd.curve1, sd.curve2};
    const Param s12B{sd.s12Db, sd.s12Deg, sd.curve1B, sd.curve2B};
    const int n = sd.pointCount;
    auto one = [&](const Param& p, int k) {
        p.c1[k] = p.db[k];
        if (a >= 1 && k >= a) p.c2[k - a / 2] = delayBySteps(p.deg, sd.freqRead, k, a);
    };
    for (int k = 0; k < n && k < kStoreSize; ++k) {
        if (paramChoice == kParamFirst) one(s21, k);
        if (paramChoice == kParamSecond) one(s12First, k);
        if (paramChoice == kParamBoth) {
            one(s21, k);
            one(s12B, k);
        }
    }
}

}  // namespace support
