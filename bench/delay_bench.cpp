// Speed of transview's full recompute in the gain and delay mode at the most points a file may
// hold (32767), beside one page copy in the same run: at apertures of 2 and 64 points and the
// largest the panel reaches (16 % of the sweep, 5243 points), for S21 alone and for both
// parameters. `BM_DelayRecompute` is the program's own (the turns of the sweep followed once);
// `<true>` pays for following them again, as the first recompute after a load does.
// `BM_DelayRecomputeBySteps` works every delay by following the phase across its aperture
// (tests/support/delay_by_steps.h), as each point did before the turns were followed once.
//
// The sweep: a band-pass filter's S21 and S12 from 10 MHz to 3 GHz, their phase falling by a
// delay that peaks at the band's middle, wrapped into one turn as an analyser writes it. It is
// written as a two-port file and picked as the start screen picks it, so both traces hold the
// values a load gives them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "apps/programs.h"
#include "bench/page_copy.h"
#include "core/program.h"
#include "quantities/derive_sweep.h"
#include "tests/support/delay_by_steps.h"
#include "tests/support/loaded_viewer.h"

namespace {

// The sweep as a two-port file in dB and degrees, 17 significant digits.
std::string filterFile(int n) {
    std::string text = "! band-pass filter\n# HZ S DB R 50\n";
    double phase = 0.0;
    double prev = 0.0;
    char line[256];
    for (int k = 0; k < n; ++k) {
        const double f = 10e6 + (3e9 - 10e6) * k / (n - 1);
        const double x = (f - 1.5e9) / 0.2e9;
        const double delay = 5e-9 + 20e-9 / (1 + x * x);
        if (k > 0) phase -= 360.0 * delay * (f - prev);
        prev = f;
        const double gain = -10 * std::log10(1 + x * x * x * x);
        std::snprintf(line, sizeof line, "%.17g -20 0 %.17g %.17g %.17g %.17g -20 0\n", f, gain,
                      std::remainder(phase, 360.0), gain - 40, std::remainder(phase + 90.0, 360.0));
        text += line;
    }
    return text;
}

// transview with the file picked, in the gain and delay mode, both traces filled and their
// delays converted once.
struct DelaySweep {
    DelaySweep() : lv(transviewProgram()) {
        if (!lv.loadBytes(filterFile(kMaxPoints), "filter.s2p")) std::abort();
        ViewerState& st = lv.v.st;
        st.displayMode = 2;
        st.delayAperture = 2;
        st.paramChoice = kParamBoth;
        recomputeAllPoints(lv.v.prog, st, lv.v.sd);
    }
    support::LoadedViewer lv;
};

DelaySweep& delaySweep() {
    static DelaySweep s;
    return s;
}

// Every shown trace holds all the file's points, a finite delay wherever the aperture lies
// within the sweep and none where it passes an end: the work measured was done in full.
bool convertedInFull(const SweepData& sd, int a) {
    if (sd.shownCount < 1) return false;
    for (int i = 0; i < sd.shownCount; ++i) {
        const Trace& t = sd.shown(i);
        const int n = t.count();
        if (n != kMaxPoints || t.q1.size() != t.db.size() || t.q2.size() != t.db.size())
            return false;
        for (int k = 0; k < n; ++k) {
            const bool defined = k >= a - a / 2 && k <= n - 1 - a / 2;
            if (std::isfinite(t.q2[k]) != defined || !std::isfinite(t.q1[k])) return false;
        }
    }
    return true;
}

void BM_DelayCopyPage(benchmark::State& state) {
    pageCopies(state);
}

template <bool AfterLoad>
void BM_DelayRecompute(benchmark::State& state) {
    Viewer& v = delaySweep().lv.v;
    v.st.delayAperture = static_cast<int>(state.range(0));
    v.st.paramChoice = static_cast<int>(state.range(1));
    v.sd.show(v.st.paramChoice);
    for (auto _ : state) {
        if (AfterLoad)
            for (int i = 0; i < v.sd.shownCount; ++i) v.sd.shown(i).valuesChanged();
        recomputeAllPoints(v.prog, v.st, v.sd);
        benchmark::ClobberMemory();
    }
    if (!convertedInFull(v.sd, v.st.delayAperture))
        state.SkipWithError("the delays were not converted at every point");
}

void BM_DelayRecomputeBySteps(benchmark::State& state) {
    SweepData& sd = delaySweep().lv.v.sd;
    const int a = static_cast<int>(state.range(0));
    sd.show(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        for (int i = 0; i < sd.shownCount; ++i) support::recomputeDelayBySteps(sd.shown(i), a);
        benchmark::ClobberMemory();
    }
    if (!convertedInFull(sd, a)) state.SkipWithError("the delays were not worked at every point");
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
