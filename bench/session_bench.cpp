// What a user waits for, at 401, 801 and 32767 points, each beside one page copy of the same
// run: loading a file (read, derive, convert), a full redraw, a marker redraw, writing the BMP
// copy of the screen and one window present of the redrawn screen. bench/README.md is made
// from these figures by scripts/perf-report.sh.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "apps/programs.h"
#include "core/markers.h"
#include "core/viewer.h"
#include "display/redraw.h"
#include "platform/console.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/present.h"
#include "shell/load_sweep.h"
#include "ui/save_as.h"

namespace {

class IdleDevice : public Device {
public:
    MouseState pollMouse() override { return {}; }
    void placeMouse(int, int) override {}
    std::string pollKey() override { return {}; }
    void sleepMs(int) override {}
    double seconds() override { return 0.0; }
};

// A folder of its own holding one two-port file of n points of a band-pass filter, written
// with 17 significant digits as measurement tools write them.
class SessionFolder {
public:
    explicit SessionFolder(int points) {
        char tmpl[] = "/tmp/viewer-bench-XXXXXX";
        path_ = mkdtemp(tmpl) ? tmpl : "/tmp";
        name_ = "filter" + std::to_string(points) + ".s2p";
        FILE* f = std::fopen((path_ + "/" + name_).c_str(), "w");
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
    ~SessionFolder() {
        std::remove((path_ + "/" + name_).c_str());
        std::remove((path_ + "/noname.bmp").c_str());
        rmdir(path_.c_str());
    }
    const std::string& path() const { return path_; }
    const std::string& name() const { return name_; }

private:
    std::string path_;
    std::string name_;
};

struct Session {
    explicit Session(int points) : folder(points) {
        viewer = std::make_unique<Viewer>(transviewProgram(), con, dev);
        load();
        fullRedraw(*viewer);
    }
    bool load() {
        Viewer& v = *viewer;
        const std::string file = folder.path() + "/" + folder.name();
        std::vector<char> bytes;
        if (readWholeFile(file, bytes, 1ull << 28) != ReadResult::Ok) return false;
        return loadSweep(v, bytes.data(), bytes.size(), file).ok;
    }
    Console con;
    IdleDevice dev;
    SessionFolder folder;
    std::unique_ptr<Viewer> viewer;
};

void BM_Session_PageCopy(benchmark::State& state) {
    Console con;
    for (auto _ : state) {
        con.copyPage(1, 0);
        benchmark::ClobberMemory();
    }
}

void BM_Session_Load(benchmark::State& state) {
    Session s(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!s.load()) state.SkipWithError("the file was refused");
}

void BM_Session_FullRedraw(benchmark::State& state) {
    Session s(static_cast<int>(state.range(0)));
    for (auto _ : state) fullRedraw(*s.viewer);
}

void BM_Session_MarkerRedraw(benchmark::State& state) {
    Session s(static_cast<int>(state.range(0)));
    Viewer& v = *s.viewer;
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
    for (auto _ : state) copyScreenToBmp(*s.viewer);
    if (chdir(here) != 0) state.SkipWithError("cannot return to the folder");
}

// One present of a freshly redrawn screen: the whole page converted through the palette.
void BM_Session_PresentFull(benchmark::State& state) {
    Session s(static_cast<int>(state.range(0)));
    Presenter p;
    for (auto _ : state) {
        p.invalidate();
        benchmark::DoNotOptimize(p.update(s.con));
    }
}

// One present during a marker drag: only what the move changed is converted.
void BM_Session_PresentMarkerMove(benchmark::State& state) {
    Session s(static_cast<int>(state.range(0)));
    Viewer& v = *s.viewer;
    Presenter p;
    p.update(s.con);
    int offset = 100;
    for (auto _ : state) {
        state.PauseTiming();
        offset = offset == 100 ? 104 : 100;
        v.st.marker1Offset = offset;
        v.st.marker1Index = markerIndex(v.st, v.sd, offset);
        markerRedraw(v);
        state.ResumeTiming();
        benchmark::DoNotOptimize(p.update(s.con));
    }
}

}  // namespace

BENCHMARK(BM_Session_PageCopy);
BENCHMARK(BM_Session_Load)->Arg(401)->Arg(801)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Session_FullRedraw)->Arg(401)->Arg(801)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Session_MarkerRedraw)->Arg(401)->Arg(801)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Session_BmpWrite)->Arg(401)->Arg(801)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Session_PresentFull)->Arg(401)->Arg(801)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Session_PresentMarkerMove)->Arg(401)->Arg(801)->Arg(32767)->Unit(benchmark::kMicrosecond);
