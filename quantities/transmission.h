// The arithmetic of transmission measurements: gain, phase and group delay of S21 and S12.
#pragma once

#include "core/sweep_data.h"
#include "core/viewer_state.h"

// Each converts points first .. end - 1, in rising order, into curve1/curve2 of s21 or s12 (and
// curve1B/curve2B of s12 when both are shown), as one display mode shows them.
void convertGainDb(ViewerState& st, SweepData& sd, int first,
                   int end);  // gain (dB) and phase (deg)
void convertGainRatio(ViewerState& st, SweepData& sd, int first,
                      int end);  // gain (ratio) and phase (deg)
// Gain (dB) and the group delay (us) over st.delayAperture points, written at the middle of
// the aperture that ends at each point. The first delay converted after a load follows the
// phases across the whole sweep once (the turns stores of SweepData), so that each point costs
// the same whatever the aperture.
void convertGainDelay(ViewerState& st, SweepData& sd, int first, int end);

// Drops the phases followed for the group delay, once a load (or any other writer) has
// rewritten the phase stores.
void forgetPhaseTurns(SweepData& sd);

// Holds st.delayAperture within 16 % of a sweep of pointCount points: a wider one becomes 16 %
// of the sweep, rounded to the nearest point with ties to even.
void holdApertureWithinSweep(ViewerState& st, int pointCount);
