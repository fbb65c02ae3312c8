// The searches behind the marker keys. Each one runs in time proportional to the point count,
// so that a search over the largest sweep costs less than drawing the markers once.
#include "quantities/marker_search.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kRootTwo = 1.4142135623730951;

struct Higher {
    bool operator()(double a, double b) const { return a > b; }
};
struct Lower {
    bool operator()(double a, double b) const { return a < b; }
};

template <typename Better>
int extremePoint(const double* v, int count, Better better) {
    int best = -1;
    double bestValue = 0;
    for (int k = 0; k < count; ++k) {
        const double x = v[k];
        if (std::isfinite(x) && (best < 0 || better(x, bestValue))) {
            best = k;
            bestValue = x;
        }
    }
    return best;
}

// The first extreme of its neighbourhood among points a ... b, found with the window
// [k - reach, k + reach] sliding along: `window` holds the window's finite points in order,
// none better than the one before it, so its front is the window's first best point. Point k
// is an extreme exactly when it is that front.
template <typename Better>
int firstExtremeIn(const double* v, int count, int a, int b, int reach, Better better,
                   std::vector<int>& window) {
    size_t head = 0, tail = 0;
    int next = a - reach > 0 ? a - reach : 0;  // the next point to enter the window
    for (int k = a; k <= b; ++k) {
        for (; next < count && next <= k + reach; ++next) {
            if (!std::isfinite(v[next])) continue;
            while (tail > head && better(v[next], v[window[tail - 1]])) --tail;
            window[tail++] = next;
        }
        while (tail > head && window[head] < k - reach) ++head;
        if (tail > head && window[head] == k) return k;
    }
    return -1;
}

template <typename Better>
int nextExtreme(const double* v, int count, int from, Better better) {
    if (count <= 0) return -1;
    if (from < -1) from = -1;
    if (from > count - 1) from = count - 1;
    const int reach = extremumReach(count);
    std::vector<int> window(static_cast<size_t>(count));
    const int right = firstExtremeIn(v, count, from + 1, count - 1, reach, better, window);
    if (right >= 0) return right;
    return firstExtremeIn(v, count, 0, from, reach, better, window);
}

// The first point from `start` on, stepping by `step`, whose finite value is reached.
template <typename Reached>
int firstReached(const double* v, int count, int start, int step, Reached reached) {
    for (int k = start; k >= 0 && k < count; k += step)
        if (std::isfinite(v[k]) && reached(v[k])) return k;
    return -1;
}

}  // namespace

int largestPoint(const double* values, int count) {
    return extremePoint(values, count, Higher());
}

int smallestPoint(const double* values, int count) {
    return extremePoint(values, count, Lower());
}

int extremumReach(int count) {
    const int reach = (count - 1) / 100;
    return reach > 2 ? reach : 2;
}

int nextPeak(const double* values, int count, int from) {
    return nextExtreme(values, count, from, Higher());
}

int nextValley(const double* values, int count, int from) {
    return nextExtreme(values, count, from, Lower());
}

namespace {

double bandLimit(double c, BandSearch kind) {
    switch (kind) {
        case BandSearch::PeakDb:
            return c - 3.0;
        case BandSearch::PeakRatio:
            return c / kRootTwo;
        case BandSearch::DipDb:
            return c + 3.0;
        default:
            return c * kRootTwo;
    }
}

// The frequency where the values cross `limit` between points a and b, taken linearly.
bool crossing(const double* values, const double* freqs, int a, int b, double limit, double& f) {
    const double va = values[a], vb = values[b];
    if (!(std::isfinite(va) && std::isfinite(vb)) || va == vb) return false;
    const double t = (limit - va) / (vb - va);
    f = freqs[a] + (freqs[b] - freqs[a]) * t;
    return std::isfinite(f);
}

}  // namespace

bool bandCrossings(const double* values, const double* freqs, const BandEdges& b, BandSearch kind,
                   double& lower, double& upper) {
    if (b.centre < 0 || b.lower < 0 || b.upper < 0 || kind == BandSearch::None) return false;
    const double limit = bandLimit(values[b.centre], kind);
    return crossing(values, freqs, b.lower, b.lower + 1, limit, lower) &&
           crossing(values, freqs, b.upper - 1, b.upper, limit, upper) && upper > lower;
}

BandEdges bandEdges(const double* values, int count, BandSearch kind) {
    BandEdges b;
    if (kind == BandSearch::None) return b;
    const bool peak = kind == BandSearch::PeakDb || kind == BandSearch::PeakRatio;
    b.centre = peak ? largestPoint(values, count) : smallestPoint(values, count);
    if (b.centre < 0) return b;
    const double c = values[b.centre];
    double limit = 0;
    switch (kind) {
        case BandSearch::PeakDb:
            limit = c - 3.0;
            break;
        case BandSearch::PeakRatio:
            limit = c / kRootTwo;
            break;
        case BandSearch::DipDb:
            limit = c + 3.0;
            break;
        default:
            limit = c * kRootTwo;
            break;
    }
    auto reached = [peak, limit](double x) { return peak ? x <= limit : x >= limit; };
    b.lower = firstReached(values, count, b.centre - 1, -1, reached);
    b.upper = firstReached(values, count, b.centre + 1, +1, reached);
    return b;
}
