// Speed of loading large many-port files as the user waits for them: the whole load as the
// start screen and the export do it (loadMeasurementFile: the file opened and read, every
// point converted to the stores, the sweep derived) into a fresh viewer each time, of the
// 16-port coupler network (tests/support/sweep_files.h) at 620, 2100, 8192 and 32767 points
// (about 4, 14, 56 and 225 MB), for either program. ms_per_MB is the cost of a MB (2^20 bytes)
// of the file, the figure that should not grow with the file's size (the counter's unit label
// reads "s" but the value is in milliseconds); the files are written
// once into a temporary folder (kept in the page cache, as a file just saved or opened twice
// is) and removed at the end. Peak memory is not measured here but by /usr/bin/time -v of the
// programs' export and window (bench/big_file_figures.sh).
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "core/viewer.h"
#include "platform/console.h"
#include "shell/shell.h"
#include "tests/support/null_device.h"
#include "tests/support/sweep_files.h"

namespace {

std::string bigFileDir() {
    static std::string dir;
    if (!dir.empty()) return dir;
    char tmpl[] = "/tmp/big_file_bench_XXXXXX";
    const char* d = mkdtemp(tmpl);
    if (d == nullptr) std::abort();
    dir = d;
    std::atexit([] {
        for (int points : {620, 2100, 8192, 32767})
            std::remove((dir + "/coupler" + std::to_string(points) + ".s16p").c_str());
        std::remove(dir.c_str());
    });
    return dir;
}

std::string bigFile(int points, size_t& bytes) {
    const std::string name = bigFileDir() + "/coupler" + std::to_string(points) + ".s16p";
    struct stat st;
    if (::stat(name.c_str(), &st) != 0) {
        const std::string text = support::manyPortFile(16, points);
        std::FILE* f = std::fopen(name.c_str(), "wb");
        if (f == nullptr || std::fwrite(text.data(), 1, text.size(), f) != text.size())
            std::abort();
        std::fclose(f);
        ::stat(name.c_str(), &st);
    }
    bytes = static_cast<size_t>(st.st_size);
    return name;
}

// The whole load of the file into a fresh viewer; Reflections picks reflview.
template <bool Reflections>
void BM_BigFileLoad(benchmark::State& state) {
    const Program& prog = Reflections ? reflviewProgram() : transviewProgram();
    size_t bytes = 0;
    const std::string name = bigFile(static_cast<int>(state.range(0)), bytes);
    for (auto _ : state) {
        Console con;
        NullDevice dev;
        auto v = std::make_unique<Viewer>(prog, con, dev);
        if (!loadMeasurementFile(*v, name).ok) state.SkipWithError("the file was refused");
        benchmark::DoNotOptimize(v->sd.param[0].db.data());
    }
    const double mb = static_cast<double>(bytes) / (1 << 20);
    state.counters["MB"] = mb;
    state.counters["ms_per_MB"] = benchmark::Counter(
        mb * 1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void points(benchmark::internal::Benchmark* b) {
    for (int n : {620, 2100, 8192, 32767}) b->Arg(n);
}

}  // namespace

BENCHMARK_TEMPLATE(BM_BigFileLoad, false)
    ->Apply(points)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_BigFileLoad, true)
    ->Apply(points)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
