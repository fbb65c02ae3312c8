// Loading a file into a viewer: the one step from a file's bytes to the sweep the graph shows,
// taken alike by the start screen, the tests, the benchmarks and the fuzz targets.
#pragma once

#include <cstddef>
#include <string>

#include "core/viewer.h"
#include "formats/touchstone.h"

// The fewest points a viewer shows.
constexpr int kMinPoints = 50;

struct LoadOutcome {
    bool ok = false;
    std::string reason;  // why the file was refused: one line of at most 60 characters
};

// Reads the bytes of the named file (the name gives the port count, as the program's table
// says) and, when the program can show them, fills the sweep as the graph needs it: the
// frequencies, the raw stores of the program's parameters, the reference impedance and
// portCount, then the frequency range, the sweep law, the frequency grid and every point's
// quantities. The markers follow their pixel offsets; no stepping runs, no limits are held
// for crossed and no marker is caught. A refused file leaves the loaded sweep - its point
// count, frequencies, raw and derived stores - as it was.
LoadOutcome loadSweep(Viewer& v, const char* data, size_t size, const std::string& name);

// Every parameter of the file loaded last; nullptr before the first load.
const Network* loadedNetwork(const Viewer& v);

// One pair of the file's format in dB and degrees, rounded to the stores' single precision;
// false when either is not finite there.
bool pairToDbDeg(PairFormat format, const ParameterPair& pair, float& db, float& deg);
