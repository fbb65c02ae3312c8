// The arithmetic of transmission measurements: insertion gain in dB or as a ratio, phase, and
// group delay over an aperture of points, for S21 and S12.
#include "quantities/transmission.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/rounding.h"

namespace {

// The phase step from one point to the next, taken the short way round: the number of whole
// turns to take off the plain difference d (zero while |d| is at most half a turn). A step from
// or to a phase that is not a number has no known turn: it gives not a number, as a step from
// or to an infinite phase does.
double wholeTurns(double d) {
    return std::fabs(d) <= 180.0 ? 0.0 : std::round(d / 360.0);
}

// The largest whole turns of one step that are summed: with at most kMaxPoints steps every
// partial sum stays an integer a double holds exactly, in whatever order it is added.
constexpr double kSummedTurns = 1048576.0;

struct Param {
    const std::vector<float>& db;
    const std::vector<float>& deg;
    const std::vector<double>& turns;
    const std::vector<int32_t>& unsummed;
    int followed;  // the points that turns and unsummed cover
};

// Sums the whole turns of the steps from point 0 to each of the first n points.
void followTurns(const std::vector<float>& deg, std::vector<double>& turns,
                 std::vector<int32_t>& unsummed, int n) {
    if (n < 1) return;
    turns[0] = 0.0;
    unsummed[0] = 0;
    for (int i = 1; i < n; ++i) {
        const double t = wholeTurns(static_cast<double>(deg[i]) - static_cast<double>(deg[i - 1]));
        const bool summed = std::fabs(t) <= kSummedTurns;
        turns[i] = summed ? turns[i - 1] + t : turns[i - 1];
        unsummed[i] = unsummed[i - 1] + (summed ? 0 : 1);
    }
}

// The group delay at point k over the aperture a, in microseconds, from the file's own
// frequencies. The phase may turn by more than half a turn across a wide aperture, so it is
// followed from point to point, each step the short way; the steps' plain differences add up
// to the end points' difference, and only their whole turns are summed. A phase that is not
// finite anywhere within the aperture leaves the delay not finite: the turn is unknown there.
// Where every step of the aperture was summed when the sweep was followed, the turns are the
// difference of two sums, the same integer the steps add up to; elsewhere the steps are
// followed here.
double groupDelay(const Param& p, const std::vector<double>& freq, int k, int a) {
    double turns = 0.0;
    if (k < p.followed && p.unsummed[k] == p.unsummed[k - a]) {
        turns = p.turns[k] - p.turns[k - a];
    } else {
        double prev = p.deg[k - a];
        for (int i = k - a + 1; i <= k; ++i) {
            const double next = p.deg[i];
            turns += wholeTurns(next - prev);
            prev = next;
        }
    }
    const double d =
        static_cast<double>(p.deg[k]) - static_cast<double>(p.deg[k - a]) - 360.0 * turns;
    return -1e6 * (d / 360.0) / (freq[k] - freq[k - a]);
}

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
    // Stored at the middle of the pair of points; for an odd aperture the upper of the two
    // middle indexes, so that every index of the stretch gets a value.
    if (a >= 1 && k >= a) c2[k - a / 2] = groupDelay(p, freq, k, a);
}

// Converts point st.pointIdx with one mode's quantities, for the parameters shown.
void convertWith(Quantities q, ViewerState& st, SweepData& sd) {
    const int k = st.pointIdx;
    if (k < 0 || k >= kStoreSize) return;
    const int a = st.delayAperture;
    const Param s21{sd.s21Db, sd.s21Deg, sd.s21Turns, sd.s21Unsummed, sd.turnsPoints};
    const Param s12{sd.s12Db, sd.s12Deg, sd.s12Turns, sd.s12Unsummed, sd.turnsPoints};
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
    if (sd.turnsPoints != sd.pointCount) {
        const int n = std::clamp<int>(sd.pointCount, 0, kStoreSize);
        followTurns(sd.s21Deg, sd.s21Turns, sd.s21Unsummed, n);
        followTurns(sd.s12Deg, sd.s12Turns, sd.s12Unsummed, n);
        sd.turnsPoints = n;
    }
    convertWith(gainDbDelay, st, sd);
}

void forgetPhaseTurns(SweepData& sd) {
    sd.turnsPoints = 0;
}
