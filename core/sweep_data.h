// SweepData: the one frequency sweep a viewer has loaded, with the per-point quantities the
// graph shows. Every store is allocated once, at its full size, when the record is made;
// loading and recomputing never allocate. A load overwrites entries in place: entries past the
// new pointCount keep what an earlier file or computation left there.
#pragma once

#include <cstdint>
#include <vector>

// The most points a file may hold: the largest value of the 16-bit point count.
constexpr int kMaxPoints = 32767;
// Every store has this many entries, so that index kMaxPoints is still inside each one.
constexpr int kStoreSize = kMaxPoints + 1;

struct SweepData {
    int16_t pointCount = 401;

    // Frequency in hertz of each point as read, and as shown: on the ideal linear or
    // logarithmic grid, or as read for a sweep of its own frequencies.
    std::vector<double> freqRead = std::vector<double>(kStoreSize, 0.0);
    std::vector<double> freqPlot = std::vector<double>(kStoreSize, 0.0);
    // True for a sweep that departs from the ideal grid (a segmented sweep): freqPlot then
    // holds the file's own frequencies, and pointX each point's place on the frequency axis in
    // pixels from the graph's left edge. Otherwise the points are spread evenly by index.
    bool ownFrequencies = false;
    std::vector<double> pointX = std::vector<double>(kStoreSize, 0.0);

    // Raw S-parameters as read, converted to magnitude in dB and angle in degrees.
    // A reflection program fills s11 and (two-port files) s22; a transmission program s21 and
    // s12.
    std::vector<float> s11Db = std::vector<float>(kStoreSize, 0.0f);
    std::vector<float> s11Deg = std::vector<float>(kStoreSize, 0.0f);
    std::vector<float> s22Db = std::vector<float>(kStoreSize, 0.0f);
    std::vector<float> s22Deg = std::vector<float>(kStoreSize, 0.0f);
    std::vector<float> s21Db = std::vector<float>(kStoreSize, 0.0f);
    std::vector<float> s21Deg = std::vector<float>(kStoreSize, 0.0f);
    std::vector<float> s12Db = std::vector<float>(kStoreSize, 0.0f);
    std::vector<float> s12Deg = std::vector<float>(kStoreSize, 0.0f);

    // A load converts the second parameter's values (s22, s12) only when a conversion first
    // shows them: until then secondPending holds the loaded file's record and the function
    // that fills those stores from it (and sets whatever follows the stores to be made again).
    struct PendingStores {
        const void* source = nullptr;
        void (*fill)(const void* source, SweepData& sd) = nullptr;
    };
    PendingStores secondPending;
    void fillPendingSecond() {
        if (secondPending.fill == nullptr) return;
        const PendingStores p = secondPending;
        secondPending = PendingStores();
        p.fill(p.source, *this);
    }

    // The phase of s21 and s12 followed from point 0 to each point, for the group delay of a
    // transmission: the whole turns of the steps between neighbouring points, each step taken
    // the short way, summed (exact integers; a step whose turn is unknown or too large to add
    // exactly is marked in the sum instead, see quantities/transmission.cpp). They cover the
    // first turnsPoints points; made on demand, and forgotten when a load rewrites the phases
    // (whoever writes the phase stores otherwise sets turnsPoints to 0).
    std::vector<double> s21Turns = std::vector<double>(kStoreSize, 0.0);
    std::vector<double> s12Turns = std::vector<double>(kStoreSize, 0.0);
    int turnsPoints = 0;

    // Series resistance and reactance in ohms from s11 and s22 (reflection programs).
    std::vector<double> r11 = std::vector<double>(kStoreSize, 0.0);
    std::vector<double> x11 = std::vector<double>(kStoreSize, 0.0);
    std::vector<double> r22 = std::vector<double>(kStoreSize, 0.0);
    std::vector<double> x22 = std::vector<double>(kStoreSize, 0.0);
    // True while r11 and x11 (r22 and x22) do not yet hold the impedance of the first (second)
    // parameter's stores: they are computed when a conversion first shows it. A file opens on
    // its first parameter, so a load leaves the second's for later.
    bool s11ImpedancePending = false;
    bool s22ImpedancePending = false;

    // The displayed quantities: first and second quantity of the first shown parameter, and
    // of the second parameter when both are shown.
    std::vector<double> curve1 = std::vector<double>(kStoreSize, 0.0);
    std::vector<double> curve2 = std::vector<double>(kStoreSize, 0.0);
    std::vector<double> curve1B = std::vector<double>(kStoreSize, 0.0);
    std::vector<double> curve2B = std::vector<double>(kStoreSize, 0.0);

    // Reference impedance R0 of the loaded file's first port, and of its second, in ohms.
    double refImpedance = 50.0;
    double refImpedance2 = 50.0;
};
