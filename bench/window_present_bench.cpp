// The window's present as the programs make it, beside one page copy in the same run: the
// window device's own calls in a real SDL window (the comparison of what changed, its
// conversion into the window's pixels, its upload to the display server and the server's copy
// of it), timed from the call of the device that finds the visible page changed until it
// returns. scripts/perf-report.sh runs these under Xvfb. Without a display every one of them
// is skipped.
//
// transview with the 801-point stress sweep: a step of a marker drag (the first marker moved by
// one pixel, the redraw not timed), a full redraw after the display mode was switched (not
// timed either), and a page of which every pixel changed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "bench/page_copy.h"
#include "core/markers.h"
#include "core/viewer.h"
#include "display/redraw.h"
#include "platform/console.h"
#include "platform/device.h"
#include "platform/window/window_device.h"
#include "quantities/derive_sweep.h"
#include "tests/support/loaded_viewer.h"
#include "tests/support/sweep_files.h"

namespace {

using Screen = std::vector<uint8_t>;

// The window device showing a console, or why there is none.
std::unique_ptr<Device> openWindow(const Console& con, std::string& error) {
    if (std::getenv("DISPLAY") == nullptr) {
        error = "no display (set DISPLAY, e.g. to an Xvfb)";
        return nullptr;
    }
    return openUnpacedWindowDevice(con, "present benchmark", error);
}

support::LoadedViewer& stressViewer() {
    static support::LoadedViewer* lv = [] {
        auto* l = new support::LoadedViewer(transviewProgram());
        if (!l->loadBytes(support::stressSweepFile(801), "stress.s2p")) std::abort();
        return l;
    }();
    return *lv;
}

// Presents of the viewer's screen, each after `change` (not timed) changed it.
template <class Change>
void presentsOf(benchmark::State& state, Change change) {
    support::LoadedViewer& lv = stressViewer();
    std::string error;
    std::unique_ptr<Device> dev = openWindow(lv.con, error);
    if (!dev) {
        state.SkipWithError(error.c_str());
        return;
    }
    dev->sleepMs(0);  // the first present shows everything
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        change(lv.v, step++);
        state.ResumeTiming();
        dev->sleepMs(0);
    }
}

void BM_WindowPresent_PageCopy(benchmark::State& state) {
    pageCopies(state);
}

void BM_WindowPresent_MarkerDrag(benchmark::State& state) {
    presentsOf(state, [](Viewer& v, int step) {
        Marker& m = v.st.markers[0];
        m.offset = 100 + step % 2;
        placeMarker(v.st, v.sd, m);
        markerRedraw(v);
    });
}

void BM_WindowPresent_ModeChange(benchmark::State& state) {
    presentsOf(state, [](Viewer& v, int step) {
        v.st.displayMode = step % 2;
        recomputeAllPoints(v.prog, v.st, v.sd);
        fullRedraw(v);
    });
    support::LoadedViewer& lv = stressViewer();
    lv.v.st.displayMode = 0;
    recomputeAllPoints(lv.v.prog, lv.v.st, lv.v.sd);
    fullRedraw(lv.v);
}

// A console showing the graph screen on page 0 and the same with every pixel of another colour
// on page 1: flipping the visible page between the two changes every pixel.
void BM_WindowPresent_EveryPixel(benchmark::State& state) {
    support::LoadedViewer& lv = stressViewer();
    fullRedraw(lv.v);
    const uint8_t* shown = lv.con.page(lv.con.visiblePage());
    const Screen a(shown, shown + Console::kPageBytes);
    Console con;
    for (int i = 0; i < 256; ++i) {
        const Rgb c = lv.con.getPaletteEntry(i);
        con.setPaletteEntry(i, c.r, c.g, c.b);
    }
    for (int p = 0; p < 2; ++p) {
        con.setPages(p, 0);
        for (int i = 0; i < Console::kPageBytes; ++i)
            con.setPixel(i % Console::kWidth, i / Console::kWidth, a[i] ^ p);
    }
    con.setPages(0, 0);
    std::string error;
    std::unique_ptr<Device> dev = openWindow(con, error);
    if (!dev) {
        state.SkipWithError(error.c_str());
        return;
    }
    dev->sleepMs(0);
    int page = 0;
    for (auto _ : state) {
        page = 1 - page;
        con.setPages(page, page);
        dev->sleepMs(0);
    }
}

}  // namespace

BENCHMARK(BM_WindowPresent_PageCopy);
// A fixed number of presents a repetition: the time of a present depends on the display
// server, and a repetition whose own estimate came out otherwise than the first's made the
// library's statistics abort the whole run (their iteration counts must agree).
BENCHMARK(BM_WindowPresent_MarkerDrag)->Iterations(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowPresent_ModeChange)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowPresent_EveryPixel)->Iterations(1000)->Unit(benchmark::kMicrosecond);
