// Speed of the graph screen's two redraws - the full redraw after a change of a setting and the
// marker redraw while a marker is dragged - each program in its first display mode, measured
// beside one page copy in the same run.
//
// Each starts where the program stands once the file is picked on its start screen (default
// scales, markers at 100 and 200 pixels, the first picture drawn). Three kinds of file, named
// in each benchmark's name:
//   Example  the bundled examples (401 to 1601 points);
//   Smooth   circuit models at 401, 801 and 32767 points: reflview a series R-L-C from 1 to
//            100 MHz (one-port), transview a band-pass filter from 1 to 30 MHz (two-port);
//   Stress   the stress sweep at 401, 801 and 32767 points, both programs: a two-port file
//            whose phases turn half a circle from every point to the next, so that the phase
//            curves (and reflview's impedance curves) swing across the graph at every point.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "apps/programs.h"
#include "bench/marker_drag.h"
#include "bench/page_copy.h"
#include "core/markers.h"
#include "core/program.h"
#include "core/viewer.h"
#include "display/redraw.h"
#include "platform/console.h"
#include "tests/support/loaded_viewer.h"
#include "tests/support/sweep_files.h"

namespace {

const Program& programOf(int64_t i) {
    return i == 0 ? reflviewProgram() : transviewProgram();
}

struct Example {
    const char* file;
    int program;  // 0 reflview, 1 transview
};
const Example kExamples[] = {{"series_rlc.s1p", 0},   {"capacitor_esr.s1p", 0},
                             {"inductor_srf.s1p", 0}, {"bandpass_filter.s2p", 1},
                             {"amplifier.s2p", 1},    {"bandpass_filter.s2p", 0}};

void label(benchmark::State& state, const support::LoadedViewer& lv, const std::string& what) {
    state.SetLabel(std::string(lv.v.prog.name) + " " + what + " " +
                   std::to_string(lv.v.sd.pointCount) + " points");
}

std::unique_ptr<support::LoadedViewer> exampleViewer(benchmark::State& state) {
    const Example& e = kExamples[state.range(0)];
    auto lv = std::make_unique<support::LoadedViewer>(programOf(e.program));
    if (!lv->loadExample(e.file)) {
        state.SkipWithError("example not readable");
        return nullptr;
    }
    label(state, *lv, e.file);
    return lv;
}

// Arguments: program (0 reflview, 1 transview), points.
std::unique_ptr<support::LoadedViewer> fileViewer(benchmark::State& state, bool stress) {
    const bool refl = state.range(0) == 0;
    const int points = static_cast<int>(state.range(1));
    auto lv = std::make_unique<support::LoadedViewer>(programOf(state.range(0)));
    const bool ok = stress ? lv->loadBytes(support::stressSweepFile(points), "stress.s2p")
                           : lv->loadBytes(support::circuitModelFile(refl, points),
                                           refl ? "model.s1p" : "model.s2p");
    if (!ok) {
        state.SkipWithError("file refused");
        return nullptr;
    }
    label(state, *lv, stress ? "stress sweep" : "circuit model");
    return lv;
}

void fullRedraws(benchmark::State& state, support::LoadedViewer* lv) {
    if (!lv) return;
    for (auto _ : state) {
        fullRedraw(lv->v);
        benchmark::ClobberMemory();
    }
}

// A drag: the first marker moves one pixel at a time across the graph and back.
void markerRedraws(benchmark::State& state, support::LoadedViewer* lv) {
    if (lv) markerDragRedraws(state, lv->v);
}

void BM_RedrawCopyPage(benchmark::State& state) {
    pageCopies(state);
}

void BM_FullRedraw_Example(benchmark::State& state) {
    fullRedraws(state, exampleViewer(state).get());
}

void BM_MarkerRedraw_Example(benchmark::State& state) {
    markerRedraws(state, exampleViewer(state).get());
}

void BM_FullRedraw_Smooth(benchmark::State& state) {
    fullRedraws(state, fileViewer(state, false).get());
}

void BM_MarkerRedraw_Smooth(benchmark::State& state) {
    markerRedraws(state, fileViewer(state, false).get());
}

void BM_FullRedraw_Stress(benchmark::State& state) {
    fullRedraws(state, fileViewer(state, true).get());
}

void BM_MarkerRedraw_Stress(benchmark::State& state) {
    markerRedraws(state, fileViewer(state, true).get());
}

void pointCounts(benchmark::internal::Benchmark* bm) {
    bm->ArgNames({"transview", "points"});
    for (int prog : {0, 1})
        for (int n : {401, 801, 32767}) bm->Args({prog, n});
}

}  // namespace

BENCHMARK(BM_RedrawCopyPage);
BENCHMARK(BM_FullRedraw_Example)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MarkerRedraw_Example)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRedraw_Smooth)->Apply(pointCounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MarkerRedraw_Smooth)->Apply(pointCounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRedraw_Stress)->Apply(pointCounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MarkerRedraw_Stress)->Apply(pointCounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawCopyPage)->Name("BM_RedrawCopyPage/again");
