// The difference view: every file shown as its value minus the memory trace's at the same
// frequency, the memory's values taken linearly between its points and undefined outside its
// frequencies; an angle's difference wrapped to -180 ... 180 degrees, and a ratio (a magnitude
// shown as a ratio) divided by the memory's instead.
#pragma once

#include "core/program.h"
#include "core/trace.h"
#include "core/viewer_state.h"

// How a mode's quantities are compared with the memory's.
struct DifferenceRule {
    bool leftRatio;   // the first quantity is a ratio: data / memory
    bool rightAngle;  // the second quantity is an angle: wrapped difference
};
DifferenceRule differenceRule(const DisplayMode& md);

// False for a mode whose first scale is logarithmic: a difference has no place on it.
bool differenceShown(const DisplayMode& md);

// Points first .. end - 1 of the trace's q1 and q2 made the difference with the memory's
// (converted for the same mode).
void subtractMemory(Trace& t, const Trace& memory, const DifferenceRule& rule, int first, int end);

// The memory taken off points first .. end - 1 of the active file's shown traces and every
// point of the other files', where the difference view is on (st.difference, a memory stored,
// a mode that has it). The traces must have just been converted.
void applyDifference(const Program& prog, const ViewerState& st, SweepData& sd, int first, int end);
