// Setting up a freshly read sweep: the point count, the markers, the frequency range, the
// sweep law, the ideal frequency grid, and every point converted into displayed quantities.
#include "quantities/derive_sweep.h"

#include <cmath>

#include "core/markers.h"

namespace {

constexpr double kLn10 = 2.302585092994046;

double log10Of(double v) {
    return std::log(v) / kLn10;
}

}  // namespace

void deriveSweep(const Program& prog, ViewerState& st, SweepData& sd, int nRead) {
    if (nRead < 1 || nRead > kMaxPoints) return;
    sd.pointCount = static_cast<int16_t>(nRead);
    const int n = sd.pointCount;

    st.marker1Index = markerIndex(st, sd, st.marker1Offset);
    st.marker2Index = markerIndex(st, sd, st.marker2Offset);

    st.freqMax = sd.freqRead[n - 1];
    st.freqMin = sd.freqRead[0];
    st.span = st.freqMax - st.freqMin;
    st.center = (st.freqMax + st.freqMin) / 2.0;

    if (prog.prepareSweep != nullptr) prog.prepareSweep(st, sd);

    // The sweep law is decided at the file's middle point: whichever prediction lies closer.
    const double last = n - 1;
    const double decades = log10Of(st.freqMax / st.freqMin);
    const int m = (n - 1) / 2;
    const double linear = st.freqMin + (st.freqMax - st.freqMin) * m / last;
    const double logarithmic = st.freqMin * std::pow(10.0, decades * m / last);
    const double dLin = std::fabs(linear - sd.freqRead[m]);
    const double dLog = std::fabs(logarithmic - sd.freqRead[m]);
    if (std::isnan(dLin) || std::isnan(dLog)) {
        st.sweepLog = 0;
    } else {
        st.sweepLog = dLin < dLog ? 0 : 1;
    }

    st.stepping = 0;
    st.scanDone = 1;
    st.displayMode = 0;

    for (int k = 0; k < n; ++k) {
        if (st.sweepLog == 1) {
            sd.freqPlot[k] = st.freqMin * std::pow(10.0, decades * k / last);
        } else {
            sd.freqPlot[k] = st.freqMin + ((st.freqMax - st.freqMin) * k) / last;
        }
    }

    recomputeAllPoints(prog, st, sd);
}

void recomputeAllPoints(const Program& prog, ViewerState& st, SweepData& sd) {
    const int n = sd.pointCount;
    for (int k = 0; k < n && k < kStoreSize; ++k) {
        st.pointIdx = static_cast<int16_t>(k);
        prog.convertPoint(st, sd);
    }
    st.pointIdx = 0;
}
