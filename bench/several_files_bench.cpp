// Several files on one graph: eight 32767-point stress sweeps shown together (the full redraw
// with the curves as they were, as after a dialog or a highlight, and after a change of a scale,
// which draws every curve again; the marker redraw of a drag step), and the cost of adding one
// such file beside another, measured beside a page copy and beside the bare number scan of the
// same file's bytes in the same run.
//
// The state is the one the graph screen leaves: the first file picked, the others added as the
// command line or `o` adds them, every file recomputed and the first picture drawn.
#include <benchmark/benchmark.h>
#include <fast_float/fast_float.h>

#include <fstream>
#include <memory>
#include <string>

#include "apps/programs.h"
#include "bench/marker_drag.h"
#include "bench/number_scan.h"
#include "bench/page_copy.h"
#include "core/markers.h"
#include "core/viewer.h"
#include "display/redraw.h"
#include "platform/files.h"
#include "quantities/derive_sweep.h"
#include "shell/several_files.h"
#include "tests/support/loaded_viewer.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sweep_files.h"

namespace {

constexpr int kPoints = 32767;

const Program& programOf(int64_t i) {
    return i == 0 ? reflviewProgram() : transviewProgram();
}

// The stress sweep's file, written once into a scratch folder.
const std::string& stressPath() {
    static support::ScratchDir dir;
    static const std::string path = [] {
        const std::string p = dir.file("stress.s2p");
        std::ofstream(p, std::ios::binary) << support::stressSweepFile(kPoints);
        return p;
    }();
    return path;
}

// A viewer showing `files` copies of the stress sweep, the first picture drawn.
std::unique_ptr<support::LoadedViewer> filesViewer(benchmark::State& state, int files) {
    auto lv = std::make_unique<support::LoadedViewer>(programOf(state.range(0)));
    if (!lv->loadBytes(support::stressSweepFile(kPoints), "stress.s2p")) {
        state.SkipWithError("file refused");
        return nullptr;
    }
    for (int i = 1; i < files; ++i)
        if (!addFile(lv->v, stressPath()).ok) {
            state.SkipWithError("file not added");
            return nullptr;
        }
    recomputeAllPoints(lv->v.prog, lv->v.st, lv->v.sd);
    fullRedraw(lv->v);
    if (lv->v.sd.fileCount() != files) state.SkipWithError("files not shown");
    state.SetLabel(std::string(lv->v.prog.name) + " " + std::to_string(files) + " files of " +
                   std::to_string(kPoints) + " points");
    return lv;
}

void BM_SeveralFilesCopyPage(benchmark::State& state) {
    pageCopies(state);
}

void BM_SeveralFiles_FullRedraw(benchmark::State& state) {
    auto lv = filesViewer(state, static_cast<int>(state.range(1)));
    if (!lv) return;
    for (auto _ : state) {
        fullRedraw(lv->v);
        benchmark::ClobberMemory();
    }
}

// A full redraw after a change of the left scale: every file's curves drawn again.
void BM_SeveralFiles_FullRedrawNewScale(benchmark::State& state) {
    auto lv = filesViewer(state, static_cast<int>(state.range(1)));
    if (!lv) return;
    ViewerState& st = lv->v.st;
    const int m = st.displayMode;
    const double max = st.scale1Max[m], span = st.scale1Max[m] - st.scale1Min[m];
    bool wider = false;
    for (auto _ : state) {
        wider = !wider;
        st.scale1Max[m] = wider ? max + span : max;
        fullRedraw(lv->v);
        benchmark::ClobberMemory();
    }
}

// A drag: the first marker moves one pixel at a time across the graph and back.
void BM_SeveralFiles_MarkerRedraw(benchmark::State& state) {
    auto lv = filesViewer(state, static_cast<int>(state.range(1)));
    if (lv) markerDragRedraws(state, lv->v);
}

// Adding a file beside the one shown, with the recompute that follows (the file taken away
// again outside the timing).
void BM_SeveralFiles_Add(benchmark::State& state) {
    auto lv = filesViewer(state, 1);
    if (!lv) return;
    Viewer& v = lv->v;
    for (auto _ : state) {
        if (!addFile(v, stressPath()).ok) {
            state.SkipWithError("file not added");
            break;
        }
        recomputeAllPoints(v.prog, v.st, v.sd);
        state.PauseTiming();
        removeFile(v, 1);
        state.ResumeTiming();
    }
}

// The yardstick of the add: every number of the same file's bytes scanned and summed.
void BM_SeveralFiles_NumberScan(benchmark::State& state) {
    FileBytes buf;
    readWholeFile(stressPath(), buf, 1ull << 28);
    const char* begin = buf.data();
    const char* end = begin + buf.size();
    for (auto _ : state) {
        const double sum = scanNumbers(begin, end, [](const char* p, const char* e, double& v) {
            return fast_float::from_chars(p, e, v).ptr;
        });
        benchmark::DoNotOptimize(sum);
    }
}

}  // namespace

BENCHMARK(BM_SeveralFilesCopyPage);
BENCHMARK(BM_SeveralFiles_FullRedraw)
    ->ArgNames({"transview", "files"})
    ->ArgsProduct({{0, 1}, {1, 8}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeveralFiles_FullRedrawNewScale)
    ->ArgNames({"transview", "files"})
    ->ArgsProduct({{0, 1}, {1, 8}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeveralFiles_MarkerRedraw)
    ->ArgNames({"transview", "files"})
    ->ArgsProduct({{0, 1}, {1, 8}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeveralFiles_Add)
    ->ArgNames({"transview"})
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeveralFiles_NumberScan)->Unit(benchmark::kMicrosecond);
