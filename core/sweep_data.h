// SweepData: the one network a viewer has loaded - its sweep, the traces of its parameters the
// program may show, and which of them the graph shows now. The stores are sized to the file.
#pragma once

#include <cstdint>
#include <vector>

#include "core/trace.h"

// The loaded network as the loading step holds it: it fills a trace's values (its row and
// column) when the trace is first shown, so that a parameter nobody looks at costs nothing.
class TraceSource {
  public:
    virtual ~TraceSource() = default;
    // S(t.row, t.col) of every point into t.db and t.deg, with the port's reference impedance.
    virtual void fill(Trace& t) const = 0;
};

// The most traces the graph shows at once.
constexpr int kMaxShownTraces = 2;

// The colours of the traces in the order they are shown: the first quantity's and the
// second's. The first keeps the curves' yellow and green.
constexpr int kTraceColours[kMaxShownTraces][2] = {{14, 10}, {1, 2}};

struct SweepData {
    SweepData() {
        for (Trace& t : param) t.sweep = &sweep;
    }
    SweepData(const SweepData&) = delete;
    SweepData& operator=(const SweepData&) = delete;

    int16_t pointCount = 401;
    Sweep sweep;

    // The program's first and second parameter of the loaded file (for a file of more ports,
    // of the "Parameter:" field's choice). The second is filled from source when first shown.
    Trace param[2];
    const TraceSource* source = nullptr;

    // The traces shown, by their index in param, in order: the first is the one the markers
    // stand on and the readout reads.
    int shownCount = 1;
    int shownIndex[kMaxShownTraces] = {0, 1};

    Trace& shown(int i) { return param[shownIndex[i]]; }
    const Trace& shown(int i) const { return param[shownIndex[i]]; }
    const Trace& active() const { return shown(0); }

    // Shows the first parameter, the second, or both (ParameterChoice); a choice of neither
    // shows nothing. A trace is filled from the loaded network when first shown, and every
    // shown trace takes the colours of its place.
    void show(int paramChoice);
};
