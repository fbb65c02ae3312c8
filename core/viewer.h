// Viewer: one running program - its table, its console and device, its one ViewerState and
// its one SweepData, and what its graph screen's pages hold. Tests make a fresh Viewer per
// case.
#pragma once

#include <memory>

#include "core/graph_pages.h"
#include "core/limit_lines.h"
#include "core/preferences.h"
#include "core/program.h"
#include "core/sweep_data.h"
#include "core/time_response.h"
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
    // The records of the loading step (shell/load_sweep.h: every parameter of the loaded
    // file, and the record the next load reads into), kept with the viewer so that their
    // storage serves load after load. The sweep's traces are filled from them.
    std::unique_ptr<TraceSource> loadRecords;
    GraphPages graphPages;
    // What the settings file asks of this run; the defaults when none was read.
    Preferences prefs;
    // The time view's response of the active trace, made again when it changed.
    TimeResponse timeResponse;
    // The limit lines of --limits, drawn over the curves; none when not given.
    LimitLines limits;
};

// Every display mode's scale limits back to the program's defaults, as the start screen sets
// them before a file is picked.
void resetScales(Viewer& v);
