// transview's arithmetic: gain, phase and group delay of S21 and S12.
#pragma once

#include "core/sweep_data.h"
#include "core/viewer_state.h"

// Converts point st.pointIdx into curve1/curve2 (and curve1B/curve2B when both are shown).
void convertPointTrans(ViewerState& st, SweepData& sd);
