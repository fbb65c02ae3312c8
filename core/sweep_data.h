// SweepData: the one network a viewer has loaded - its sweep, the traces of its parameters the
// program may show, and which of them the graph shows now. The stores are sized to the file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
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

// The most traces the graph shows of one file at once.
constexpr int kMaxShownTraces = 2;

// The colours of the traces of one file in the order they are shown: the first quantity's and
// the second's. The first keeps the curves' yellow and green.
constexpr int kTraceColours[kMaxShownTraces][2] = {{14, 10}, {1, 2}};

// The most files the graph shows at once.
constexpr int kMaxFiles = 8;
// Each file's colours, by the colour place it was given when it was opened: a bright one for
// the first quantity and a darker shade of the same hue for the second. The first file keeps
// the curves' yellow and green; the others' palette entries are set when a second file opens
// (kFilePalette, shell).
constexpr int kFileColours[kMaxFiles][2] = {{14, 10}, {17, 18}, {19, 20}, {21, 22},
                                            {23, 24}, {25, 26}, {27, 28}, {29, 30}};
// The memory trace's dim colours.
constexpr int kMemoryColours[2] = {31, 32};

// One measurement file shown beside the active one: what SweepData holds of the active file.
// Making a file active swaps the two.
struct FileData {
    std::string name;  // as the legend and the title name it
    int16_t pointCount = 0;
    Sweep sweep;
    Trace param[2];
    // Its loading records, from which its traces are filled.
    std::unique_ptr<TraceSource> source;
    int32_t portCount = 1;
    int32_t portChoice = 1;
    int colourPlace = 0;  // its row of kFileColours
    // The trace shown (its index in param), -1 for none.
    int shownParam = -1;

    const Trace* shown() const { return shownParam >= 0 ? &param[shownParam] : nullptr; }
    Trace* shown() { return shownParam >= 0 ? &param[shownParam] : nullptr; }
};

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

    // The files shown beside the active one, in the order they were opened (the active one
    // has its own place among them: activePlace files come before it).
    std::vector<std::unique_ptr<FileData>> others;
    // The memory trace: a copy of a file's shown parameter, stored with `m`, converted for
    // every mode as the files are; nullptr when none is stored.
    std::unique_ptr<FileData> memory;
    int activePlace = 0;
    int activeColourPlace = 0;  // the active file's row of kFileColours
    int fileCount() const { return 1 + static_cast<int>(others.size()); }

    // Shows the first parameter, the second, or both (ParameterChoice); a choice of neither
    // shows nothing. A trace is filled from the loaded network when first shown, and every
    // shown trace takes the colours of its place. While more than one file is shown each shows
    // one parameter (a pair its first, a parameter its ports do not hold their first one), in
    // its file's colours.
    void show(int paramChoice);
};
