// The time domain of a swept trace: its impulse and step responses.
//
// Lowpass mode (a sweep that starts at or near DC). The sweep is put on a harmonic grid
// f_k = k df, k = 0 .. n, from DC: a sweep already on one is used as it is; otherwise the real
// and imaginary parts are interpolated linearly onto the grid with df = stop / points, and the
// DC value is extrapolated from the two lowest points and taken real. The grid's values are
// weighted by the half Kaiser window largest at DC, w_k = I0(beta sqrt(1 - (k/n)^2)) / I0(beta)
// (beta 0: rectangular), zero-padded to N, the least power of two that is at least four times
// the points, and transformed with a real inverse FFT: h[m] = (1/N)(X_0 + 2 Re sum X_k e^...).
// The impulse is h scaled by N / (w_0 + 2 sum_{k>0} w_k), so that a unit reflection at one
// time point reads 1; the step is the running sum of the unscaled h, which ends at the DC
// value (a constant reflection rho gives a step of rho). Times run m / (N df), m = 0 .. N-1,
// up to the unambiguous range 1 / df.
//
// Bandpass mode (a sweep whose start lies above a tenth of its stop): the points are put on an
// even grid from start to stop, weighted by the full Kaiser window centred on the band,
// zero-padded and transformed with a complex inverse FFT; only the impulse is made (its
// magnitude, and the real part of the complex response).
#pragma once

#include <complex>
#include <vector>

#include "core/time_response.h"
#include "core/trace.h"

// The fewest points a sweep needs to be seen over time.
constexpr int kMinTimePoints = 16;

// I0, the modified Bessel function of the first kind of order zero (its power series).
double besselI0(double x);

// The response of the values at the frequencies into r (made anew whatever r held).
void makeTimeResponse(const std::vector<double>& freq, const std::vector<std::complex<double>>& h,
                      double beta, TimeResponse& r);

// The trace's response, made only when the trace, its sweep's frequencies or beta changed
// since r was made.
const TimeResponse& timeResponse(const Trace& t, double beta, TimeResponse& r);
