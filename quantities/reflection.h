// reflview's arithmetic: series impedance from the reflection coefficient, and the displayed
// quantities of every display mode.
#pragma once

#include "core/sweep_data.h"
#include "core/viewer_state.h"

// Writes r11/x11 (and r22/x22 for a two-port file) for every point of the loaded sweep.
void computeImpedances(const ViewerState& st, SweepData& sd);
// reflview's step of a load: the first parameter shown, and the impedances of every point.
void prepareSweepRefl(ViewerState& st, SweepData& sd);
// Converts point st.pointIdx into curve1/curve2 (and curve1B/curve2B when both are shown).
void convertPointRefl(ViewerState& st, SweepData& sd);
