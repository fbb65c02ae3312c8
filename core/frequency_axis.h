// FrequencyAxis: the frequencies the graph's x axis runs over, from lo at its left edge to hi
// at its right, on a linear or a logarithmic scale. Every x position of a point, a marker and
// a grid line is worked out from it. A load sets it to span the loaded sweep with the sweep's
// own law.
#pragma once

#include <cmath>
#include <cstring>

// The multiplier of a letter that ends a typed frequency: k (10^3), M or m (10^6), G or g
// (10^9); 0 for any other letter.
inline double frequencyUnit(char c) {
    switch (c) {
        case 'k':
            return 1e3;
        case 'M':
        case 'm':
            return 1e6;
        case 'G':
        case 'g':
            return 1e9;
        default:
            return 0.0;
    }
}

struct FrequencyAxis {
    double lo = 0.0;
    double hi = 0.0;
    bool log = false;

    // The place of frequency f in pixels from the left edge of a graph `width` pixels wide.
    double place(double width, double f) const {
        if (log) return width * std::log(f / lo) / std::log(hi / lo);
        return width * (f - lo) / (hi - lo);
    }

    // The frequency at `x` pixels from the left edge of a graph `width` pixels wide.
    double frequencyAt(double width, double x) const {
        if (log) return lo * std::pow(hi / lo, x / width);
        return lo + (hi - lo) * x / width;
    }
    // Whether frequency f lies on the axis, between its edges.
    bool holds(double f) const { return f >= lo && f <= hi; }

    // Equal bit for bit (limits that are not a number equal when their bits do).
    bool operator==(const FrequencyAxis& o) const {
        return std::memcmp(&lo, &o.lo, sizeof lo) == 0 && std::memcmp(&hi, &o.hi, sizeof hi) == 0 &&
               log == o.log;
    }
    bool operator!=(const FrequencyAxis& o) const { return !(*this == o); }
};
