// Loading a file into a viewer: the one step from a file's bytes to the sweep the graph shows,
// taken alike by the start screen, the tests, the benchmarks and the fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/viewer.h"
#include "formats/touchstone.h"

// The fewest points a viewer shows: two points make a curve (one segment) and a frequency span.
constexpr int kMinPoints = 2;

struct LoadOutcome {
    bool ok = false;
    std::string reason;  // why the file was refused: one line of at most 60 characters
};

// Told how far a load has come.
class LoadWatcher {
  public:
    virtual ~LoadWatcher() = default;
    // The reading has passed `bytes` of the file's `total` bytes (about once per MiB).
    virtual void reached(uint64_t bytes, uint64_t total) = 0;
};

// Reads the bytes of the named file (a version 1 file has the port count its name declares, or
// the program's filePorts) and, when the program can show them, fills the sweep as the graph
// needs it: the frequencies, the first parameter's trace (the second's is filled from the
// loaded file when first shown), the reference impedances and portCount (a file of more than
// two ports starts at the field's first choice), then the frequency range, the sweep law, the
// frequency grid, the axis and every point's quantities. A file whose ports do not hold the
// program's first parameter is refused with the program's reason; so is one with a value
// beyond the stores in any parameter the program may show. The markers follow their pixel
// offsets; no stepping runs, no limits are held for crossed and no marker is caught. A refused
// file leaves the loaded sweep - its point count, frequencies and traces - as it was.
// Of the loaded file every parameter the program may show is kept, converted to the stores'
// single precision as the file is read (the file's own numbers are not kept); the others are
// not kept at all. The watcher, when given, is told of the reading's progress.
LoadOutcome loadSweep(Viewer& v, const char* data, size_t size, const std::string& name,
                      LoadWatcher* watcher = nullptr);

// For a file of more than two ports, shows choice `choice` of the "Parameter:" field
// (core/port_choices.h; below the first is the last, beyond the last the first): its
// parameters in the first and second trace (filled from the loaded file, with their ports'
// reference impedances, at the next conversion), and paramChoice for one parameter or two.
// The caller recomputes the points. Does nothing for a file of one or two ports.
void showPortChoice(Viewer& v, int choice);
