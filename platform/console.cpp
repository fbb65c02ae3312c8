// The graphics console as plain memory: pages, palette, pixels, lines and boxes, cell text
// and the two number formats. Everything here is arithmetic on the console's own arrays.
#include "platform/console.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#if !defined(__SSE2__)
#error "dense curves are laid onto the page with SSE2, which every x86-64 processor has"
#endif
#include <emmintrin.h>
#include <immintrin.h>

#include "platform/font.h"

namespace {

constexpr int W = Console::kWidth;
constexpr int H = Console::kHeight;

// The default 256-colour palette of a PC graphics card: 16 text colours, 16 greys, 216 hues
// in three intensities and three saturations, 8 blacks. Values are the card's 6-bit levels
// scaled to 8 bits.
void defaultPalette(Rgb* pal) {
    auto scale = [](int v6) { return static_cast<uint8_t>((v6 * 255 + 31) / 63); };
    static const uint8_t text[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                        {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                        {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    for (int i = 0; i < 16; ++i)
        pal[i] = Rgb{scale(text[i][0]), scale(text[i][1]), scale(text[i][2])};
    static const int greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i)
        pal[16 + i] = Rgb{scale(greys[i]), scale(greys[i]), scale(greys[i])};
    // Levels (low to high) per intensity and saturation, and the walk round the hue circle
    // from blue over magenta, red, yellow and green to cyan as indexes into the levels.
    static const int levels[9][5] = {
        {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
    static const int8_t hue[24][3] = {
        {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
        {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
        {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};
    for (int g = 0; g < 9; ++g)
        for (int h = 0; h < 24; ++h)
            pal[32 + g * 24 + h] = Rgb{scale(levels[g][hue[h][0]]), scale(levels[g][hue[h][1]]),
                                       scale(levels[g][hue[h][2]])};
    for (int i = 248; i < 256; ++i) pal[i] = Rgb{};
}

uint8_t clampComponent(int v) {
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Colours are palette indexes: any int argument is taken by its low 8 bits.
uint8_t colourIndex(int colour) {
    return static_cast<uint8_t>(colour & 0xFF);
}

bool finite4(double a, double b, double c, double d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// A box coordinate: rounded half away from zero, held within a range that keeps the
// arithmetic exact and still lies off the page on the same side.
int64_t boxCoord(double v) {
    constexpr double kFar = 1e12;
    if (v > kFar) v = kFar;
    if (v < -kFar) v = -kFar;
    return std::llround(v);
}

int64_t clampI(int64_t v, int64_t lo, int64_t hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

// n bytes of colour c from p, through the library's memset. Kept out of line so that the
// compiler, knowing a row is at most a page wide, does not replace the call by its own string
// instruction loop, which is several times slower for rows of a few hundred bytes.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
void fillBytes(uint8_t* p, uint8_t c, size_t n) {
    std::memset(p, c, n);
}

// Row y, columns xa..xb (any order), clipped. True when a pixel was set.
bool hLine(uint8_t* page, int64_t y, int64_t xa, int64_t xb, uint8_t c) {
    if (xa > xb) std::swap(xa, xb);
    if (y < 0 || y >= H || xb < 0 || xa >= W) return false;
    xa = clampI(xa, 0, W - 1);
    xb = clampI(xb, 0, W - 1);
    fillBytes(page + y * W + xa, c, static_cast<size_t>(xb - xa + 1));
    return true;
}

bool vLine(uint8_t* page, int64_t x, int64_t ya, int64_t yb, uint8_t c) {
    if (ya > yb) std::swap(ya, yb);
    if (x < 0 || x >= W || yb < 0 || ya >= H) return false;
    ya = clampI(ya, 0, H - 1);
    yb = clampI(yb, 0, H - 1);
    for (int64_t y = ya; y <= yb; ++y) page[y * W + x] = c;
    return true;
}

using i128 = __int128;

i128 ceilDiv(i128 n, i128 d) {  // d > 0
    return n >= 0 ? (n + d - 1) / d : -((-n) / d);
}

// A line with both ends on the page (every curve segment): Bresenham's steps with no
// clipping, in int arithmetic. Both ends are set directly; only the pixels between them are
// stepped, the minor step taken when the error term (less 2 d) reaches 0. Long rows are one
// fill. Rows and columns are the same pixels as hLine and vLine set.
inline void lineOnPage(uint8_t* page, int x0, int y0, int x1, int y1, uint8_t c) {
    const int dx = x1 - x0, dy = y1 - y0;
    uint8_t* p = page + static_cast<ptrdiff_t>(y0) * W + x0;
    p[0] = c;
    p[static_cast<ptrdiff_t>(dy) * W + dx] = c;
    const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    if ((ax | ay) <= 1) return;  // no pixel between the ends
    const ptrdiff_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -W : W;
    const bool xMajor = ax >= ay;
    const int d = xMajor ? ax : ay, m = xMajor ? ay : ax;
    if (m == 0 && xMajor && d >= 16) {
        fillBytes(sx > 0 ? p : p - d, c, static_cast<size_t>(d) + 1);
        return;
    }
    const ptrdiff_t stepA = xMajor ? sx : sy, stepB = xMajor ? sy : sx;
    int e = -d;
    for (int n = d - 1; n > 0; --n) {
        p += stepA;
        e += 2 * m;
        if (e >= 0) {
            e -= 2 * d;
            p += stepB;
        }
        *p = c;
    }
}

// Bytes xa .. xb of a row (whole groups of 16) laid over the page's row: every byte but `clear`
// replaces the page's.
void layRowSse2(const uint8_t* from, uint8_t* to, int xa, int xb, uint8_t clear) {
    const __m128i none = _mm_set1_epi8(static_cast<char>(clear));
    for (int x = xa; x <= xb; x += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        const __m128i keep = _mm_cmpeq_epi8(c, none);
        if (_mm_movemask_epi8(keep) == 0xFFFF) continue;
        __m128i* p = reinterpret_cast<__m128i*>(to + x);
        _mm_storeu_si128(
            p, _mm_or_si128(_mm_and_si128(keep, _mm_loadu_si128(p)), _mm_andnot_si128(keep, c)));
    }
}

// The same 32 bytes at a time, on processors that have AVX2.
__attribute__((target("avx2"))) void layRowAvx2(const uint8_t* from, uint8_t* to, int xa, int xb,
                                                uint8_t clear) {
    const __m256i none = _mm256_set1_epi8(static_cast<char>(clear));
    int x = xa;
    for (; x + 31 <= xb; x += 32) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + x));
        const __m256i keep = _mm256_cmpeq_epi8(c, none);
        if (static_cast<uint32_t>(_mm256_movemask_epi8(keep)) == 0xFFFFFFFFu) continue;
        __m256i* p = reinterpret_cast<__m256i*>(to + x);
        _mm256_storeu_si256(p, _mm256_blendv_epi8(c, _mm256_loadu_si256(p), keep));
    }
    if (x <= xb) layRowSse2(from, to, x, xb, clear);
}

void layRow(const uint8_t* from, uint8_t* to, int xa, int xb, uint8_t clear) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        layRowAvx2(from, to, xa, xb, clear);
    else
        layRowSse2(from, to, xa, xb, clear);
}

// The last runs of dense polylines, held back so that they are laid over the page together, a
// page row at a time, rather than set down their columns: per layer (one line, in the order
// drawn, a later layer over an earlier one) at most one run per column.
//
// A run starts in its first row and stops in the row after its last: each is listed with its
// row as it comes. The rows of the box are then gone through once, keeping per column which
// layers' runs it is inside in the current row and so its colour there, that of the latest of
// them (a start or a stop flips its layer's bit, in any order); each row is laid over the page,
// every byte but the clear one replacing the page's. The page is written row after row, the
// way it lies in memory.
class RunLayers {
  public:
    static constexpr int kMost = 4;

    RunLayers() { std::fill(first_, first_ + H + 1, kEnd); }

    bool empty() const { return layers_ == 0; }
    bool room(int more) const { return layers_ + more <= kMost; }

    // A new layer in colour c, with no run yet: its number.
    int add(uint8_t c) {
        colour_[layers_] = c;
        return layers_++;
    }

    // Rows lo .. hi of column x in layer l, which has no other run in that column; the runs of
    // the layers lie in the box they are given.
    void run(int l, int x, int lo, int hi) {
        flip(x, l, lo);
        flip(x, l, hi + 1);
    }
    void box(int x0, int y0, int x1, int y1) {
        x0_ = std::min(x0_, x0);
        x1_ = std::max(x1_, x1);
        y0_ = std::min(y0_, y0);
        y1_ = std::max(y1_, y1);
    }

    // Every layer onto the page; then none is held.
    void layOver(uint8_t* page) {
        if (layers_ == 0) return;
        if (x1_ >= x0_) sweep(page);
        if (y1_ >= y0_) std::fill(first_ + y0_, first_ + y1_ + 2, kEnd);
        layers_ = 0;
        flips_ = 0;
        x0_ = W;
        x1_ = -1;
        y0_ = H;
        y1_ = -1;
    }

  private:
    static constexpr int16_t kEnd = -1;  // no further flip in the row

    struct Flip {
        int16_t x;
        int16_t next;   // the row's next flip
        uint8_t layer;  // its bit
    };

    void flip(int x, int l, int y) {
        list_[flips_] = {static_cast<int16_t>(x), first_[y], static_cast<uint8_t>(1 << l)};
        first_[y] = static_cast<int16_t>(flips_++);
    }

    void sweep(uint8_t* page) {
        uint8_t clear = 0;
        for (int l = 0; l < layers_; ++l)
            if (colour_[l] == clear) {
                ++clear;
                l = -1;
            }
        // The colour of a column inside the layers of a set of bits: the latest one's.
        uint8_t colourOf[1 << kMost];
        colourOf[0] = clear;
        for (int m = 1; m < (1 << kMost); ++m) {
            int l = kMost - 1;
            while (!(m & (1 << l))) --l;
            colourOf[m] = colour_[l];
        }
        const int xa = x0_ & ~15, xb = x1_ | 15;
        std::memset(row_ + xa, clear, static_cast<size_t>(xb - xa + 1));
        std::memset(inside_ + xa, 0, static_cast<size_t>(xb - xa + 1));
        int runs = 0;  // runs the current row is inside
        for (int y = y0_; y <= y1_; ++y) {
            for (int f = first_[y]; f != kEnd; f = list_[f].next) {
                const int x = list_[f].x, bit = list_[f].layer;
                const int m = inside_[x] ^= static_cast<uint8_t>(bit);
                row_[x] = colourOf[m];
                runs += (m & bit) ? 1 : -1;
            }
            if (runs > 0) layRow(row_, page + static_cast<ptrdiff_t>(y) * W, xa, xb, clear);
        }
    }

    int layers_ = 0;
    uint8_t colour_[kMost] = {};
    int x0_ = W, x1_ = -1, y0_ = H, y1_ = -1;
    // Per row its first flip, the rest listed from there.
    int16_t first_[H + 1];
    Flip list_[2 * kMost * W];
    int flips_ = 0;
    uint8_t row_[W];
    uint8_t inside_[W];
};

// Polylines drawn a pixel column at a time. In each column a Bresenham line sets one run of
// rows, and where many points of a polyline fall in one column the runs of its segments there
// overlap and join: so the pixels each line draws are gathered per column as one run not yet set
// on the page, and set once, instead of once per segment. The page ends as drawing the segments
// in turn leaves it, the later of two pixels winning: a run of one line that shares a pixel with
// the other line's gathered run in its column sets that one on the page first; a run that
// neither shares a pixel with its own line's gathered run nor touches it sets the gathered run
// first. So the gathered runs of the two lines never share a pixel, and the order in which the
// last of them are set is free. A point with the row kNoPixel is left out; a segment with an end
// off the page is found on the way, and the polylines are then drawn segment by segment.
//
// Setting a run down a column writes one byte per page row, 1024 bytes apart: such bytes share
// a few cache sets, and a long run evicts what the run in the next column needs again. When the
// last runs cover much of their box they become layers, laid over the page row by row (with
// those of the polylines drawn before them in the same call, if still held); whatever is set on
// the page directly lays the held layers down first, as they were drawn before it.
template <int kLines>
class ColumnRuns {
  public:
    ColumnRuns(uint8_t* page, const Console::PixelPolyline* lines, RunLayers& layers)
        : page_(page), layers_(layers) {
        static_assert(kLines == 1 || kLines == 2, "one or two lines");
        for (int l = 0; l < kLines; ++l) colour_[l] = colourIndex(lines[l].colour);
        std::memset(seen_, 0, sizeof seen_);
    }

    // Segment i of each line in turn, then segment i + 1: kDrew when a segment was drawn,
    // kNothing when none was, kOffPage when a segment has an end off the page, found on the
    // way: the pixels set until then are pixels of the polylines, and drawing every segment
    // again the usual way leaves the page right.
    enum Result { kNothing, kDrew, kOffPage };
    Result draw(const Console::PixelPolyline* lines, int points) {
        bool drew = false;
        auto off = [](int32_t x, int32_t y) {
            return (static_cast<uint32_t>(x) >= static_cast<uint32_t>(W)) |
                   (static_cast<uint32_t>(y) >= static_cast<uint32_t>(H));
        };
        if (kLines == 1) {
            // A single line's segments inside one column join into the run from their lowest
            // row to their highest: all of them are taken in one step.
            const int32_t *cols = lines[0].cols, *rows = lines[0].rows;
            for (int i = 0; i + 1 < points;) {
                const int32_t ya = rows[i], yb = rows[i + 1];
                if (ya == Console::kNoPixel || yb == Console::kNoPixel) {
                    ++i;
                    continue;
                }
                const int32_t x = cols[i];
                if (off(x, ya) | off(cols[i + 1], yb)) return kOffPage;
                drew = true;
                if (cols[i + 1] != x) {
                    segment(0, x, ya, cols[i + 1], yb);
                    ++i;
                    continue;
                }
                int32_t lo = ya < yb ? ya : yb, hi = ya < yb ? yb : ya;
                for (++i; i + 1 < points && cols[i + 1] == x &&
                          static_cast<uint32_t>(rows[i + 1]) < static_cast<uint32_t>(H);
                     ++i) {
                    const int32_t y = rows[i + 1];
                    lo = y < lo ? y : lo;
                    hi = y > hi ? y : hi;
                }
                run(0, x, lo, hi);
            }
            finish();
            return drew ? kDrew : kNothing;
        }
        for (int i = 0; i + 1 < points; ++i)
            for (int l = 0; l < kLines; ++l) {
                const int32_t ya = lines[l].rows[i], yb = lines[l].rows[i + 1];
                if (ya == Console::kNoPixel || yb == Console::kNoPixel) continue;
                const int32_t xa = lines[l].cols[i], xb = lines[l].cols[i + 1];
                if (off(xa, ya) | off(xb, yb)) return kOffPage;
                segment(l, xa, ya, xb, yb);
                drew = true;
            }
        finish();
        return drew ? kDrew : kNothing;
    }

    // The pixels drawn lie in columns left() .. right(), rows top() .. bottom().
    int left() const { return left_; }
    int right() const { return right_; }
    int top() const { return top_; }
    int bottom() const { return bottom_; }

  private:
    static constexpr int32_t kNone = INT32_MAX;  // lo_ of a column with nothing gathered
    // Gathered pixels from which they are held as a layer: a 32nd of their box at least, as
    // laying a layer over the page costs a small part of a step per pixel of the box and setting
    // a pixel down its column several steps.
    static constexpr int64_t kDenseShare = 32;
    static constexpr int64_t kDenseLeast = 8192;

    // The runs of the line from (x0, y0) to (x1, y1), column by column. Along the major axis
    // step i (0 .. d) moves the minor coordinate by floor((2 i m + d) / (2 d)), as lineOnPage
    // steps it.
    void segment(int l, int x0, int y0, int x1, int y1) {
        const int dx = x1 - x0, dy = y1 - y0;
        if (dx == 0) {
            run(l, x0, y0 < y1 ? y0 : y1, y0 < y1 ? y1 : y0);
            return;
        }
        const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
        const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
        if (ax >= ay) {
            // One pixel per column: the row moves on when 2 j m + d passes a multiple of 2 d.
            int y = y0;
            int64_t r = ax;
            for (int j = 0, x = x0; j <= ax; ++j, x += sx) {
                run(l, x, y, y);
                r += 2 * ay;
                if (r >= 2 * ax) {
                    r -= 2 * ax;
                    y += sy;
                }
            }
            return;
        }
        // Column j takes the steps i from ceil((2 j - 1) d / (2 m)) to the next column's first
        // (d and m lie within the page, so this is int arithmetic). Between neighbouring columns,
        // a long sweep's usual segment, the first half of the steps and the rest; else the
        // quotient is stepped from column to column.
        const int d = ay;
        if (ax == 1) {
            const int half = (d + 1) / 2;
            const int yHalf = y0 + sy * (half - 1);
            run(l, x0, y0 < yHalf ? y0 : yHalf, y0 < yHalf ? yHalf : y0);
            const int yNext = y0 + sy * half;
            run(l, x0 + sx, yNext < y1 ? yNext : y1, yNext < y1 ? y1 : yNext);
            return;
        }
        const int m2 = 2 * ax, stepQuot = 2 * d / m2, stepRem = 2 * d % m2;
        int quot = (d + m2 - 1) / m2, rem = (d + m2 - 1) % m2;  // column 0's next first step
        int first = 0;
        for (int j = 0, x = x0; j <= ax; ++j, x += sx) {
            const int next = j == ax ? d + 1 : quot;
            const int ya = y0 + sy * first;
            const int yb = y0 + sy * (next - 1);
            run(l, x, ya < yb ? ya : yb, ya < yb ? yb : ya);
            first = next;
            quot += stepQuot;
            rem += stepRem;
            if (rem >= m2) {
                rem -= m2;
                ++quot;
            }
        }
    }

    // Rows lo .. hi of column x drawn by line l.
    void run(int l, int x, int32_t lo, int32_t hi) {
        if (!seen_[x]) {
            seen_[x] = 1;
            order_[touched_++] = static_cast<int16_t>(x);
            for (int k = 0; k < kLines; ++k) lo_[k][x] = kNone;
            lo_[l][x] = lo;
            hi_[l][x] = hi;
            return;
        }
        if (kLines == 2) {
            const int o = 1 - l;
            if (lo_[o][x] <= hi && hi_[o][x] >= lo) set(o, x);
        }
        int32_t &gLo = lo_[l][x], &gHi = hi_[l][x];
        if (gLo != kNone && lo <= gHi + 1 && hi + 1 >= gLo) {
            if (lo < gLo) gLo = lo;
            if (hi > gHi) gHi = hi;
            return;
        }
        set(l, x);
        gLo = lo;
        gHi = hi;
    }

    // The gathered run of line l in column x onto the page, and the column's run emptied.
    void set(int l, int x) {
        int32_t& lo = lo_[l][x];
        if (lo == kNone) return;
        if (!layers_.empty()) layers_.layOver(page_);
        const int32_t hi = hi_[l][x];
        cover(x, lo, x, hi);
        uint8_t* p = page_ + static_cast<ptrdiff_t>(lo) * W + x;
        const uint8_t c = colour_[l];
        for (int32_t y = lo; y <= hi; ++y, p += W) *p = c;
        lo = kNone;
    }

    // Pixels x0 .. x1, y0 .. y1 drawn.
    void cover(int x0, int y0, int x1, int y1) {
        left_ = std::min(left_, x0);
        right_ = std::max(right_, x1);
        top_ = std::min(top_, y0);
        bottom_ = std::max(bottom_, y1);
    }

    // Every gathered run onto the page, or held as a layer.
    void finish() {
        int64_t pixels = 0;
        int x0 = W, x1 = -1, y0 = H, y1 = -1;
        for (int t = 0; t < touched_; ++t) {
            const int x = order_[t];
            for (int l = 0; l < kLines; ++l) {
                if (lo_[l][x] == kNone) continue;
                pixels += hi_[l][x] - lo_[l][x] + 1;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, lo_[l][x]);
                y1 = std::max(y1, hi_[l][x]);
            }
        }
        if (pixels == 0) return;
        const int64_t box = static_cast<int64_t>(x1 - x0 + 1) * (y1 - y0 + 1);
        if (pixels < kDenseLeast || pixels * kDenseShare < box) {
            for (int t = 0; t < touched_; ++t)
                for (int l = 0; l < kLines; ++l) set(l, order_[t]);
            return;
        }
        if (!layers_.room(kLines)) layers_.layOver(page_);
        int layer[kLines];
        for (int l = 0; l < kLines; ++l) layer[l] = layers_.add(colour_[l]);
        layers_.box(x0, y0, x1, y1);
        cover(x0, y0, x1, y1);
        for (int t = 0; t < touched_; ++t) {
            const int x = order_[t];
            for (int l = 0; l < kLines; ++l) {
                int32_t& lo = lo_[l][x];
                if (lo == kNone) continue;
                layers_.run(layer[l], x, lo, hi_[l][x]);
                lo = kNone;
            }
        }
    }

    uint8_t* page_;
    RunLayers& layers_;
    uint8_t colour_[kLines];
    int32_t lo_[kLines][W];
    int32_t hi_[kLines][W];
    uint8_t seen_[W];
    int16_t order_[W];  // the columns in the order they were first drawn in
    int touched_ = 0;
    int left_ = W, right_ = -1, top_ = H, bottom_ = -1;
};

// Few pixels: polylines whose every point lies on the page or is left out, whose segments set
// fewer than `most` pixels (a segment of d steps along its major axis d + 1, the shared ends
// counted twice) and take half a step each at least (not many points to a pixel), with the box
// of those segments' ends in box (left, top, right, bottom; empty when no segment is drawn).
// Counting stops as soon as the answer is no. Such polylines are drawn segment after segment
// straight onto the page: gathering their runs costs more than it saves.
bool fewPixels(const Console::PixelPolyline* lines, int lineCount, int points, int64_t most,
               int box[4]) {
    int64_t pixels = 0, segments = 0;
    int x0 = W, y0 = H, x1 = -1, y1 = -1;
    for (int l = 0; l < lineCount; ++l) {
        const int32_t *cols = lines[l].cols, *rows = lines[l].rows;
        for (int i = 0; i + 1 < points; ++i) {
            const int32_t ya = rows[i], yb = rows[i + 1];
            if (ya == Console::kNoPixel || yb == Console::kNoPixel) continue;
            const int32_t xa = cols[i], xb = cols[i + 1];
            if ((static_cast<uint32_t>(xa) >= static_cast<uint32_t>(W)) |
                (static_cast<uint32_t>(xb) >= static_cast<uint32_t>(W)) |
                (static_cast<uint32_t>(ya) >= static_cast<uint32_t>(H)) |
                (static_cast<uint32_t>(yb) >= static_cast<uint32_t>(H)))
                return false;
            const int dx = xb > xa ? xb - xa : xa - xb, dy = yb > ya ? yb - ya : ya - yb;
            pixels += (dx > dy ? dx : dy) + 1;
            ++segments;
            if (pixels >= most) return false;
            if (segments % 64 == 0 && 2 * (pixels - segments) < segments) return false;
            x0 = std::min(x0, std::min(xa, xb));
            x1 = std::max(x1, std::max(xa, xb));
            y0 = std::min(y0, std::min(ya, yb));
            y1 = std::max(y1, std::max(ya, yb));
        }
    }
    if (2 * (pixels - segments) < segments) return false;
    box[0] = x0;
    box[1] = y0;
    box[2] = x1;
    box[3] = y1;
    return true;
}

// Bresenham's line from (x0, y0) to (x1, y1), both ends set. Along the major axis step i
// (0..d) the minor coordinate moves by floor((2 i m + d) / (2 d)) - i m / d rounded to the
// nearest, halves towards the end point - which is exactly what the usual error-term loop
// sets. The closed form gives the first and last step on the page directly, so a line far
// longer than the page costs only its visible part.
bool bresenham(uint8_t* page, int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint8_t c) {
    if (y0 == y1) return hLine(page, y0, x0, x1, c);
    if (x0 == x1) return vLine(page, x0, y0, y1, c);
    if (x0 >= 0 && x0 < W && x1 >= 0 && x1 < W && y0 >= 0 && y0 < H && y1 >= 0 && y1 < H) {
        lineOnPage(page, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
                   static_cast<int>(y1), c);
        return true;
    }
    const bool xMajor = std::llabs(x1 - x0) >= std::llabs(y1 - y0);
    // Major axis a, minor axis b, with their page sizes and strides.
    const int64_t a0 = xMajor ? x0 : y0, a1 = xMajor ? x1 : y1;
    const int64_t b0 = xMajor ? y0 : x0, b1 = xMajor ? y1 : x1;
    const int64_t aSize = xMajor ? W : H, bSize = xMajor ? H : W;
    const int64_t aStride = xMajor ? 1 : W, bStride = xMajor ? W : 1;
    const int64_t d = std::llabs(a1 - a0), m = std::llabs(b1 - b0);
    const int sa = a1 > a0 ? 1 : -1, sb = b1 > b0 ? 1 : -1;

    // Steps whose major coordinate is on the page.
    i128 lo = 0, hi = d;
    if (sa > 0) {
        lo = std::max<i128>(lo, -a0);
        hi = std::min<i128>(hi, aSize - 1 - a0);
    } else {
        lo = std::max<i128>(lo, a0 - (aSize - 1));
        hi = std::min<i128>(hi, a0);
    }
    // Steps whose minor offset q lies in [qa, qb], so that the minor coordinate is on the page:
    // q >= qa  <=>  i >= ceil((2 qa - 1) d / (2 m));  q <= qb  <=>  i <= ceil((2 qb + 1) d / (2 m))
    // - 1.
    const i128 qa = sb > 0 ? -b0 : b0 - (bSize - 1);
    const i128 qb = sb > 0 ? bSize - 1 - b0 : b0;
    lo = std::max<i128>(lo, ceilDiv((2 * qa - 1) * d, 2 * static_cast<i128>(m)));
    hi = std::min<i128>(hi, ceilDiv((2 * qb + 1) * d, 2 * static_cast<i128>(m)) - 1);
    if (lo > hi) return false;

    const i128 z = 2 * lo * m + d;
    int64_t q = static_cast<int64_t>(z / (2 * static_cast<i128>(d)));
    int64_t r = static_cast<int64_t>(z % (2 * static_cast<i128>(d)));
    const int64_t a = a0 + sa * static_cast<int64_t>(lo), b = b0 + sb * q;
    int64_t at = a * aStride + b * bStride;
    const int64_t stepA = sa * aStride, stepB = sb * bStride;
    for (int64_t n = static_cast<int64_t>(hi - lo);; --n) {
        page[at] = c;
        if (n == 0) break;
        at += stepA;
        r += 2 * m;
        if (r >= 2 * d) {
            r -= 2 * d;
            at += stepB;
        }
    }
    return true;
}

// Beyond 2^52 every double is a whole number, and a line with such an end is drawn in exact
// integer arithmetic wide enough for any finite end points, so that the pixels on the page are
// those of the whole line however far out both ends lie.
constexpr double kExactLimit = 4503599627370496.0;  // 2^52

// A signed whole number in two's complement, wide enough for the products of two differences
// of doubles (below 2^1025 each) with room to spare.
struct Wide {
    static constexpr int kLimbs = 34;  // 2176 bits
    uint64_t w[kLimbs];

    explicit Wide(int64_t v = 0) {
        w[0] = static_cast<uint64_t>(v);
        const uint64_t fill = v < 0 ? ~uint64_t{0} : 0;
        for (int k = 1; k < kLimbs; ++k) w[k] = fill;
    }
    bool negative() const { return (w[kLimbs - 1] >> 63) != 0; }
    Wide operator-() const {
        Wide r;
        uint64_t carry = 1;
        for (int k = 0; k < kLimbs; ++k) {
            const uint64_t v = ~w[k] + carry;
            carry = carry && v == 0;
            r.w[k] = v;
        }
        return r;
    }
    Wide& operator+=(const Wide& o) {
        uint64_t carry = 0;
        for (int k = 0; k < kLimbs; ++k) {
            const unsigned __int128 t = static_cast<unsigned __int128>(w[k]) + o.w[k] + carry;
            w[k] = static_cast<uint64_t>(t);
            carry = static_cast<uint64_t>(t >> 64);
        }
        return *this;
    }
    Wide& operator-=(const Wide& o) { return *this += -o; }
    friend Wide operator+(Wide a, const Wide& b) { return a += b; }
    friend Wide operator-(Wide a, const Wide& b) { return a -= b; }
    friend Wide operator*(const Wide& a, const Wide& b) {
        const bool neg = a.negative() != b.negative();
        const Wide x = a.negative() ? -a : a, y = b.negative() ? -b : b;
        Wide r;
        for (int i = 0; i < kLimbs; ++i) {
            if (x.w[i] == 0) continue;
            uint64_t carry = 0;
            for (int j = 0; i + j < kLimbs; ++j) {
                const unsigned __int128 t =
                    static_cast<unsigned __int128>(x.w[i]) * y.w[j] + r.w[i + j] + carry;
                r.w[i + j] = static_cast<uint64_t>(t);
                carry = static_cast<uint64_t>(t >> 64);
            }
        }
        return neg ? -r : r;
    }
    Wide abs() const { return negative() ? -*this : *this; }
    // Close to the value (relative error near 2^-64), for a first guess at a quotient.
    long double approx() const {
        const Wide m = abs();
        long double v = 0;
        for (int k = kLimbs - 1; k >= 0; --k) v = v * 18446744073709551616.0L + m.w[k];
        return negative() ? -v : v;
    }
};

bool less(const Wide& a, const Wide& b) {
    return (a - b).negative();
}

// A finite coordinate rounded half away from zero.
Wide wholeCoord(double v) {
    if (std::fabs(v) < kExactLimit) return Wide(std::llround(v));
    int e2;
    const double f = std::frexp(std::fabs(v), &e2);  // |v| = m 2^(e2 - 53), e2 >= 53
    const uint64_t m = static_cast<uint64_t>(std::ldexp(f, 53));
    const int shift = e2 - 53, limb = shift / 64, bit = shift % 64;
    Wide r;
    r.w[limb] = m << bit;
    if (bit != 0 && limb + 1 < Wide::kLimbs) r.w[limb + 1] = m >> (64 - bit);
    return v < 0 ? -r : r;
}

// -1, 0 or 1 when v lies below lo, within [lo, hi] or above hi; *out is v when within.
int placeOf(const Wide& v, int64_t lo, int64_t hi, int64_t* out) {
    if (less(v, Wide(lo))) return -1;
    if (less(Wide(hi), v)) return 1;
    *out = static_cast<int64_t>(v.w[0]);
    return 0;
}

// The same pixels as bresenham() for whole-number ends of any size: along the major axis a,
// step i from the start sets the minor coordinate b0 + sb floor((2 i m + d) / (2 d)), which is
// sb floor(Z / (2 d)) with Z = 2 sb b0 d + 2 i m + d. Only the steps whose major coordinate is
// on the page are taken; the quotient at the first of them is guessed in floating point and
// put right exactly, the rest follow by the usual error term.
bool wideLine(uint8_t* page, const Wide& x0, const Wide& y0, const Wide& x1, const Wide& y1,
              uint8_t c) {
    const Wide dx = x1 - x0, dy = y1 - y0;
    const bool xMajor = !less(dx.abs(), dy.abs());
    const Wide &a0 = xMajor ? x0 : y0, &a1 = xMajor ? x1 : y1;
    const Wide &b0 = xMajor ? y0 : x0, &b1 = xMajor ? y1 : x1;
    const int64_t aSize = xMajor ? W : H, bSize = xMajor ? H : W;
    const int64_t aStride = xMajor ? 1 : W, bStride = xMajor ? W : 1;
    const Wide da = a1 - a0, db = b1 - b0;
    const int sa = da.negative() ? -1 : 1, sb = db.negative() ? -1 : 1;
    const Wide d = da.abs(), m = db.abs();

    // Major coordinates on the page and between the ends.
    const Wide& aMin = sa > 0 ? a0 : a1;
    const Wide& aMax = sa > 0 ? a1 : a0;
    int64_t lo = 0, hi = aSize - 1, v;
    const int minPlace = placeOf(aMin, 0, aSize - 1, &v);
    if (minPlace > 0) return false;
    if (minPlace == 0) lo = v;
    const int maxPlace = placeOf(aMax, 0, aSize - 1, &v);
    if (maxPlace < 0) return false;
    if (maxPlace == 0) hi = v;
    const int64_t first = sa > 0 ? lo : hi;

    const Wide i = sa > 0 ? Wide(first) - a0 : a0 - Wide(first);
    const Wide twoD = d + d, twoM = m + m;
    const Wide z = Wide(2 * sb) * b0 * d + Wide(2) * i * m + d;
    // The minor coordinate moves by at most one per step: a quotient this far out never
    // reaches the page.
    const long double guess = z.approx() / twoD.approx();
    const long double reach = static_cast<long double>(aSize + bSize + 4);
    if (!(guess > -reach && guess < reach)) return false;
    int64_t q = static_cast<int64_t>(std::floor(guess));
    Wide r = z - Wide(q) * twoD;
    while (r.negative()) {
        r += twoD;
        --q;
    }
    while (!less(r, twoD)) {
        r -= twoD;
        ++q;
    }
    bool drew = false;
    for (int64_t n = 0, a = first; n <= hi - lo; ++n, a += sa) {
        const int64_t b = sb * q;
        if (b >= 0 && b < bSize) {
            page[a * aStride + b * bStride] = c;
            drew = true;
        }
        r += twoM;
        const Wide over = r - twoD;
        if (!over.negative()) {
            r = over;
            ++q;
        }
    }
    return drew;
}

// Each glyph row byte as eight 0x00/0xFF bytes in screen order (leftmost pixel first).
struct RowMasks {
    uint64_t mask[256];
    RowMasks() {
        for (int v = 0; v < 256; ++v) {
            uint8_t bytes[8];
            for (int k = 0; k < 8; ++k) bytes[k] = (v & (0x80 >> k)) ? 0xFF : 0x00;
            std::memcpy(&mask[v], bytes, 8);
        }
    }
};
const RowMasks kRowMasks;

// --- numbers -------------------------------------------------------------------------------

std::string printfText(const char* format, int precision, double v) {
    char buf[512];
    int n = std::snprintf(buf, sizeof buf, format, precision, v);
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < sizeof buf) return std::string(buf, static_cast<size_t>(n));
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(&big[0], big.size(), format, precision, v);
    big.resize(static_cast<size_t>(n));
    return big;
}

// True when v * 10^d lies exactly halfway between two integers (d may be negative). Writing
// |v| = M * 2^e with M odd, 2 v 10^d is an odd integer exactly when e + 1 + d = 0 (d >= 0), or
// when 5^-d divides M and e + 1 + d = 0 (d < 0).
bool isHalfwayTie(double v, int d) {
    if (v == 0 || !std::isfinite(v)) return false;
    int e2;
    double f = std::frexp(std::fabs(v), &e2);
    uint64_t mant = static_cast<uint64_t>(std::ldexp(f, 53));
    int e = e2 - 53;
    while ((mant & 1) == 0) {
        mant >>= 1;
        ++e;
    }
    if (e + 1 + d != 0) return false;
    if (d >= 0) return true;
    if (-d > 22) return false;  // 5^23 exceeds every 53-bit mantissa
    uint64_t p5 = 1;
    for (int k = 0; k < -d; ++k) p5 *= 5;
    return mant % p5 == 0;
}

// printf rounds the exact binary value to nearest, exact halves to even; an exact half is
// moved one unit in the last place outwards first, so halves go away from zero.
double awayOnTie(double v, int decimals) {
    if (!isHalfwayTie(v, decimals)) return v;
    return std::nextafter(v, v > 0 ? std::numeric_limits<double>::infinity()
                                   : -std::numeric_limits<double>::infinity());
}

// A rounded result of zero is printed without its sign: "-0.000" reads "0.000".
void dropNegativeZero(std::string& s) {
    if (s.empty() || s[0] != '-') return;
    for (char ch : s)
        if (ch >= '1' && ch <= '9') return;
    s.erase(0, 1);
}

// v with d decimals, rounded half away from zero, worked out exactly in integers: with
// |v| = m 2^-s (m < 2^53) and |v| < 2^53, N = m 10^d fits 128 bits and |v| 10^d = N 2^-s is
// rounded to the integer q, then written with d decimals. False for a value out of that range
// (infinite, or so large that it is a whole number) or more than 18 decimals.
bool fixedTextExact(double v, int d, std::string& out) {
    using u128 = unsigned __int128;
    if (d < 0 || d > 18 || !(std::fabs(v) < 9007199254740992.0)) return false;  // 2^53
    uint64_t pow10 = 1;
    for (int k = 0; k < d; ++k) pow10 *= 10;
    const double mag = std::fabs(v);
    u128 q = 0;
    if (mag != 0) {
        int e2;
        const double f = std::frexp(mag, &e2);
        const uint64_t m = static_cast<uint64_t>(std::ldexp(f, 53));  // exact: f has 53 bits
        const int shift = 53 - e2;                                    // >= 0 below 2^53
        const u128 n = static_cast<u128>(m) * pow10;                  // below 2^113
        if (shift == 0) {
            q = n;
        } else if (shift < 120) {
            const u128 half = static_cast<u128>(1) << (shift - 1);
            q = (n >> shift) + ((n & ((half << 1) - 1)) >= half ? 1 : 0);
        }  // else n is far below half a unit: q stays 0
    }
    char buf[64];
    char* const end = buf + sizeof buf;
    char* p = end;
    uint64_t intPart = static_cast<uint64_t>(q / pow10);  // at most 2^53: |v| rounded
    uint64_t frac = static_cast<uint64_t>(q % pow10);
    for (int k = 0; k < d; ++k, frac /= 10) *--p = static_cast<char>('0' + frac % 10);
    if (d > 0) *--p = '.';
    do {
        *--p = static_cast<char>('0' + intPart % 10);
        intPart /= 10;
    } while (intPart != 0);
    if (v < 0 && q != 0) *--p = '-';  // a result of zero is written without its sign
    out.assign(p, static_cast<size_t>(end - p));
    return true;
}

std::string fixedText(double v, int decimals) {
    std::string s;
    if (fixedTextExact(v, decimals, s)) return s;
    s = printfText("%.*f", decimals, awayOnTie(v, decimals));
    dropNegativeZero(s);
    return s;
}

// The decimal exponent of v (v finite and not zero), as printf writes it.
int decimalExponent(double v) {
    std::string s = printfText("%.*e", 16, v);
    return std::atoi(s.c_str() + s.find('e') + 1);
}

// Mantissa trailing zeros (and a bare point) removed: "1.200E+15" -> "1.2E+15".
std::string trimMantissa(const std::string& s, char expChar) {
    size_t e = s.find(expChar);
    std::string mant = s.substr(0, e), rest = e == std::string::npos ? "" : s.substr(e);
    if (mant.find('.') != std::string::npos) {
        while (!mant.empty() && mant.back() == '0') mant.pop_back();
        if (!mant.empty() && mant.back() == '.') mant.pop_back();
    }
    return mant + rest;
}

// Scientific text with p digits after the point, trailing zeros dropped, exponent E+dd.
std::string scientificText(double v, int p) {
    double w = awayOnTie(v, p - decimalExponent(v));
    return trimMantissa(printfText("%.*E", p, w), 'E');
}

std::string rightAligned(const std::string& s, int width) {
    if (static_cast<int>(s.size()) >= width) return s;
    return std::string(static_cast<size_t>(width) - s.size(), ' ') + s;
}

}  // namespace

// --- formatting ------------------------------------------------------------------------------

std::string formatNumber(std::string_view pattern, double value) {
    const int width = static_cast<int>(pattern.size());
    int decimals = 0;
    size_t dot = pattern.find('.');
    if (dot != std::string_view::npos)
        for (size_t i = dot + 1; i < pattern.size(); ++i) decimals += pattern[i] == '#';

    auto fits = [width](const std::string& s) { return static_cast<int>(s.size()) <= width; };
    if (!std::isfinite(value)) {
        std::string s = std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
        return fits(s) ? rightAligned(s, width) : std::string(static_cast<size_t>(width), '*');
    }
    // Too wide for the pattern: the width stays, the decimals go first, then the number turns
    // scientific with as many digits as fit. Only when not even "1E+15" fits are the places
    // filled with '*'.
    for (int d = decimals; d >= 0; --d) {
        std::string s = fixedText(value, d);
        if (fits(s)) return rightAligned(s, width);
    }
    for (int p = 16; p >= 0; --p) {
        std::string s = scientificText(value, p);
        if (fits(s)) return rightAligned(s, width);
    }
    return std::string(static_cast<size_t>(width), '*');
}

std::string formatGeneral(double value) {
    if (std::isnan(value)) return " nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : " inf";
    if (value == 0) return " 0";
    const bool negative = value < 0;
    const double mag = std::fabs(value);
    // Sixteen significant digits: d.ddddddddddddddde+X.
    const double w = awayOnTie(mag, 15 - decimalExponent(mag));
    std::string s = printfText("%.*e", 15, w);
    std::string digits = s.substr(0, 1) + s.substr(2, 15);
    int x = std::atoi(s.c_str() + s.find('e') + 1);

    std::string out;
    const bool plain = (x >= -6 && x <= 14) || (mag >= 1e-6 && mag < 1e15);
    if (plain) {
        std::string intPart, frac;
        if (x >= 0) {
            intPart = digits.substr(0, static_cast<size_t>(x) + 1);
            frac = static_cast<size_t>(x) + 1 < digits.size() ? digits.substr(x + 1) : "";
        } else {
            intPart = "0";
            frac = std::string(static_cast<size_t>(-x - 1), '0') + digits;
        }
        while (!frac.empty() && frac.back() == '0') frac.pop_back();
        out = frac.empty() ? intPart : intPart + "." + frac;
    } else {
        std::string mant = digits.substr(0, 1);
        std::string rest = digits.substr(1);
        while (!rest.empty() && rest.back() == '0') rest.pop_back();
        if (!rest.empty()) mant += "." + rest;
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", x < 0 ? '-' : '+', x < 0 ? -x : x);
        out = mant + exp;
    }
    return (negative ? "-" : " ") + out;
}

// --- the console ------------------------------------------------------------------------------

Console::Console() : pages_(static_cast<size_t>(kLayerPage + 1) * kPageBytes, 0) {
    defaultPalette(palette_);
}

void Console::touch(int pageIndex) {
    ++pageVersions_[pageIndex];
    pageStamps_[pageIndex] = ++writes_;
    if (pageIndex == visible_) ++version_;
}

void Console::touch(int pageIndex, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    ++pageVersions_[pageIndex];
    if (pageIndex == visible_) ++version_;
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    if (x1 < 0 || y1 < 0 || x0 >= kWidth || y0 >= kHeight) return;
    const int64_t tx0 = clampI(x0, 0, kWidth - 1) / kTileWidth;
    const int64_t tx1 = clampI(x1, 0, kWidth - 1) / kTileWidth;
    const int64_t ty0 = clampI(y0, 0, kHeight - 1) / kTileHeight;
    const int64_t ty1 = clampI(y1, 0, kHeight - 1) / kTileHeight;
    const uint64_t stamp = ++writes_;
    for (int64_t ty = ty0; ty <= ty1; ++ty)
        for (int64_t tx = tx0; tx <= tx1; ++tx)
            tileStamps_[pageIndex][ty * kTileColumns + tx] = stamp;
}

void Console::setPages(int work, int visible) {
    if (work < 0 || work > kLayerPage || visible < 0 || visible >= kPages) return;
    work_ = work;
    if (visible != visible_) {
        visible_ = visible;
        ++version_;
    }
}

void Console::copyPage(int src, int dst) {
    if (src < 0 || src > kLayerPage || dst < 0 || dst > kLayerPage || src == dst) return;
    std::memcpy(&pages_[static_cast<size_t>(dst) * kPageBytes],
                &pages_[static_cast<size_t>(src) * kPageBytes], kPageBytes);
    touch(dst);
}

void Console::clearScreen() {
    std::memset(&pages_[static_cast<size_t>(work_) * kPageBytes], 0, kPageBytes);
    row_ = 1;
    col_ = 1;
    touch(work_);
}

const uint8_t* Console::page(int p) const {
    if (p < 0 || p > kLayerPage) return nullptr;
    return &pages_[static_cast<size_t>(p) * kPageBytes];
}

namespace {

// Two different pages, and the box from (x0, y0) to (x1, y1) cut to the page; false when
// nothing of it is left to copy.
bool pagesAndBox(int src, int dst, int& x0, int& y0, int& x1, int& y1) {
    constexpr int last = Console::kLayerPage;
    if (src < 0 || src > last || dst < 0 || dst > last || src == dst) return false;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, Console::kWidth - 1);
    y1 = std::min(y1, Console::kHeight - 1);
    return x0 <= x1 && y0 <= y1;
}

}  // namespace

void Console::copyBox(int src, int dst, int x0, int y0, int x1, int y1) {
    if (!pagesAndBox(src, dst, x0, y0, x1, y1)) return;
    const uint8_t* from = &pages_[static_cast<size_t>(src) * kPageBytes];
    uint8_t* to = &pages_[static_cast<size_t>(dst) * kPageBytes];
    const size_t n = static_cast<size_t>(x1 - x0 + 1);
    for (int y = y0; y <= y1; ++y) {
        const size_t at = static_cast<size_t>(y) * kWidth + x0;
        if (n == 1)
            to[at] = from[at];
        else
            std::memcpy(to + at, from + at, n);
    }
    touch(dst, x0, y0, x1, y1);
}

void Console::overlayBox(int src, int dst, int clear, int x0, int y0, int x1, int y1) {
    if (!pagesAndBox(src, dst, x0, y0, x1, y1)) return;
    const uint8_t* from = &pages_[static_cast<size_t>(src) * kPageBytes];
    uint8_t* to = &pages_[static_cast<size_t>(dst) * kPageBytes];
    const uint8_t c = colourIndex(clear);
    // Sixteen pixels at a time: the source's where it is not the clear colour, else the
    // destination's.
    const __m128i clearBytes = _mm_set1_epi8(static_cast<char>(c));
    for (int y = y0; y <= y1; ++y) {
        const size_t at = static_cast<size_t>(y) * kWidth;
        int x = x0;
        for (; x + 16 <= x1 + 1; x += 16) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at + x));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + at + x));
            const __m128i keep = _mm_cmpeq_epi8(s, clearBytes);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at + x),
                             _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, s)));
        }
        for (; x <= x1; ++x)
            if (from[at + x] != c) to[at + x] = from[at + x];
    }
    touch(dst, x0, y0, x1, y1);
}

void Console::setPaletteEntry(int index, int r, int g, int b) {
    if (index < 0 || index > 255) return;
    palette_[index] = Rgb{clampComponent(r), clampComponent(g), clampComponent(b)};
    ++version_;
}

Rgb Console::getPaletteEntry(int index) const {
    if (index < 0 || index > 255) return Rgb{};
    return palette_[index];
}

void Console::setPixel(double x, double y, int colour) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    double rx = std::round(x), ry = std::round(y);
    if (rx < 0 || rx >= kWidth || ry < 0 || ry >= kHeight) return;
    pages_[static_cast<size_t>(work_) * kPageBytes + static_cast<size_t>(ry) * kWidth +
           static_cast<size_t>(rx)] = colourIndex(colour);
    touch(work_, static_cast<int64_t>(rx), static_cast<int64_t>(ry), static_cast<int64_t>(rx),
          static_cast<int64_t>(ry));
}

int Console::getPixel(int x, int y) const {
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return 0;
    return pages_[static_cast<size_t>(work_) * kPageBytes + static_cast<size_t>(y) * kWidth +
                  static_cast<size_t>(x)];
}

void Console::drawLine(double x1, double y1, double x2, double y2, int colour) {
    if (!finite4(x1, y1, x2, y2)) return;
    uint8_t* page = &pages_[static_cast<size_t>(work_) * kPageBytes];
    // Ends that round onto the page (the curves, the grid): one exact rounding each.
    if (x1 >= 0 && x1 < W - 0.5 && x2 >= 0 && x2 < W - 0.5 && y1 >= 0 && y1 < H - 0.5 && y2 >= 0 &&
        y2 < H - 0.5) {
        auto nearest = [](double v) {  // v >= 0: halves up, which is away from zero
            const int64_t i = static_cast<int64_t>(v);
            return v - static_cast<double>(i) >= 0.5 ? i + 1 : i;
        };
        const int64_t xa = nearest(x1), ya = nearest(y1), xb = nearest(x2), yb = nearest(y2);
        if (bresenham(page, xa, ya, xb, yb, colourIndex(colour))) touch(work_, xa, ya, xb, yb);
        return;
    }
    // Rows and columns clip exactly at any distance.
    if (std::round(y1) == std::round(y2) || std::round(x1) == std::round(x2)) {
        const bool drew =
            std::round(y1) == std::round(y2)
                ? hLine(page, boxCoord(y1), boxCoord(x1), boxCoord(x2), colourIndex(colour))
                : vLine(page, boxCoord(x1), boxCoord(y1), boxCoord(y2), colourIndex(colour));
        if (drew) touch(work_);
        return;
    }
    const double lim = kExactLimit;
    if (std::fabs(x1) > lim || std::fabs(y1) > lim || std::fabs(x2) > lim || std::fabs(y2) > lim) {
        if (wideLine(page, wholeCoord(x1), wholeCoord(y1), wholeCoord(x2), wholeCoord(y2),
                     colourIndex(colour)))
            touch(work_);
        return;
    }
    if (bresenham(page, std::llround(x1), std::llround(y1), std::llround(x2), std::llround(y2),
                  colourIndex(colour)))
        touch(work_);
}

void Console::drawPixelPolylines(const PixelPolyline* lines, int lineCount, int points) {
    const PolylineGroup group{lines, lineCount, points};
    drawPixelPolylineGroups(&group, 1);
}

void Console::drawPixelPolylineGroups(const PolylineGroup* groups, int count) {
    uint8_t* page = &pages_[static_cast<size_t>(work_) * kPageBytes];
    static_assert(kNoPixel < 0, "a point left out must have a negative row");
    thread_local RunLayers layers;
    constexpr int64_t kFewPixels = 4096;
    for (int g = 0; g < count; ++g) {
        const PixelPolyline* lines = groups[g].lines;
        const int lineCount = groups[g].lineCount, points = groups[g].points;
        // Polylines of few pixels on the page segment by segment; others on the page a column
        // at a time; any other, or one found to leave the page on the way, segment by segment
        // and clipped.
        int box[4];
        if (fewPixels(lines, lineCount, points, kFewPixels, box)) {
            layers.layOver(page);
            for (int i = 0; i + 1 < points; ++i)
                for (int l = 0; l < lineCount; ++l) {
                    const PixelPolyline& line = lines[l];
                    const int32_t ya = line.rows[i], yb = line.rows[i + 1];
                    if (ya == kNoPixel || yb == kNoPixel) continue;
                    lineOnPage(page, line.cols[i], ya, line.cols[i + 1], yb,
                               colourIndex(line.colour));
                }
            if (box[2] >= 0) touch(work_, box[0], box[1], box[2], box[3]);
            continue;
        }
        if (lineCount == 1 || lineCount == 2) {
            int result, left, right, top, bottom;
            if (lineCount == 1) {
                ColumnRuns<1> runs(page, lines, layers);
                result = runs.draw(lines, points);
                left = runs.left(), right = runs.right(), top = runs.top(), bottom = runs.bottom();
            } else {
                ColumnRuns<2> runs(page, lines, layers);
                result = runs.draw(lines, points);
                left = runs.left(), right = runs.right(), top = runs.top(), bottom = runs.bottom();
            }
            if (result == ColumnRuns<1>::kDrew) touch(work_, left, top, right, bottom);
            if (result != ColumnRuns<1>::kOffPage) continue;
            touch(work_);  // what was set on the way
        }
        layers.layOver(page);
        bool drew = false;
        for (int i = 0; i + 1 < points; ++i)
            for (int l = 0; l < lineCount; ++l) {
                const PixelPolyline& line = lines[l];
                const int32_t ya = line.rows[i], yb = line.rows[i + 1];
                if (ya == kNoPixel || yb == kNoPixel) continue;
                drew = bresenham(page, line.cols[i], ya, line.cols[i + 1], yb,
                                 colourIndex(line.colour)) ||
                       drew;
            }
        if (drew) touch(work_);
    }
    layers.layOver(page);
}

void Console::drawVerticalLines(const double* xs, const int* colours, int count, double y1,
                                double y2) {
    // Ends that round onto the page take drawLine's one exact rounding (halves up); anything
    // else is drawn line by line.
    auto onPage = [](double v, int size) { return v >= 0 && v < size - 0.5; };
    auto nearest = [](double v) {
        const int i = static_cast<int>(v);
        return v - i >= 0.5 ? i + 1 : i;
    };
    bool simple = onPage(y1, H) && onPage(y2, H);
    for (int i = 0; simple && i < count; ++i) simple = onPage(xs[i], W);
    if (!simple) {
        for (int i = 0; i < count; ++i) drawLine(xs[i], y1, xs[i], y2, colours[i]);
        return;
    }
    int ya = nearest(y1), yb = nearest(y2);
    if (ya > yb) std::swap(ya, yb);
    uint8_t* const top =
        &pages_[static_cast<size_t>(work_) * kPageBytes] + static_cast<size_t>(ya) * W;
    // A group of lines at a time; a later group still overwrites an earlier one in a shared
    // column.
    constexpr int kGroup = 64;
    for (int first = 0; first < count; first += kGroup) {
        const int n = count - first < kGroup ? count - first : kGroup;
        int cols[kGroup];
        uint8_t c[kGroup];
        for (int i = 0; i < n; ++i) {
            cols[i] = nearest(xs[first + i]);
            c[i] = colourIndex(colours[first + i]);
        }
        uint8_t* row = top;
        for (int y = ya; y <= yb; ++y, row += W)
            for (int i = 0; i < n; ++i) row[cols[i]] = c[i];
    }
    if (count > 0) {
        int left = W, right = -1;
        for (int i = 0; i < count; ++i) {
            left = std::min(left, nearest(xs[i]));
            right = std::max(right, nearest(xs[i]));
        }
        touch(work_, left, ya, right, yb);
    }
}

void Console::fillBoxWithVerticalLines(double x1, double y1, double x2, double y2, int colour,
                                       const double* xs, const int* colours, int count) {
    // On the page every end rounds halves up, both in fillBox (away from zero) and in the
    // lines (drawLine's rounding): the box's rows are the lines' rows.
    auto onPage = [](double v, int size) { return v >= 0 && v < size - 0.5; };
    auto nearest = [](double v) {
        const int i = static_cast<int>(v);
        return v - i >= 0.5 ? i + 1 : i;
    };
    bool simple = onPage(x1, W) && onPage(x2, W) && onPage(y1, H) && onPage(y2, H) && count <= 64;
    for (int i = 0; simple && i < count; ++i) simple = onPage(xs[i], W);
    if (!simple) {
        fillBox(x1, y1, x2, y2, colour);
        drawVerticalLines(xs, colours, count, y1, y2);
        return;
    }
    int xa = nearest(x1), xb = nearest(x2), ya = nearest(y1), yb = nearest(y2);
    if (xa > xb) std::swap(xa, xb);
    if (ya > yb) std::swap(ya, yb);
    int cols[64];
    uint8_t c[64];
    int left = xa, right = xb;
    for (int i = 0; i < count; ++i) {
        cols[i] = nearest(xs[i]);
        c[i] = colourIndex(colours[i]);
        left = std::min(left, cols[i]);
        right = std::max(right, cols[i]);
    }
    const uint8_t fill = colourIndex(colour);
    uint8_t* row = &pages_[static_cast<size_t>(work_) * kPageBytes] + static_cast<size_t>(ya) * W;
    for (int y = ya; y <= yb; ++y, row += W) {
        fillBytes(row + xa, fill, static_cast<size_t>(xb - xa + 1));
        for (int i = 0; i < count; ++i) row[cols[i]] = c[i];
    }
    touch(work_, left, ya, right, yb);
}

// --- circles -----------------------------------------------------------------------------------

namespace {

// A box of pixels, both ends inclusive; empty when a low end lies beyond its high end.
struct PixelBox {
    int64_t x0, y0, x1, y1;
    bool empty() const { return x0 > x1 || y0 > y1; }
};

constexpr PixelBox kPageBox{0, 0, W - 1, H - 1};

// The page cut to the square around a clip circle.
PixelBox clipCircleBox(int64_t ux, int64_t uy, int64_t ur) {
    return PixelBox{std::max<int64_t>(0, ux - ur), std::max<int64_t>(0, uy - ur),
                    std::min<int64_t>(W - 1, ux + ur), std::min<int64_t>(H - 1, uy + ur)};
}

// round(sqrt(n)) for 0 <= n <= 2^62: the m with m^2 - m < n <= m^2 + m. (A square root
// exactly halfway between two whole numbers cannot occur, so there is no tie to break.)
int64_t roundSqrt(int64_t n) {
    int64_t m = std::llround(std::sqrt(static_cast<double>(n)));
    while (m > 0 && m * m - m >= n) --m;
    while (m * m + m < n) ++m;
    return m;
}

// floor(sqrt(n)) and ceil(sqrt(n)) for 0 <= n <= 2^62.
int64_t floorSqrt(int64_t n) {
    int64_t s = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
    while (s > 0 && s * s > n) --s;
    while ((s + 1) * (s + 1) <= n) ++s;
    return s;
}

int64_t ceilSqrt(int64_t n) {
    const int64_t s = floorSqrt(n);
    return s * s == n ? s : s + 1;
}

// The offset along the major axis at step t of an octant of a circle of radius r.
int64_t octantOffset(int64_t r, int64_t t) {
    return roundSqrt(r * r - t * t);
}

// The last step of the octant next to an axis: the largest t with t <= octantOffset(r, t).
int64_t lastOctantStep(int64_t r) {
    int64_t t = static_cast<int64_t>(static_cast<double>(r) * 0.7071067811865476);
    while (t > 0 && t > octantOffset(r, t)) --t;
    while (t + 1 <= octantOffset(r, t + 1)) ++t;
    return t;
}

// One octant of a circle of radius r >= 1: steps t = tFirst .. tLast across the minor axis,
// pixel major = cMajor + sMajor m(t), minor = cMinor + sMinor t (x major when minorIsY). The
// steps are cut to those whose minor coordinate lies in the box, and the offset m(t) is then
// carried from step to step by its error term e = (r^2 - t^2) - (m^2 - m), kept in 1 .. 2m.
// Returns the pixels set.
template <class Inside>
int octant(uint8_t* page, const PixelBox& box, bool minorIsY, int64_t cMajor, int sMajor,
           int64_t cMinor, int sMinor, int64_t r, int64_t tFirst, int64_t tLast, uint8_t c,
           const Inside& inside) {
    const int64_t minorLo = minorIsY ? box.y0 : box.x0, minorHi = minorIsY ? box.y1 : box.x1;
    const int64_t majorLo = minorIsY ? box.x0 : box.y0, majorHi = minorIsY ? box.x1 : box.y1;
    int64_t lo = tFirst, hi = tLast;
    if (sMinor > 0) {
        lo = std::max(lo, minorLo - cMinor);
        hi = std::min(hi, minorHi - cMinor);
    } else {
        lo = std::max(lo, cMinor - minorHi);
        hi = std::min(hi, cMinor - minorLo);
    }
    if (lo > hi) return 0;
    // The offsets whose major coordinate lies in the box, and from them the steps: m only falls
    // as t rises, and by the rounding rule m(t) <= mHi exactly when t^2 >= r^2 - mHi^2 - mHi,
    // m(t) >= mLo exactly when t^2 <= r^2 - mLo^2 + mLo - 1.
    const int64_t mLo = std::max<int64_t>(
        0, std::min<int64_t>(r + 1, sMajor > 0 ? majorLo - cMajor : cMajor - majorHi));
    const int64_t mHi = std::min<int64_t>(
        r, std::max<int64_t>(-1, sMajor > 0 ? majorHi - cMajor : cMajor - majorLo));
    if (mLo > mHi) return 0;
    const int64_t below = r * r - mHi * mHi - mHi;
    if (below > 0) lo = std::max(lo, ceilSqrt(below));
    if (mLo > 0) {
        const int64_t above = r * r - mLo * mLo + mLo - 1;
        if (above < 0) return 0;
        hi = std::min(hi, floorSqrt(above));
    }
    if (lo > hi) return 0;
    int64_t t = lo, m = octantOffset(r, t);
    int64_t e = (r * r - t * t) - (m * m - m);
    int set = 0;
    for (;;) {
        if (m >= mLo && m <= mHi) {  // always, by the steps taken; a guard of the page's bounds
            const int64_t major = cMajor + sMajor * m, minor = cMinor + sMinor * t;
            const int64_t x = minorIsY ? major : minor, y = minorIsY ? minor : major;
            if (inside(x, y)) {
                page[y * W + x] = c;
                ++set;
            }
        }
        if (t == hi) break;
        e -= 2 * t + 1;
        ++t;
        // Within an octant m falls by one at most from step to step: taken without a branch.
        const int64_t fall = e <= 0;
        e += fall * 2 * (m - 1);
        m -= fall;
    }
    return set;
}

// Every pixel of the circle (cx, cy, r) in the box for which inside(x, y) holds, each once. The
// four octants beside the horizontal axis (x major) take the pixels from the axis up to the
// diagonal, a pixel on the diagonal included; the four beside the vertical axis take the rest.
// A pixel on an axis belongs to the octant on its positive side only.
template <class Inside>
int circle(uint8_t* page, const PixelBox& box, int64_t cx, int64_t cy, int64_t r, uint8_t c,
           const Inside& inside) {
    if (r < 0 || box.empty()) return 0;
    if (r == 0) {
        if (cx < box.x0 || cx > box.x1 || cy < box.y0 || cy > box.y1 || !inside(cx, cy)) return 0;
        page[cy * W + cx] = c;
        return 1;
    }
    const int64_t last = lastOctantStep(r);
    const int64_t lastOther = octantOffset(r, last) == last ? last - 1 : last;
    int set = 0;
    for (int s1 : {1, -1})
        for (int s2 : {1, -1}) {
            set += octant(page, box, true, cx, s1, cy, s2, r, s2 > 0 ? 0 : 1, last, c, inside);
            set +=
                octant(page, box, false, cy, s2, cx, s1, r, s1 > 0 ? 0 : 1, lastOther, c, inside);
        }
    return set;
}

// A circle of radius r >= 1 wholly on the page, with nothing to clip: each step sets the
// pixels of all eight octants at once, leaving out the doubles on the axes and the diagonal as
// circle() does.
int wholeCircle(uint8_t* page, int cx, int cy, int r, uint8_t c) {
    const int last = static_cast<int>(lastOctantStep(r));
    const int lastOther = octantOffset(r, last) == last ? last - 1 : last;
    uint8_t* const o = page + static_cast<ptrdiff_t>(cy) * W + cx;
    o[r] = c;
    o[-r] = c;
    o[r * W] = c;
    o[-r * W] = c;
    int set = 4;
    int m = r, e = r;  // e = (r^2 - t^2) - (m^2 - m) at t = 0
    for (int t = 1; t <= last; ++t) {
        e -= 2 * t - 1;
        const int fall = e <= 0;
        e += fall * 2 * (m - 1);
        m -= fall;
        o[t * W + m] = c;
        o[t * W - m] = c;
        o[-t * W + m] = c;
        o[-t * W - m] = c;
        set += 4;
        if (t <= lastOther) {
            o[m * W + t] = c;
            o[m * W - t] = c;
            o[-m * W + t] = c;
            o[-m * W - t] = c;
            set += 4;
        }
    }
    return set;
}

// The clip rule of arcs and lines, for a pixel inside the clip circle's square (so that the
// squares cannot overflow).
struct InsideClipCircle {
    int64_t ux, uy, limit;  // limit ur^2 + ur
    bool operator()(int64_t x, int64_t y) const {
        return (x - ux) * (x - ux) + (y - uy) * (y - uy) <= limit;
    }
};

}  // namespace

int Console::drawCircle(int cx, int cy, int r, int colour) {
    uint8_t* page = &pages_[static_cast<size_t>(work_) * kPageBytes];
    const bool whole = r >= 1 && static_cast<int64_t>(cx) - r >= 0 &&
                       static_cast<int64_t>(cx) + r < W && static_cast<int64_t>(cy) - r >= 0 &&
                       static_cast<int64_t>(cy) + r < H;
    const int set = whole ? wholeCircle(page, cx, cy, r, colourIndex(colour))
                          : circle(page, kPageBox, cx, cy, r, colourIndex(colour),
                                   [](int64_t, int64_t) { return true; });
    if (set > 0) touch(work_);
    return set;
}

int Console::drawArcInside(int cx, int cy, int r, int ux, int uy, int ur, int colour) {
    if (ur < 0) return 0;
    uint8_t* page = &pages_[static_cast<size_t>(work_) * kPageBytes];
    const int64_t R = ur;
    const int set = circle(page, clipCircleBox(ux, uy, R), cx, cy, r, colourIndex(colour),
                           InsideClipCircle{ux, uy, R * R + R});
    if (set > 0) touch(work_);
    return set;
}

int Console::drawLineInside(int x1, int y1, int x2, int y2, int ux, int uy, int ur, int colour) {
    if (ur < 0) return 0;
    const int64_t R = ur;
    const PixelBox box = clipCircleBox(ux, uy, R);
    if (box.empty()) return 0;
    const InsideClipCircle inside{ux, uy, R * R + R};
    // Bresenham's steps as drawLine takes them: along the major axis a, step i (0 .. d) moves
    // the minor coordinate b by floor((2 i m + d) / (2 d)). Only the steps whose major
    // coordinate lies in the clip square are taken.
    const bool xMajor =
        std::llabs(static_cast<int64_t>(x2) - x1) >= std::llabs(static_cast<int64_t>(y2) - y1);
    const int64_t a0 = xMajor ? x1 : y1, a1 = xMajor ? x2 : y2;
    const int64_t b0 = xMajor ? y1 : x1, b1 = xMajor ? y2 : x2;
    const int64_t aLo = xMajor ? box.x0 : box.y0, aHi = xMajor ? box.x1 : box.y1;
    const int64_t d = std::llabs(a1 - a0), m = std::llabs(b1 - b0);
    const int sa = a1 >= a0 ? 1 : -1, sb = b1 >= b0 ? 1 : -1;
    int64_t lo = 0, hi = d;
    if (sa > 0) {
        lo = std::max(lo, aLo - a0);
        hi = std::min(hi, aHi - a0);
    } else {
        lo = std::max(lo, a0 - aHi);
        hi = std::min(hi, a0 - aLo);
    }
    if (lo > hi) return 0;
    int64_t q = 0, rem = 0;
    if (d > 0 && lo < (int64_t{1} << 30) && m < (int64_t{1} << 31)) {
        const int64_t z = 2 * lo * m + d;  // below 2^63
        q = z / (2 * d);
        rem = z % (2 * d);
    } else if (d > 0) {
        const __int128 z = 2 * static_cast<__int128>(lo) * m + d;
        q = static_cast<int64_t>(z / (2 * d));
        rem = static_cast<int64_t>(z % (2 * d));
    }
    uint8_t* page = &pages_[static_cast<size_t>(work_) * kPageBytes];
    const uint8_t c = colourIndex(colour);
    int set = 0;
    for (int64_t i = lo;; ++i) {
        const int64_t a = a0 + sa * i, b = b0 + sb * q;
        const int64_t x = xMajor ? a : b, y = xMajor ? b : a;
        if (x >= box.x0 && x <= box.x1 && y >= box.y0 && y <= box.y1 && inside(x, y)) {
            page[y * W + x] = c;
            ++set;
        }
        if (i == hi) break;
        rem += 2 * m;
        if (rem >= 2 * d) {
            rem -= 2 * d;
            ++q;
        }
    }
    if (set > 0) touch(work_);
    return set;
}

void Console::drawBox(double x1, double y1, double x2, double y2, int colour) {
    if (!finite4(x1, y1, x2, y2)) return;
    int64_t xa = boxCoord(x1), xb = boxCoord(x2), ya = boxCoord(y1), yb = boxCoord(y2);
    uint8_t* page = &pages_[static_cast<size_t>(work_) * kPageBytes];
    const uint8_t c = colourIndex(colour);
    bool drew = hLine(page, ya, xa, xb, c);
    drew = hLine(page, yb, xa, xb, c) || drew;
    drew = vLine(page, xa, ya, yb, c) || drew;
    drew = vLine(page, xb, ya, yb, c) || drew;
    if (drew) touch(work_, xa, ya, xb, yb);
}

void Console::fillBox(double x1, double y1, double x2, double y2, int colour) {
    if (!finite4(x1, y1, x2, y2)) return;
    int64_t xa = boxCoord(x1), xb = boxCoord(x2), ya = boxCoord(y1), yb = boxCoord(y2);
    if (xa > xb) std::swap(xa, xb);
    if (ya > yb) std::swap(ya, yb);
    if (xb < 0 || xa >= kWidth || yb < 0 || ya >= kHeight) return;
    xa = clampI(xa, 0, kWidth - 1);
    xb = clampI(xb, 0, kWidth - 1);
    ya = clampI(ya, 0, kHeight - 1);
    yb = clampI(yb, 0, kHeight - 1);
    uint8_t* page = &pages_[static_cast<size_t>(work_) * kPageBytes];
    const uint8_t c = colourIndex(colour);
    const size_t n = static_cast<size_t>(xb - xa + 1);
    if (n == kWidth) {
        fillBytes(page + ya * kWidth, c, n * static_cast<size_t>(yb - ya + 1));
    } else {
        for (int64_t y = ya; y <= yb; ++y) fillBytes(page + y * kWidth + xa, c, n);
    }
    touch(work_, xa, ya, xb, yb);
}

// --- text --------------------------------------------------------------------------------------

namespace {
// The cursor may stand anywhere (text off the grid is clipped); this bound only keeps the
// column count from overflowing.
constexpr int kCursorBound = 1 << 24;
int boundCursor(int v) {
    return v < -kCursorBound ? -kCursorBound : v > kCursorBound ? kCursorBound : v;
}
}  // namespace

void Console::moveTextCursor(int row, int col) {
    row_ = boundCursor(row);
    col_ = boundCursor(col);
}

void Console::setTextColour(int fg, int bg) {
    fg_ = colourIndex(fg);
    bg_ = colourIndex(bg);
}

void Console::setTextForeground(int fg) {
    fg_ = colourIndex(fg);
}

void Console::drawGlyph(uint8_t ch) {
    if (row_ >= 1 && row_ <= kRows && col_ >= 1 && col_ <= kCols) {
        const uint64_t fg = 0x0101010101010101ull * static_cast<uint8_t>(fg_);
        const uint64_t bg = 0x0101010101010101ull * static_cast<uint8_t>(bg_);
        uint8_t* p = &pages_[static_cast<size_t>(work_) * kPageBytes +
                             static_cast<size_t>(row_ - 1) * 16 * kWidth +
                             static_cast<size_t>(col_ - 1) * 8];
        const uint8_t* glyph = kFontGlyphs[ch];
        for (int r = 0; r < 16; ++r, p += kWidth) {
            const uint64_t m = kRowMasks.mask[glyph[r]];
            const uint64_t bits = (fg & m) | (bg & ~m);
            std::memcpy(p, &bits, 8);
        }
    }
    col_ = boundCursor(col_ + 1);
}

void Console::printText(std::string_view text, bool lineBreak) {
    bool drew = false;
    int first = kCols + 1, last = 0;
    const int row = row_;
    for (char ch : text) {
        if (row_ >= 1 && row_ <= kRows && col_ >= 1 && col_ <= kCols) {
            drew = true;
            first = std::min(first, col_);
            last = std::max(last, col_);
        }
        drawGlyph(static_cast<uint8_t>(ch));
    }
    if (drew) touch(work_, (first - 1) * 8, (row - 1) * 16, last * 8 - 1, row * 16 - 1);
    if (lineBreak) {
        row_ = boundCursor(row_ + 1);
        col_ = 1;
    }
}

void Console::printNumber(std::string_view pattern, double value, bool lineBreak) {
    printText(formatNumber(pattern, value), lineBreak);
}

void Console::printGeneral(double value, bool lineBreak) {
    printText(formatGeneral(value), lineBreak);
}
