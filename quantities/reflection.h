// The arithmetic of reflection measurements: series impedance from the reflection
// coefficient, and the two quantities of each reflection display mode.
#pragma once

#include "core/sweep_data.h"
#include "core/viewer_state.h"

// Writes r11/x11 for every point of the loaded sweep; r22/x22 of a file of two ports or more
// follow when a conversion first shows the second parameter.
void computeImpedances(const ViewerState& st, SweepData& sd);

// Each converts points first .. end - 1 into curve1/curve2 of s11 or s22 (and curve1B/curve2B of
// s22 when both are shown), as one display mode shows them. Zero resistances and reactances of
// the parameters shown are first replaced by a tiny value, so that no quotient divides by zero.
void convertImpedance(ViewerState& st, SweepData& sd, int first,
                      int end);  // |z| (ohm) and arg(z) (deg)
void convertResistanceReactance(ViewerState& st, SweepData& sd, int first,
                                int end);                                  // Re(z) and Im(z) (ohm)
void convertSeriesCQ(ViewerState& st, SweepData& sd, int first, int end);  // series C (pF) and Q
void convertSeriesLQ(ViewerState& st, SweepData& sd, int first, int end);  // series L (nH) and Q
void convertS11Db(ViewerState& st, SweepData& sd, int first, int end);  // |s| (dB) and arg(s) (deg)
void convertParallelCQ(ViewerState& st, SweepData& sd, int first,
                       int end);  // parallel C (pF) and Q
void convertParallelLQ(ViewerState& st, SweepData& sd, int first,
                       int end);  // parallel L (nH) and Q
void convertParallelCR(ViewerState& st, SweepData& sd, int first,
                       int end);  // C (pF), parallel R (ohm)
void convertParallelLR(ViewerState& st, SweepData& sd, int first,
                       int end);  // L (nH), parallel R (ohm)
void convertS11Ratio(ViewerState& st, SweepData& sd, int first, int end);  // |s| (ratio) and arg(s)
