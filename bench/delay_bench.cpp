// Speed of transview's full recompute in the gain and delay mode at the most points a file may
// hold (32767), beside one page copy in the same run: at apertures of 2 and 64 points and the
// largest the panel reaches (16 % of the sweep, 5243 points), for S21 alone and for both
// parameters. `BM_DelayRecompute` is the program's own (the turns of the sweep followed once);
// `<true>` pays for following them again, as the first recompute after a load does.
// `BM_DelayRecomputeBySteps` works every delay by following the phase across its aperture
// (tests/support/delay_by_steps.h), as each point did before the turns were followed once.
//
// The sweep: a band-pass filter's S21 and S12 from 10 MHz to 3 GHz, their phase falling by a
// delay that peaks at the band's middle, wrapped into one turn as an analyser writes it.
#include <benchmark/benchmark.h>

#include <cmath>

#include "apps/programs.h"
#include "bench/page_copy.h"
#include "core/program.h"
#include "platform/console.h"
#include "quantities/derive_sweep.h"
#include "quantities/transmission.h"
#include "tests/support/delay_by_steps.h"

namespace {

struct Sweep {
    ViewerState st;
    SweepData sd;

    explicit Sweep(int aperture, int choice) {
        const int n = kMaxPoints;
        double phase = 0.0;
        for (int k = 0; k < n; ++k) {
            const double f = 10e6 + (3e9 - 10e6) * k / (n - 1);
            const double x = (f - 1.5e9) / 0.2e9;
            const double delay = 5e-9 + 20e-9 / (1 + x * x);
            if (k > 0) phase -= 360.0 * delay * (f - sd.freqRead[k - 1]);
            sd.freqRead[k] = f;
            sd.s21Db[k] = static_cast<float>(-10 * std::log10(1 + x * x * x * x));
            sd.s12Db[k] = sd.s21Db[k] - 40;
            sd.s21Deg[k] = static_cast<float>(std::remainder(phase, 360.0));
            sd.s12Deg[k] = static_cast<float>(std::remainder(phase + 90.0, 360.0));
        }
        deriveSweep(transviewProgram(), st, sd, n);
        st.displayMode = 2;
        st.delayAperture = aperture;
        st.paramChoice = choice;
        recomputeAllPoints(transviewProgram(), st, sd);
    }
};

void BM_DelayCopyPage(benchmark::State& state) {
    pageCopies(state);
}

template <bool AfterLoad>
void BM_DelayRecompute(benchmark::State& state) {
    static Sweep s(2, kParamFirst);
    s.st.delayAperture = static_cast<int>(state.range(0));
    s.st.paramChoice = static_cast<int>(state.range(1));
    for (auto _ : state) {
        if (AfterLoad) forgetPhaseTurns(s.sd);
        recomputeAllPoints(transviewProgram(), s.st, s.sd);
        benchmark::ClobberMemory();
    }
}

void BM_DelayRecomputeBySteps(benchmark::State& state) {
    static Sweep s(2, kParamFirst);
    const int a = static_cast<int>(state.range(0));
    const int choice = static_cast<int>(state.range(1));
    for (auto _ : state) {
        support::recomputeDelayBySteps(s.sd, a, choice);
        benchmark::ClobberMemory();
    }
}

void apertures(benchmark::internal::Benchmark* bm) {
    bm->ArgNames({"aperture", "choice"});
    for (int choice : {kParamFirst, kParamBoth})
        for (int a : {2, 64, 5243}) bm->Args({a, choice});
}

}  // namespace

BENCHMARK(BM_DelayCopyPage);
BENCHMARK_TEMPLATE(BM_DelayRecompute, false)->Apply(apertures)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_DelayRecompute, true)->Apply(apertures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DelayRecomputeBySteps)->Apply(apertures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DelayCopyPage)->Name("BM_DelayCopyPage/again");
