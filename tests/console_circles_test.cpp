// The console's circles, arcs and lines inside a circle: the pixels of the midpoint rule
// against circles worked out independently, their distance from the true circle, symmetry,
// pixels set once, and clipping at the page edges and at a clip circle.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/console.h"

namespace {

using Pixel = std::pair<int64_t, int64_t>;  // x, y
using PixelSet = std::set<Pixel>;

PixelSet setPixels(const Console& con) {
    PixelSet s;
    const uint8_t* p = con.page(con.workPage());
    for (int y = 0; y < Console::kHeight; ++y)
        for (int x = 0; x < Console::kWidth; ++x)
            if (p[y * Console::kWidth + x] != 0) s.insert({x, y});
    return s;
}

bool onPage(const Pixel& p) {
    return p.first >= 0 && p.first < Console::kWidth && p.second >= 0 &&
           p.second < Console::kHeight;
}

PixelSet onPageOnly(const PixelSet& s) {
    PixelSet out;
    for (const Pixel& p : s)
        if (onPage(p)) out.insert(p);
    return out;
}

// The circle as the midpoint rule defines it, worked in floating point: for every row b of the
// octant next to the horizontal axis, the column a nearest the true circle, kept while it is
// not above the diagonal, then reflected over both axes and the diagonal.
PixelSet referenceCircle(int64_t cx, int64_t cy, int64_t r) {
    PixelSet s;
    for (int64_t b = 0; b <= r; ++b) {
        const int64_t a = std::llround(std::sqrt(static_cast<double>(r * r - b * b)));
        if (b > a) break;
        for (int64_t sa : {1, -1})
            for (int64_t sb : {1, -1}) {
                s.insert({cx + sa * a, cy + sb * b});
                s.insert({cx + sb * b, cy + sa * a});
            }
    }
    return s;
}

int64_t distSq(const Pixel& p, int64_t cx, int64_t cy) {
    return (p.first - cx) * (p.first - cx) + (p.second - cy) * (p.second - cy);
}

// Less than half a pixel outside the circle (ux, uy, ur): du < ur + 1/2.
bool insideClip(const Pixel& p, int64_t ux, int64_t uy, int64_t ur) {
    const double du = std::sqrt(static_cast<double>(distSq(p, ux, uy)));
    return du < ur + 0.5;
}

// The textbook error-term Bresenham loop, unclipped: every pixel from start to end.
std::vector<Pixel> referenceLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    std::vector<Pixel> out;
    const int64_t dx = std::llabs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int64_t dy = -std::llabs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int64_t err = dx + dy;
    for (;;) {
        out.push_back({x0, y0});
        if (x0 == x1 && y0 == y1) break;
        const int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    return out;
}

int neighbours(const PixelSet& s, const Pixel& p) {
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((dx || dy) && s.count({p.first + dx, p.second + dy})) ++n;
    return n;
}

}  // namespace

// Every radius that fits on the page around its middle: the pixels of the rule, each set once,
// each less than half a pixel from the true circle, the whole symmetric under the eight
// reflections, and a thin closed curve: every pixel with two neighbours or more, and no square
// of four pixels.
TEST(ConsoleCircles, MidpointPixelsOfEveryRadius) {
    const int cx = 512, cy = 384;
    Console con;
    for (int r = 0; r <= 383; ++r) {
        con.fillBox(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1, 0);
        const int count = con.drawCircle(cx, cy, r, 6);
        PixelSet got;
        for (int y = cy - r - 1; y <= cy + r + 1; ++y)
            for (int x = cx - r - 1; x <= cx + r + 1; ++x)
                if (con.getPixel(x, y) != 0) got.insert({x, y});
        ASSERT_EQ(got, referenceCircle(cx, cy, r)) << "radius " << r;
        ASSERT_EQ(count, static_cast<int>(got.size())) << "a pixel set twice, radius " << r;
        for (const Pixel& p : got) {
            const double d = std::sqrt(static_cast<double>(distSq(p, cx, cy)));
            ASSERT_LT(std::fabs(d - r), 0.5) << "radius " << r;
            const int64_t a = p.first - cx, b = p.second - cy;
            for (const Pixel& q :
                 {Pixel{cx - a, cy + b}, Pixel{cx + a, cy - b}, Pixel{cx + b, cy + a}})
                ASSERT_TRUE(got.count(q)) << "radius " << r << " not symmetric";
            if (r >= 1) {
                ASSERT_GE(neighbours(got, p), 2) << "radius " << r << " has a gap";
                const bool block = got.count({p.first + 1, p.second}) &&
                                   got.count({p.first, p.second + 1}) &&
                                   got.count({p.first + 1, p.second + 1});
                ASSERT_FALSE(block) << "radius " << r << " is two pixels thick";
            }
        }
    }
}

// A circle crossing the page edges sets exactly the on-page pixels of the whole circle, for
// centres on, beside and far off the page; one that misses the page sets nothing.
TEST(ConsoleCircles, ClippedExactlyAtThePageEdges) {
    std::mt19937 rng(16);
    std::uniform_int_distribution<int> xs(-1500, Console::kWidth + 1500),
        ys(-1500, Console::kHeight + 1500), rs(0, 2500);
    for (int n = 0; n < 300; ++n) {
        const int cx = xs(rng), cy = ys(rng), r = rs(rng);
        Console con;
        const int count = con.drawCircle(cx, cy, r, 3);
        const PixelSet got = setPixels(con);
        ASSERT_EQ(got, onPageOnly(referenceCircle(cx, cy, r)))
            << "(" << cx << ", " << cy << ") radius " << r;
        ASSERT_EQ(count, static_cast<int>(got.size()));
    }
    // Centres just off each edge, circles through the corners.
    const int edge[][3] = {{-1, 384, 5},     {1024, 384, 5},  {512, -1, 5},
                           {512, 768, 5},    {-20, -20, 30},  {1043, 787, 30},
                           {0, 0, 1},        {1023, 767, 1},  {-100, 384, 99},
                           {-100, 384, 100}, {512, 868, 100}, {512, 100000, 99233}};
    for (const auto& c : edge) {
        Console con;
        const int count = con.drawCircle(c[0], c[1], c[2], 3);
        EXPECT_EQ(setPixels(con), onPageOnly(referenceCircle(c[0], c[1], c[2])))
            << "(" << c[0] << ", " << c[1] << ") radius " << c[2];
        EXPECT_EQ(count, static_cast<int>(setPixels(con).size()));
    }
}

// The largest radii: only the steps across the page are taken. The bottom of a circle of
// radius INT_MAX is one row across the page; its 45-degree stretch, where the octants meet, is
// checked pixel by pixel against the rule worked exactly in 128-bit integers.
TEST(ConsoleCircles, HugeRadiiClipInBoundedTime) {
    Console row;
    EXPECT_EQ(row.drawCircle(512, 300 - INT_MAX, INT_MAX, 4), Console::kWidth);
    PixelSet expectedRow;
    for (int x = 0; x < Console::kWidth; ++x) expectedRow.insert({x, 300});
    EXPECT_EQ(setPixels(row), expectedRow);

    // a is the pixel nearest the true circle at offset b: a^2 - a < r^2 - b^2 <= a^2 + a.
    auto nearest = [](__int128 a, __int128 b, __int128 r) {
        const __int128 n = r * r - b * b;
        return a * a - a < n && n <= a * a + a;
    };
    const int64_t r = INT_MAX, c = -1518500000;  // the diagonal point near (250, 250)
    Console diag;
    const int count = diag.drawCircle(static_cast<int>(c), static_cast<int>(c), INT_MAX, 4);
    PixelSet expected;
    for (int64_t y = 0; y < Console::kHeight; ++y)
        for (int64_t x = 0; x < Console::kWidth; ++x) {
            const int64_t a = x - c, b = y - c;
            if ((b <= a && nearest(a, b, r)) || (a <= b && nearest(b, a, r)))
                expected.insert({x, y});
        }
    EXPECT_GT(expected.size(), 400u);
    EXPECT_EQ(setPixels(diag), expected);
    EXPECT_EQ(count, static_cast<int>(expected.size()));

    Console none;
    EXPECT_EQ(none.drawCircle(INT_MIN, INT_MIN, INT_MAX, 4), 0);
    EXPECT_EQ(none.drawCircle(INT_MAX, INT_MAX, INT_MAX, 4), 0);
    EXPECT_EQ(none.drawCircle(INT_MAX, INT_MIN, 0, 4), 0);
    EXPECT_EQ(none.drawCircle(100, 100, -1, 4), 0);
    EXPECT_EQ(none.drawCircle(100, 100, INT_MIN, 4), 0);
    EXPECT_TRUE(setPixels(none).empty());
}

// Arcs: the pixels of the circle inside the clip circle by the half-pixel rule, worked with
// floating-point distances, for clip circles anywhere; each pixel set once. The clip circle
// itself passes its own rule whole.
TEST(ConsoleCircles, ArcsAreTheCirclesPixelsInsideTheClipCircle) {
    std::mt19937 rng(330);
    std::uniform_int_distribution<int> xs(-400, Console::kWidth + 400),
        ys(-400, Console::kHeight + 400), rs(0, 900);
    for (int n = 0; n < 300; ++n) {
        const int cx = xs(rng), cy = ys(rng), r = rs(rng);
        const int ux = xs(rng), uy = ys(rng), ur = rs(rng);
        Console con;
        const int count = con.drawArcInside(cx, cy, r, ux, uy, ur, 9);
        PixelSet expected;
        for (const Pixel& p : onPageOnly(referenceCircle(cx, cy, r)))
            if (insideClip(p, ux, uy, ur)) expected.insert(p);
        const PixelSet got = setPixels(con);
        ASSERT_EQ(got, expected) << "(" << cx << ", " << cy << ", " << r << ") in (" << ux << ", "
                                 << uy << ", " << ur << ")";
        ASSERT_EQ(count, static_cast<int>(got.size()));
    }

    // The reactance arcs of a chart of radius 330 at (403, 348): centres on the tangent at the
    // right end, one far above the page.
    for (int r : {1650, 660, 330, 165, 66}) {
        for (int sign : {1, -1}) {
            Console con;
            const int cy = 348 - sign * r;
            con.drawArcInside(733, cy, r, 403, 348, 330, 8);
            PixelSet expected;
            for (const Pixel& p : onPageOnly(referenceCircle(733, cy, r)))
                if (insideClip(p, 403, 348, 330)) expected.insert(p);
            EXPECT_EQ(setPixels(con), expected) << "radius " << r;
        }
    }

    for (int ur : {0, 1, 2, 7, 330, 383}) {
        Console whole, arc;
        whole.drawCircle(512, 384, ur, 5);
        EXPECT_EQ(arc.drawArcInside(512, 384, ur, 512, 384, ur, 5),
                  static_cast<int>(referenceCircle(512, 384, ur).size()));
        EXPECT_EQ(setPixels(arc), setPixels(whole)) << "radius " << ur;
    }

    Console none;
    EXPECT_EQ(none.drawArcInside(403, 348, 100, 403, 348, -1, 5), 0);
    EXPECT_EQ(none.drawArcInside(403, 348, 100, 2000, 348, 500, 5), 0);  // clip circle off the page
    EXPECT_EQ(none.drawArcInside(INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MIN, INT_MAX, 5), 0);
    EXPECT_EQ(none.drawArcInside(0, 0, INT_MAX, INT_MIN, INT_MIN, INT_MAX, 5), 0);
    EXPECT_TRUE(setPixels(none).empty());
}

// A line inside a clip circle sets the pixels of the whole line that pass the clip rule and lie
// on the page, whatever part of it lies outside; each once.
TEST(ConsoleCircles, LinesInsideAClipCircle) {
    std::mt19937 rng(801);
    std::uniform_int_distribution<int> xs(-600, Console::kWidth + 600),
        ys(-600, Console::kHeight + 600), rs(0, 700);
    for (int n = 0; n < 400; ++n) {
        const int x0 = xs(rng), y0 = ys(rng), ux = xs(rng), uy = ys(rng), ur = rs(rng);
        // Some lines end where they start, some run along a row or a column.
        const int x1 = n % 7 == 0 ? x0 : xs(rng), y1 = n % 5 == 0 ? y0 : ys(rng);
        Console con;
        const int count = con.drawLineInside(x0, y0, x1, y1, ux, uy, ur, 14);
        PixelSet expected;
        for (const Pixel& p : referenceLine(x0, y0, x1, y1))
            if (onPage(p) && insideClip(p, ux, uy, ur)) expected.insert(p);
        const PixelSet got = setPixels(con);
        ASSERT_EQ(got, expected) << "(" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1
                                 << ") in (" << ux << ", " << uy << ", " << ur << ")";
        ASSERT_EQ(count, static_cast<int>(got.size()));
    }

    // The far ends of the int range: only the steps across the clip square are taken.
    Console far;
    EXPECT_EQ(far.drawLineInside(INT_MIN, 348, INT_MAX, 348, 403, 348, 330, 14), 661);
    EXPECT_EQ(far.drawLineInside(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 403, 348, 330, 14) > 0, true);
    Console none;
    EXPECT_EQ(none.drawLineInside(0, 0, 100, 100, 403, 348, -1, 14), 0);
    EXPECT_EQ(none.drawLineInside(INT_MIN, INT_MIN, INT_MAX, INT_MIN, 403, 348, 330, 14), 0);
    EXPECT_TRUE(setPixels(none).empty());
}

// Drawing on the visible page moves its version; drawing nothing does not.
TEST(ConsoleCircles, VisibleVersionMovesOnlyWhenAPixelIsSet) {
    Console con;
    uint64_t v = con.visibleVersion();
    con.drawCircle(-500, -500, 10, 3);
    con.drawArcInside(403, 348, 330, 2000, 2000, 5, 3);
    con.drawLineInside(0, 0, 10, 0, 500, 500, 3, 3);
    EXPECT_EQ(con.visibleVersion(), v);
    con.drawCircle(100, 100, 10, 3);
    EXPECT_GT(con.visibleVersion(), v);
    v = con.visibleVersion();
    con.drawArcInside(100, 100, 10, 100, 100, 10, 3);
    EXPECT_GT(con.visibleVersion(), v);
    v = con.visibleVersion();
    con.drawLineInside(90, 100, 110, 100, 100, 100, 10, 3);
    EXPECT_GT(con.visibleVersion(), v);
    v = con.visibleVersion();
    con.setPages(2, 0);
    con.drawCircle(100, 100, 10, 3);
    EXPECT_EQ(con.visibleVersion(), v);
}
