// Touchstone files of any number of points, written as measurement tools write them (17
// significant digits), for the tests and benchmarks of long sweeps. Two kinds: smooth sweeps
// from circuit models, and the stress sweep, whose phases turn by half a circle from every
// point to the next, so that each phase curve, and every curve derived from a phase, swings
// across the graph at every point.
#pragma once

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>

namespace support {

// A series R-L-C (5 ohms, 100 nH, 100 pF) from 1 to 100 MHz as a one-port file, or a band-pass
// filter (centre 10.7 MHz, Q 20; S11 = S22 = 1 - S21, S12 40 dB below S21) from 1 to 30 MHz as
// a two-port file; real and imaginary parts.
inline std::string circuitModelFile(bool seriesRlc, int points) {
    std::string text =
        seriesRlc ? "! series R-L-C\n# HZ S RI R 50\n" : "! band-pass filter\n# HZ S RI R 50\n";
    const double fmin = 1e6, fmax = seriesRlc ? 100e6 : 30e6;
    char line[512];
    for (int k = 0; k < points; ++k) {
        const double f = fmin + (fmax - fmin) * k / (points - 1);
        const double w = 2 * 3.141592653589793 * f;
        if (seriesRlc) {
            const std::complex<double> z(5.0, w * 100e-9 - 1 / (w * 100e-12));
            const std::complex<double> s11 = (z - 50.0) / (z + 50.0);
            std::snprintf(line, sizeof line, "%.17g %.17g %.17g\n", f, s11.real(), s11.imag());
        } else {
            const double f0 = 10.7e6, q = 20;
            const std::complex<double> s21 = 1.0 / std::complex<double>(1.0, q * (f / f0 - f0 / f));
            const std::complex<double> s11 = 1.0 - s21, s12 = s21 * 0.01;
            std::snprintf(line, sizeof line,
                          "%.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n", f, s11.real(),
                          s11.imag(), s21.real(), s21.imag(), s12.real(), s12.imag(), s11.real(),
                          s11.imag());
        }
        text += line;
    }
    return text;
}

// The stress sweep: a two-port file from 1 to 100 MHz in dB and degrees. Every parameter's
// phase turns by 180.25 degrees from each point to the next; the magnitudes are smooth (a
// band-pass shape for S21 and S12, a dip for S11 and S22). With `segmented` the first half of
// the points covers 1 to 30 MHz and the second half 30 to 100 MHz, as an analyzer's segmented
// sweep does, so that the points are shown at their own frequencies.
inline std::string stressSweepFile(int points, bool segmented = false) {
    std::string text = "! phase turning half a circle per point\n# HZ S DB R 50\n";
    char line[512];
    const int half = points / 2;
    for (int k = 0; k < points; ++k) {
        double f;
        if (!segmented)
            f = 1e6 + 99e6 * k / (points - 1);
        else if (k < half)
            f = 1e6 + 29e6 * k / half;
        else
            f = 30e6 + 70e6 * (k - half) / (points - 1 - half);
        const double x = (f - 50e6) / 10e6;
        const double gain = -10.0 * std::log10(1.0 + x * x * x * x);
        // The phase turned by 180.25 degrees per point from `start`, in -180 .. 180.
        auto phase = [k](double start) {
            const double turn = std::fmod(start + 180.25 * k, 360.0);
            return turn > 180.0 ? turn - 360.0 : turn;
        };
        const double match = -3.0 - 17.0 / (1.0 + x * x);
        std::snprintf(line, sizeof line, "%.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n",
                      f, match, phase(0), gain, phase(30), gain - 40, phase(90), match + 1,
                      phase(150));
        text += line;
    }
    return text;
}

// A many-port coupler-like network of `ports` ports (3 or more) from 10 MHz to 20 GHz as a
// version 1 file in real and imaginary parts with 9 significant digits, as network analyzers
// write them: each row of the matrix starting a line and wrapping after four pairs. Every
// S(i, j) is a smooth magnitude falling with |i - j| and with frequency, turning its phase
// with frequency by an amount of its own. 16 ports and 32767 points make about 225 MB (215
// MiB); 8192 points about 56 MB.
inline std::string manyPortFile(int ports, int points) {
    std::string text = "! many-port benchmark network\n# HZ S RI R 50\n";
    text.reserve(static_cast<size_t>(points) * static_cast<size_t>(ports * ports) * 27);
    char number[40];
    for (int k = 0; k < points; ++k) {
        const double f = 10e6 + (20e9 - 10e6) * k / (points > 1 ? points - 1 : 1);
        std::snprintf(number, sizeof number, "%.9g", f);
        text += number;
        const double x = f / 20e9;
        for (int i = 0; i < ports; ++i) {
            for (int j = 0; j < ports; ++j) {
                const int apart = i > j ? i - j : j - i;
                const double mag = (apart == 0 ? 0.1 + 0.2 * x : 0.7 / (1 + apart)) *
                                   std::exp(-0.3 * x * (1 + 0.1 * (i + j)));
                const double turn = -2 * 3.14159265358979 * x * (3 + apart + 0.5 * i);
                std::snprintf(number, sizeof number, " %.9g %.9g", mag * std::cos(turn),
                              mag * std::sin(turn));
                text += number;
                if (j % 4 == 3 || j == ports - 1) text += "\n";
            }
        }
    }
    return text;
}

}  // namespace support
