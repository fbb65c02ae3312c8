// The console: rounding and clipping of pixels, lines and boxes, text placement and clipping,
// page bookkeeping, and the two number formats.
#include "platform/console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/font.h"

namespace {

using Pixel = std::pair<int, int>;  // x, y
using PixelSet = std::set<Pixel>;

PixelSet setPixels(const Console& con) {
    PixelSet s;
    const uint8_t* p = con.page(con.workPage());
    for (int y = 0; y < Console::kHeight; ++y)
        for (int x = 0; x < Console::kWidth; ++x)
            if (p[y * Console::kWidth + x] != 0) s.insert({x, y});
    return s;
}

// The textbook error-term Bresenham loop, unclipped: every pixel from start to end.
std::vector<Pixel> referenceLine(int x0, int y0, int x1, int y1) {
    std::vector<Pixel> out;
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        out.push_back({x0, y0});
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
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

PixelSet onPage(const std::vector<Pixel>& pixels) {
    PixelSet s;
    for (const Pixel& p : pixels)
        if (p.first >= 0 && p.first < Console::kWidth && p.second >= 0 &&
            p.second < Console::kHeight)
            s.insert(p);
    return s;
}

PixelSet rowOf(int y, int xa, int xb) {
    PixelSet s;
    for (int x = xa; x <= xb; ++x) s.insert({x, y});
    return s;
}

}  // namespace

TEST(ConsolePixels, CoordinatesRoundHalfAwayFromZero) {
    struct Case {
        double x, y;
        bool set;
        int ex, ey;
    };
    const Case cases[] = {
        {1.5, 2.5, true, 2, 3},   {2.4999, 0.5, true, 2, 1}, {-0.5, 3, false, 0, 0},
        {-0.49, 3, true, 0, 3},   {3, -0.5, false, 0, 0},    {1023.49, 0, true, 1023, 0},
        {1023.5, 0, false, 0, 0}, {0, 767.5, false, 0, 0},   {0, 767.4, true, 0, 767},
    };
    for (const Case& c : cases) {
        Console con;
        con.setPixel(c.x, c.y, 4);
        PixelSet expected;
        if (c.set) expected.insert({c.ex, c.ey});
        EXPECT_EQ(setPixels(con), expected) << c.x << ", " << c.y;
    }
}

TEST(ConsoleLines, EndPointsRoundHalfAwayFromZeroAndAreInclusive) {
    Console con;
    con.drawLine(1.5, 2.5, 4.4, 2.5, 3);
    EXPECT_EQ(setPixels(con), rowOf(3, 2, 4));

    Console neg;  // -0.5 goes to -1, off the page; 0.5 goes to 1
    neg.drawLine(-0.5, 10, -0.5, 12, 3);
    EXPECT_TRUE(setPixels(neg).empty());
    neg.drawLine(0.5, 10, 0.5, 11.5, 3);
    EXPECT_EQ(setPixels(neg), (PixelSet{{1, 10}, {1, 11}, {1, 12}}));

    Console dot;
    dot.drawLine(7.2, 8.7, 6.9, 9.4, 3);
    EXPECT_EQ(setPixels(dot), (PixelSet{{7, 9}}));
}

TEST(ConsoleLines, BresenhamPixels) {
    Console diag;
    diag.drawLine(10, 10, 14, 14, 2);
    EXPECT_EQ(setPixels(diag), (PixelSet{{10, 10}, {11, 11}, {12, 12}, {13, 13}, {14, 14}}));

    // Worked by hand with the error-term loop: dx 4, dy 2.
    Console shallow;
    shallow.drawLine(0, 0, 4, 2, 2);
    EXPECT_EQ(setPixels(shallow), (PixelSet{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}));

    Console steepBack;
    steepBack.drawLine(5, 6, 3, 0, 2);  // dy 6, dx 2, drawn from the lower end upwards
    EXPECT_EQ(setPixels(steepBack), onPage(referenceLine(5, 6, 3, 0)));
}

TEST(ConsoleLines, ClippedLineSetsExactlyTheOnPagePixelsOfTheWholeLine) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> xs(-700, Console::kWidth + 700),
        ys(-600, Console::kHeight + 600);
    std::uniform_int_distribution<int> colour(1, 255);
    for (int n = 0; n < 400; ++n) {
        const int x0 = xs(rng), y0 = ys(rng), x1 = xs(rng), y1 = ys(rng);
        Console con;
        con.drawLine(x0, y0, x1, y1, colour(rng));
        ASSERT_EQ(setPixels(con), onPage(referenceLine(x0, y0, x1, y1)))
            << "(" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
    }
}

TEST(ConsoleLines, FarEndsAreClippedArithmetically) {
    PixelSet diagonal;
    for (int k = 0; k < Console::kHeight; ++k) diagonal.insert({k, k});

    Console con;
    con.drawLine(-1e9, -1e9, 1e9, 1e9, 5);
    EXPECT_EQ(setPixels(con), diagonal);

    // From (-1e9, 0) to (1e9 + 1001, 1): the real line crosses y = 0.5 at x = 500.5.
    Console shallow;
    shallow.drawLine(-1e9, 0, 1e9 + 1001, 1, 5);
    PixelSet expected = rowOf(0, 0, 500);
    for (const Pixel& p : rowOf(1, 501, Console::kWidth - 1)) expected.insert(p);
    EXPECT_EQ(setPixels(shallow), expected);

    // One end on the page, the other 1e300 away along the diagonal.
    Console huge;
    huge.drawLine(10, 20, 1e300, 20 + 1e300, 5);
    PixelSet fromOnPage;
    for (int k = 0; k + 20 < Console::kHeight; ++k) fromOnPage.insert({10 + k, 20 + k});
    EXPECT_EQ(setPixels(huge), fromOnPage);

    Console column;
    column.drawLine(700.2, 1e300, 699.8, -1e308, 5);
    PixelSet col;
    for (int y = 0; y < Console::kHeight; ++y) col.insert({700, y});
    EXPECT_EQ(setPixels(column), col);

    Console row;
    row.drawLine(-1.7e308, 5, 1.7e308, 5, 5);
    EXPECT_EQ(setPixels(row), rowOf(5, 0, Console::kWidth - 1));

    Console off;  // passes beside the page
    off.drawLine(-1e9, -10, 1e9, -3, 5);
    off.drawLine(2000, -1e12, 2000, 1e12, 5);
    EXPECT_TRUE(setPixels(off).empty());
}

// Both ends far beyond the page, where a cut in floating point loses every pixel's worth of
// precision. Ends that are exact multiples of one direction (D, M) put the line through the
// origin, so its pixels on the page are those of the small line from (0, 0) along (D, M), or
// back to (0, 0) from a multiple of it - ties included, which go towards the end point.
TEST(ConsoleLines, BothEndsFarOffThePageGiveThePixelsOfTheWholeLine) {
    const double p130 = std::ldexp(1.0, 130), p400 = std::ldexp(1.0, 400);
    const double p500 = std::ldexp(1.0, 500), p1000 = std::ldexp(1.0, 1000);
    struct Case {
        double x1, y1, x2, y2;
        int rx1, ry1, rx2, ry2;  // the small line with the same pixels from x, y >= 0
    };
    const Case cases[] = {
        {-1e300, -1e300, 1e300, 1e300, 0, 0, 1000, 1000},
        {-3 * p400, -p400, 3 * p500, p500, 0, 0, 3072, 1024},
        {3 * p500, p500, -3 * p400, -p400, 3072, 1024, 0, 0},
        {-2 * p130, -p130, 2 * p1000, p1000, 0, 0, 2048, 1024},  // halves on every odd column
        {2 * p1000, p1000, -2 * p130, -p130, 2048, 1024, 0, 0},
        {-3 * p400, -5 * p400, 3 * p130, 5 * p130, 0, 0, 900, 1500},  // steep
        {5 * p500, 3 * p500, -5 * p1000, -3 * p1000, 1500, 900, 0, 0},
        {-7 * p1000, -7 * p1000, 7 * p130, 7 * p130, 0, 0, 1000, 1000},
    };
    for (const Case& c : cases) {
        Console con;
        con.drawLine(c.x1, c.y1, c.x2, c.y2, 5);
        EXPECT_EQ(setPixels(con), onPage(referenceLine(c.rx1, c.ry1, c.rx2, c.ry2)))
            << "(" << c.x1 << ", " << c.y1 << ") to (" << c.x2 << ", " << c.y2 << ")";
    }

    // From x = -L to x = L (L the double nearest 1e300) and rows 5 to 700: row 352.5 at
    // column 0, a little further along the line at every later column. The tie goes towards
    // the end point.
    Console up;
    up.drawLine(-1e300, 5, 1e300, 700, 5);
    EXPECT_EQ(setPixels(up), rowOf(353, 0, Console::kWidth - 1));
    Console down;
    down.drawLine(1e300, 700, -1e300, 5, 5);
    PixelSet downPixels = rowOf(353, 1, Console::kWidth - 1);
    downPixels.insert({0, 352});
    EXPECT_EQ(setPixels(down), downPixels);
    Console steep;  // the same with the axes swapped: column 352.5 at row 0
    steep.drawLine(5, -1e300, 700, 1e300, 5);
    PixelSet column;
    for (int y = 0; y < Console::kHeight; ++y) column.insert({353, y});
    EXPECT_EQ(setPixels(steep), column);

    // A quarter of the way from -L to 3L: row 5 + 695 / 4 = 178.75 everywhere on the page.
    Console quarter;
    quarter.drawLine(-1e300, 5, 3e300, 700, 5);
    EXPECT_EQ(setPixels(quarter), rowOf(179, 0, Console::kWidth - 1));

    Console beside;  // far out on both sides and never on the page
    beside.drawLine(-1e300, 3e300, 1e300, -1e299, 5);
    beside.drawLine(-1e300, -1e300 - 1e285, 1e300, 1e300 - 1e285, 5);
    EXPECT_TRUE(setPixels(beside).empty());
}

TEST(ConsoleLines, NonFiniteCoordinatesDrawNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Console con;
    con.drawLine(nan, 0, 10, 10, 5);
    con.drawLine(0, 0, inf, 10, 5);
    con.drawLine(-inf, 5, inf, 5, 5);
    con.drawBox(0, 0, nan, 10, 5);
    con.fillBox(0, 0, 10, inf, 5);
    con.setPixel(nan, 1, 5);
    con.setPixel(1, -inf, 5);
    EXPECT_TRUE(setPixels(con).empty());
}

TEST(ConsoleBoxes, OutlineAndFillRoundAndClip) {
    Console box;
    box.drawBox(13.5, 24.2, 10.4, 20.6, 6);  // corners in any order: x 10..14, y 21..24
    PixelSet outline = rowOf(21, 10, 14);
    for (const Pixel& p : rowOf(24, 10, 14)) outline.insert(p);
    for (int y : {22, 23}) {
        outline.insert({10, y});
        outline.insert({14, y});
    }
    EXPECT_EQ(setPixels(box), outline);

    Console fill;
    fill.fillBox(2.5, 1.4, -5, -1e12, 6);  // x -5..3, y far above..1, clipped
    PixelSet filled = rowOf(0, 0, 3);
    for (const Pixel& p : rowOf(1, 0, 3)) filled.insert(p);
    EXPECT_EQ(setPixels(fill), filled);

    Console edge;
    edge.drawBox(1020, 760, 1e9, 1e9, 6);  // only the left and top sides fall on the page
    PixelSet sides = rowOf(760, 1020, Console::kWidth - 1);
    for (int y = 760; y < Console::kHeight; ++y) sides.insert({1020, y});
    EXPECT_EQ(setPixels(edge), sides);
}

TEST(ConsolePages, ClearScreenClearsOnlyTheWorkPageToZeroAndHomesTheCursor) {
    Console con;
    con.setPages(1, 0);
    con.fillBox(0, 0, 1023, 767, 9);
    con.setPages(2, 0);
    con.fillBox(0, 0, 1023, 767, 9);
    con.setTextColour(0, 14);  // a background in force is not what the clear uses
    con.moveTextCursor(30, 40);
    con.clearScreen();
    EXPECT_TRUE(setPixels(con).empty());
    EXPECT_EQ(con.cursorRow(), 1);
    EXPECT_EQ(con.cursorCol(), 1);
    con.setPages(1, 0);
    EXPECT_EQ(con.getPixel(500, 500), 9);
}

TEST(ConsolePages, VisibleVersionMovesExactlyWhenTheVisiblePictureMayChange) {
    struct Step {
        const char* what;
        void (*act)(Console&);
        bool moves;
    };
    const Step steps[] = {
        {"drawing on a hidden work page",
         [](Console& c) {
             c.setPages(1, 0);
             c.fillBox(0, 0, 9, 9, 3);
         },
         false},
        {"text on a hidden work page",
         [](Console& c) {
             c.setPages(2, 0);
             c.printText("abc");
         },
         false},
        {"copy onto a hidden page", [](Console& c) { c.copyPage(1, 2); }, false},
        {"copy onto the visible page", [](Console& c) { c.copyPage(1, 0); }, true},
        {"drawing on the visible page",
         [](Console& c) {
             c.setPages(0, 0);
             c.drawLine(0, 0, 5, 5, 2);
         },
         true},
        {"a pixel on the visible page",
         [](Console& c) {
             c.setPages(0, 0);
             c.setPixel(3, 3, 2);
         },
         true},
        {"text on the visible page",
         [](Console& c) {
             c.setPages(0, 0);
             c.printText("x");
         },
         true},
        {"clearing the visible page",
         [](Console& c) {
             c.setPages(0, 0);
             c.clearScreen();
         },
         true},
        {"showing another page", [](Console& c) { c.setPages(0, 1); }, true},
        {"a palette entry", [](Console& c) { c.setPaletteEntry(3, 1, 2, 3); }, true},
    };
    for (const Step& s : steps) {
        Console con;
        const uint64_t before = con.visibleVersion();
        s.act(con);
        EXPECT_EQ(con.visibleVersion() != before, s.moves) << s.what;
    }
}

// Each page's version moves with every operation that writes it and with no other; the layer
// page takes drawings as a work page but is never shown.
TEST(ConsolePages, PageVersionsMoveWithWritesToTheirPageOnly) {
    struct Step {
        const char* what;
        void (*act)(Console&);
        int written;  // the page written, -1 none
    };
    const Step steps[] = {
        {"a box on page 1",
         [](Console& c) {
             c.setPages(1, 0);
             c.fillBox(0, 0, 9, 9, 3);
         },
         1},
        {"a line on the layer page",
         [](Console& c) {
             c.setPages(Console::kLayerPage, 0);
             c.drawLine(0, 0, 5, 5, 2);
         },
         Console::kLayerPage},
        {"a copy onto page 2", [](Console& c) { c.copyPage(0, 2); }, 2},
        {"a box copied onto page 0", [](Console& c) { c.copyBox(1, 0, 3, 3, 4, 9); }, 0},
        {"a box laid over page 1",
         [](Console& c) { c.overlayBox(Console::kLayerPage, 1, 0, 0, 0, 9, 9); }, 1},
        {"a box off the page", [](Console& c) { c.copyBox(1, 0, 2000, 0, 3000, 9); }, -1},
        {"a line off the page",
         [](Console& c) {
             c.setPages(1, 0);
             c.drawLine(-50, -50, -10, -10, 2);
         },
         -1},
        {"showing another page", [](Console& c) { c.setPages(0, 1); }, -1},
        {"the layer page cannot be shown", [](Console& c) { c.setPages(0, Console::kLayerPage); },
         -1},
    };
    for (const Step& s : steps) {
        Console con;
        uint64_t before[Console::kLayerPage + 1];
        for (int p = 0; p <= Console::kLayerPage; ++p) before[p] = con.pageVersion(p);
        s.act(con);
        for (int p = 0; p <= Console::kLayerPage; ++p)
            EXPECT_EQ(con.pageVersion(p) != before[p], p == s.written) << s.what << ", page " << p;
        EXPECT_NE(con.visiblePage(), Console::kLayerPage) << s.what;
    }
}

// Every pixel an operation changes lies in a tile it stamped (or it stamped its whole page),
// so that comparing only the stamped tiles finds every change.
TEST(ConsolePages, EveryChangedPixelLiesInAStampedTile) {
    struct Op {
        const char* what;
        void (*act)(Console&);
    };
    const Op ops[] = {
        {"a pixel", [](Console& c) { c.setPixel(517.4, 300.6, 9); }},
        {"a steep line", [](Console& c) { c.drawLine(40, 5, 70, 700, 9); }},
        {"a line off the page", [](Console& c) { c.drawLine(-500, 20, 1500, 740, 9); }},
        {"a far line", [](Console& c) { c.drawLine(-1e300, -1e300, 1e300, 1e300, 9); }},
        {"vertical lines",
         [](Console& c) {
             const double xs[] = {3, 83, 803.5};
             const int colours[] = {9, 10, 11};
             c.drawVerticalLines(xs, colours, 3, 3, 693);
         }},
        {"a box with vertical lines",
         [](Console& c) {
             const double xs[] = {3, 83, 803.5};
             const int colours[] = {9, 10, 11};
             c.fillBoxWithVerticalLines(3, 3, 803, 693, 12, xs, colours, 3);
         }},
        {"vertical lines off the page",
         [](Console& c) {
             const double xs[] = {-3, 500};
             const int colours[] = {9, 10};
             c.drawVerticalLines(xs, colours, 2, -40, 900);
         }},
        {"polylines",
         [](Console& c) {
             const int32_t cols[] = {3, 300, 300, 301, 900};
             const int32_t rows[] = {20, 700, 40, Console::kNoPixel, 600};
             const Console::PixelPolyline line{cols, rows, 9};
             c.drawPixelPolylines(&line, 1, 5);
         }},
        {"polyline groups",
         [](Console& c) {
             const int32_t cols[] = {3, 300, 300, 301, 900};
             const int32_t rows[] = {20, 700, 40, Console::kNoPixel, 600};
             const int32_t rowsB[] = {700, 20, 690, 5, 6};
             const Console::PixelPolyline a{cols, rows, 9}, b{cols, rowsB, 10};
             const Console::PolylineGroup groups[] = {{&a, 1, 5}, {&b, 1, 5}};
             c.drawPixelPolylineGroups(groups, 2);
         }},
        {"polylines partly off the page",
         [](Console& c) {
             const int32_t cols[] = {-30, 300, 1100};
             const int32_t rows[] = {20, 900, 40};
             const Console::PixelPolyline line{cols, rows, 9};
             c.drawPixelPolylines(&line, 1, 3);
         }},
        {"a circle", [](Console& c) { c.drawCircle(403, 348, 330, 9); }},
        {"an arc inside", [](Console& c) { c.drawArcInside(600, 348, 200, 403, 348, 330, 9); }},
        {"a line inside", [](Console& c) { c.drawLineInside(0, 0, 1023, 767, 403, 348, 330, 9); }},
        {"a box outline", [](Console& c) { c.drawBox(-5, 100.5, 700, 900, 9); }},
        {"a filled box", [](Console& c) { c.fillBox(100, 100, 355, 250, 9); }},
        {"text",
         [](Console& c) {
             c.moveTextCursor(45, 120);
             c.printText("0123456789");  // runs past the last column
         }},
        {"a number",
         [](Console& c) {
             c.moveTextCursor(3, 102);
             c.printNumber("####.###", 12.5);
         }},
        {"a cleared page", [](Console& c) { c.clearScreen(); }},
        {"a page copied", [](Console& c) { c.copyPage(2, 1); }},
        {"a box copied", [](Console& c) { c.copyBox(2, 1, 500, 10, 530, 700); }},
        {"a box laid over", [](Console& c) { c.overlayBox(2, 1, 0, 0, 0, 1023, 767); }},
    };
    for (const Op& op : ops) {
        Console con;
        con.setPages(2, 0);
        for (int y = 0; y < Console::kHeight; y += 3) con.drawLine(0, y, 1023, y, 1 + y % 7);
        con.setPages(1, 0);
        con.fillBox(0, 0, 1023, 767, 4);
        const std::vector<uint8_t> before(con.page(1), con.page(1) + Console::kPageBytes);
        const uint64_t since = con.writeCount();
        op.act(con);
        const uint64_t* stamps = con.tileStamps(1);
        const bool whole = con.pageStamp(1) > since;
        int unstamped = 0, changed = 0;
        for (int y = 0; y < Console::kHeight; ++y)
            for (int x = 0; x < Console::kWidth; ++x) {
                const size_t at = static_cast<size_t>(y) * Console::kWidth + x;
                if (con.page(1)[at] == before[at]) continue;
                ++changed;
                const uint64_t t = stamps[(y / Console::kTileHeight) * Console::kTileColumns +
                                          x / Console::kTileWidth];
                unstamped += !whole && t <= since;
            }
        EXPECT_GT(changed, 0) << op.what;
        EXPECT_EQ(unstamped, 0) << op.what;
    }
}

// A box copied takes every pixel of the box and nothing else, clipped to the page; laid over,
// it takes only the pixels that are not of the clear colour.
TEST(ConsolePages, BoxesCopyAndLayOverExactlyTheirPixels) {
    Console con;
    con.setPages(Console::kLayerPage, 0);
    con.fillBox(0, 0, 1023, 767, 255);
    con.drawLine(0, 10, 1023, 10, 14);  // a row of colour 14 through the clear layer
    con.setPages(1, 0);
    con.fillBox(0, 0, 1023, 767, 7);
    con.overlayBox(Console::kLayerPage, 1, 255, 100, 5, 102, 20);
    con.copyBox(1, 2, 1020, 760, 2000, 900);  // clipped to the page's corner
    for (int y = 0; y < Console::kHeight; ++y)
        for (int x = 0; x < Console::kWidth; ++x) {
            const size_t at = static_cast<size_t>(y) * Console::kWidth + x;
            const int laid = (y == 10 && x >= 100 && x <= 102) ? 14 : 7;
            ASSERT_EQ(con.page(1)[at], laid) << x << "," << y;
            ASSERT_EQ(con.page(2)[at], (x >= 1020 && y >= 760) ? 7 : 0) << x << "," << y;
        }
}

TEST(ConsolePages, CopyPageCopiesEveryPixelAndPaletteReadsBack) {
    Console con;
    con.setPages(2, 0);
    con.drawLine(0, 0, 1023, 767, 11);
    con.setPixel(1023, 767, 200);
    con.copyPage(2, 1);
    EXPECT_EQ(std::memcmp(con.page(1), con.page(2), Console::kPageBytes), 0);
    con.setPaletteEntry(14, 255, 255, 0);
    EXPECT_EQ(con.getPaletteEntry(14), (Rgb{255, 255, 0}));
    con.setPaletteEntry(300, 1, 1, 1);  // no such entry: ignored
    EXPECT_EQ(con.getPaletteEntry(0), (Rgb{0, 0, 0}));
}

TEST(ConsoleText, GlyphsAreOpaqueInTheirCells) {
    Console con;
    con.setTextColour(14, 1);
    con.moveTextCursor(3, 5);
    con.printText("A");
    const uint8_t* glyph = kFontGlyphs[static_cast<uint8_t>('A')];
    for (int r = 0; r < 16; ++r)
        for (int k = 0; k < 8; ++k)
            ASSERT_EQ(con.getPixel(32 + k, 32 + r), (glyph[r] & (0x80 >> k)) ? 14 : 1)
                << r << "," << k;
    EXPECT_EQ(con.cursorCol(), 6);
    EXPECT_EQ(con.cursorRow(), 3);
}

TEST(ConsoleText, LineBreakAndForegroundOnlyChange) {
    Console con;
    con.setTextColour(15, 2);
    con.moveTextCursor(10, 20);
    con.printText("ab", true);
    EXPECT_EQ(con.cursorRow(), 11);
    EXPECT_EQ(con.cursorCol(), 1);
    con.setTextForeground(12);
    EXPECT_EQ(con.textForeground(), 12);
    EXPECT_EQ(con.textBackground(), 2);
    con.printText(" ");
    EXPECT_EQ(con.getPixel(0, 160), 2);  // the blank at (11, 1) shows the kept background
}

TEST(ConsoleText, TextPastTheLastColumnOrRowIsClipped) {
    Console con;
    con.setTextColour(15, 3);
    con.moveTextCursor(5, 127);
    con.printText("ABCDEFGH");  // only A and B are on the page, at columns 127 and 128
    con.moveTextCursor(48, 128);
    con.printText("xyz", true);  // y and z fall past the last column
    con.printText("never");
    con.moveTextCursor(0, 1);
    con.printText("row zero");
    con.moveTextCursor(7, -2);
    con.printText("abcD");  // only D, at column 1
    for (int y = 0; y < Console::kHeight; ++y) {
        for (int x = 0; x < Console::kWidth; ++x) {
            const int row = y / 16 + 1, col = x / 8 + 1;
            const bool inCell =
                (row == 5 && col >= 127) || (row == 48 && col == 128) || (row == 7 && col == 1);
            if (!inCell) {
                ASSERT_EQ(con.getPixel(x, y), 0) << x << "," << y;
            }
        }
    }
    EXPECT_NE(con.getPixel(1023, 767 - 15) | con.getPixel(1020, 760), 0);
}

TEST(ConsoleFont, EveryNeededByteHasItsOwnGlyphAndOthersTheSubstitute) {
    for (int b = 0x20; b < 0x7F; ++b) EXPECT_TRUE(kFontHasGlyph[b]) << b;
    EXPECT_TRUE(kFontHasGlyph[0xB3]);
    EXPECT_TRUE(kFontHasGlyph[0xEA]);
    // The bar is one vertical stroke through the whole cell.
    for (int r = 1; r < 16; ++r) EXPECT_EQ(kFontGlyphs[0xB3][r], kFontGlyphs[0xB3][0]);
    EXPECT_NE(kFontGlyphs[0xB3][0], 0);
    EXPECT_NE(std::memcmp(kFontGlyphs[0xEA], kFontGlyphs[static_cast<uint8_t>('O')], 16), 0);
    for (int b = 0; b < 256; ++b) {
        const bool isSubstitute = std::memcmp(kFontGlyphs[b], kSubstituteGlyph, 16) == 0;
        EXPECT_EQ(isSubstitute, !kFontHasGlyph[b]) << b;
    }
}

// --- numbers ---------------------------------------------------------------------------------

TEST(ConsoleNumbers, PatternFormat) {
    struct Case {
        const char* pattern;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"##########.###", 3.14159, "         3.142"},
        {"##########.###", -0.5, "        -0.500"},
        {"##########.###", 0.0004, "         0.000"},
        {"##########.###", -0.0004, "         0.000"},  // rounds to zero: no sign
        {"##########.###", -0.0, "         0.000"},
        // 0.0005 is stored as 0.000500000000000000010408..., above the half.
        {"##########.###", 0.0005, "         0.001"},
        // 2.675 is stored as 2.67499999999999982236..., below the half.
        {"#.##", 2.675, "2.67"},
        // Exact halves go away from zero.
        {"##.##", 0.125, " 0.13"},
        {"##.##", -0.125, "-0.13"},
        {"####", 2.5, "   3"},
        {"####", -2.5, "  -3"},
        {"#", 0.5, "1"},
        {"###.#", 0.05, "  0.1"},  // 0.05 is stored above the half
        {"####.##", 0.25, "   0.25"},
        {"#.###", 9.9996, "10.00"},  // the carry makes it one digit wider
        {"###.##", 1e-20, "  0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.pattern, c.value), c.text) << c.pattern << " " << c.value;
}

TEST(ConsoleNumbers, TooWideKeepsTheWidthAndStaysReadable) {
    struct Case {
        const char* pattern;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"#########.##", 75000000000.0, " 75000000000"},
        {"#########.##", 1.2e15, "     1.2E+15"},
        {"#########.##", -1.2e15, "    -1.2E+15"},
        {"#########.##", 1e100, "      1E+100"},
        {"###.##", 12345.678, " 12346"},
        {"###.##", 1234.56, "1234.6"},
        {"#####.##", 123456789.126, "1.23E+08"},
        {"##.##", 123456.0, "1E+05"},
        {"##", 1e15, "**"},
        {"##.##", std::numeric_limits<double>::quiet_NaN(), "  nan"},
        {"##.##", std::numeric_limits<double>::infinity(), "  inf"},
        {"##.##", -std::numeric_limits<double>::infinity(), " -inf"},
    };
    for (const Case& c : cases) {
        const std::string text = formatNumber(c.pattern, c.value);
        EXPECT_EQ(text, c.text) << c.pattern << " " << c.value;
        EXPECT_EQ(text.size(), std::string(c.pattern).size());
    }
}

TEST(ConsoleNumbers, GeneralFormat) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.5, " 0.5"},
        {16, " 16"},
        {2.0 / 3, " 0.6666666666666666"},
        {1.0 / 3, " 0.3333333333333333"},
        // 2 / 32766 * 100 is stored as 0.0061038881767686015145...: 16 digits from the 6.
        {2.0 / 32766 * 100, " 0.006103888176768602"},
        {-2.5, "-2.5"},
        {0.0, " 0"},
        {-0.0, " 0"},
        {100, " 100"},
        {0.1, " 0.1"},
        {1e-6, " 0.000001"},
        {123456789012345.0, " 123456789012345"},
        {999999999999999.9, " 999999999999999.9"},
        {-0.000125, "-0.000125"},
        {1e15, " 1E+15"},
        {1e-7, " 1E-07"},
        {-1.5e20, "-1.5E+20"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatGeneral(c.value), c.text) << c.value;
}

TEST(ConsoleNumbers, PrintNumberAndPrintGeneralDrawAtTheCursor) {
    Console a, b;
    a.moveTextCursor(4, 10);
    a.printNumber("####.##", -3.14159);
    b.moveTextCursor(4, 10);
    b.printText("  -3.14");
    EXPECT_EQ(std::memcmp(a.page(0), b.page(0), Console::kPageBytes), 0);
    EXPECT_EQ(a.cursorCol(), 17);
    a.printGeneral(0.5, true);
    EXPECT_EQ(a.cursorRow(), 5);
}

namespace {

// A page as the reference line draws it: each segment's pixels on the page set in turn.
std::vector<uint8_t> referencePage(const std::vector<std::vector<Pixel>>& segments,
                                   const std::vector<int>& colours) {
    std::vector<uint8_t> page(Console::kPageBytes, 0);
    for (size_t s = 0; s < segments.size(); ++s)
        for (const Pixel& p : onPage(segments[s]))
            page[static_cast<size_t>(p.second) * Console::kWidth + p.first] =
                static_cast<uint8_t>(colours[s]);
    return page;
}

}  // namespace

// Two interleaved curves through the same columns, as the graph draws them: segment i of the
// first, then segment i of the second. Where they cross, the one drawn later keeps the pixel.
// Points with a missing row take both their segments with them; points off the page clip.
TEST(ConsoleLines, PixelPolylinesDrawTheirSegmentsInTurn) {
    std::mt19937 rng(77);
    for (int trial = 0; trial < 60; ++trial) {
        const bool farPoints = trial % 3 == 2;  // some points off the page
        // Every third trial has points off the page: columns and rows off it, or only rows
        // above it.
        const bool onlyAbove = farPoints && trial % 2 == 0;
        std::uniform_int_distribution<int> step(0, 3),
            row(farPoints ? -200 : 0, farPoints && !onlyAbove ? 1000 : Console::kHeight - 1);
        std::uniform_int_distribution<int> gap(0, 9);
        const int lineCount = 1 + trial % 2, points = 2 + trial * 7;
        std::vector<int32_t> cols(points), rows[2];
        int x = farPoints && !onlyAbove ? -30 : 3;
        for (int i = 0; i < points; ++i, x += step(rng)) cols[i] = x;
        for (int l = 0; l < lineCount; ++l) {
            rows[l].resize(points);
            for (int i = 0; i < points; ++i)
                rows[l][i] = gap(rng) == 0 ? Console::kNoPixel : row(rng);
        }
        const int colours[2] = {14, 1};
        Console con;
        Console::PixelPolyline lines[2];
        for (int l = 0; l < lineCount; ++l) lines[l] = {cols.data(), rows[l].data(), colours[l]};
        con.drawPixelPolylines(lines, lineCount, points);

        std::vector<std::vector<Pixel>> segments;
        std::vector<int> segmentColours;
        for (int i = 0; i + 1 < points; ++i)
            for (int l = 0; l < lineCount; ++l) {
                if (rows[l][i] == Console::kNoPixel || rows[l][i + 1] == Console::kNoPixel)
                    continue;
                segments.push_back(referenceLine(cols[i], rows[l][i], cols[i + 1], rows[l][i + 1]));
                segmentColours.push_back(colours[l]);
            }
        const std::vector<uint8_t> expected = referencePage(segments, segmentColours);
        ASSERT_EQ(std::memcmp(con.page(0), expected.data(), Console::kPageBytes), 0)
            << "trial " << trial;
    }
}

// Polylines of many points per pixel column, as the curves of long sweeps are: the page ends as
// drawing every segment in turn leaves it, whether a column's pixels are set straight or laid
// over the page row by row (a curve that covers much of its box), for one line and for two
// interleaved ones whose pixels cross, with missing points inside a column and columns that
// run backwards.
TEST(ConsoleLines, PixelPolylinesOfLongSweepsAsSegmentBySegment) {
    struct Shape {
        const char* name;
        int points;
        int lines;
        int (*col)(int i, int n);
        int (*row)(int line, int i);
        int gapEvery;  // a missing point every so many points; 0: none
    };
    const Shape shapes[] = {
        {"swinging across at every point", 20000, 1,
         [](int i, int n) { return 3 + 800 * i / (n - 1); },
         [](int, int i) { return i % 2 ? 690 - (i * 7) % 300 : 3 + (i * 13) % 200; }, 0},
        {"two swinging lines crossing", 20000, 2,
         [](int i, int n) { return 3 + 800 * i / (n - 1); },
         [](int l, int i) { return (i + l) % 2 ? 600 - (i * 7) % 300 : 50 + (i * 11) % 400; }, 0},
        {"smooth and dense", 32767, 2, [](int i, int n) { return 3 + 800 * i / (n - 1); },
         [](int l, int i) { return 350 + static_cast<int>(300 * std::sin(i * 0.0004 + l)); }, 0},
        {"dense with missing points", 20000, 2, [](int i, int n) { return 3 + 800 * i / (n - 1); },
         [](int l, int i) { return (i * (5 + l)) % 700 + 2; }, 7},
        {"columns to and fro", 9000, 2,
         [](int i, int) { return 400 + static_cast<int>(380 * std::sin(i * 0.01)); },
         [](int l, int i) { return (i * (3 + 2 * l) + 5 * l) % 760; }, 0},
        {"one point per column, swinging", 801, 2, [](int i, int) { return 3 + i; },
         [](int l, int i) { return (i + l) % 2 ? 690 : 3 + l * 100; }, 0},
        {"far apart, shallow and steep", 40, 2, [](int i, int) { return 1000 * i / 39; },
         [](int l, int i) { return (i * 97 + l * 300) % 768; }, 0},
    };
    for (const Shape& sh : shapes) {
        std::vector<int32_t> cols(sh.points), rows[2];
        for (int i = 0; i < sh.points; ++i) cols[i] = sh.col(i, sh.points);
        for (int l = 0; l < sh.lines; ++l) {
            rows[l].resize(sh.points);
            for (int i = 0; i < sh.points; ++i)
                rows[l][i] = sh.gapEvery && (i + 3 * l) % sh.gapEvery == 0 ? Console::kNoPixel
                                                                           : sh.row(l, i);
        }
        const int colours[2] = {10, 2};
        Console con;
        con.fillBox(0, 0, 1023, 767, 7);  // a background the lines must keep where they are not
        Console::PixelPolyline lines[2];
        for (int l = 0; l < sh.lines; ++l) lines[l] = {cols.data(), rows[l].data(), colours[l]};
        con.drawPixelPolylines(lines, sh.lines, sh.points);

        std::vector<uint8_t> expected(Console::kPageBytes, 7);
        for (int i = 0; i + 1 < sh.points; ++i)
            for (int l = 0; l < sh.lines; ++l) {
                if (rows[l][i] == Console::kNoPixel || rows[l][i + 1] == Console::kNoPixel)
                    continue;
                for (const Pixel& p :
                     referenceLine(cols[i], rows[l][i], cols[i + 1], rows[l][i + 1]))
                    expected[static_cast<size_t>(p.second) * Console::kWidth + p.first] =
                        static_cast<uint8_t>(colours[l]);
            }
        int differ = 0;
        for (int i = 0; i < Console::kPageBytes; ++i) differ += con.page(0)[i] != expected[i];
        EXPECT_EQ(differ, 0) << sh.name;
    }
}

// Groups of polylines drawn in one call leave what drawing the groups one after the other,
// segment by segment, leaves: a later group's pixels over an earlier one's wherever they cross,
// also when many dense groups are held back and laid over the page together, when a group draws
// in colour 0 or in an earlier group's colour, when a sparse group, one of missing points or
// one with a point off the page comes after dense ones, and with more groups than are held at
// once.
TEST(ConsoleLines, PixelPolylineGroupsAsEachGroupInTurn) {
    struct Line {
        std::vector<int32_t> cols, rows;
        int colour;
    };
    // Dense lines swinging across much of the page (each in its own rhythm), a short sparse one,
    // one with missing points and one that leaves the page.
    auto swinging = [](int salt, int colour) {
        Line l;
        for (int i = 0; i < 3000; ++i) {
            l.cols.push_back(3 + 800 * i / 2999);
            l.rows.push_back(i % 2 ? 690 - (i * (7 + salt)) % 400 : 3 + (i * (11 + salt)) % 350);
        }
        l.colour = colour;
        return l;
    };
    auto sparse = [](int colour) { return Line{{100, 400, 700}, {300, 320, 310}, colour}; };
    auto gappy = [](int colour) {
        Line l = Line{{}, {}, colour};
        for (int i = 0; i < 1601; ++i) {
            l.cols.push_back(3 + i / 2);
            l.rows.push_back(i % 13 == 0 ? Console::kNoPixel : 20 + (i * 37) % 650);
        }
        return l;
    };
    auto leaving = [&swinging](int colour) {
        Line l = swinging(5, colour);
        l.rows[2000] = 900;
        return l;
    };
    struct Case {
        const char* name;
        std::vector<std::vector<Line>> groups;
    };
    const Case cases[] = {
        {"two dense single lines", {{swinging(0, 14)}, {swinging(1, 10)}}},
        {"in colours 0 and 1 and one colour twice",
         {{swinging(0, 0)}, {swinging(1, 1)}, {swinging(2, 0)}}},
        {"two pairs", {{swinging(0, 14), swinging(3, 1)}, {swinging(1, 10), swinging(4, 2)}}},
        {"more than are held at once",
         {{swinging(0, 14)},
          {swinging(1, 10), swinging(2, 2)},
          {swinging(3, 1)},
          {swinging(4, 12)},
          {swinging(5, 13)}}},
        {"a sparse line after dense ones", {{swinging(0, 14)}, {sparse(9)}, {swinging(1, 10)}}},
        {"missing points after a dense line", {{swinging(0, 14)}, {gappy(10)}}},
        {"a line off the page after dense ones",
         {{swinging(0, 14)}, {swinging(2, 1)}, {leaving(10)}, {swinging(1, 2)}}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<Console::PixelPolyline>> lines;
        std::vector<Console::PolylineGroup> groups;
        for (const auto& g : c.groups) {
            lines.emplace_back();
            for (const Line& l : g)
                lines.back().push_back({l.cols.data(), l.rows.data(), l.colour});
        }
        for (size_t g = 0; g < c.groups.size(); ++g)
            groups.push_back({lines[g].data(), static_cast<int>(lines[g].size()),
                              static_cast<int>(c.groups[g][0].cols.size())});
        Console together, inTurn;
        for (Console* con : {&together, &inTurn}) con->fillBox(0, 0, 1023, 767, 7);
        together.drawPixelPolylineGroups(groups.data(), static_cast<int>(groups.size()));

        std::vector<uint8_t> expected(Console::kPageBytes, 7);
        for (const auto& g : c.groups) {
            const size_t points = g[0].cols.size();
            for (size_t i = 0; i + 1 < points; ++i)
                for (const Line& l : g) {
                    if (l.rows[i] == Console::kNoPixel || l.rows[i + 1] == Console::kNoPixel)
                        continue;
                    for (const Pixel& p :
                         referenceLine(l.cols[i], l.rows[i], l.cols[i + 1], l.rows[i + 1]))
                        if (p.first >= 0 && p.first < Console::kWidth && p.second >= 0 &&
                            p.second < Console::kHeight)
                            expected[static_cast<size_t>(p.second) * Console::kWidth + p.first] =
                                static_cast<uint8_t>(l.colour);
                }
        }
        for (const Console::PolylineGroup& g : groups)
            inTurn.drawPixelPolylines(g.lines, g.lineCount, g.points);
        int differ = 0, differInTurn = 0;
        for (int i = 0; i < Console::kPageBytes; ++i) {
            differ += together.page(0)[i] != expected[i];
            differInTurn += inTurn.page(0)[i] != expected[i];
        }
        EXPECT_EQ(differ, 0) << c.name;
        EXPECT_EQ(differInTurn, 0) << c.name << ", one call per group";
    }
}

// Vertical lines drawn together leave what drawing them one by one leaves: the later of two
// lines in one column wins, ends round half up, and lines with an end off the page (or not a
// number) still clip as single lines do.
TEST(ConsoleLines, VerticalLinesTogetherMatchOneByOne) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::vector<double> xs;
        std::vector<int> colours;
        double y1, y2;
    };
    std::vector<double> many;
    std::vector<int> manyColours;
    for (int i = 0; i < 150; ++i) {  // more lines than one group, with shared columns
        many.push_back(3 + (i * 37) % 800 + 0.5 * (i % 3));
        manyColours.push_back(1 + i % 200);
    }
    const Case cases[] = {
        {{3, 83, 163.5, 163.49, 803}, {8, 8, 9, 10, 8}, 3, 693},
        {{10, 10, 10.4}, {1, 2, 3}, 693, 3},           // one column, last wins; ends either way up
        {{5.5, 6.5}, {4, 5}, 0.5, 767.4},              // halves round up
        {{20, -3, 1023.6, 40}, {1, 2, 3, 4}, 3, 693},  // columns off the page
        {{20, 30}, {1, 2}, -50, 900},                  // rows off the page
        {{20, nan, 30}, {1, 2, 3}, 3, 693},            // a column that is not a number
        {many, manyColours, 3, 693},
        {{}, {}, 3, 693},
    };
    for (const Case& c : cases) {
        Console together, oneByOne;
        together.drawVerticalLines(c.xs.data(), c.colours.data(), static_cast<int>(c.xs.size()),
                                   c.y1, c.y2);
        for (size_t i = 0; i < c.xs.size(); ++i)
            oneByOne.drawLine(c.xs[i], c.y1, c.xs[i], c.y2, c.colours[i]);
        EXPECT_EQ(std::memcmp(together.page(0), oneByOne.page(0), Console::kPageBytes), 0)
            << c.xs.size() << " lines from " << c.y1 << " to " << c.y2;
    }
}

// A background with its grid columns in one pass leaves what filling the box and then drawing
// the lines leaves, on the page and off it.
TEST(ConsoleLines, BoxWithVerticalLinesMatchesTheBoxThenTheLines) {
    struct Case {
        double x1, y1, x2, y2;
        std::vector<double> xs;
    };
    std::vector<double> many;
    for (int i = 0; i < 80; ++i) many.push_back(3 + 10 * i + 0.5 * (i % 2));  // past one group
    const Case cases[] = {
        {3, 3, 803, 693, {3, 83, 163, 403, 803}},
        {3.5, 2.5, 803.49, 693.5, {3.5, 402.5, 803.4}},  // halves round up everywhere
        {803, 693, 3, 3, {10, 10, 500}},                 // reversed box, a shared column
        {3, 3, 803, 693, {}},                            // no lines
        {-20, 3, 803, 900, {3, 500}},                    // the box off the page
        {3, 3, 803, 693, {-3, 500, 1100}},               // lines off the page
        {3, 3, 803, 693, many},
    };
    for (const Case& c : cases) {
        std::vector<int> colours;
        for (size_t i = 0; i < c.xs.size(); ++i) colours.push_back(8 + static_cast<int>(i % 3));
        Console together, apart;
        for (Console* con : {&together, &apart}) {
            con->setPages(2, 0);
            con->fillBox(0, 0, 1023, 767, 5);
        }
        together.fillBoxWithVerticalLines(c.x1, c.y1, c.x2, c.y2, 7, c.xs.data(), colours.data(),
                                          static_cast<int>(c.xs.size()));
        apart.fillBox(c.x1, c.y1, c.x2, c.y2, 7);
        apart.drawVerticalLines(c.xs.data(), colours.data(), static_cast<int>(c.xs.size()), c.y1,
                                c.y2);
        EXPECT_EQ(std::memcmp(together.page(2), apart.page(2), Console::kPageBytes), 0)
            << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2 << ", " << c.xs.size()
            << " lines";
    }
}

// Fixed-point text against the value's exact decimal expansion rounded by hand, halves away
// from zero: printf with enough places writes every digit of a double exactly.
TEST(ConsoleNumbers, PatternRoundsTheExactValue) {
    // "d.ddd...": the exact expansion of |v| rounded to `places` decimals, halves up.
    auto roundedByHand = [](double v, int places) {
        char buf[512];
        std::snprintf(buf, sizeof buf, "%.*f", places + 120, std::fabs(v));
        std::string digits(buf);
        const size_t dot = digits.find('.');
        std::string kept =
            digits.substr(0, dot) + digits.substr(dot + 1, static_cast<size_t>(places));
        const bool up = digits[dot + 1 + places] >= '5';
        for (size_t i = kept.size(); up && i-- > 0;) {
            if (kept[i] == '9') {
                kept[i] = '0';
                if (i == 0) kept.insert(0, "1");
            } else {
                ++kept[i];
                break;
            }
        }
        std::string text = kept.substr(0, kept.size() - places);
        if (text.empty()) text = "0";
        if (places > 0) text += "." + kept.substr(kept.size() - places);
        const bool zero = text.find_first_of("123456789") == std::string::npos;
        return (v < 0 && !zero ? "-" : "") + text;
    };
    const std::string wide = std::string(16, '#') + ".###";
    // Exact halves away from zero also where one unit in the last place of the value is
    // larger than the last decimal place: ...546.9375 is a half.
    EXPECT_EQ(formatNumber(wide, -0x1.10394040d1afp+44), " -18707065867546.938");
    EXPECT_EQ(formatNumber(wide, 0x1.10394040d1af8p+44), "  18707065867546.969");
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-8, 12), places(0, 6), halfDigits(1, 7);
    for (int n = 0; n < 20000; ++n) {
        const int d = places(rng);
        double v = mantissa(rng) * std::pow(10.0, exponent(rng));
        if (n % 4 == 1) v = std::round(v * 1e3) / 1e3 + 0.0005;  // near decimal halves
        if (n % 4 == 2)
            v = std::ldexp(std::round(std::ldexp(v, 10)), -halfDigits(rng));  // binary halves
        const std::string pattern =
            std::string(16, '#') + (d > 0 ? "." + std::string(static_cast<size_t>(d), '#') : "");
        std::string text = formatNumber(pattern, v);
        text.erase(0, text.find_first_not_of(' '));
        ASSERT_EQ(text, roundedByHand(v, d)) << std::hexfloat << v << " to " << d << " places";
    }
}
