// The arithmetic of transmission measurements: gain, phase and group delay of a transmission.
#pragma once

#include "core/program.h"
#include "core/trace.h"
#include "core/viewer_state.h"

// Each converts points first .. end - 1 of a transmission trace, in rising order, into its q1
// and q2, as one display mode shows them.
void convertGainDb(const ConvertContext& ctx, Trace& t, int first,
                   int end);  // gain (dB) and phase (deg)
void convertGainRatio(const ConvertContext& ctx, Trace& t, int first,
                      int end);  // gain (ratio) and phase (deg)
// Gain (dB) and the group delay (us) over ctx.delayAperture points, written at the middle of
// the aperture that ends at each point; undefined (NaN) where the aperture passes an end of the
// sweep. The first delay converted after the trace's values changed follows the phases across
// the whole sweep once (the trace's turns), so that each point costs the same whatever the
// aperture.
void convertGainDelay(const ConvertContext& ctx, Trace& t, int first, int end);

// The widest aperture of a sweep of pointCount points: 16 % of the sweep, rounded to the nearest
// point with ties to even, and at least 1 (on a sweep of fewer than 5 points 16 % rounds to 0).
int32_t apertureLimit(int pointCount);

// Holds st.delayAperture within 16 % of a sweep of pointCount points: a wider one becomes
// apertureLimit(pointCount).
void holdApertureWithinSweep(ViewerState& st, int pointCount);
