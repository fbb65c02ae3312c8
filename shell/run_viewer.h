// The top of a viewer: start-up, then the start screen and the main loop handing over by
// returning, until the program ends. Returns the exit code (0 on every normal way out).
#pragma once

#include "core/viewer.h"

int runViewer(Viewer& v);
