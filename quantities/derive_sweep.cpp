// Setting up a freshly read sweep: the point count, the frequency range, the sweep law, the
// frequency grid (ideal, or the file's own), the axis, the markers, and every point converted
// into displayed quantities.
#include "quantities/derive_sweep.h"

#include <cmath>

#include "core/markers.h"
#include "quantities/difference.h"

namespace {

constexpr double kLn10 = 2.302585092994046;
constexpr double kGridTolerance = 0.01;  // of the point spacing

double log10Of(double v) {
    return std::log(v) / kLn10;
}

}  // namespace

void deriveSweep(const Program& prog, ViewerState& st, SweepData& sd, int nRead) {
    Sweep& sw = sd.sweep;
    if (nRead < 1 || nRead > kMaxPoints || nRead > sw.count()) return;
    sd.pointCount = static_cast<int16_t>(nRead);
    const int n = sd.pointCount;
    const std::vector<double>& read = sw.read;

    st.freqMax = read[n - 1];
    st.freqMin = read[0];
    st.span = st.freqMax - st.freqMin;
    st.center = (st.freqMax + st.freqMin) / 2.0;

    if (prog.afterLoad) prog.afterLoad(st, sd);

    // The sweep law is decided at the file's middle point: whichever prediction lies closer.
    const double last = n - 1;
    const double decades = log10Of(st.freqMax / st.freqMin);
    const int m = (n - 1) / 2;
    const double linear = st.freqMin + (st.freqMax - st.freqMin) * m / last;
    const double logarithmic = st.freqMin * std::pow(10.0, decades * m / last);
    const double dLin = std::fabs(linear - read[m]);
    const double dLog = std::fabs(logarithmic - read[m]);
    if (std::isnan(dLin) || std::isnan(dLog)) {
        st.sweepLog = 0;
    } else {
        st.sweepLog = dLin < dLog ? 0 : 1;
    }

    st.stepping = 0;
    st.scanDone = 1;
    st.displayMode = 0;

    std::vector<double>& plot = sw.plot;
    plot.resize(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        if (st.sweepLog == 1) {
            plot[k] = st.freqMin * std::pow(10.0, decades * k / last);
        } else {
            plot[k] = st.freqMin + ((st.freqMax - st.freqMin) * k) / last;
        }
    }

    // A sweep that leaves the ideal grid by more than 1 % of the local point spacing anywhere
    // (an analyzer's segmented sweep) is shown on its own frequencies.
    sw.ownFrequencies = false;
    for (int k = 0; k < n && n >= 2; ++k) {
        const int j = k + 1 < n ? k : k - 1;  // the spacing after the point, or before the last
        const double spacing = std::fabs(plot[j + 1] - plot[j]);
        if (std::fabs(read[k] - plot[k]) > kGridTolerance * spacing) sw.ownFrequencies = true;
    }
    if (sw.ownFrequencies) plot.assign(read.begin(), read.begin() + n);
    sw.logarithmic = st.sweepLog == 1;
    sw.forgetPlaces();
    st.axis = sw.axis();

    for (int i = 0; i < st.markerCount; ++i) placeMarker(st, sd, st.markers[i]);

    recomputeAllPoints(prog, st, sd);
}

void recomputeAllPoints(const Program& prog, ViewerState& st, SweepData& sd) {
    prog.convertPoints(st, sd, 0, sd.pointCount);
    applyDifference(prog, st, sd, 0, sd.pointCount);
    st.pointIdx = 0;
}
