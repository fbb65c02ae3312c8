// Speed of the span and of many markers, each beside one page copy in the same run, on the
// stress sweep of 32767 points (both programs) loaded as a picked file is:
//   ZoomStep      one wheel step over the graph with the span already narrowed once: the axis
//                 narrowed (or widened back) around the graph's middle, the recompute and the
//                 full redraw the graph screen makes after it, steps in and out in turn;
//   EightMarkers  the marker redraw after a key moves the active one of eight markers by a
//                 point, the readout and the panel's marker table drawn with it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "apps/programs.h"
#include "bench/page_copy.h"
#include "core/viewer.h"
#include "display/redraw.h"
#include "shell/frequency_span.h"
#include "shell/graph_keys.h"
#include "shell/shell.h"
#include "tests/support/loaded_viewer.h"
#include "tests/support/sweep_files.h"

namespace {

const Program& programOf(int64_t i) {
    return i == 0 ? reflviewProgram() : transviewProgram();
}

std::unique_ptr<support::LoadedViewer> stressViewer(benchmark::State& state) {
    auto lv = std::make_unique<support::LoadedViewer>(programOf(state.range(0)));
    if (!lv->loadBytes(support::stressSweepFile(32767), "stress.s2p")) {
        state.SkipWithError("file refused");
        return nullptr;
    }
    state.SetLabel(std::string(lv->v.prog.name) + " stress sweep 32767 points");
    return lv;
}

void BM_SpanCopyPage(benchmark::State& state) {
    pageCopies(state);
}

void BM_ZoomStep(benchmark::State& state) {
    auto lv = stressViewer(state);
    if (!lv) return;
    Viewer& v = lv->v;
    const double middle = v.st.graphWidth / 2;
    zoomAxis(v, middle, +1);
    showSettingChange(v);
    int direction = +1;
    for (auto _ : state) {
        zoomAxis(v, middle, direction);
        showSettingChange(v);
        direction = -direction;
        benchmark::ClobberMemory();
    }
}

void BM_EightMarkers(benchmark::State& state) {
    auto lv = stressViewer(state);
    if (!lv) return;
    Viewer& v = lv->v;
    const std::string right("\0M", 2);  // the Right key: one point up
    const std::string left("\0K", 2);
    for (int i = 0; i < 6; ++i) {
        graphKey(v, "n");
        for (int k = 0; k < 50 * (i + 1); ++k) graphKey(v, right);
    }
    markerRedraw(v);
    int steps = 0;
    for (auto _ : state) {
        graphKey(v, (steps++ / 100) % 2 == 0 ? right : left);
        markerRedraw(v);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_SpanCopyPage);
BENCHMARK(BM_ZoomStep)->ArgName("transview")->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EightMarkers)->ArgName("transview")->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
