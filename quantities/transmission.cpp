// The arithmetic of transmission measurements: insertion gain in dB or as a ratio, phase, and
// group delay over an aperture of points, for S21 and S12.
#include "quantities/transmission.h"

#include <algorithm>
#include <cmath>

#include "core/rounding.h"

namespace {

// The phase step from one point to the next, taken the short way round: the number of whole
// turns to take off the plain difference d (zero while |d| is at most half a turn). A step from
// or to a phase that is not a number has no known turn: it gives not a number, as a step from
// or to an infinite phase does.
double wholeTurns(double d) {
    return std::fabs(d) <= 180.0 ? 0.0 : std::round(d / 360.0);
}

// The phase followed across the sweep: at each point the sum of the whole turns of the steps
// from point 0 (an integer a double holds exactly). A step of more than kSummedTurns turns,
// or of unknown turn (from or to a phase that is not finite), adds kLeftOut instead. With at
// most kMaxPoints steps every sum stays below 2^51, so every sum and every difference of two
// is exact: the difference over an aperture is the turns of its steps, less than kLeftOut / 2
// in size, when none was left out, and at least kLeftOut / 2 when one was.
constexpr double kSummedTurns = 1048576.0;  // 2^20
constexpr double kLeftOut = 68719476736.0;  // 2^36

void followTurns(const std::vector<float>& deg, std::vector<double>& turns, int n) {
    turns.resize(static_cast<size_t>(n));
    if (n < 1) return;
    turns[0] = 0.0;
    for (int i = 1; i < n; ++i) {
        const double t = wholeTurns(static_cast<double>(deg[i]) - static_cast<double>(deg[i - 1]));
        turns[i] = turns[i - 1] + (std::fabs(t) <= kSummedTurns ? t : kLeftOut);
    }
}

struct Param {
    const std::vector<float>& db;
    const std::vector<float>& deg;
    const std::vector<double>& turns;
    int followed;  // the points that turns covers
};

// The whole turns of the steps from point k - a to point k, summed one step after another.
double turnsBySteps(const std::vector<float>& deg, int k, int a) {
    double turns = 0.0;
    double prev = deg[k - a];
    for (int i = k - a + 1; i <= k; ++i) {
        const double next = deg[i];
        turns += wholeTurns(next - prev);
        prev = next;
    }
    return turns;
}

// The group delay at point k over the aperture a, in microseconds, from the file's own
// frequencies. The phase may turn by more than half a turn across a wide aperture, so it is
// followed from point to point, each step the short way; the steps' plain differences add up
// to the end points' difference, and only their whole turns are summed. A phase that is not
// finite anywhere within the aperture leaves the delay not finite: the turn is unknown there.
// Where no step of the aperture was left out when the sweep was followed, its turns are the
// difference of two sums, the same integer its steps add up to; elsewhere they are summed here.
double groupDelay(const Param& p, const std::vector<double>& freq, int k, int a) {
    double turns = k < p.followed ? p.turns[k] - p.turns[k - a] : kLeftOut;
    if (!(std::fabs(turns) < kLeftOut / 2)) turns = turnsBySteps(p.deg, k, a);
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
    // middle indexes, so that every index of the stretch gets a value. The first ceil(a / 2)
    // points and the last floor(a / 2) have no aperture inside the sweep: they are undefined,
    // written by the points that would have been their apertures' ends.
    if (a < 1) return;
    if (k >= a / 2) c2[k - a / 2] = k >= a ? groupDelay(p, freq, k, a) : kUndefined;
    const int last = static_cast<int>(p.db.size()) - 1;
    if (k == last)
        for (int j = std::max(0, last - a / 2 + 1); j <= last; ++j) c2[j] = kUndefined;
}

// Converts points first .. end - 1 of the trace, in rising order, with one mode's quantities.
template <Quantities q>
void convertWith(const ConvertContext& ctx, Trace& t, int first, int end) {
    first = first < 0 ? 0 : first;
    end = end > t.count() ? t.count() : end;
    // A group delay at a point is worked from ceil(a / 2) points before it and floor(a / 2)
    // after it; the other quantities from the point alone.
    const int a = ctx.delayAperture > 0 ? ctx.delayAperture : 0;
    const bool delay = q == gainDbDelay;
    t.q2Before = delay ? a - a / 2 : 0;
    t.q2After = delay ? a / 2 : 0;
    const Param p{t.db, t.deg, t.turns, t.turnsMade ? t.count() : 0};
    for (int k = first; k < end; ++k) q(k, ctx.delayAperture, p, t.sweep->read, t.q1, t.q2);
}

}  // namespace

int32_t apertureLimit(int pointCount) {
    const int32_t a = roundHalfEven((8.0 * pointCount - 8.0) / 50.0);
    return a < 1 ? 1 : a;
}

void holdApertureWithinSweep(ViewerState& st, int pointCount) {
    const double limit = (8.0 * pointCount - 8.0) / 50.0;
    if (st.delayAperture > limit) st.delayAperture = apertureLimit(pointCount);
}

void convertGainDb(const ConvertContext& ctx, Trace& t, int first, int end) {
    convertWith<gainDbPhase>(ctx, t, first, end);
}
void convertGainRatio(const ConvertContext& ctx, Trace& t, int first, int end) {
    convertWith<gainRatioPhase>(ctx, t, first, end);
}
void convertGainDelay(const ConvertContext& ctx, Trace& t, int first, int end) {
    if (!t.turnsMade) {
        followTurns(t.deg, t.turns, t.count());
        t.turnsMade = true;
    }
    convertWith<gainDbDelay>(ctx, t, first, end);
}
