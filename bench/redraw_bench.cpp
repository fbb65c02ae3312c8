// Speed of the graph screen's two redraws - the full redraw after a change of a setting and the
// marker redraw while a marker is dragged - each program in its first display mode, measured
// beside one page copy in the same run.
//
// Each starts where the program stands once the file is picked on its start screen. Two kinds
// of file: the bundled examples, and files of 401, 801 and 32767 points written from circuit
// models: reflview a series R-L-C (5 ohms, 100 nH, 100 pF) from 1 to 100 MHz, transview a
// band-pass filter (centre 10.7 MHz, Q 20; S11 = S22 = 1 - S21) from 1 to 30 MHz with S12
// 40 dB below S21.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <memory>
#include <string>

#include "apps/programs.h"
#include "bench/page_copy.h"
#include "core/markers.h"
#include "core/program.h"
#include "core/viewer.h"
#include "display/redraw.h"
#include "platform/console.h"
#include "tests/support/loaded_viewer.h"

namespace {

// A sweep of n points from a circuit model as a measurement tool writes it: real and imaginary
// parts with 17 significant digits.
std::string modelFile(bool refl, int points) {
    std::string text =
        refl ? "! series R-L-C\n# HZ S RI R 50\n" : "! band-pass filter\n# HZ S RI R 50\n";
    const double fmin = 1e6, fmax = refl ? 100e6 : 30e6;
    char line[512];
    for (int k = 0; k < points; ++k) {
        const double f = fmin + (fmax - fmin) * k / (points - 1);
        const double w = 2 * 3.141592653589793 * f;
        if (refl) {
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

// The program as a user has it after picking the file: default scales, markers at 100 and
// 200 pixels, the first picture drawn.
struct Bench {
    explicit Bench(const Program& p) : lv(p) {}
    bool load(const std::string& name) { return lv.loadExample(name); }
    bool model(bool refl, int points) {
        return lv.loadBytes(modelFile(refl, points), refl ? "model.s1p" : "model.s2p");
    }
    support::LoadedViewer lv;
    Viewer& v = lv.v;
};

const Program& programOf(int64_t i) {
    return i == 0 ? reflviewProgram() : transviewProgram();
}

std::unique_ptr<Bench> modelBench(benchmark::State& state) {
    auto b = std::make_unique<Bench>(programOf(state.range(0)));
    if (!b->model(state.range(0) == 0, static_cast<int>(state.range(1)))) {
        state.SkipWithError("model file refused");
        return nullptr;
    }
    return b;
}

struct Example {
    const char* file;
    int program;  // 0 reflview, 1 transview
};
const Example kExamples[] = {{"series_rlc.s1p", 0},   {"capacitor_esr.s1p", 0},
                             {"inductor_srf.s1p", 0}, {"bandpass_filter.s2p", 1},
                             {"amplifier.s2p", 1},    {"bandpass_filter.s2p", 0}};

std::unique_ptr<Bench> exampleBench(benchmark::State& state) {
    const Example& e = kExamples[state.range(0)];
    auto b = std::make_unique<Bench>(programOf(e.program));
    if (!b->load(e.file)) {
        state.SkipWithError("example not readable");
        return nullptr;
    }
    state.SetLabel(std::string(b->v.prog.name) + " " + e.file + " " +
                   std::to_string(b->v.sd.pointCount) + " points");
    return b;
}

void fullRedraws(benchmark::State& state, Bench* b) {
    for (auto _ : state) {
        fullRedraw(b->v);
        benchmark::ClobberMemory();
    }
}

// A drag: the first marker moves one pixel at a time across the graph and back.
void markerRedraws(benchmark::State& state, Bench* b) {
    int offset = 100, step = 1;
    for (auto _ : state) {
        offset += step;
        if (offset == 800 || offset == 0) step = -step;
        b->v.st.marker1Offset = offset;
        b->v.st.marker1Index = markerIndex(b->v.st, b->v.sd, offset);
        markerRedraw(b->v);
        benchmark::ClobberMemory();
    }
}

void BM_RedrawCopyPage(benchmark::State& state) {
    pageCopies(state);
}

void BM_FullRedraw(benchmark::State& state) {
    if (auto b = modelBench(state)) fullRedraws(state, b.get());
}

void BM_MarkerRedraw(benchmark::State& state) {
    if (auto b = modelBench(state)) markerRedraws(state, b.get());
}

void BM_ExampleFullRedraw(benchmark::State& state) {
    if (auto b = exampleBench(state)) fullRedraws(state, b.get());
}

void BM_ExampleMarkerRedraw(benchmark::State& state) {
    if (auto b = exampleBench(state)) markerRedraws(state, b.get());
}

void pointCounts(benchmark::internal::Benchmark* bm) {
    bm->ArgNames({"transview", "points"});
    for (int prog : {0, 1})
        for (int n : {401, 801, 32767}) bm->Args({prog, n});
}

}  // namespace

BENCHMARK(BM_RedrawCopyPage);
BENCHMARK(BM_ExampleFullRedraw)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExampleMarkerRedraw)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRedraw)->Apply(pointCounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MarkerRedraw)->Apply(pointCounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawCopyPage)->Name("BM_RedrawCopyPage/again");
