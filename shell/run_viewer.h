// The top of a viewer: start-up, then the start screen and the main loop handing over by
// returning, until the program ends. Returns the exit code (0 on every normal way out).
#pragma once

#include <string>
#include <vector>

#include "core/viewer.h"

// What the program is started on: nothing (the chooser of the current directory), a
// measurement file (opened at once, as a pick in the chooser opens it, after making its
// folder the current directory) or a folder (its chooser). The path is relative to the
// current directory or absolute.
struct StartRequest {
    std::string path;  // empty: nothing
    // Files shown beside the first one once it is shown (relative to the current directory as
    // it was at the start).
    std::vector<std::string> more;
};

int runViewer(Viewer& v);
int runViewer(Viewer& v, const StartRequest& start);
