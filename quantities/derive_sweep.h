// After a successful read: the frequency range, the sweep law, the ideal frequency grid and
// every point converted into the displayed quantities.
#pragma once

#include "core/program.h"
#include "core/sweep_data.h"
#include "core/viewer_state.h"

void deriveSweep(const Program& prog, ViewerState& st, SweepData& sd, int nRead);

// Converts every point (pointIdx 0 .. pointCount - 1) and leaves pointIdx at 0.
void recomputeAllPoints(const Program& prog, ViewerState& st, SweepData& sd);
