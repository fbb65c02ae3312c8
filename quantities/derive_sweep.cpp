// Setting up a freshly read sweep: the point count, the frequency range, the sweep law, the
// frequency grid (ideal, or the file's own), the markers, and every point converted into
// displayed quantities.
#include "quantities/derive_sweep.h"

#include <cmath>

#include "core/markers.h"

namespace {

constexpr double kLn10 = 2.302585092994046;
constexpr double kGridTolerance = 0.01;  // of the point spacing

double log10Of(double v) {
    return std::log(v) / kLn10;
}

}  // namespace

void deriveSweep(const Program& prog, ViewerState& st, SweepData& sd, int nRead) {
    if (nRead < 1 || nRead > kMaxPoints) return;
    sd.pointCount = static_cast<int16_t>(nRead);
    const int n = sd.pointCount;

    st.freqMax = sd.freqRead[n - 1];
    st.freqMin = sd.freqRead[0];
    st.span = st.freqMax - st.freqMin;
    st.center = (st.freqMax + st.freqMin) / 2.0;

    if (prog.afterLoad) prog.afterLoad(st, sd);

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

    // A sweep that leaves the ideal grid by more than 1 % of the local point spacing anywhere
    // (an analyzer's segmented sweep) is shown on its own frequencies.
    sd.ownFrequencies = false;
    for (int k = 0; k < n && n >= 2; ++k) {
        const int j = k + 1 < n ? k : k - 1;  // the spacing after the point, or before the last
        const double spacing = std::fabs(sd.freqPlot[j + 1] - sd.freqPlot[j]);
        if (std::fabs(sd.freqRead[k] - sd.freqPlot[k]) > kGridTolerance * spacing)
            sd.ownFrequencies = true;
    }
    if (sd.ownFrequencies) {
        const double logSpan = std::log(st.freqMax / st.freqMin);
        for (int k = 0; k < n; ++k) {
            const double f = sd.freqRead[k];
            sd.freqPlot[k] = f;
            sd.pointX[k] = st.sweepLog == 1
                               ? st.graphWidth * std::log(f / st.freqMin) / logSpan
                               : st.graphWidth * (f - st.freqMin) / (st.freqMax - st.freqMin);
        }
    }

    placeMarker(st, sd, st.marker1Offset, st.marker1Index);
    placeMarker(st, sd, st.marker2Offset, st.marker2Index);

    recomputeAllPoints(prog, st, sd);
}

void recomputeAllPoints(const Program& prog, ViewerState& st, SweepData& sd) {
    const int n = sd.pointCount;
    prog.convertPoints(st, sd, 0, n < kStoreSize ? n : kStoreSize);
    st.pointIdx = 0;
}
