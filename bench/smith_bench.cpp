// Speed of the Smith chart view's two redraws beside one page copy in the same run: the full
// redraw (panel, chart and traces on the background page, readout, marker crosses) and the
// marker redraw while the first marker is dragged (background copied, readout, crosses).
//
// Sweeps: the bundled examples read and derived as a load does (capacitor_esr.s1p has 801
// points), and a series R-L-C (5 ohms, 100 nH, 100 pF) from 1 to 100 MHz written from the
// circuit model at 401, 801 and 32767 points, one-port and, with s22 of the same part at
// 20 ohms, two-port with both parameters shown.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "apps/programs.h"
#include "bench/page_copy.h"
#include "core/markers.h"
#include "core/port_choices.h"
#include "core/program.h"
#include "core/viewer.h"
#include "display/redraw.h"
#include "display/smith.h"
#include "formats/touchstone.h"
#include "platform/console.h"
#include "platform/device.h"
#include "quantities/derive_sweep.h"
#include "shell/load_sweep.h"
#include "tests/support/null_device.h"

namespace {

void toDbDeg(std::complex<double> s, float& db, float& deg) {
    db = static_cast<float>(20 * std::log10(std::abs(s)));
    deg = static_cast<float>(std::arg(s) * 180 / 3.141592653589793);
}

struct Bench {
    Console con;
    support::NullDevice dev;
    Viewer v;

    Bench() : v(reflviewProgram(), con, dev) {
        const Program& p = v.prog;
        for (int m = 0; m < p.modeCount; ++m) {
            v.st.scale1Max[m] = p.modes[m].scale1Max;
            v.st.scale1Min[m] = p.modes[m].scale1Min;
            v.st.scale2Max[m] = p.modes[m].scale2Max;
            v.st.scale2Min[m] = p.modes[m].scale2Min;
        }
    }

    bool load(const std::string& name) {
        std::string path = __FILE__;
        path = path.substr(0, path.rfind("bench/")) + "examples/" + name;
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        if (bytes.empty() || !loadSweep(v, bytes.data(), bytes.size(), name).ok) return false;
        smithFullRedraw(v);
        return true;
    }

    // The sweep as a load leaves it: s11 (and, two-port, s22) of every point in dB and
    // degrees, then the derivation; a two-port sweep with both parameters shown, as the
    // "Parameter:" field shows them.
    void model(int points, bool both) {
        SweepData& sd = v.sd;
        const size_t n = static_cast<size_t>(points);
        sd.sweep.read.resize(n);
        Trace& s11 = sd.param[0];
        Trace& s22 = sd.param[1];
        s11.db.resize(n);
        s11.deg.resize(n);
        s22.db.resize(both ? n : 0);
        s22.deg.resize(both ? n : 0);
        for (int k = 0; k < points; ++k) {
            const double f = 1e6 + 99e6 * k / (points - 1);
            const double w = 2 * 3.141592653589793 * f;
            const double x = w * 100e-9 - 1 / (w * 100e-12);
            sd.sweep.read[k] = f;
            const std::complex<double> z(5.0, x), z2(20.0, x);
            toDbDeg((z - 50.0) / (z + 50.0), s11.db[k], s11.deg[k]);
            if (both) toDbDeg((z2 - 50.0) / (z2 + 50.0), s22.db[k], s22.deg[k]);
        }
        s22.row = s22.col = 2;
        for (Trace* t : {&s11, &s22}) {
            t->filled = true;
            t->label = parameterName(t->row, t->col);
            t->valuesChanged();
        }
        v.st.portCount = both ? 2 : 1;
        deriveSweep(v.prog, v.st, sd, points);
        if (both) {
            v.st.paramChoice = kParamBoth;
            recomputeAllPoints(v.prog, v.st, sd);
        }
        smithFullRedraw(v);
    }
};

void fullRedraws(benchmark::State& state, Bench& b) {
    for (auto _ : state) {
        smithFullRedraw(b.v);
        benchmark::ClobberMemory();
    }
}

// A drag: the first marker moves one pixel at a time across the graph and back.
void markerRedraws(benchmark::State& state, Bench& b) {
    int offset = 100, step = 1;
    for (auto _ : state) {
        offset += step;
        if (offset == 800 || offset == 0) step = -step;
        Marker& m = b.v.st.markers[0];
        m.offset = offset;
        placeMarker(b.v.st, b.v.sd, m);
        smithMarkerRedraw(b.v);
        benchmark::ClobberMemory();
    }
}

const char* const kExamples[] = {"capacitor_esr.s1p", "series_rlc.s1p", "inductor_srf.s1p"};

std::unique_ptr<Bench> exampleBench(benchmark::State& state) {
    auto b = std::make_unique<Bench>();
    const char* file = kExamples[state.range(0)];
    if (!b->load(file)) {
        state.SkipWithError("example not readable");
        return nullptr;
    }
    state.SetLabel(std::string(file) + " " + std::to_string(b->v.sd.pointCount) + " points");
    return b;
}

std::unique_ptr<Bench> modelBench(benchmark::State& state) {
    auto b = std::make_unique<Bench>();
    b->model(static_cast<int>(state.range(0)), state.range(1) != 0);
    return b;
}

void BM_SmithCopyPage(benchmark::State& state) {
    pageCopies(state);
}

// The chart alone on a page: the graph area filled, circles, arcs and labels.
void BM_SmithChart(benchmark::State& state) {
    Console con;
    const ViewerState st;
    for (auto _ : state) {
        drawSmithChart(con, st);
        benchmark::ClobberMemory();
    }
}

void BM_SmithExampleFullRedraw(benchmark::State& state) {
    if (auto b = exampleBench(state)) fullRedraws(state, *b);
}

void BM_SmithExampleMarkerRedraw(benchmark::State& state) {
    if (auto b = exampleBench(state)) markerRedraws(state, *b);
}

void BM_SmithFullRedraw(benchmark::State& state) {
    auto b = modelBench(state);
    fullRedraws(state, *b);
}

void BM_SmithMarkerRedraw(benchmark::State& state) {
    auto b = modelBench(state);
    markerRedraws(state, *b);
}

void pointCounts(benchmark::internal::Benchmark* bm) {
    bm->ArgNames({"points", "both"});
    for (int both : {0, 1})
        for (int n : {401, 801, 32767}) bm->Args({n, both});
}

}  // namespace

BENCHMARK(BM_SmithCopyPage);
BENCHMARK(BM_SmithChart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmithExampleFullRedraw)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmithExampleMarkerRedraw)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmithFullRedraw)->Apply(pointCounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmithMarkerRedraw)->Apply(pointCounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmithCopyPage)->Name("BM_SmithCopyPage/again");
