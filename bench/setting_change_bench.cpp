// What the user waits for after a change of a setting on the graph screen, beside one page copy
// in the same run: the change as the main loop makes it, then all the loop runs for it - the
// recompute of the traces the change made stale (showSettingChange), the full redraw, and the
// present through the window device's own calls in a real SDL window (its comparison of what
// changed, the conversion into the window's pixels, the upload to the display server). Each
// program with the stress sweep (a two-port file whose phases turn half a circle from every
// point to the next) at 401, 801 and 32767 points, picked as on the start screen (default
// scales, markers at 100 and 200 pixels, the first picture drawn). scripts/perf-report.sh runs
// these under Xvfb; without a display each of them fails with the reason.
//
//   Scale      the first scale's upper limit typed: its default and twice it in turn;
//   ShowMode   the display row pressed: both curves, the first only, in turn;
//   Autoscale  the `a` and `A` keys in turn (autoscaled limits, the defaults again);
//   Mode       the title pressed into display mode `to` from the mode before it (the change
//              back, untimed, converts the trace into that mode again);
//   Parameter  the parameter row pressed into choice `to` (1 the first, 2 the second, 3 both)
//              from the choice before it, untimed.
// A scale, the display row and autoscale alter no quantity: no trace is converted.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "apps/programs.h"
#include "bench/page_copy.h"
#include "core/viewer.h"
#include "platform/device.h"
#include "platform/window/window_device.h"
#include "shell/graph_keys.h"
#include "shell/shell.h"
#include "tests/support/loaded_viewer.h"
#include "tests/support/sweep_files.h"
#include "ui/validate.h"

namespace {

struct Shown {
    std::unique_ptr<support::LoadedViewer> lv;
    std::unique_ptr<Device> window;
};

// The program with the stress sweep of that many points picked and shown in a window; the
// window is opened once per viewer, the first present shows everything.
Shown* shownViewer(benchmark::State& state) {
    static std::map<std::pair<int64_t, int64_t>, Shown> kept;
    const auto key = std::make_pair(state.range(0), state.range(1));
    Shown& s = kept[key];
    if (!s.lv) {
        s.lv = std::make_unique<support::LoadedViewer>(state.range(0) == 0 ? reflviewProgram()
                                                                           : transviewProgram());
        if (!s.lv->loadBytes(support::stressSweepFile(static_cast<int>(state.range(1))),
                             "stress.s2p")) {
            state.SkipWithError("the stress sweep was refused");
            s.lv.reset();
            return nullptr;
        }
        if (std::getenv("DISPLAY") == nullptr) {
            state.SkipWithError("no display (set DISPLAY, e.g. to an Xvfb)");
            s.lv.reset();
            return nullptr;
        }
        std::string error;
        s.window = openUnpacedWindowDevice(s.lv->con, "setting change benchmark", error);
        if (!s.window) {
            state.SkipWithError(error.c_str());
            s.lv.reset();
            return nullptr;
        }
        s.window->sleepMs(0);
    }
    // Every benchmark starts from the picked file's settings.
    Viewer& v = s.lv->v;
    v.st.displayMode = 0;
    v.st.paramChoice = kParamFirst;
    v.st.showMode = 0;
    restoreDefaultScales(v.prog, v.st);
    showSettingChange(v);
    s.window->sleepMs(0);
    state.SetLabel(std::string(v.prog.name) + " stress sweep " + std::to_string(v.sd.pointCount) +
                   " points");
    return &s;
}

// The change, what the loop runs for it, and the present. VIEWER_BENCH_FAIL=KIND makes the
// benchmarks of that kind fail at once, so that the report's handling of a failed benchmark
// can be seen.
template <class Change>
void changes(benchmark::State& state, const char* kind, Change change) {
    const char* fail = std::getenv("VIEWER_BENCH_FAIL");
    if (fail != nullptr && std::string(fail) == kind) {
        state.SkipWithError("failed on request (VIEWER_BENCH_FAIL)");
        return;
    }
    Shown* s = shownViewer(state);
    if (!s) return;
    Viewer& v = s->lv->v;
    int step = 0;
    for (auto _ : state) {
        change(state, v, *s->window, step++);
        showSettingChange(v);
        s->window->sleepMs(0);
    }
}

void BM_SettingPageCopy(benchmark::State& state) {
    pageCopies(state);
}

void BM_SettingChange_Scale(benchmark::State& state) {
    changes(state, "Scale", [](benchmark::State&, Viewer& v, Device&, int step) {
        const double limit = v.prog.mode(0).scale1Max;
        v.st.scale1Max[0] = step % 2 == 0 ? 2.0 * limit : limit;
        validateScales(v);
    });
}

void BM_SettingChange_ShowMode(benchmark::State& state) {
    changes(state, "ShowMode", [](benchmark::State&, Viewer& v, Device&, int) {
        v.st.showMode = v.st.showMode == 0 ? 1 : 0;
    });
}

void BM_SettingChange_Autoscale(benchmark::State& state) {
    changes(state, "Autoscale", [](benchmark::State&, Viewer& v, Device&, int step) {
        if (step % 2 == 0)
            autoscaleScales(v.prog, v.st, v.sd);
        else
            restoreDefaultScales(v.prog, v.st);
        validateScales(v);
    });
}

// The setting set to `before` and shown, untimed.
void untimed(benchmark::State& state, Viewer& v, Device& window, int32_t ViewerState::*setting,
             int before) {
    state.PauseTiming();
    v.st.*setting = before;
    showSettingChange(v);
    window.sleepMs(0);
    state.ResumeTiming();
}

void BM_SettingChange_Mode(benchmark::State& state) {
    const int to = static_cast<int>(state.range(2));
    changes(state, "Mode", [to](benchmark::State& st, Viewer& v, Device& window, int) {
        if (to >= v.prog.modeCount) {
            st.SkipWithError("no such mode");
            return;
        }
        untimed(st, v, window, &ViewerState::displayMode, to == 0 ? v.prog.modeCount - 1 : to - 1);
        v.st.displayMode = to;
    });
}

void BM_SettingChange_Parameter(benchmark::State& state) {
    const int to = static_cast<int>(state.range(2));
    changes(state, "Parameter", [to](benchmark::State& st, Viewer& v, Device& window, int) {
        untimed(st, v, window, &ViewerState::paramChoice, to == 1 ? 3 : to - 1);
        v.st.paramChoice = to;
    });
}

void sweeps(benchmark::internal::Benchmark* bm) {
    bm->ArgNames({"transview", "points"});
    for (int prog : {0, 1})
        for (int n : {401, 801, 32767}) bm->Args({prog, n});
}

void modes(benchmark::internal::Benchmark* bm) {
    bm->ArgNames({"transview", "points", "to"});
    for (int n : {401, 801, 32767}) {
        for (int m = 0; m < 11; ++m) bm->Args({0, n, m});
        for (int m = 0; m < 3; ++m) bm->Args({1, n, m});
    }
}

void parameters(benchmark::internal::Benchmark* bm) {
    bm->ArgNames({"transview", "points", "to"});
    for (int prog : {0, 1})
        for (int n : {401, 801, 32767})
            for (int to : {1, 2, 3}) bm->Args({prog, n, to});
}

}  // namespace

BENCHMARK(BM_SettingPageCopy);
BENCHMARK(BM_SettingChange_Scale)->Apply(sweeps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SettingChange_ShowMode)->Apply(sweeps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SettingChange_Autoscale)->Apply(sweeps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SettingChange_Mode)->Apply(modes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SettingChange_Parameter)->Apply(parameters)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SettingPageCopy)->Name("BM_SettingPageCopy/again");
