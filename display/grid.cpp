// The graph rectangle and its grid on the background page 2: ten equal divisions on a linear
// axis, decade lines on a logarithmic one; then the finished background goes to page 1.
#include <cmath>
#include <vector>

#include "display/grid_ladder.h"
#include "display/redraw.h"
#include "platform/console.h"

namespace {

constexpr int kBackground = 7;
constexpr int kLine = 8;
constexpr int kMidLine = 9;
constexpr int kLogScaleFactor = 1000;  // the mode-10 ladder works on 1000 times the limits

double pow10i(int p) {
    return std::pow(10.0, p);
}

// floor(log10(lo)) made exact: std::log10 may miss an exact power of ten by one unit in the
// last place (giving 5.999... for 1e6), so the result is checked against powers of ten. Below
// the smallest power of ten that a double holds, the first one it holds.
int floorLog10(double lo) {
    int p = static_cast<int>(std::floor(std::log10(lo)));
    while (pow10i(p) > lo) --p;
    while (pow10i(p + 1) <= lo) ++p;
    while (pow10i(p) == 0) ++p;
    return p;
}

// n times 10^p as the double nearest to it (so that 6 x 10^-1 is the limit 0.6 as typed):
// below 1 divided by the power 10^-p, which doubles hold exactly up to 10^22.
double ladderValue(int n, int p) {
    return p < 0 && p >= -22 ? n / pow10i(-p) : n * pow10i(p);
}

// ln(hi / lo) of a usable logarithmic axis; 0 for limits that cannot carry one.
double logSpan(double lo, double hi) {
    if (!(lo > 0 && hi > lo && std::isfinite(hi))) return 0;
    const double span = std::log(hi / lo);
    return std::isfinite(span) ? span : 0;
}

}  // namespace

void decadeLadder(double lo, double hi, const std::function<void(double, int)>& line) {
    // A ladder needs 0 < lo < hi, both finite; anything else gets no lines at all.
    if (!(std::isfinite(lo) && std::isfinite(hi) && lo > 0 && hi > lo)) return;
    int p = floorLog10(lo);
    // The first digit strictly above lo; the quotient may be off by a rounding.
    int n = static_cast<int>(std::trunc(lo / pow10i(p))) + 1;
    while (n > 1 && ladderValue(n - 1, p) > lo) --n;
    while (ladderValue(n, p) <= lo) ++n;
    // Far more decades than two finite doubles can span: a backstop, never reached.
    for (int decades = 0; ladderValue(n, p) <= hi && decades < 700; ++decades) {
        while (n < 10 && ladderValue(n, p) <= hi) {
            line(ladderValue(n, p), n == 1 ? kMidLine : kLine);
            ++n;
        }
        ++p;
        n = 1;
    }
}

void drawGraphGrid(Viewer& v) {
    Console& con = v.con;
    ViewerState& st = v.st;
    const DisplayMode& md = v.prog.mode(st.displayMode);
    const double x0 = st.graphOrigin, y0 = st.graphOrigin;
    const double w = st.graphWidth, h = st.graphHeight;

    con.setPages(2, 0);
    // The aperture the group-delay curve was drawn with, as the state reports it.
    st.delayTrim = md.delayCurve ? st.delayAperture : 0;
    // The vertical lines are gathered and drawn together, in their order, with the background.
    std::vector<double> xs;
    std::vector<int> colours;
    if (!st.axis.log) {
        for (int i = 0; i <= 10; ++i) {
            xs.push_back(x0 + w * i / 10);
            colours.push_back(i == 5 ? kMidLine : kLine);
        }
    } else {
        const double lo = st.axis.lo, hi = st.axis.hi;
        const double span = logSpan(lo, hi);
        if (span > 0)
            decadeLadder(lo, hi, [&](double f, int colour) {
                xs.push_back(x0 + std::log(f / lo) * w / span);
                colours.push_back(colour);
            });
    }
    con.fillBoxWithVerticalLines(x0, y0, x0 + w, y0 + h, kBackground, xs.data(), colours.data(),
                                 static_cast<int>(xs.size()));

    if (!md.logLeft) {
        for (int j = 0; j <= 10; ++j) {
            const double y = y0 + h * j / 10;
            con.drawLine(x0, y, x0 + w, y, j == 5 ? kMidLine : kLine);
        }
    } else {
        const int m = st.displayMode;
        const double lo = kLogScaleFactor * st.scale1Min[m], hi = kLogScaleFactor * st.scale1Max[m];
        const double span = logSpan(lo, hi);
        if (span > 0)
            decadeLadder(lo, hi, [&](double value, int colour) {
                const double y = y0 + h - std::log(value / lo) * h / span;
                con.drawLine(x0, y, x0 + w, y, colour);
            });
    }

    con.setPages(1, 0);
    con.copyPage(2, 1);
}
