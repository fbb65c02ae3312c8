// What a user waits for besides the redraws (bench/redraw_bench.cpp) and the window's present
// (bench/window_present_bench.cpp), at 401, 801 and 32767 points, each beside one page copy of
// the same run: loading a file (read, derive, convert) and writing the BMP copy of the screen.
// bench/README.md is made from these figures by scripts/perf-report.sh.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "bench/page_copy.h"
#include "core/viewer.h"
#include "platform/console.h"
#include "platform/files.h"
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
        FileBytes bytes;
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

}  // namespace

BENCHMARK(BM_Session_PageCopy);
BENCHMARK(BM_Session_Load)->Arg(401)->Arg(801)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Session_BmpWrite)->Arg(401)->Arg(801)->Arg(32767)->Unit(benchmark::kMicrosecond);
