// The quantities of a transmission's two-port, worked from all four of its S-parameters: the
// trace is S(row, col), the transmission from input port col to output port row, and the other
// three are read through the trace's source.
#pragma once

#include "core/program.h"
#include "core/trace.h"

// The stability factors: Rollett's K (q1) and Edwards and Sinsky's mu (q2), both plain
// numbers; undefined (NaN) where the source lacks a parameter or a factor is not finite (no
// transmission back, S12 = 0).
void convertStability(const ConvertContext& ctx, Trace& t, int first, int end);
// The largest gain in dB, 10 log10 of the power ratio (q1): the maximum available gain
// |S21 / S12| (K - sqrt(K^2 - 1)) where K > 1, the maximum stable gain |S21 / S12| where not;
// and the gain |S21| in dB (q2).
void convertLargestGain(const ConvertContext& ctx, Trace& t, int first, int end);
