// Viewer: one running program - its table, its console and device, its one ViewerState and
// its one SweepData, and what its graph screen's pages hold. Tests make a fresh Viewer per
// case.
#pragma once

#include "core/graph_pages.h"
#include "core/program.h"
#include "core/sweep_data.h"
#include "core/viewer_state.h"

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
    GraphPages graphPages;
};

// Every display mode's scale limits back to the program's defaults, as the start screen sets
// them before a file is picked.
void resetScales(Viewer& v);
