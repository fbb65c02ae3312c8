// What a user waits for, at 401, 801 and 32767 points, each beside one page copy of the same
// run: loading a file (read, derive, convert), a full redraw, a marker redraw, writing the BMP
// copy of the screen and one window present of the redrawn screen. bench/README.md is made
// from these figures by scripts/perf-report.sh.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "bench/page_copy.h"
#include "core/markers.h"
#include "core/viewer.h"
#include "display/redraw.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/present.h"
#include "quantities/derive_sweep.h"
#include "shell/load_sweep.h"
#include "tests/support/loaded_viewer.h"
#include "tests/support/scratch_dir.h"
#include "ui/save_as.h"

namespace {

// A folder of its own holding one two-port file of n points of a band-pass filter, written
// with 17 significant digits as measurement tools write them.
class SessionFolder {
  public:
    explicit SessionFolder(int points) {
        name_ = "filter" + std::to_string(points) + ".s2p";
        FILE* f = std::fopen(dir_.file(name_).c_str(), "w");
        std::fprintf(f, "! band-pass filter\n# HZ S DB R 50\n");
        for (int k = 0; k < points; ++k) {
            const double fr = 1e6 + 99e6 * k / (points - 1);
            const double x = (fr - 50e6) / 10e6;
            const double gain = -10.0 * std::log10(1.0 + x * x * x * x);
            const double phase = std::fmod(-0.0007 * k * 360.0, 360.0) - 180.0 * (k % 2);
            std::fprintf(f, "%.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n", fr, -20 + x,
                         phase, gain, phase, gain - 40, -phase, -18 - x, phase / 2);
        }
        std::fclose(f);
    }
    const std::string& path() const { return dir_.path(); }
    const std::string& name() const { return name_; }

  private:
    support::ScratchDir dir_;
    std::string name_;
};

// transview with the file picked on its start screen and the first picture drawn.
struct Session {
    explicit Session(int points) : folder(points), lv(transviewProgram()) {
        if (!lv.load(folder.path() + "/" + folder.name())) std::abort();
    }
    bool load() {
        Viewer& v = lv.v;
        const std::string file = folder.path() + "/" + folder.name();
        std::vector<char> bytes;
        if (readWholeFile(file, bytes, 1ull << 28) != ReadResult::Ok) return false;
        return loadSweep(v, bytes.data(), bytes.size(), file).ok;
    }
    SessionFolder folder;
    support::LoadedViewer lv;
};

void BM_Session_PageCopy(benchmark::State& state) {
    pageCopies(state);
}

void BM_Session_Load(benchmark::State& state) {
    Session s(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!s.load()) state.SkipWithError("the file was refused");
}

void BM_Session_FullRedraw(benchmark::State& state) {
    Session s(static_cast<int>(state.range(0)));
    for (auto _ : state) fullRedraw(s.lv.v);
}

void BM_Session_MarkerRedraw(benchmark::State& state) {
    Session s(static_cast<int>(state.range(0)));
    Viewer& v = s.lv.v;
    int offset = 100;
    for (auto _ : state) {
        offset = offset == 100 ? 101 : 100;
        v.st.marker1Offset = offset;
        v.st.marker1Index = markerIndex(v.st, v.sd, offset);
        markerRedraw(v);
    }
}

void BM_Session_BmpWrite(benchmark::State& state) {
    Session s(static_cast<int>(state.range(0)));
    char here[4096];
    if (!getcwd(here, sizeof here) || chdir(s.folder.path().c_str()) != 0) {
        state.SkipWithError("cannot enter the folder");
        return;
    }
    for (auto _ : state) copyScreenToBmp(s.lv.v);
    if (chdir(here) != 0) state.SkipWithError("cannot return to the folder");
}

// One present of a freshly redrawn screen: the whole page converted through the palette.
void BM_Session_PresentFull(benchmark::State& state) {
    Session s(static_cast<int>(state.range(0)));
    Presenter p;
    for (auto _ : state) {
        p.invalidate();
        benchmark::DoNotOptimize(p.update(s.lv.con));
    }
}

// One present during a marker drag: only what the move changed is converted. The two
// screens of the drag, the first marker at 100 and at 104 pixels, are drawn once beforehand
// (a marker redraw of a long sweep takes far longer than the present).
void BM_Session_PresentMarkerMove(benchmark::State& state) {
    Session s(static_cast<int>(state.range(0)));
    Viewer& v = s.lv.v;
    std::vector<uint8_t> screens[2];
    for (int i = 0; i < 2; ++i) {
        v.st.marker1Offset = i == 0 ? 100 : 104;
        v.st.marker1Index = markerIndex(v.st, v.sd, v.st.marker1Offset);
        markerRedraw(v);
        const uint8_t* page = s.lv.con.page(s.lv.con.visiblePage());
        screens[i].assign(page, page + Console::kPageBytes);
    }
    // The palette is read on every present, as the window device's present reads it.
    uint32_t palette[256];
    Presenter::paletteOf(s.lv.con, palette);
    Presenter p;
    p.update(screens[0].data(), palette);
    int shown = 0;
    for (auto _ : state) {
        shown = 1 - shown;
        Presenter::paletteOf(s.lv.con, palette);
        benchmark::DoNotOptimize(p.update(screens[shown].data(), palette));
    }
}

}  // namespace

BENCHMARK(BM_Session_PageCopy);
BENCHMARK(BM_Session_Load)->Arg(401)->Arg(801)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Session_FullRedraw)->Arg(401)->Arg(801)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Session_MarkerRedraw)->Arg(401)->Arg(801)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Session_BmpWrite)->Arg(401)->Arg(801)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Session_PresentFull)->Arg(401)->Arg(801)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Session_PresentMarkerMove)
    ->Arg(401)
    ->Arg(801)
    ->Arg(32767)
    ->Unit(benchmark::kMicrosecond);
