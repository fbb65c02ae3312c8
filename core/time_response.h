// TimeResponse: a trace seen over time - its impulse and step responses as the transform of
// quantities/time_domain.h makes them, with what they were made from, so that a redraw makes
// them again only when the trace, its sweep or the window changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TimeResponse {
    // What it was made from: the trace's version and sweep's plot version, the window's beta.
    uint64_t traceVersion = 0;
    uint64_t plotVersion = 0;
    double beta = -1.0;
    const void* trace = nullptr;
    bool made = false;

    // Empty when the response could be made; otherwise the reason, as the view shows it.
    std::string note;
    // True for a sweep far from DC: only the impulse's magnitude is made (impulseRe holds the
    // real part of the complex response, step stays empty).
    bool bandpass = false;
    double timeStep = 0.0;  // seconds between two points
    double range = 0.0;     // the unambiguous range 1 / (frequency step), in seconds
    // Every point from time 0 up to the range (exclusive).
    std::vector<double> impulseRe;
    std::vector<double> impulseMag;
    std::vector<double> step;

    int count() const { return static_cast<int>(impulseRe.size()); }
    double time(int k) const { return k * timeStep; }
};
