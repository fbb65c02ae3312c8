// The arithmetic of transmission measurements: insertion gain in dB or as a ratio, phase, and
// group delay over an aperture of points, for S21 and S12.
#include "quantities/transmission.h"

#include <cmath>

#include "core/rounding.h"

namespace {

// The group delay at point k over the aperture a, in microseconds, from the file's own
// frequencies. The phase step is taken the short way round and kept in single precision.
double groupDelay(const std::vector<float>& deg, const std::vector<double>& freq, int k, int a) {
    float d = deg[k] - deg[k - a];
    if (d > 180.0f) d = d - 360.0f;
    if (d < -180.0f) d = d + 360.0f;
    d = d / 360.0f;
    const float turns = -1e6f * d;
    return turns / (freq[k] - freq[k - a]);
}

struct Param {
    const std::vector<float>& db;
    const std::vector<float>& deg;
};

// Writes one parameter's two quantities of point k into the given curve stores.
using Quantities = void (*)(int k, int a, const Param& p, const std::vector<double>& freq,
                            std::vector<double>& c1, std::vector<double>& c2);

void gainDbPhase(int k, int, const Param& p, const std::vector<double>&, std::vector<double>& c1,
                 std::vector<double>& c2) {
    c1[k] = p.db[k];
    c2[k] = p.deg[k];
}

void gainRatioPhase(int k, int, const Param& p, const std::vector<double>&, std::vector<double>& c1,
                    std::vector<double>& c2) {
    const double db = p.db[k];
    c1[k] = std::pow(10.0, db / 20.0);
    c2[k] = p.deg[k];
}

void gainDbDelay(int k, int a, const Param& p, const std::vector<double>& freq,
                 std::vector<double>& c1, std::vector<double>& c2) {
    c1[k] = p.db[k];
    // Stored at the middle of the pair of points; for an odd aperture the lower of the two
    // middle indexes, so that every index of the stretch gets a value.
    if (a >= 1 && k >= a) c2[k - a / 2] = groupDelay(p.deg, freq, k, a);
}

// Converts point st.pointIdx with one mode's quantities, for the parameters shown.
void convertWith(Quantities q, ViewerState& st, SweepData& sd) {
    const int k = st.pointIdx;
    if (k < 0 || k >= kStoreSize) return;
    const int a = st.delayAperture;
    const Param s21{sd.s21Db, sd.s21Deg};
    const Param s12{sd.s12Db, sd.s12Deg};
    switch (st.paramChoice) {
        case kParamFirst:
            q(k, a, s21, sd.freqRead, sd.curve1, sd.curve2);
            break;
        case kParamSecond:
            q(k, a, s12, sd.freqRead, sd.curve1, sd.curve2);
            break;
        case kParamBoth:
            q(k, a, s21, sd.freqRead, sd.curve1, sd.curve2);
            q(k, a, s12, sd.freqRead, sd.curve1B, sd.curve2B);
            break;
        default:
            break;
    }
}

}  // namespace

void holdApertureWithinSweep(ViewerState& st, int pointCount) {
    const double limit = (8.0 * pointCount - 8.0) / 50.0;
    if (st.delayAperture > limit) st.delayAperture = roundHalfEven(limit);
}

void convertGainDb(ViewerState& st, SweepData& sd) {
    convertWith(gainDbPhase, st, sd);
}
void convertGainRatio(ViewerState& st, SweepData& sd) {
    convertWith(gainRatioPhase, st, sd);
}
void convertGainDelay(ViewerState& st, SweepData& sd) {
    convertWith(gainDbDelay, st, sd);
}
