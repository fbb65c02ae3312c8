// The arithmetic of reflection measurements: series impedance from the reflection
// coefficient, and the two quantities of each reflection display mode.
#pragma once

#include "core/program.h"
#include "core/trace.h"

// Writes the trace's series resistance and reactance (r and x) for every point.
void computeImpedances(Trace& t);

// Each converts points first .. end - 1 of a reflection trace into its q1 and q2, as one
// display mode shows them. Zero resistances and reactances are first replaced by a tiny value,
// so that no quotient divides by zero; the impedances are made first when the trace has none.
void convertImpedance(const ConvertContext& ctx, Trace& t, int first,
                      int end);  // |z| (ohm) and arg(z) (deg)
void convertResistanceReactance(const ConvertContext& ctx, Trace& t, int first,
                                int end);  // Re(z) and Im(z) (ohm)
void convertSeriesCQ(const ConvertContext& ctx, Trace& t, int first,
                     int end);  // series C (pF) and Q
void convertSeriesLQ(const ConvertContext& ctx, Trace& t, int first,
                     int end);  // series L (nH) and Q
void convertS11Db(const ConvertContext& ctx, Trace& t, int first,
                  int end);  // |s| (dB) and arg(s) (deg)
void convertParallelCQ(const ConvertContext& ctx, Trace& t, int first,
                       int end);  // parallel C (pF) and Q
void convertParallelLQ(const ConvertContext& ctx, Trace& t, int first,
                       int end);  // parallel L (nH) and Q
void convertParallelCR(const ConvertContext& ctx, Trace& t, int first,
                       int end);  // C (pF), parallel R (ohm)
void convertParallelLR(const ConvertContext& ctx, Trace& t, int first,
                       int end);  // L (nH), parallel R (ohm)
void convertS11Ratio(const ConvertContext& ctx, Trace& t, int first,
                     int end);  // |s| (ratio) and arg(s)
// The standing-wave ratio (1 + |s|) / (1 - |s|), undefined where |s| >= 1, and the return loss
// -20 log10 |s| in dB.
void convertVswrReturnLoss(const ConvertContext& ctx, Trace& t, int first, int end);
