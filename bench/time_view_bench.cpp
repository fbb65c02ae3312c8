// Speed of the time view beside one page copy in the same run: the whole transform of a
// 32767-point sweep (grid, window, padding to 131072 points, the inverse FFT, the step), the
// full redraw of the step view with the response made, and the marker redraw after an arrow
// key there. The sweep is a real load of a Touchstone file written from the circuit model of
// a 50 ohm line with a 75 ohm section ending in a matched load, 10 MHz .. 32.767 GHz in 1 MHz
// steps: a harmonic grid, used as it is.
#include <benchmark/benchmark.h>
#include <kiss_fftr.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "bench/page_copy.h"
#include "core/viewer.h"
#include "display/graph_views.h"
#include "display/redraw.h"
#include "platform/console.h"
#include "quantities/time_domain.h"
#include "shell/graph_keys.h"
#include "shell/load_sweep.h"
#include "tests/support/null_device.h"

namespace {

constexpr int kPoints = 32767;

std::string sectionFile() {
    const double pi = 3.141592653589793;
    std::string text = "# HZ S MA R 50\n";
    char line[128];
    for (int k = 1; k <= kPoints; ++k) {
        const double f = 1e6 * k;
        const double t = std::tan(2 * pi * f * 1e-9);
        const std::complex<double> j(0, 1);
        const std::complex<double> z = 75.0 * (50.0 + j * 75.0 * t) / (75.0 + j * 50.0 * t);
        const std::complex<double> rho =
            (z - 50.0) / (z + 50.0) * std::exp(-j * 2.0 * pi * f * 1e-9);
        std::snprintf(line, sizeof line, "%.1f %.9g %.9g\n", f, std::abs(rho),
                      std::arg(rho) * 180 / pi);
        text += line;
    }
    return text;
}

struct Bench {
    Console con;
    support::NullDevice dev;
    Viewer v;
    bool ok = false;

    Bench() : v(reflviewProgram(), con, dev) {
        const std::string bytes = sectionFile();
        ok = loadSweep(v, bytes.data(), bytes.size(), "section.s1p").ok;
        if (!ok) return;
        v.prog.convertPoints(v.st, v.sd, 0, v.sd.pointCount);
        showGraphView(v, kStepView);
        fullRedraw(v);
    }
};

void BM_TimeTransform32767(benchmark::State& state) {
    Bench b;
    if (!b.ok) return state.SkipWithError("the sweep did not load");
    for (auto _ : state) {
        TimeResponse r;
        benchmark::DoNotOptimize(timeResponse(b.v.sd.active(), 6.0, r).step.data());
    }
}

void BM_TimeViewFullRedraw32767(benchmark::State& state) {
    Bench b;
    if (!b.ok) return state.SkipWithError("the sweep did not load");
    for (auto _ : state) fullRedraw(b.v);
}

void BM_TimeViewMarkerRedraw32767(benchmark::State& state) {
    Bench b;
    if (!b.ok) return state.SkipWithError("the sweep did not load");
    const std::string right("\0M", 2), left("\0K", 2);
    bool up = true;
    for (auto _ : state) {
        graphKey(b.v, up ? right : left);
        up = !up;
        markerRedraw(b.v);
    }
}

void BM_TimePageCopy(benchmark::State& state) {
    pageCopies(state);
}

}  // namespace

BENCHMARK(BM_TimeTransform32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeViewFullRedraw32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeViewMarkerRedraw32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimePageCopy)->Unit(benchmark::kMillisecond);

namespace {

// KissFFT's real inverse FFT alone, of the size the 32767-point sweep is padded to (131072),
// to set beside numpy's np.fft.irfft of the same size.
void BM_TimeKissInverseFft131072(benchmark::State& state) {
    constexpr int kSize = 131072;
    std::vector<kiss_fft_cpx> in(kSize / 2 + 1);
    for (int k = 0; k <= kSize / 2; ++k) in[k] = {std::cos(0.001f * k), std::sin(0.001f * k)};
    std::vector<kiss_fft_scalar> out(kSize);
    kiss_fftr_cfg cfg = kiss_fftr_alloc(kSize, 1, nullptr, nullptr);
    for (auto _ : state) {
        kiss_fftri(cfg, in.data(), out.data());
        benchmark::DoNotOptimize(out.data());
    }
    kiss_fftr_free(cfg);
}

}  // namespace

BENCHMARK(BM_TimeKissInverseFft131072)->Unit(benchmark::kMillisecond);
