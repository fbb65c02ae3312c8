// Speed of the graph screen's two redraws - the full redraw after a change of a setting and the
// marker redraw while a marker is dragged - at 401, 801 and 32767 points, each program in its
// first display mode, measured beside one page copy in the same run.
//
// The sweeps come from circuit models written into the raw stores and derived as a load
// would: reflview reads a series R-L-C (5 ohms, 100 nH, 100 pF) from 1 to 100 MHz, transview a
// band-pass filter (centre 10.7 MHz, Q 20) from 1 to 30 MHz with S12 40 dB below S21.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <memory>

#include "core/markers.h"
#include "core/program.h"
#include "core/viewer.h"
#include "display/redraw.h"
#include "platform/console.h"
#include "platform/device.h"
#include "quantities/derive_sweep.h"

namespace {

class IdleDevice : public Device {
public:
    MouseState pollMouse() override { return {}; }
    void placeMouse(int, int) override {}
    std::string pollKey() override { return {}; }
    void sleepMs(int) override {}
    double seconds() override { return 0; }
};

void toDbDeg(std::complex<double> s, float& db, float& deg) {
    db = static_cast<float>(20 * std::log10(std::abs(s)));
    deg = static_cast<float>(std::arg(s) * 180 / 3.141592653589793);
}

struct Bench {
    Console con;
    IdleDevice dev;
    Viewer v;

    Bench(const Program& p, int points) : v(p, con, dev) {
        for (int m = 0; m < p.modeCount; ++m) {
            v.st.scale1Max[m] = p.modes[m].scale1Max;
            v.st.scale1Min[m] = p.modes[m].scale1Min;
            v.st.scale2Max[m] = p.modes[m].scale2Max;
            v.st.scale2Min[m] = p.modes[m].scale2Min;
        }
        SweepData& sd = v.sd;
        const bool refl = isRefl(p);
        const double fmin = 1e6, fmax = refl ? 100e6 : 30e6;
        for (int k = 0; k < points; ++k) {
            const double f = fmin + (fmax - fmin) * k / (points - 1);
            const double w = 2 * 3.141592653589793 * f;
            sd.freqRead[k] = f;
            if (refl) {
                const std::complex<double> z(5.0, w * 100e-9 - 1 / (w * 100e-12));
                toDbDeg((z - 50.0) / (z + 50.0), sd.s11Db[k], sd.s11Deg[k]);
            } else {
                const double f0 = 10.7e6, q = 20;
                const std::complex<double> s21 = 1.0 / std::complex<double>(1.0, q * (f / f0 - f0 / f));
                toDbDeg(s21, sd.s21Db[k], sd.s21Deg[k]);
                toDbDeg(s21 * 0.01, sd.s12Db[k], sd.s12Deg[k]);
            }
        }
        v.st.portCount = 1;
        v.st.marker1Index = markerIndex(v.st, sd, v.st.marker1Offset);
        v.st.marker2Index = markerIndex(v.st, sd, v.st.marker2Offset);
        deriveSweep(p, v.st, sd, points);
        v.st.scanDone = 1;
        fullRedraw(v);
    }
};

const Program& programOf(int64_t i) { return i == 0 ? reflviewProgram() : transviewProgram(); }

void BM_RedrawCopyPage(benchmark::State& state) {
    Console con;
    con.setPages(2, 0);
    con.drawLine(0, 0, 1023, 767, 9);
    for (auto _ : state) {
        con.copyPage(2, 1);
        benchmark::DoNotOptimize(con.page(1));
        benchmark::ClobberMemory();
    }
}

void BM_FullRedraw(benchmark::State& state) {
    auto b = std::make_unique<Bench>(programOf(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        fullRedraw(b->v);
        benchmark::ClobberMemory();
    }
}

// A drag: the first marker moves one pixel at a time across the graph and back.
void BM_MarkerRedraw(benchmark::State& state) {
    auto b = std::make_unique<Bench>(programOf(state.range(0)), static_cast<int>(state.range(1)));
    int offset = 100, step = 1;
    for (auto _ : state) {
        offset += step;
        if (offset == 800 || offset == 0) step = -step;
        b->v.st.marker1Offset = offset;
        b->v.st.marker1Index = markerIndex(b->v.st, b->v.sd, offset);
        markerRedraw(b->v);
        benchmark::ClobberMemory();
    }
}

void pointCounts(benchmark::internal::Benchmark* bm) {
    bm->ArgNames({"transview", "points"});
    for (int prog : {0, 1})
        for (int n : {401, 801, 32767}) bm->Args({prog, n});
}

}  // namespace

BENCHMARK(BM_RedrawCopyPage);
BENCHMARK(BM_FullRedraw)->Apply(pointCounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MarkerRedraw)->Apply(pointCounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawCopyPage)->Name("BM_RedrawCopyPage/again");
