// The curves view's axis labels (see axis_labels.h).
#include "display/axis_labels.h"

#include <cmath>
#include <cstdio>

#include "display/grid_ladder.h"
#include "platform/console.h"
#include "platform/font.h"

namespace {

constexpr int kCellW = 8;
constexpr int kCellH = 16;
constexpr int kBoxColour = 0;
constexpr int kFrequencyColour = 16;   // the light grey of the Smith chart's labels
constexpr int kLogScaleFactor = 1000;  // the mode-10 ladder works on 1000 times the limits
// The letters of the powers 10^-12 ... 10^12 in steps of three ("\xE6" is the micro sign).
constexpr const char* kPrefixes[9] = {"p", "n", "\xE6", "m", "", "k", "M", "G", "T"};
constexpr int kLowestPower = -12;
constexpr int kHighestPower = 12;

// The power of ten, a multiple of three within the letters, whose letter a value takes.
int groupOf(double magnitude) {
    const int p = static_cast<int>(std::floor(std::log10(magnitude) + 1e-9));
    int g = p >= 0 ? p / 3 * 3 : -((-p + 2) / 3 * 3);
    if (g < kLowestPower) g = kLowestPower;
    if (g > kHighestPower) g = kHighestPower;
    return g;
}

const char* prefixOf(int group) {
    return kPrefixes[(group - kLowestPower) / 3];
}

// "%.*f" without the zeros after the point that say nothing, and no "-0".
std::string trimmedFixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

// One edge's labels: a label is left out where its box would overlap the last one kept.
class EdgeLabels {
  public:
    EdgeLabels(std::vector<AxisLabel>& out, bool vertical) : out_(out), vertical_(vertical) {}
    void add(int x, int y, std::string text, int colour) {
        const int at = vertical_ ? y : x;
        const int size = vertical_ ? kCellH : kCellW * static_cast<int>(text.size());
        if (kept_ && at < end_ + 2) return;
        kept_ = true;
        end_ = at + size;
        out_.push_back({x, y, std::move(text), colour});
    }

  private:
    std::vector<AxisLabel>& out_;
    bool vertical_;
    bool kept_ = false;
    int end_ = 0;
};

int roundPixel(double v) {
    return static_cast<int>(std::floor(v + 0.5));
}

// The lines of a logarithmic ladder from lo to hi labelled: the powers of ten from lo up to
// and including hi, or, where that gives fewer than two, every line of the ladder.
std::vector<double> logLabelValues(double lo, double hi) {
    std::vector<double> decades, lines;
    if (!(lo > 0 && hi > lo && std::isfinite(hi))) return decades;
    // A limit a rounding away from a power of ten (0.1 MHz read as 100000.00000000001 Hz) is
    // that power, at the edge, once.
    const double first = std::pow(10.0, std::round(std::log10(lo)));
    const bool atDecade = std::fabs(first - lo) <= lo * 1e-9;
    if (atDecade) decades.push_back(lo);
    decadeLadder(lo, hi, [&](double value, int) {
        if (atDecade && value <= lo * (1 + 1e-9)) return;
        lines.push_back(value);
        const double p = std::log10(value);
        if (std::fabs(p - std::round(p)) < 1e-9) decades.push_back(value);
    });
    return decades.size() >= 2 ? decades : lines;
}

}  // namespace

std::string linearAxisLabel(double value, double step) {
    step = std::fabs(step);
    if (!std::isfinite(value) || !(step > 0) || !std::isfinite(step)) return "";
    const double magnitude = std::fabs(value);
    if (magnitude < step * 1e-6) return "0";
    int group = 0;
    if (magnitude >= 1000)
        group = groupOf(magnitude);
    else if (step < 0.01)
        group = groupOf(std::fmax(magnitude, step));
    const double scale = std::pow(10.0, group);
    const double scaledStep = step / scale;
    int decimals = static_cast<int>(std::ceil(-std::log10(scaledStep) - 1e-9)) + 2;
    if (decimals < 0) decimals = 0;
    if (decimals > 3) decimals = 3;
    return trimmedFixed(value / scale, decimals) + prefixOf(group);
}

std::string ladderAxisLabel(double value) {
    if (!(value > 0) || !std::isfinite(value)) return "";
    int p = static_cast<int>(std::floor(std::log10(value) + 1e-9));
    long n = std::lround(value / std::pow(10.0, p));
    if (n >= 10) {
        n /= 10;
        ++p;
    }
    const int group = groupOf(value);
    const long mantissa = n * std::lround(std::pow(10.0, p - group));
    return std::to_string(mantissa) + prefixOf(group);
}

std::vector<AxisLabel> axisLabels(const Viewer& v) {
    std::vector<AxisLabel> out;
    const ViewerState& st = v.st;
    if (st.axisLabels == 0) return out;
    const DisplayMode& md = v.prog.mode(st.displayMode);
    const int m = (st.displayMode >= 0 && st.displayMode < kMaxModes) ? st.displayMode : 0;
    const double x0 = st.graphOrigin, y0 = st.graphOrigin, w = st.graphWidth, h = st.graphHeight;
    if (!(w > 0 && h > 0)) return out;
    const int left = static_cast<int>(x0) + 3;
    const int right = static_cast<int>(x0 + w) - 3;  // the last column of a right label's text
    // The frequencies' row along the bottom, and the lowest top a scale's label may have,
    // which keeps it above that row.
    const int freqTop = roundPixel(y0 + h) - 2 - kCellH;
    const int lowest = freqTop - 2 - kCellH;
    const int highest = static_cast<int>(y0) + 2;
    const Trace* first = v.sd.shownCount > 0 ? &v.sd.shown(0) : nullptr;

    // One scale's labels at the edge: its eleven lines, or the decades of a logarithmic one.
    auto scale = [&](double max, double min, bool logarithmic, bool atRight, int colour) {
        EdgeLabels edge(out, true);
        auto put = [&](double y, std::string text) {
            if (text.empty()) return;
            int top = roundPixel(y) - kCellH / 2;
            if (top < highest) top = highest;
            if (top > lowest) top = lowest;
            const int width = kCellW * static_cast<int>(text.size());
            edge.add(atRight ? right - width + 1 : left, top, std::move(text), colour);
        };
        if (!logarithmic) {
            if (!(std::isfinite(max) && std::isfinite(min)) || max == min) return;
            for (int j = 0; j <= 10; ++j)
                put(y0 + h * j / 10, linearAxisLabel(max - (max - min) * j / 10, (max - min) / 10));
            return;
        }
        const double lo = kLogScaleFactor * min, hi = kLogScaleFactor * max;
        if (!(lo > 0 && hi > lo && std::isfinite(hi))) return;
        const double span = std::log(hi / lo);
        std::vector<double> values = logLabelValues(lo, hi);
        for (auto it = values.rbegin(); it != values.rend(); ++it)
            put(y0 + h - std::log(*it / lo) * h / span, ladderAxisLabel(*it / kLogScaleFactor));
    };
    scale(st.scale1Max[m], st.scale1Min[m], md.logLeft, false, first ? first->leftColour : 14);
    if (st.showMode == 0)
        scale(st.scale2Max[m], st.scale2Min[m], false, true, first ? first->rightColour : 10);

    // The frequencies, each centred on its line and kept inside the graph.
    EdgeLabels bottom(out, false);
    auto put = [&](double x, std::string text) {
        if (text.empty()) return;
        const int width = kCellW * static_cast<int>(text.size());
        int at = roundPixel(x) - width / 2;
        if (at > right - width + 1) at = right - width + 1;
        if (at < left) at = left;
        bottom.add(at, freqTop, std::move(text), kFrequencyColour);
    };
    const double lo = st.axis.lo, hi = st.axis.hi;
    if (!(std::isfinite(lo) && std::isfinite(hi)) || !(hi > lo)) return out;
    if (!st.axis.log) {
        for (int i = 0; i <= 10; ++i)
            put(x0 + w * i / 10, linearAxisLabel(lo + (hi - lo) * i / 10, (hi - lo) / 10));
    } else if (lo > 0) {
        const double span = std::log(hi / lo);
        for (double f : logLabelValues(lo, hi))
            put(x0 + std::log(f / lo) * w / span, ladderAxisLabel(f));
    }
    return out;
}

void drawAxisLabels(Viewer& v) {
    Console& con = v.con;
    for (const AxisLabel& label : axisLabels(v)) {
        const int n = static_cast<int>(label.text.size());
        con.fillBox(label.x - 1, label.y, label.x + kCellW * n, label.y + kCellH - 1, kBoxColour);
        for (int c = 0; c < n; ++c) {
            const uint8_t ch = static_cast<uint8_t>(label.text[c]);
            const uint8_t* glyph = kFontHasGlyph[ch] ? kFontGlyphs[ch] : kSubstituteGlyph;
            for (int r = 0; r < kCellH; ++r)
                for (int b = 0; b < kCellW; ++b)
                    if (glyph[r] & (0x80 >> b))
                        con.setPixel(label.x + kCellW * c + b, label.y + r, label.colour);
        }
    }
}
