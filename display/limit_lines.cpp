// The limit lines on the graph (see limit_lines.h).
#include "display/limit_lines.h"

#include <algorithm>
#include <cmath>

#include "core/limit_lines.h"
#include "core/viewer.h"
#include "display/graph_views.h"
#include "platform/console.h"

namespace {

// The row of a value on the left scale of the mode, held within the graph.
struct LeftScale {
    double top, height, hi, lo;
    bool log;
    bool ok() const { return std::isfinite(hi) && std::isfinite(lo) && hi != lo; }
    double y(double v) const {
        double u = v, a = hi, b = lo;
        if (log) {
            u = v > 0 ? std::log10(v) : -INFINITY;
            a = std::log10(hi);
            b = std::log10(lo);
        }
        const double y = top + (a - u) * height / (a - b);
        return std::clamp(y, top, top + height);
    }
};

}  // namespace

void drawLimitLines(Viewer& v) {
    const ViewerState& st = v.st;
    const LimitLines& lines = v.limits;
    if (lines.empty() || !graphView(st).limitLines) return;
    const int m = (st.displayMode >= 0 && st.displayMode < kMaxModes) ? st.displayMode : 0;
    const bool log = v.prog.mode(st.displayMode).logLeft;
    const LeftScale scale{static_cast<double>(st.graphOrigin), st.graphHeight, st.scale1Max[m],
                          st.scale1Min[m], log};
    const FrequencyAxis& axis = st.axis;
    if (!scale.ok() || (log && !(scale.hi > 0 && scale.lo > 0)) || !(axis.hi > axis.lo)) return;
    Console& con = v.con;
    con.setPaletteEntry(kUpperLimitColour, 255, 96, 48);
    con.setPaletteEntry(kLowerLimitColour, 64, 160, 255);
    const double x0 = st.graphOrigin, w = st.graphWidth;
    // Each stretch between two rows, within the axis, in short pieces so that a line that is
    // straight in frequency follows the axis's law.
    constexpr int kPieces = 32;
    for (size_t k = 0; k + 1 < lines.rows.size(); ++k) {
        const double f0 = std::max(lines.rows[k].hz, axis.lo);
        const double f1 = std::min(lines.rows[k + 1].hz, axis.hi);
        if (!(f1 >= f0)) continue;
        for (int side = 0; side < 2; ++side) {
            double px = 0, py = 0;
            for (int p = 0; p <= kPieces; ++p) {
                const double f = f0 + (f1 - f0) * p / kPieces;
                double lo, hi;
                lines.at(f, lo, hi);
                const double limit = side == 0 ? hi : lo;
                if (std::isnan(limit)) break;
                const double x = x0 + axis.place(w, f), y = scale.y(limit);
                if (p > 0)
                    con.drawLine(px, py, x, y, side == 0 ? kUpperLimitColour : kLowerLimitColour);
                px = x;
                py = y;
            }
        }
    }
    // The points of the active curve outside, each a small box on the curve.
    const SweepData& sd = v.sd;
    if (sd.shownCount < 1) return;
    const Trace& t = sd.active();
    const LimitCheck c = checkLimits(lines, t.sweep->read.data(), t.q1.data(), t.count());
    const std::vector<double>& plot = t.sweep->plot;
    for (const int k : c.outside) {
        const double x = std::floor(x0 + axis.place(w, plot[static_cast<size_t>(k)]) + 0.5);
        const double y = std::floor(scale.y(t.q1[static_cast<size_t>(k)]) + 0.5);
        if (x < x0 || x > x0 + w) continue;
        con.fillBox(x - 1, y - 1, x + 1, y + 1, kMarkerColours[0]);
    }
}
