// Limit lines: rows of a frequency and a lowest and a highest allowed value of the first
// quantity of the display mode, each side perhaps left out. Between two rows a side holds where
// both rows have it, linearly in frequency; at a row, that row's own values; below the first
// row and above the last, nothing. A point on a limit is inside it.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

struct LimitRow {
    double hz = 0;
    double min = std::numeric_limits<double>::quiet_NaN();  // NaN: no lower limit
    double max = std::numeric_limits<double>::quiet_NaN();  // NaN: no upper limit
};

// The rows of a limits file, their frequencies strictly rising; none when no limits are given.
struct LimitLines {
    std::vector<LimitRow> rows;
    bool empty() const { return rows.empty(); }

    // The limits at frequency `hz`: false outside the rows' span. A side that does not hold
    // there is NaN.
    bool at(double hz, double& lo, double& hi) const {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        lo = hi = nan;
        if (rows.empty() || !(hz >= rows.front().hz && hz <= rows.back().hz)) return false;
        size_t k = 0;
        while (k + 1 < rows.size() && rows[k + 1].hz <= hz) ++k;
        const LimitRow& a = rows[k];
        if (a.hz == hz || k + 1 == rows.size()) {
            lo = a.min;
            hi = a.max;
            return true;
        }
        const LimitRow& b = rows[k + 1];
        const double t = (hz - a.hz) / (b.hz - a.hz);
        auto between = [t](double u, double v) {
            return std::isnan(u) || std::isnan(v) ? std::numeric_limits<double>::quiet_NaN()
                                                  : u + (v - u) * t;
        };
        lo = between(a.min, b.min);
        hi = between(a.max, b.max);
        return true;
    }
};

// The check of one curve against the lines: the points outside, and the point of the smallest
// margin (the distance to the nearer limit, negative outside). A point whose value is not
// finite, or where no limit holds, is not checked; with no point checked the curve passes and
// `worst` is -1.
struct LimitCheck {
    bool pass = true;
    int worst = -1;
    double worstMargin = std::numeric_limits<double>::quiet_NaN();
    std::vector<int> outside;
};

inline LimitCheck checkLimits(const LimitLines& lines, const double* hz, const double* values,
                              int count) {
    LimitCheck c;
    for (int k = 0; k < count; ++k) {
        double lo, hi;
        if (!std::isfinite(values[k]) || !lines.at(hz[k], lo, hi)) continue;
        double margin = std::numeric_limits<double>::infinity();
        if (!std::isnan(lo)) margin = std::min(margin, values[k] - lo);
        if (!std::isnan(hi)) margin = std::min(margin, hi - values[k]);
        if (std::isinf(margin)) continue;
        if (c.worst < 0 || margin < c.worstMargin) {
            c.worst = k;
            c.worstMargin = margin;
        }
        if (margin < 0) {
            c.pass = false;
            c.outside.push_back(k);
        }
    }
    return c;
}
