// The window's present as the programs make it, beside one page copy in the same run: the
// window device's own calls in a real SDL window (the conversion of what changed, its upload
// into the window, the display server's copy of it), timed from the call of the device that
// finds the visible page changed until it returns. scripts/perf-report.sh runs these under
// Xvfb. Without a display every one of them is skipped.
//
// The screens are the graph screen of transview with the 801-point stress sweep: for a marker
// drag the picture with the first marker at 100 pixels and the one at 101 (the line, the
// column it left and the readout change); for a full present that picture and the same with
// every pixel of another colour.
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
#include "tests/support/loaded_viewer.h"
#include "tests/support/sweep_files.h"

namespace {

using Screen = std::vector<uint8_t>;

// The graph screen with the first marker at `offset` pixels.
Screen graphScreen(support::LoadedViewer& lv, int offset) {
    Viewer& v = lv.v;
    v.st.marker1Offset = offset;
    v.st.marker1Index = markerIndex(v.st, v.sd, offset);
    markerRedraw(v);
    const uint8_t* page = lv.con.page(lv.con.visiblePage());
    return Screen(page, page + Console::kPageBytes);
}

// A console showing screen a on page 0 and screen b on page 1 through the program's palette,
// in a window of its own: flipping the visible page between the two is one change to present.
struct Shown {
    Console con;
    std::unique_ptr<Device> dev;
    std::string error;

    Shown(const Console& from, const Screen& a, const Screen& b) {
        for (int i = 0; i < 256; ++i) {
            const Rgb c = from.getPaletteEntry(i);
            con.setPaletteEntry(i, c.r, c.g, c.b);
        }
        const Screen* screens[2] = {&a, &b};
        for (int p = 0; p < 2; ++p) {
            con.setPages(p, 0);
            for (int i = 0; i < Console::kPageBytes; ++i)
                con.setPixel(i % Console::kWidth, i / Console::kWidth, (*screens[p])[i]);
        }
        con.setPages(0, 0);
        if (std::getenv("DISPLAY") == nullptr) {
            error = "no display (set DISPLAY, e.g. to an Xvfb)";
            return;
        }
        dev = openUnpacedWindowDevice(con, "present benchmark", error);
    }
};

void presents(benchmark::State& state, const Screen& a, const Screen& b, const Console& from) {
    Shown s(from, a, b);
    if (!s.dev) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    // The first present shows everything; the window then stays up to date with the page.
    s.dev->sleepMs(0);
    int shown = 0;
    for (auto _ : state) {
        shown = 1 - shown;
        s.con.setPages(shown, shown);
        s.dev->sleepMs(0);
    }
}

support::LoadedViewer& stressViewer() {
    static support::LoadedViewer* lv = [] {
        auto* l = new support::LoadedViewer(transviewProgram());
        if (!l->loadBytes(support::stressSweepFile(801), "stress.s2p")) std::abort();
        return l;
    }();
    return *lv;
}

void BM_WindowPresent_PageCopy(benchmark::State& state) {
    pageCopies(state);
}

void BM_WindowPresent_MarkerDrag(benchmark::State& state) {
    support::LoadedViewer& lv = stressViewer();
    const Screen a = graphScreen(lv, 100);
    const Screen b = graphScreen(lv, 101);
    presents(state, a, b, lv.con);
}

void BM_WindowPresent_Full(benchmark::State& state) {
    support::LoadedViewer& lv = stressViewer();
    const Screen a = graphScreen(lv, 100);
    Screen b = a;
    for (uint8_t& p : b) p ^= 1;
    presents(state, a, b, lv.con);
}

}  // namespace

BENCHMARK(BM_WindowPresent_PageCopy);
BENCHMARK(BM_WindowPresent_MarkerDrag)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowPresent_Full)->Unit(benchmark::kMicrosecond);
