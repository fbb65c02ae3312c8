// The time domain of a swept trace (see time_domain.h).
#include "quantities/time_domain.h"

#include <kiss_fft.h>
#include <kiss_fftr.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

using Complex = std::complex<double>;

// A sweep whose start lies above this part of its stop is seen in bandpass mode.
constexpr double kBandpassStart = 0.1;
// A sweep counts as already on a grid when every point lies this near it (parts of a step).
constexpr double kOnGrid = 1e-6;
// A gap between two points this many times the even step is too wide to interpolate across.
constexpr double kWidestGap = 10.0;
constexpr double kPi = 3.14159265358979323846;

// The size is a power of two of at least 64, since callers bring 16 points or more, so the real
// transform gets the even length it needs. For 201 points, 804 is passed at 1024.
int paddedSize(int points) {
    int n = 1;
    while (n < 4 * points) n *= 2;
    return n;
}

// True when freq runs strictly upwards with no gap too wide to interpolate across.
bool regular(const std::vector<double>& freq) {
    const int n = static_cast<int>(freq.size());
    // The mean step; n - 1 is not zero because makeTimeResponse turns short sweeps away first.
    const double even = (freq.back() - freq.front()) / (n - 1);
    if (!(even > 0) || !std::isfinite(even)) return false;
    for (int i = 1; i < n; ++i) {
        const double gap = freq[i] - freq[i - 1];
        // Written as a negation so that a NaN gap fails too, along with repeated and falling
        // frequencies; interpolate divides by these gaps.
        if (!(gap > 0) || gap > kWidestGap * even) return false;
    }
    return true;
}

// True when freq[i] = (first + i) df for every point.
bool onGrid(const std::vector<double>& freq, double df, double first) {
    for (size_t i = 0; i < freq.size(); ++i)
        if (std::abs(freq[i] - (first + static_cast<double>(i)) * df) > kOnGrid * df) return false;
    return true;
}

// The values at f_k = first + k df, k = 0 .. count-1, interpolated linearly between the
// points; below the first point between (0, dc) and it, above the last the last value.
std::vector<Complex> interpolate(const std::vector<double>& freq, const std::vector<Complex>& h,
                                 double first, double df, int count, Complex dc) {
    std::vector<Complex> out(count);
    const int n = static_cast<int>(freq.size());
    // j is kept from one k to the next because f only rises, so the whole grid takes a single walk
    // through the points.
    int j = 0;
    for (int k = 0; k < count; ++k) {
        const double f = first + k * df;
        if (f <= freq[0]) {
            // A sweep starting at 0 takes h[0] here instead of dividing by zero.
            const double a = freq[0] > 0 ? f / freq[0] : 1.0;
            out[k] = dc + a * (h[0] - dc);
            continue;
        }
        while (j < n - 2 && freq[j + 1] < f) ++j;
        // Also catches a last grid point that rounding has put a hair above the stop.
        if (f >= freq[n - 1]) {
            out[k] = h[n - 1];
            continue;
        }
        const double a = (f - freq[j]) / (freq[j + 1] - freq[j]);
        out[k] = h[j] + a * (h[j + 1] - h[j]);
    }
    return out;
}

void lowpass(const std::vector<double>& freq, const std::vector<Complex>& h, double beta,
             TimeResponse& r) {
    const int points = static_cast<int>(freq.size());
    // grid[k] is the value at k df, k = 0 .. n.
    std::vector<Complex> grid;
    double df = freq[1] - freq[0];
    // The harmonic number of the first point: 0 for 0, 10, 20 and 1 for 10, 20, 30. Any other
    // start, or uneven steps, leads to interpolation.
    const double first = df > 0 ? std::round(freq[0] / df) : -1;
    if (first == 0 && onGrid(freq, df, 0)) {
        grid = h;
        grid[0] = grid[0].real();
    } else {
        // The line through the two lowest points carried down to frequency 0: 0.9 at 10 and 0.8 at
        // 20 give 1.0. The imaginary part is dropped because a real time signal has a real DC
        // term.
        const Complex dc = (h[0] - freq[0] * (h[1] - h[0]) / (freq[1] - freq[0])).real();
        if (first == 1 && onGrid(freq, df, 1)) {
            grid.reserve(points + 1);
            grid.push_back(dc);
            grid.insert(grid.end(), h.begin(), h.end());
        } else {
            df = freq.back() / points;
            grid = interpolate(freq, h, df, df, points, dc);
            grid.insert(grid.begin(), dc);
        }
    }
    const int n = static_cast<int>(grid.size()) - 1;
    const int size = paddedSize(points);
    std::vector<kiss_fft_cpx> spectrum(size / 2 + 1, kiss_fft_cpx{0, 0});
    const double i0 = besselI0(beta);
    double weights = 0;
    for (int k = 0; k <= n && k <= size / 2; ++k) {
        const double u = static_cast<double>(k) / n;
        const double w = besselI0(beta * std::sqrt(std::max(0.0, 1 - u * u))) / i0;
        // Each bin above DC counts twice, as the real transform adds its conjugate at the negative
        // frequency. With beta 0 and three grid values of 1, out[0] and weights are both 5, so the
        // impulse reads 1.
        weights += k == 0 ? w : 2 * w;
        const Complex x = grid[k] * w;
        spectrum[k].r = static_cast<kiss_fft_scalar>(x.real());
        spectrum[k].i = static_cast<kiss_fft_scalar>(x.imag());
    }
    std::vector<kiss_fft_scalar> out(size);
    kiss_fftr_cfg cfg = kiss_fftr_alloc(size, 1, nullptr, nullptr);
    kiss_fftri(cfg, spectrum.data(), out.data());
    kiss_fftr_free(cfg);

    r.bandpass = false;
    // With 201 points and df = 10 MHz, size is 1024: steps of about 97.7 ps over a range of 100
    // ns.
    r.timeStep = 1.0 / (size * df);
    r.range = 1.0 / df;
    r.impulseRe.resize(size);
    r.impulseMag.resize(size);
    r.step.resize(size);
    double sum = 0;
    const double scale = 1.0 / weights;
    for (int m = 0; m < size; ++m) {
        const double v = out[m];  // kiss leaves out the 1/N
        // Divided by size, not by weights: over all m the other bins cancel and leave spectrum[0],
        // which is the DC value itself because the window is 1 at k = 0.
        sum += v / size;
        r.step[m] = sum;
        r.impulseRe[m] = v * scale;
        r.impulseMag[m] = std::abs(v * scale);
    }
}

void bandpass(const std::vector<double>& freq, const std::vector<Complex>& h, double beta,
              TimeResponse& r) {
    const int points = static_cast<int>(freq.size());
    const double df = (freq.back() - freq.front()) / (points - 1);
    // freq[0] / df need not be whole here: even steps are enough, wherever the band starts.
    std::vector<Complex> grid =
        onGrid(freq, df, freq[0] / df) ? h : interpolate(freq, h, freq[0], df, points, h[0]);
    const int size = paddedSize(points);
    std::vector<kiss_fft_cpx> in(size, kiss_fft_cpx{0, 0}), out(size);
    const double i0 = besselI0(beta);
    double weights = 0;
    for (int k = 0; k < points; ++k) {
        // u runs from -1 at the start through 0 at mid-band to 1 at the stop, so the window peaks
        // in the middle.
        const double u = 2.0 * k / (points - 1) - 1;
        const double w = besselI0(beta * std::sqrt(std::max(0.0, 1 - u * u))) / i0;
        // Counted once per point, unlike in lowpass: the complex transform adds no conjugate half.
        weights += w;
        const Complex x = grid[k] * w;
        // The band's first point goes into bin 0, so the real part belongs to the response shifted
        // down by the start frequency; the magnitude does not depend on that shift.
        in[k].r = static_cast<kiss_fft_scalar>(x.real());
        in[k].i = static_cast<kiss_fft_scalar>(x.imag());
    }
    kiss_fft_cfg cfg = kiss_fft_alloc(size, 1, nullptr, nullptr);
    kiss_fft(cfg, in.data(), out.data());
    kiss_fft_free(cfg);
    r.bandpass = true;
    r.timeStep = 1.0 / (size * df);
    r.range = 1.0 / df;
    r.impulseRe.resize(size);
    r.impulseMag.resize(size);
    r.step.clear();
    for (int m = 0; m < size; ++m) {
        const Complex v(out[m].r / weights, out[m].i / weights);
        r.impulseRe[m] = v.real();
        r.impulseMag[m] = std::abs(v);
    }
}

}  // namespace

// Each term comes from the one before by a factor q / k^2, which avoids large factorials. For x =
// 2, q is 1 and the terms 1, 1, 0.25, 0.028 already sum to about 2.278. The loop ends once a term
// no longer matters in double precision.
double besselI0(double x) {
    const double q = x * x / 4;
    double term = 1, sum = 1;
    for (int k = 1; k < 500 && term > 1e-17 * sum; ++k) {
        term *= q / (static_cast<double>(k) * k);
        sum += term;
    }
    return sum;
}

void makeTimeResponse(const std::vector<double>& freq, const std::vector<Complex>& h, double beta,
                      TimeResponse& r) {
    // Emptied before the checks, so a refused sweep leaves only the note and no earlier curves.
    r.note.clear();
    r.impulseRe.clear();
    r.impulseMag.clear();
    r.step.clear();
    r.timeStep = r.range = 0;
    if (static_cast<int>(freq.size()) < kMinTimePoints || h.size() != freq.size()) {
        r.note = "fewer than 16 points";
        return;
    }
    if (!regular(freq) || !(freq.front() >= 0)) {
        r.note = "sweep too irregular";
        return;
    }
    // A start of exactly a tenth of the stop still goes to lowpass.
    if (freq.front() > kBandpassStart * freq.back())
        bandpass(freq, h, beta, r);
    else
        lowpass(freq, h, beta, r);
}

const TimeResponse& timeResponse(const Trace& t, double beta, TimeResponse& r) {
    // r is reused only while all parts of its key match, so a change to the values that leaves
    // t.version alone would keep showing the old response.
    const uint64_t plot = t.sweep ? t.sweep->plotVersion : 0;
    if (r.made && r.trace == &t && r.traceVersion == t.version && r.plotVersion == plot &&
        r.beta == beta)
        return r;
    std::vector<double> freq;
    std::vector<Complex> h;
    // Without a sweep n is 0, and makeTimeResponse then answers with its note.
    const int n = t.sweep ? std::min(t.count(), t.sweep->count()) : 0;
    freq.reserve(n);
    h.reserve(n);
    for (int i = 0; i < n; ++i) {
        freq.push_back(t.sweep->read[i]);
        // From dB and degrees to a complex value: -20 dB at 90 degrees becomes 0.1i.
        h.push_back(std::polar(std::pow(10.0, t.db[i] / 20.0), t.deg[i] * kPi / 180.0));
    }
    makeTimeResponse(freq, h, beta, r);
    // The key is stored after a refusal too, so an unsuitable sweep is not examined again until
    // something changes.
    r.made = true;
    r.trace = &t;
    r.traceVersion = t.version;
    r.plotVersion = plot;
    r.beta = beta;
    return r;
}
