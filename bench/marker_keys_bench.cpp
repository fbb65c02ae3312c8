// Speed of the marker searches and of autoscale, each measured beside the marker redraw they
// are followed by, on sweeps of 801 and 32767 points written from circuit models and loaded as
// a picked file is: reflview a series R-L-C (5 ohms, 100 nH, 100 pF) from 1 to 100 MHz, shown
// as |s11| in dB (mode 4), transview a band-pass filter (centre 10.7 MHz, Q 20) from 1 to
// 30 MHz. The walk to the next peak (valley) starts on the curve's one peak (valley), so that
// it goes round the whole sweep before it finds it again: the longest walk there is.
#include <benchmark/benchmark.h>

#include <complex>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "apps/programs.h"
#include "core/program.h"
#include "core/viewer.h"
#include "display/redraw.h"
#include "platform/console.h"
#include "platform/device.h"
#include "quantities/derive_sweep.h"
#include "quantities/marker_search.h"
#include "shell/graph_keys.h"
#include "shell/load_sweep.h"
#include "tests/support/null_device.h"

namespace {

struct Bench {
    Console con;
    support::NullDevice dev;
    Viewer v;

    Bench(const Program& p, int points) : v(p, con, dev) {
        restoreAll();
        const bool refl = &p == &reflviewProgram();
        const double fmin = 1e6, fmax = refl ? 100e6 : 30e6;
        std::string text = "# HZ S RI R 50\n";
        char line[256];
        for (int k = 0; k < points; ++k) {
            const double f = fmin + (fmax - fmin) * k / (points - 1);
            const double w = 2 * 3.141592653589793 * f;
            if (refl) {
                const std::complex<double> z(5.0, w * 100e-9 - 1 / (w * 100e-12));
                const std::complex<double> s11 = (z - 50.0) / (z + 50.0);
                std::snprintf(line, sizeof line, "%.17g %.17g %.17g\n", f, s11.real(), s11.imag());
            } else {
                const double f0 = 10.7e6, q = 20;
                const std::complex<double> s21 =
                    1.0 / std::complex<double>(1.0, q * (f / f0 - f0 / f));
                const std::complex<double> s12 = s21 * 0.01;
                std::snprintf(line, sizeof line, "%.17g 0 0 %.17g %.17g %.17g %.17g 0 0\n", f,
                              s21.real(), s21.imag(), s12.real(), s12.imag());
            }
            text += line;
        }
        if (!loadSweep(v, text.data(), text.size(), refl ? "model.s1p" : "model.s2p").ok)
            std::abort();
        if (refl) {
            v.st.displayMode = 4;
            recomputeAllPoints(v.prog, v.st, v.sd);
        }
        fullRedraw(v);
    }

    void restoreAll() {
        for (int m = 0; m < v.prog.modeCount; ++m) {
            v.st.displayMode = m;
            restoreDefaultScales(v.prog, v.st);
        }
        v.st.displayMode = 0;
    }
};

const Program& programOf(int64_t i) {
    return i == 0 ? reflviewProgram() : transviewProgram();
}

std::unique_ptr<Bench> benchOf(benchmark::State& state) {
    auto b = std::make_unique<Bench>(programOf(state.range(0)), static_cast<int>(state.range(1)));
    state.SetLabel(std::string(b->v.prog.name) + " mode " + std::to_string(b->v.st.displayMode));
    return b;
}

// The marker redraw each key is followed by: the first marker stepping one point at a time.
void BM_KeyMarkerRedraw(benchmark::State& state) {
    auto b = benchOf(state);
    int step = 1;
    for (auto _ : state) {
        const int k = b->v.st.markers[0].index + step;
        if (k <= 0 || k >= b->v.sd.pointCount - 1) step = -step;
        moveMarker(b->v.st, b->v.sd, 0, k);
        markerRedraw(b->v);
        benchmark::ClobberMemory();
    }
}

void BM_SearchLargest(benchmark::State& state) {
    auto b = benchOf(state);
    for (auto _ : state) {
        searchMarker(b->v.st, b->v.sd, MarkerSearch::Largest);
        benchmark::DoNotOptimize(b->v.st.markers[0].index);
    }
}

// From the curve's one peak (transview's gain) or valley (reflview's |s11|) round to itself.
void BM_SearchNextRoundTheSweep(benchmark::State& state) {
    auto b = benchOf(state);
    const SweepData& sd = b->v.sd;
    const double* curve = sd.active().q1.data();
    const bool peaks = b->v.prog.mode(b->v.st.displayMode).band == BandSearch::PeakDb;
    auto next = [&](int from) {
        return peaks ? nextPeak(curve, sd.pointCount, from)
                     : nextValley(curve, sd.pointCount, from);
    };
    const int start = next(-1);
    if (next(start) != start) {
        state.SkipWithError("the model curve has more than one peak or valley");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(next(start));
        benchmark::ClobberMemory();
    }
}

void BM_SearchBand(benchmark::State& state) {
    auto b = benchOf(state);
    for (auto _ : state) {
        placeBandMarkers(b->v.prog, b->v.st, b->v.sd);
        benchmark::DoNotOptimize(b->v.st.markers[1].index);
    }
}

void BM_Autoscale(benchmark::State& state) {
    auto b = benchOf(state);
    for (auto _ : state) {
        autoscaleScales(b->v.prog, b->v.st, b->v.sd);
        benchmark::DoNotOptimize(b->v.st.scale1Max[b->v.st.displayMode]);
        benchmark::ClobberMemory();
    }
}

void pointCounts(benchmark::internal::Benchmark* bm) {
    bm->ArgNames({"transview", "points"});
    for (int prog : {0, 1})
        for (int n : {801, 32767}) bm->Args({prog, n});
}

}  // namespace

BENCHMARK(BM_KeyMarkerRedraw)->Apply(pointCounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchLargest)->Apply(pointCounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchNextRoundTheSweep)->Apply(pointCounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchBand)->Apply(pointCounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Autoscale)->Apply(pointCounts)->Unit(benchmark::kMicrosecond);
