// Speed of loading a sweep, for two-port files of 401, 801 and 32767 points written with 17
// significant digits per number: the reader alone over the file's bytes in memory (also over
// the bundled two-port examples, written as real files are with 12 digits), the load alone
// over the same bytes (loadSweep: the reader, the stores, the derivation and every point
// converted) beside the bare number scan of them, and the whole load as the start screen does
// it (the file read, then loadSweep), each beside a plain read of the same file into memory;
// beside them the reader and the load of a 32767-point four-port version 2 file (a row of the
// matrix on each line); and a full recompute of all points in every display mode of both
// programs (ns_per_point is the cost per point; the counter's unit label reads "s" but the
// value is in nanoseconds). With VIEWER_BENCH_FILES naming a folder, the two-port files are
// written there and kept, for measuring other readers with the same bytes.
#include <benchmark/benchmark.h>
#include <fast_float/fast_float.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "bench/number_scan.h"
#include "bench/page_copy.h"
#include "core/program.h"
#include "core/viewer.h"
#include "formats/touchstone.h"
#include "platform/console.h"
#include "platform/device.h"
#include "platform/files.h"
#include "quantities/derive_sweep.h"
#include "shell/load_sweep.h"
#include "shell/shell.h"
#include "tests/support/null_device.h"

namespace {

const char* const kFormats[] = {"DB", "MA", "RI"};

// A two-port sweep of a smooth band-pass shape from 10 MHz to 3 GHz in the given format.
std::string makeFile(int points, int format) {
    std::string text = "! two-port benchmark sweep\n# HZ S ";
    text += kFormats[format];
    text += " R 50\n";
    char line[512];
    for (int i = 0; i < points; ++i) {
        const double f = 10e6 + (3e9 - 10e6) * i / (points - 1);
        const double x = static_cast<double>(i) / (points - 1);
        double v[8];
        for (int p = 0; p < 4; ++p) {
            const double mag = 0.05 + 0.9 * std::fabs(std::sin(3.1 * x + p));
            const double deg = std::fmod(-720.0 * x + 40.0 * p, 360.0) - 180.0 * (p & 1);
            if (format == 0) {
                v[2 * p] = 20.0 * std::log10(mag);
                v[2 * p + 1] = deg;
            } else if (format == 1) {
                v[2 * p] = mag;
                v[2 * p + 1] = deg;
            } else {
                v[2 * p] = mag * std::cos(deg * M_PI / 180.0);
                v[2 * p + 1] = mag * std::sin(deg * M_PI / 180.0);
            }
        }
        std::snprintf(line, sizeof line, "%.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n",
                      f, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        text += line;
    }
    return text;
}

// A four-port version 2 sweep of the same shapes, in dB, each row of the matrix on a line.
std::string makeFourPortFile(int points) {
    std::string text =
        "! four-port benchmark sweep\n[Version] 2.0\n# HZ S DB R 50\n"
        "[Number of Ports] 4\n[Number of Frequencies] " +
        std::to_string(points) + "\n[Network Data]\n";
    char number[64];
    for (int i = 0; i < points; ++i) {
        const double f = 10e6 + (3e9 - 10e6) * i / (points - 1);
        const double x = static_cast<double>(i) / (points - 1);
        std::snprintf(number, sizeof number, "%.17g", f);
        text += number;
        for (int p = 0; p < 16; ++p) {
            const double mag = 0.05 + 0.9 * std::fabs(std::sin(3.1 * x + p));
            const double deg = std::fmod(-720.0 * x + 40.0 * p, 360.0) - 180.0 * (p & 1);
            std::snprintf(number, sizeof number, " %.17g %.17g", 20.0 * std::log10(mag), deg);
            text += number;
            if (p % 4 == 3) text += "\n";
        }
    }
    return text + "[End]\n";
}

std::string benchDir() {
    static std::string dir;
    if (dir.empty() && std::getenv("VIEWER_BENCH_FILES") != nullptr) {
        dir = std::getenv("VIEWER_BENCH_FILES");
        return dir;
    }
    if (dir.empty()) {
        char tmpl[] = "/tmp/reader_bench_XXXXXX";
        const char* d = mkdtemp(tmpl);
        if (d == nullptr) std::abort();
        dir = d;
        std::atexit([] {
            for (int points : {401, 801, kMaxPoints})
                for (const char* f : kFormats)
                    std::remove(
                        (dir + "/sweep" + std::to_string(points) + "_" + f + ".s2p").c_str());
            std::remove((dir + "/fourport.ts").c_str());
            std::remove(dir.c_str());
        });
    }
    return dir;
}

// The benchmark files live in one temporary directory for the whole run.
std::string fourPortFile() {
    const std::string name = benchDir() + "/fourport.ts";
    if (!fileExists(name)) {
        const std::string text = makeFourPortFile(kMaxPoints);
        std::FILE* f = std::fopen(name.c_str(), "wb");
        if (f == nullptr) std::abort();
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return name;
}

std::string benchFile(int points, int format) {
    const std::string dir = benchDir();
    const std::string name =
        dir + "/sweep" + std::to_string(points) + "_" + kFormats[format] + ".s2p";
    if (!fileExists(name)) {
        const std::string text = makeFile(points, format);
        std::FILE* f = std::fopen(name.c_str(), "wb");
        if (f == nullptr) std::abort();
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return name;
}

// The scan with the standard library's conversion (second argument 0) or the header-only one
// the reader builds on (1); the faster of the two is the yardstick of a load.
void BM_NumberScan(benchmark::State& state) {
    const std::string name =
        benchFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    FileBytes buf;
    readWholeFile(name, buf, 1ull << 28);
    const char* begin = buf.data();
    const char* end = begin + buf.size();
    const bool standard = state.range(2) == 0;
    for (auto _ : state) {
        double sum = 0.0;
        if (standard)
            sum = scanNumbers(begin, end, [](const char* p, const char* e, double& v) {
                return std::from_chars(p, e, v).ptr;
            });
        else
            sum = scanNumbers(begin, end, [](const char* p, const char* e, double& v) {
                return fast_float::from_chars(p, e, v).ptr;
            });
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel(standard ? "std::from_chars" : "fast_float::from_chars");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buf.size()));
}

void BM_PlainRead(benchmark::State& state) {
    const std::string name =
        benchFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    FileBytes buf;
    size_t bytes = 0;
    for (auto _ : state) {
        readWholeFile(name, buf, 1ull << 28);
        benchmark::DoNotOptimize(buf.data());
        bytes = buf.size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// A viewer of either program, made once for the whole run as a running program has one.
Viewer& viewer(bool refl) {
    static Console con;
    static support::NullDevice dev;
    static Viewer r(reflviewProgram(), con, dev);
    static Viewer t(transviewProgram(), con, dev);
    return refl ? r : t;
}

// The reader alone over the bytes of the named file of `ports` ports.
void readOnly(benchmark::State& state, const std::string& name, int ports) {
    FileBytes buf;
    readWholeFile(name, buf, 1ull << 28);
    Network net;
    std::string reason;
    for (auto _ : state) {
        if (!readTouchstone(buf.data(), buf.size(), ports, net, reason))
            state.SkipWithError(reason.c_str());
        benchmark::DoNotOptimize(net.pairs.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buf.size()));
}

void BM_Read(benchmark::State& state) {
    readOnly(state, benchFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))),
             2);
}

// The reader over a bundled two-port example (12 significant digits, as real files have).
void BM_ReadExample(benchmark::State& state) {
    const char* name = state.range(0) == 0 ? "amplifier.s2p" : "bandpass_filter.s2p";
    std::string path = __FILE__;
    path = path.substr(0, path.rfind("bench/")) + "examples/" + name;
    FileBytes buf;
    if (readWholeFile(path, buf, 1ull << 28) != ReadResult::Ok) state.SkipWithError("no example");
    Network net;
    std::string reason;
    for (auto _ : state) {
        if (!readTouchstone(buf.data(), buf.size(), 2, net, reason))
            state.SkipWithError(reason.c_str());
        benchmark::DoNotOptimize(net.pairs.data());
    }
    state.SetLabel(name);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buf.size()));
}

// The whole pick as the start screen takes it: the file read into memory, then loaded.
template <bool Refl>
void BM_ReadDeriveConvert(benchmark::State& state) {
    const std::string name =
        benchFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    FileBytes buf;
    readWholeFile(name, buf, 1ull << 28);
    Viewer& v = viewer(Refl);
    for (auto _ : state) {
        const LoadOutcome load = loadMeasurementFile(v, name);
        if (!load.ok) state.SkipWithError(load.reason.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buf.size()));
}

// The load alone over the file's bytes in memory, as the number scan walks them.
template <bool Refl>
void BM_LoadSweep(benchmark::State& state) {
    const std::string name =
        benchFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    FileBytes buf;
    readWholeFile(name, buf, 1ull << 28);
    Viewer& v = viewer(Refl);
    for (auto _ : state) {
        const LoadOutcome load = loadSweep(v, buf.data(), buf.size(), name);
        if (!load.ok) state.SkipWithError(load.reason.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buf.size()));
}

// The reader and the whole load of the 32767-point four-port version 2 file.
void BM_ReadFourPort(benchmark::State& state) {
    readOnly(state, fourPortFile(), 4);
}

template <bool Refl>
void BM_ReadDeriveConvertFourPort(benchmark::State& state) {
    const std::string name = fourPortFile();
    FileBytes buf;
    readWholeFile(name, buf, 1ull << 28);
    Viewer& v = viewer(Refl);
    for (auto _ : state) {
        const LoadOutcome load = loadMeasurementFile(v, name);
        if (!load.ok) state.SkipWithError(load.reason.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buf.size()));
}

template <bool Refl>
void BM_Recompute(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const int choice = static_cast<int>(state.range(1));
    const std::string name = benchFile(kMaxPoints, 0);
    Viewer& v = viewer(Refl);
    FileBytes buf;
    readWholeFile(name, buf, 1ull << 28);
    const LoadOutcome load = loadSweep(v, buf.data(), buf.size(), name);
    if (!load.ok) state.SkipWithError(load.reason.c_str());
    v.st.displayMode = mode;
    v.st.paramChoice = choice;
    for (auto _ : state) {
        // As after a change of mode: every shown trace holds another mode's conversion.
        for (Trace& t : v.sd.param) t.converted = ConversionStamp{};
        recomputeAllPoints(v.prog, v.st, v.sd);
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_point"] =
        benchmark::Counter(v.sd.pointCount * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Args({401, 0});
    for (int points : {801, kMaxPoints})
        for (int format = 0; format < 3; ++format) b->Args({points, format});
}

void BM_ReaderPageCopy(benchmark::State& state) {
    pageCopies(state);
}

}  // namespace

BENCHMARK(BM_ReaderPageCopy);
BENCHMARK(BM_NumberScan)
    ->ArgsProduct({{801, kMaxPoints}, {0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainRead)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Read)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadExample)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ReadDeriveConvert, true)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ReadDeriveConvert, false)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_LoadSweep, true)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_LoadSweep, false)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadFourPort)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ReadDeriveConvertFourPort, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ReadDeriveConvertFourPort, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Recompute, true)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 10, 1), {1, 3}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Recompute, false)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 2, 1), {1, 3}})
    ->Unit(benchmark::kMicrosecond);

// The benchmark program's entry point (one for all of bench/).
BENCHMARK_MAIN();
