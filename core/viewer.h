// Viewer: one running program - its table, its console and device, its one ViewerState and
// its one SweepData. Tests make a fresh Viewer per case.
#pragma once

#include "core/program.h"
#include "core/sweep_data.h"
#include "core/viewer_state.h"
#include "formats/touchstone.h"

class Console;
class Device;

struct Viewer {
    Viewer(const Program& p, Console& c, Device& d) : prog(p), con(c), dev(d) {}
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    const Program& prog;
    Console& con;
    Device& dev;
    ViewerState st;
    SweepData sd;
    // Every parameter of the loaded file, and the record the next load reads into; a file
    // that is taken swaps the two, so their storage serves load after load.
    Network network;
    Network networkRead;
};

// Every display mode's scale limits back to the program's defaults, as the start screen sets
// them before a file is picked.
void resetScales(Viewer& v);
