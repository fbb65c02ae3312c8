// Sweep and Trace: the data the graph draws. A Sweep is the frequencies of one loaded network;
// a Trace is one shown S-parameter of it, with the display mode's two quantities of every point.
// "Both parameters" are two traces; the stores of each are sized to its file.
#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/frequency_axis.h"

// The most points a file may hold: the largest value of the 16-bit point count.
constexpr int kMaxPoints = 32767;

struct Sweep {
    // Frequency in hertz of each point as read, and as shown: on the ideal linear or
    // logarithmic grid, or as read for a sweep of its own frequencies.
    std::vector<double> read;
    std::vector<double> plot;
    // True for a sweep that departs from the ideal grid (a segmented sweep): plot then holds
    // the file's own frequencies, and each point is drawn at its own frequency's place.
    bool ownFrequencies = false;
    bool logarithmic = false;  // the sweep law

    int count() const { return static_cast<int>(read.size()); }
    // The axis that spans the sweep with its own law.
    FrequencyAxis axis() const {
        if (read.empty()) return {};
        return {read.front(), read.back(), logarithmic};
    }
    // True where the points are spread evenly by index over the width: an ideal grid shown on
    // the axis of its own span and law.
    bool byIndex(const FrequencyAxis& a) const { return !ownFrequencies && a == axis(); }

    // The place of every point on the axis, in pixels from the graph's left edge; made on
    // demand and kept while the axis and the width stay.
    const std::vector<double>& places(const FrequencyAxis& a, double width) const {
        if (!(placesMade && placesAxis == a && placesWidth == width)) {
            places_.resize(plot.size());
            for (size_t k = 0; k < plot.size(); ++k) places_[k] = a.place(width, plot[k]);
            placesAxis = a;
            placesWidth = width;
            placesMade = true;
        }
        return places_;
    }
    // Whoever rewrites plot forgets the places, and the conversions made from the frequencies
    // shown before (plotVersion).
    void forgetPlaces() {
        placesMade = false;
        ++plotVersion;
    }
    uint64_t plotVersion = 0;

  private:
    mutable std::vector<double> places_;
    mutable FrequencyAxis placesAxis;
    mutable double placesWidth = 0.0;
    mutable bool placesMade = false;
};

constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();

// A number no trace's values have had before: every change of any trace's quantities takes the
// next one, so that two traces never share one.
inline uint64_t nextTraceVersion() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

// What a trace's q1 and q2 hold: every point converted in one display mode, with one
// group-delay aperture (0 in a mode that has none), from the trace's values and the sweep's
// frequencies as they were then. Mode -1: the trace holds no one conversion of every point.
struct ConversionStamp {
    int mode = -1;
    int aperture = 0;
    uint64_t plot = 0;
    bool operator==(const ConversionStamp& o) const {
        return mode == o.mode && aperture == o.aperture && plot == o.plot;
    }
};

class TraceSource;

struct Trace {
    int row = 1;  // S(row, col) of the file, ports counted from 1
    int col = 1;
    std::string label;  // "s21", "s12,3"
    const Sweep* sweep = nullptr;
    // False until the values of S(row, col) are in db and deg (a parameter that is not shown
    // yet is filled when it first is).
    bool filled = false;
    // The values as read, converted to magnitude in dB and angle in degrees.
    std::vector<float> db;
    std::vector<float> deg;
    // Reference impedance R0 of the parameter's port, in ohms.
    double refImpedance = 50.0;

    // Working stores of the conversions, made when a conversion first needs them and dropped
    // with the values: the series resistance and reactance in ohms (reflections), and the phase
    // followed from point 0 for the group delay (transmissions, quantities/transmission.cpp).
    std::vector<double> r;
    std::vector<double> x;
    bool impedanceMade = false;
    std::vector<double> turns;
    bool turnsMade = false;
    // The loaded records the values were filled from, which hold the network's other
    // parameters; nullptr for a trace of copied values (the memory).
    const TraceSource* source = nullptr;
    // The other three parameters of the two-port the trace is the transmission of, input port
    // col and output port row: S(col, col), S(col, row) and S(row, row) of each point, three a
    // point (NaN where the source has none), read from the source when a mode first needs them.
    std::vector<float> twoPortDb;
    std::vector<float> twoPortDeg;
    bool twoPortMade = false;

    // The display mode's first and second quantity of every point; kUndefined (NaN) wherever
    // a value is not defined, as a group delay whose aperture passes an end of the sweep.
    std::vector<double> q1;
    std::vector<double> q2;
    // How many points before and after a point its second quantity is worked from (a group
    // delay's aperture); 0 for a quantity of the point alone. Set by the conversion.
    int q2Before = 0;
    int q2After = 0;
    // Changes with every conversion into q1 and q2 (nextTraceVersion), so that a picture can
    // tell whether it still shows them.
    uint64_t version = 0;
    // The conversion every point of q1 and q2 holds (Program::convertPoints): a recompute
    // converts a trace again only when it asks for another one.
    ConversionStamp converted;

    // The curves' colours: the first quantity's (the left scale) and the second's (the right).
    int leftColour = 14;
    int rightColour = 10;

    int count() const { return static_cast<int>(db.size()); }

    // The points whose second quantity is defined while points 0 .. last hold values (every
    // point of a finished sweep): those whose points before and after lie among them. This is
    // the one rule of where a value exists; a value inside the stretch may still be not finite.
    // Empty (from > to) when there is none.
    void q2Stretch(int last, int& from, int& to) const {
        const int end = last < count() - 1 ? last : count() - 1;
        from = q2Before;
        to = end - q2After;
    }
    bool q2Defined(int m, int last) const {
        int from = 0, to = 0;
        q2Stretch(last, from, to);
        return m >= from && m <= to;
    }

    // New values: every store made from them is made again when next needed.
    void valuesChanged() {
        impedanceMade = false;
        turnsMade = false;
        twoPortMade = false;
        converted = ConversionStamp{};
        version = nextTraceVersion();
    }
    // Every store emptied, its memory given back.
    void clear() {
        Trace empty;
        empty.row = row;
        empty.col = col;
        empty.label = label;
        empty.sweep = sweep;
        empty.source = source;
        empty.version = nextTraceVersion();
        *this = std::move(empty);
    }
};
