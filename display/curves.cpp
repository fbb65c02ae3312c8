// The marker lines and the curves on the composition page 1, then page 1 shown on page 0.
#include <emmintrin.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "display/axis_labels.h"
#include "display/curve_rows.h"
#include "display/display_tables.h"
#include "display/redraw.h"
#include "platform/console.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A double in single precision; values beyond the float range become infinite.
float toFloat(double v) {
    if (v > FLT_MAX) return kInf;
    if (v < -FLT_MAX) return -kInf;
    return static_cast<float>(v);
}

// The vertical mapping of one scale. Its two factors are held in single precision, as is every
// y. A scale whose limits are equal (or cannot be mapped) puts its curve on the middle line.
class ScaleMap {
  public:
    ScaleMap(const ViewerState& st, double max, double min, bool logScale)
        : top_(static_cast<float>(st.graphOrigin)),
          bottom_(static_cast<float>(st.graphOrigin + st.graphHeight)),
          log_(logScale) {
        mid_ = static_cast<float>(st.graphOrigin + st.graphHeight / 2);
        double hi = max, lo = min;
        if (log_) {
            if (!(max > 0 && min > 0)) return;
            hi = std::log10(max);
            lo = std::log10(min);
        }
        if (!(std::isfinite(hi) && std::isfinite(lo)) || hi == lo) return;
        const double factor = st.graphHeight / (hi - lo);
        const double offset = hi * factor;
        if (!(std::fabs(factor) <= FLT_MAX && std::fabs(offset) <= FLT_MAX)) return;
        factor_ = static_cast<float>(factor);
        offset_ = static_cast<float>(offset);
        flat_ = false;
    }

    // The clamped y of a value; NaN for a value that is not a number.
    float y(double v) const {
        if (v != v) return kNaN;
        if (flat_) return mid_;
        float y;
        if (log_ && !(v > 0)) {
            y = bottom_;  // the log of a value <= 0 lies below every scale
        } else {
            const float u = toFloat(log_ ? std::log10(v) : v);
            y = top_ + (offset_ - u * factor_);
        }
        if (y > bottom_) y = bottom_;
        if (y < top_) y = top_;
        return y;
    }

    // The pixel rows of n values, as drawLine rounds their y (halves up; y + 0.5 is exact in
    // double), kNoPixel for a y that is not a number. Only for a map that lies on the page.
    void rows(const double* v, int n, int32_t* out) const {
        if (flat_ || log_) {
            for (int i = 0; i < n; ++i) out[i] = pixelRow(y(v[i]));
            return;
        }
        linearScaleRows(v, n, top_, bottom_, offset_, factor_, out);
    }

    // True when the rows of values rise or fall with the values, never both: a linear scale
    // with a factor that is a number other than 0 (infinite values take the top or bottom row,
    // and only a value that is not a number has no row).
    bool monotone() const { return !flat_ && !log_ && factor_ != 0 && factor_ - factor_ == 0; }

    static int32_t pixelRow(float y) {
        return y == y ? static_cast<int32_t>(static_cast<double>(y) + 0.5) : Console::kNoPixel;
    }

    // True when every y of this map rounds onto the page.
    bool onPage() const {
        auto in = [](float y) { return y >= 0 && static_cast<double>(y) < Console::kHeight - 0.5; };
        return in(top_) && in(bottom_) && in(mid_);
    }

  private:
    float top_, bottom_, mid_;
    bool log_;
    bool flat_ = true;
    float factor_ = 0, offset_ = 0;
};

// The pixel column of sweep point k: graphOrigin + graphWidth * k / (pointCount - 1) rounded
// to the nearest pixel, halves up, as drawLine rounds it. The points are spread evenly over the
// width whatever the sweep law. Worked out exactly in integers and stepped point by point,
// since the whole-pixel geometry makes every column a fraction with denominator
// pointCount - 1: round(w k / n) = floor((2 w k + n) / (2 n)).
// On a sweep of the file's own frequencies the columns are each point's place on the axis
// instead, rounded the same way.
class PointColumns {
  public:
    PointColumns(int origin, int width, int intervals, const double* places)
        : origin_(origin),
          den_(2 * static_cast<int64_t>(intervals)),
          stepQuot_(2 * static_cast<int64_t>(width) / den_),
          stepRem_(2 * static_cast<int64_t>(width) % den_),
          width_(width),
          intervals_(intervals),
          places_(places) {}

    void seek(int k) {
        k_ = k;
        if (places_ != nullptr) {
            quot_ = placeColumn(k);
            return;
        }
        const int64_t num = 2 * static_cast<int64_t>(width_) * k + intervals_;
        quot_ = num / den_;
        rem_ = num % den_;
    }
    void next() {
        if (places_ != nullptr) {
            quot_ = placeColumn(++k_);
            return;
        }
        quot_ += stepQuot_;
        rem_ += stepRem_;
        if (rem_ >= den_) {
            rem_ -= den_;
            ++quot_;
        }
    }
    int64_t pixel() const { return origin_ + quot_; }

    // The columns of points from .. to into out[0 .. to - from]: where the points outnumber
    // the columns one fill per column, else stepped point by point without a branch.
    void fill(int from, int to, int32_t* out) const {
        if (places_ != nullptr) {
            for (int k = from; k <= to; ++k)
                out[k - from] = static_cast<int32_t>(origin_ + placeColumn(k));
            return;
        }
        if (width_ > 0 && to - from + 1 > 2 * static_cast<int64_t>(width_)) {
            // More points than columns: column q takes the points k with
            // ceil((2 q - 1) n / (2 w)) <= k, up to the next column's first.
            auto firstOf = [&](int64_t q) -> int64_t {
                if (q <= 0) return 0;
                const int64_t num = (2 * q - 1) * intervals_,
                              den = 2 * static_cast<int64_t>(width_);
                return (num + den - 1) / den;
            };
            const int64_t n0 = 2 * static_cast<int64_t>(width_) * from + intervals_;
            for (int64_t q = n0 / den_, k = from; k <= to; ++q) {
                const int64_t end = std::min<int64_t>(to + 1, firstOf(q + 1));
                std::fill(out + (k - from), out + (end - from), static_cast<int32_t>(origin_ + q));
                k = end;
            }
            return;
        }
        const int64_t num = 2 * static_cast<int64_t>(width_) * from + intervals_;
        int64_t quot = num / den_, rem = num % den_;
        for (int k = from; k <= to; ++k) {
            out[k - from] = static_cast<int32_t>(origin_ + quot);
            quot += stepQuot_;
            rem += stepRem_;
            const int64_t carry = rem >= den_;
            quot += carry;
            rem -= carry * den_;
        }
    }

  private:
    // floor(place + 0.5), without the call: the truncation corrected by one below zero. A
    // place far outside the graph (or not a number, as the log of 0 Hz) is held within what a
    // column holds: such a point lies outside every column all the same.
    int64_t placeColumn(int k) const {
        constexpr double kFar = 1e15;
        double t = places_[k] + 0.5;
        if (!(t > -kFar)) t = -kFar;
        if (t > kFar) t = kFar;
        const int64_t i = static_cast<int64_t>(t);
        return i - (static_cast<double>(i) > t ? 1 : 0);
    }

    int64_t origin_, den_, stepQuot_, stepRem_;
    int width_, intervals_;
    const double* places_;
    int64_t quot_ = 0, rem_ = 0;
    int k_ = 0;
};

// One chain of segments in one colour, drawn point after point through drawLine: the way for
// a graph that does not lie on the page. Each point's y is worked out once; a segment with an
// end that is not a number is left out.
class Chain {
  public:
    Chain(Console& con, const PointColumns& x, const double* values, const ScaleMap& map,
          int colour)
        : con_(con), x_(x), values_(values), map_(map), colour_(colour) {}

    void start(int k) {
        x_.seek(k);
        yPrev_ = map_.y(values_[k]);
        k_ = k;
    }
    // The segment from the previous point to the next one.
    void next() {
        const double xa = static_cast<double>(x_.pixel());
        x_.next();
        const float y = map_.y(values_[++k_]);
        if (y == y && yPrev_ == yPrev_)
            con_.drawLine(xa, yPrev_, static_cast<double>(x_.pixel()), y, colour_);
        yPrev_ = y;
    }

  private:
    Console& con_;
    PointColumns x_;
    const double* values_;
    const ScaleMap& map_;
    int colour_;
    float yPrev_ = 0;
    int k_ = 0;
};

// The points from .. to of a chain with the points inside each pixel column taken together:
// where four or more points share a column and all are numbers, the first, the least value,
// the greatest and the last stand for them. On a scale whose rows follow the values the
// segments between points of one column join into the run from the lowest row to the highest,
// which the four draw as well, and the segments to the neighbouring columns stay.
void columnSpans(const int32_t* cols, const double* values, int from, int to,
                 std::vector<int32_t>& outCols, std::vector<double>& outValues) {
    outCols.clear();
    outValues.clear();
    for (int k = from; k <= to;) {
        const int32_t c = cols[k];
        int e = k;
        const __m128i same = _mm_set1_epi32(c);
        while (e + 4 <= to) {
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cols + e + 1));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(next, same)) != 0xFFFF) break;
            e += 4;
        }
        while (e < to && cols[e + 1] == c) ++e;
        // The least and greatest of values k .. e, and whether all are numbers (any that is not
        // leaves them as they come).
        bool numbers = e - k >= 3;
        double least = values[k], most = values[k];
        if (numbers) {
            __m128d lo = _mm_set1_pd(values[k]), hi = lo, none = _mm_cmpunord_pd(lo, lo);
            int j = k;
            for (; j + 1 <= e; j += 2) {
                const __m128d v = _mm_loadu_pd(values + j);
                lo = _mm_min_pd(lo, v);
                hi = _mm_max_pd(hi, v);
                none = _mm_or_pd(none, _mm_cmpunord_pd(v, v));
            }
            if (j <= e) {
                const __m128d v = _mm_set1_pd(values[j]);
                lo = _mm_min_pd(lo, v);
                hi = _mm_max_pd(hi, v);
                none = _mm_or_pd(none, _mm_cmpunord_pd(v, v));
            }
            numbers = _mm_movemask_pd(none) == 0;
            lo = _mm_min_sd(lo, _mm_unpackhi_pd(lo, lo));
            hi = _mm_max_sd(hi, _mm_unpackhi_pd(hi, hi));
            least = _mm_cvtsd_f64(lo);
            most = _mm_cvtsd_f64(hi);
        }
        if (numbers) {
            for (double v : {values[k], least, most, values[e]}) {
                outCols.push_back(c);
                outValues.push_back(v);
            }
        } else {
            for (int j = k; j <= e; ++j) {
                outCols.push_back(c);
                outValues.push_back(values[j]);
            }
        }
        k = e + 1;
    }
}

// The curves of the scales that lie on the page, gathered scale by scale and drawn by the
// console in one call, in the order they were added: per scale one chain per trace over the
// same points, each chain's rows worked out in a tight loop, and the console draws the segments
// chain after chain, segment after segment, in the order drawLine would have drawn them. A
// chain is taken by its column spans where its scale allows it and its points outnumber their
// columns; several chains interleave, and which one's pixel is on top depends on the order of
// every segment, so they are taken whole.
class PageCurves {
  public:
    // The chains of one scale over points from .. to, the column of point k in cols[k].
    void add(const int32_t* cols, const ScaleMap& map, const double* const* values,
             const int* colours, int chains, int from, int to) {
        Scale& s = scales_[count_];
        const int32_t* at = cols + from;
        const double* chain[kMaxShownTraces];
        for (int c = 0; c < chains; ++c) chain[c] = values[c] + from;
        int n = to - from + 1;
        if (chains == 1 && map.monotone() && n > 8 &&
            static_cast<int64_t>(cols[to]) - cols[from] < n / 2) {
            columnSpans(cols, values[0], from, to, s.cols, s.values);
            at = s.cols.data();
            chain[0] = s.values.data();
            n = static_cast<int>(s.cols.size());
        }
        for (int c = 0; c < chains; ++c) {
            s.rows[c].resize(static_cast<size_t>(n));
            map.rows(chain[c], n, s.rows[c].data());
            s.lines[c] = {at, s.rows[c].data(), colours[c]};
        }
        groups_[count_++] = {s.lines, chains, n};
    }

    // What was gathered onto the work page.
    void draw(Console& con) {
        if (count_ > 0) con.drawPixelPolylineGroups(groups_, count_);
        count_ = 0;
    }

  private:
    struct Scale {
        std::vector<int32_t> cols;
        std::vector<double> values;
        std::vector<int32_t> rows[kMaxShownTraces];
        Console::PixelPolyline lines[kMaxShownTraces];
    };
    Scale scales_[2];
    Console::PolylineGroup groups_[2];
    int count_ = 0;
};

// The chains of one scale from point `from` to point `to`, one for each trace's values. On the
// page (fast) gathered with the points' columns (cols); elsewhere drawn at once point after
// point, after what was gathered before.
void drawScaleCurves(Console& con, PageCurves& gathered, const PointColumns& xs,
                     const int32_t* cols, const ScaleMap& map, bool fast,
                     const double* const* values, const int* colours, int chains, int from,
                     int to) {
    if (from >= to || chains < 1) return;
    if (fast) {
        gathered.add(cols, map, values, colours, chains, from, to);
        return;
    }
    gathered.draw(con);
    std::vector<Chain> drawn;
    drawn.reserve(static_cast<size_t>(chains));
    for (int c = 0; c < chains; ++c) {
        drawn.emplace_back(con, xs, values[c], map, colours[c]);
        drawn.back().start(from);
    }
    for (int i = from + 1; i <= to; ++i)
        for (Chain& c : drawn) c.next();
}

}  // namespace

void drawMarkerLines(Viewer& v) {
    const ViewerState& st = v.st;
    const double x0 = st.graphOrigin, y0 = st.graphOrigin, h = st.graphHeight;
    // The lines set together, row by row: the pixels of one drawLine after another.
    double xs[kMaxMarkers];
    int colours[kMaxMarkers];
    int n = 0;
    for (int i = 0; i < st.markerCount; ++i) {
        const Marker& m = st.markers[i];
        if (m.offset < 0 || m.offset > st.graphWidth) continue;  // outside the span
        xs[n] = x0 + m.offset;
        colours[n++] = m.colour;
    }
    v.con.drawVerticalLines(xs, colours, n, y0, y0 + h);
}

namespace {

// The points of a sweep whose columns lie on the graph, from .. to (from > to: none), where
// the points have places of their own on the axis: the places rise with the frequencies.
void pointsInside(const double* places, int last, double width, int& from, int& to) {
    // A place rounds onto the graph's columns 0 .. width when -0.5 <= place < width + 0.5.
    from = static_cast<int>(std::lower_bound(places, places + last + 1, -0.5) - places);
    to = static_cast<int>(std::lower_bound(places, places + last + 1, width + 0.5) - places) - 1;
}

// The segment from point a to point b = a + 1 where it crosses an edge of the graph, cut at
// the edge(s); the end inside stands at its column, as the curves draw it.
void edgeSegment(Console& con, const ViewerState& st, const double* places, const double* values,
                 const ScaleMap& map, int colour, int a) {
    const float ya = map.y(values[a]), yb = map.y(values[a + 1]);
    if (!(ya == ya && yb == yb)) return;
    const double width = st.graphWidth;
    auto column = [&](double p) { return p >= -0.5 && p < width + 0.5 ? std::floor(p + 0.5) : p; };
    double xa = column(places[a]), xb = column(places[a + 1]);
    double fa = ya, fb = yb;
    if (!(xb > xa)) return;
    auto at = [&](double x) { return fa + (fb - fa) * (x - xa) / (xb - xa); };
    double ca = xa, cb = xb, ta = fa, tb = fb;
    if (ca < 0) {
        ta = at(0);
        ca = 0;
    }
    if (cb > width) {
        tb = at(width);
        cb = width;
    }
    if (ca > cb) return;
    con.drawLine(st.graphOrigin + ca, ta, st.graphOrigin + cb, tb, colour);
}

// The curves of traces of one sweep (at most kMaxShownTraces), points 0 .. last of a sweep
// spread over intervals + 1 points.
void drawTraceCurves(Console& con, const ViewerState& st, const DisplayMode& md,
                     const Trace* const* traces, int chains, int intervals, int last) {
    const Sweep& sweep = *traces[0]->sweep;
    const int count = last + 1;
    const int m = (st.displayMode >= 0 && st.displayMode < kMaxModes) ? st.displayMode : 0;
    const ScaleMap left(st, st.scale1Max[m], st.scale1Min[m], md.logLeft);
    const ScaleMap right(st, st.scale2Max[m], st.scale2Min[m], false);

    const double* places =
        sweep.byIndex(st.axis) ? nullptr : sweep.places(st.axis, st.graphWidth).data();
    const PointColumns xs(st.graphOrigin, static_cast<int>(st.graphWidth), intervals, places);
    // On an axis narrower than the sweep only the points inside are drawn, and the segments
    // that cross an edge are cut at it.
    int inFrom = 0, inTo = last;
    if (places != nullptr) pointsInside(places, last, st.graphWidth, inFrom, inTo);
    auto edges = [&](const double* const* vals, const int* cols, const ScaleMap& map, int lo,
                     int hi) {
        if (places == nullptr) return;
        const int crossing[2] = {inFrom - 1, inTo};
        for (int j = 0; j < (inFrom - 1 == inTo ? 1 : 2); ++j) {
            const int a = crossing[j];
            if (a < lo || a + 1 > hi) continue;
            for (int i = 0; i < chains; ++i) edgeSegment(con, st, places, vals[i], map, cols[i], a);
        }
    };
    const int width = static_cast<int>(st.graphWidth);
    const bool columnsOnPage = st.graphOrigin >= 0 && width >= 0 &&
                               static_cast<int64_t>(st.graphOrigin) + width < Console::kWidth;

    const bool leftFast = columnsOnPage && left.onPage();
    const bool rightFast = columnsOnPage && right.onPage() && st.showMode == 0;
    // The points' columns, once for both scales.
    thread_local std::vector<int32_t> cols;
    if (leftFast || rightFast) {
        cols.resize(static_cast<size_t>(count));
        xs.fill(0, last, cols.data());
    }

    const double* values[kMaxShownTraces] = {};
    int colours[kMaxShownTraces] = {};
    thread_local PageCurves gathered;
    for (int i = 0; i < chains; ++i) {
        values[i] = traces[i]->q1.data();
        colours[i] = traces[i]->leftColour;
    }
    drawScaleCurves(con, gathered, xs, cols.data(), left, leftFast, values, colours, chains, inFrom,
                    inTo);
    edges(values, colours, left, 0, last);

    if (st.showMode == 0) {
        for (int i = 0; i < chains; ++i) {
            values[i] = traces[i]->q2.data();
            colours[i] = traces[i]->rightColour;
        }
        // The second quantity is drawn where it is defined (a group delay only where its whole
        // aperture lies inside the points drawn), over every trace's stretch.
        int from = last + 1, to = -1;
        for (int i = 0; i < chains; ++i) {
            int a = 0, b = 0;
            traces[i]->q2Stretch(last, a, b);
            from = std::min(from, a);
            to = std::max(to, b);
        }
        drawScaleCurves(con, gathered, xs, cols.data(), right, rightFast, values, colours, chains,
                        std::max(from, inFrom), std::min(to, inTo));
        edges(values, colours, right, from, to);
    }
    gathered.draw(con);
}

}  // namespace

void drawCurveLines(Viewer& v) {
    const ViewerState& st = v.st;
    const SweepData& sd = v.sd;
    const DisplayMode& md = v.prog.mode(st.displayMode);

    // The memory trace under everything (not in the difference view, where it is the zero),
    // then the files beside the active one, each whole, so that the active file's curves lie
    // on top of them.
    if (sd.memory && st.difference == 0)
        if (const Trace* t = sd.memory->shown())
            if (t->count() >= 2 && t->q1.size() == t->db.size())
                drawTraceCurves(v.con, st, md, &t, 1, t->count() - 1, t->count() - 1);
    for (const auto& f : sd.others) {
        const Trace* t = f->shown();
        if (t != nullptr && t->count() >= 2 && t->q1.size() == t->db.size())
            drawTraceCurves(v.con, st, md, &t, 1, t->count() - 1, t->count() - 1);
    }

    const int chains = sd.shownCount;
    if (chains < 1) return;
    int count = sd.pointCount;
    for (int i = 0; i < chains; ++i) count = std::min(count, sd.shown(i).count());
    int last = st.scanDone == 1 ? count - 1 : st.lastPoint;
    if (last > count - 1) last = count - 1;
    if (last > kMaxPoints) last = kMaxPoints;
    if (count < 2 || last < 1) return;
    const Trace* traces[kMaxShownTraces];
    for (int i = 0; i < chains; ++i) traces[i] = &sd.shown(i);
    drawTraceCurves(v.con, st, md, traces, chains, count - 1, last);
}

void drawCurves(Viewer& v) {
    drawMarkerLines(v);
    drawCurveLines(v);
    drawAxisLabels(v);
    v.con.setPages(0, 0);
    v.con.copyPage(1, 0);
}
