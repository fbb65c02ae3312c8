// The presenter's pixels must always equal the page seen through the palette, however the
// page changed since the last update, and the reported band must cover every changed pixel
// (rows exactly, columns in whole groups of 8) and no more.
#include "platform/present.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/console.h"

namespace {

constexpr int kW = Presenter::kWidth;
constexpr int kH = Presenter::kHeight;

struct Palette {
    uint32_t c[256];
    explicit Palette(uint32_t salt = 0) {
        // Every entry different, so a wrong index shows as a wrong colour.
        for (uint32_t i = 0; i < 256; ++i) c[i] = ((i * 0x010307u) ^ salt) & 0xFFFFFFu;
    }
};

// Counts the pixels that differ from a per-pixel lookup of page through palette.
int wrongPixels(const Presenter& p, const std::vector<uint8_t>& page, const Palette& pal) {
    int wrong = 0;
    for (int i = 0; i < kW * kH; ++i)
        if (p.pixels()[i] != pal.c[page[i]]) ++wrong;
    return wrong;
}

std::vector<uint8_t> patternPage() {
    std::vector<uint8_t> page(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            page[y * kW + x] = static_cast<uint8_t>((x / 3 + y * 7) & 0xFF);
    return page;
}

// Every changed pixel lies in a strip, every strip inside the band, and there are at most
// kMostStrips of them.
void expectStripsCover(const Presenter& p, const Presenter::Band& b,
                       const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
    const auto& strips = p.strips();
    ASSERT_LE(strips.size(), static_cast<size_t>(Presenter::kMostStrips));
    for (const Presenter::Strip& s : strips) {
        EXPECT_GE(s.x, b.x0);
        EXPECT_LE(s.x + s.w, b.x1);
        EXPECT_GE(s.y, b.y0);
        EXPECT_LE(s.y + s.h, b.y1);
    }
    std::vector<uint8_t> covered(kW * kH, 0);
    for (const Presenter::Strip& s : strips)
        for (int y = s.y; y < s.y + s.h; ++y)
            for (int x = s.x; x < s.x + s.w; ++x) covered[y * kW + x] = 1;
    int uncovered = 0;
    for (int i = 0; i < kW * kH; ++i) uncovered += before[i] != after[i] && !covered[i];
    EXPECT_EQ(uncovered, 0);
}

TEST(Presenter, FirstUpdateConvertsEveryPixel) {
    const Palette pal;
    for (const auto& page :
         {std::vector<uint8_t>(kW * kH, 0), std::vector<uint8_t>(kW * kH, 200), patternPage()}) {
        Presenter p;
        const Presenter::Band b = p.update(page.data(), pal.c);
        EXPECT_EQ(b.y0, 0);
        EXPECT_EQ(b.y1, kH);
        EXPECT_EQ(b.x0, 0);
        EXPECT_EQ(b.x1, kW);
        EXPECT_EQ(wrongPixels(p, page, pal), 0);
    }
}

TEST(Presenter, UnchangedPageReportsNothing) {
    const Palette pal;
    auto page = patternPage();
    Presenter p;
    p.update(page.data(), pal.c);
    EXPECT_TRUE(p.update(page.data(), pal.c).empty());
    EXPECT_EQ(wrongPixels(p, page, pal), 0);
}

struct Change {
    const char* what;
    std::vector<std::pair<int, int>> pixels;  // (x, y) set to a new index
    int y0, y1;                               // the rows that must be reported
    int x0, x1;                               // and the columns, in whole groups of 8
};

std::vector<std::pair<int, int>> column(int x, int yFrom, int yTo) {
    std::vector<std::pair<int, int>> v;
    for (int y = yFrom; y <= yTo; ++y) v.push_back({x, y});
    return v;
}

std::vector<std::pair<int, int>> row(int y, int xFrom, int xTo) {
    std::vector<std::pair<int, int>> v;
    for (int x = xFrom; x <= xTo; ++x) v.push_back({x, y});
    return v;
}

TEST(Presenter, ChangedSpansAreConvertedAndReported) {
    const std::vector<Change> cases = {
        {"first pixel", {{0, 0}}, 0, 1, 0, 8},
        {"last pixel", {{kW - 1, kH - 1}}, kH - 1, kH, kW - 8, kW},
        {"last pixel of a group", {{7, 10}}, 10, 11, 0, 8},
        {"first pixel of a block", {{32, 11}}, 11, 12, 32, 40},
        {"two far rows", {{5, 3}, {1000, 700}}, 3, 701, 0, 1008},
        {"a marker line", column(103, 3, 693), 3, 694, 96, 104},
        {"a whole row", row(400, 0, kW - 1), 400, 401, 0, kW},
        {"a short span across blocks", row(50, 28, 37), 50, 51, 24, 40},
    };
    const Palette pal;
    for (const uint8_t background : {uint8_t{0}, uint8_t{9}}) {
        for (const Change& c : cases) {
            SCOPED_TRACE(c.what);
            // A flat page and a patterned one: flat groups are converted by a shortcut.
            std::vector<uint8_t> page =
                background == 0 ? std::vector<uint8_t>(kW * kH, 0) : patternPage();
            Presenter p;
            p.update(page.data(), pal.c);
            for (auto [x, y] : c.pixels)
                page[y * kW + x] = static_cast<uint8_t>(page[y * kW + x] + 77);
            const Presenter::Band b = p.update(page.data(), pal.c);
            EXPECT_EQ(b.y0, c.y0);
            EXPECT_EQ(b.y1, c.y1);
            EXPECT_EQ(b.x0, c.x0);
            EXPECT_EQ(b.x1, c.x1);
            EXPECT_EQ(wrongPixels(p, page, pal), 0);
        }
    }
}

// A marker drag step - the line moved by a pixel across the graph's height, a few digits of
// the readout changed - is reported as a strip the height of the graph and strips of the
// digits: a small part of its band.
TEST(Presenter, AMarkerDragStepIsAFewNarrowStrips) {
    const Palette pal;
    std::vector<uint8_t> before = patternPage(), after = before;
    for (int y = 3; y <= 693; ++y) {
        after[y * kW + 103] = 12;  // the new line
        after[y * kW + 102] = 7;   // the old one taken away
    }
    for (int y = 704; y < 720; ++y)  // two digits of the first readout row, far apart
        for (int x : {130, 131, 134, 300, 301}) after[y * kW + x] = 15;
    Presenter p;
    p.update(before.data(), pal.c);
    const Presenter::Band b = p.update(after.data(), pal.c);
    expectStripsCover(p, b, before, after);
    int area = 0;
    for (const Presenter::Strip& s : p.strips()) area += s.w * s.h;
    EXPECT_LE(p.strips().size(), 3u);
    EXPECT_LE(area, 8 * 691 + 2 * 16 * 16);
    EXPECT_LT(area * 20, (b.x1 - b.x0) * (b.y1 - b.y0));
}

// One pixel changed every 48 columns (6 groups, too far apart to be taken together) in rows
// 2 .. 9 of each of the first `bands` bands of 16 rows, columns 5, 53, ... 1013: 22 strips of
// 8 x 8 pixels a band.
std::vector<uint8_t> scatteredChanges(const std::vector<uint8_t>& page, int bands) {
    std::vector<uint8_t> after = page;
    for (int band = 0; band < bands; ++band)
        for (int y = band * 16 + 2; y <= band * 16 + 9; ++y)
            for (int x = 5; x < kW; x += 48) after[y * kW + x] ^= 1;
    return after;
}

// A full redraw changes the curves' pixels here and there over the whole graph: a hundred
// strips or so, reported as they are rather than as the band around them.
TEST(Presenter, AHundredScatteredStripsAreReportedOneByOne) {
    const Palette pal;
    const std::vector<uint8_t> before = patternPage(), after = scatteredChanges(before, 5);
    Presenter p;
    p.update(before.data(), pal.c);
    const Presenter::Band b = p.update(after.data(), pal.c);
    expectStripsCover(p, b, before, after);
    EXPECT_EQ(p.strips().size(), 5u * 22u);
    int area = 0;
    for (const Presenter::Strip& s : p.strips()) area += s.w * s.h;
    EXPECT_EQ(area, 5 * 22 * 8 * 8);
}

// Changes scattered over every band, more strips than kMostStrips: one strip per band, from
// its first changed group to its last over its changed rows.
TEST(Presenter, TooManyStripsBecomeOnePerBandOfRows) {
    const Palette pal;
    const std::vector<uint8_t> before = patternPage(), after = scatteredChanges(before, kH / 16);
    Presenter p;
    p.update(before.data(), pal.c);
    const Presenter::Band b = p.update(after.data(), pal.c);
    expectStripsCover(p, b, before, after);
    ASSERT_EQ(p.strips().size(), static_cast<size_t>(kH / 16));
    for (int band = 0; band < kH / 16; ++band) {
        const Presenter::Strip& s = p.strips()[static_cast<size_t>(band)];
        EXPECT_EQ(s.x, 0);
        EXPECT_EQ(s.w, 1016);  // to the end of the group of column 1013
        EXPECT_EQ(s.y, band * 16 + 2);
        EXPECT_EQ(s.h, 8);
    }
}

TEST(Presenter, ChangeUndoneBeforeTheNextUpdateIsStillShown) {
    // A -> B -> A: the second update must compare with B (what was shown), not with A.
    const Palette pal;
    std::vector<uint8_t> a(kW * kH, 0);
    std::vector<uint8_t> b = a;
    for (int y = 100; y < 200; ++y) b[y * kW + 300] = 14;
    Presenter p;
    p.update(a.data(), pal.c);
    p.update(b.data(), pal.c);
    EXPECT_EQ(wrongPixels(p, b, pal), 0);
    const Presenter::Band back = p.update(a.data(), pal.c);
    EXPECT_EQ(back.y0, 100);
    EXPECT_EQ(back.y1, 200);
    EXPECT_EQ(back.x0, 296);
    EXPECT_EQ(back.x1, 304);
    EXPECT_EQ(wrongPixels(p, a, pal), 0);
}

TEST(Presenter, PaletteChangeConvertsEverythingAgain) {
    const Palette first, second(0x00A5A5A5u);
    auto page = patternPage();
    Presenter p;
    p.update(page.data(), first.c);
    const Presenter::Band b = p.update(page.data(), second.c);
    EXPECT_EQ(b.y0, 0);
    EXPECT_EQ(b.y1, kH);
    EXPECT_EQ(wrongPixels(p, page, second), 0);
}

TEST(Presenter, InvalidateConvertsEverythingAgain) {
    const Palette pal;
    auto page = patternPage();
    Presenter p;
    p.update(page.data(), pal.c);
    p.invalidate();
    const Presenter::Band b = p.update(page.data(), pal.c);
    EXPECT_EQ(b.y0, 0);
    EXPECT_EQ(b.y1, kH);
    EXPECT_EQ(wrongPixels(p, page, pal), 0);
}

TEST(Presenter, RandomChangesStayExact) {
    const Palette pal;
    std::mt19937 rng(12345);
    std::vector<uint8_t> page(kW * kH, 0), shown = page;
    Presenter p;
    p.update(page.data(), pal.c);
    for (int round = 0; round < 40; ++round) {
        int lo = kH, hi = 0, left = kW, right = -1;
        const int n = static_cast<int>(rng() % 2000);
        for (int i = 0; i < n; ++i) {
            const int x = static_cast<int>(rng() % kW), y = static_cast<int>(rng() % kH);
            // A run of 1..40 pixels of one index, like a piece of text or a line.
            const int len = 1 + static_cast<int>(rng() % 40);
            const uint8_t v = static_cast<uint8_t>(rng());
            for (int k = 0; k < len && x + k < kW; ++k) {
                uint8_t& px = page[y * kW + x + k];
                if (px != v) {
                    lo = std::min(lo, y);
                    hi = std::max(hi, y + 1);
                    left = std::min(left, x + k);
                    right = std::max(right, x + k);
                }
                px = v;
            }
        }
        const Presenter::Band b = p.update(page.data(), pal.c);
        ASSERT_EQ(wrongPixels(p, page, pal), 0) << "round " << round;
        expectStripsCover(p, b, shown, page);
        shown = page;
        if (hi > lo) {
            EXPECT_EQ(b.y0, lo);
            EXPECT_EQ(b.y1, hi);
            EXPECT_EQ(b.x0, left / 8 * 8);
            EXPECT_EQ(b.x1, right / 8 * 8 + 8);
        } else {
            EXPECT_TRUE(b.empty());
        }
    }
}

TEST(Presenter, ShowsTheConsolesVisiblePageInItsPalette) {
    Console con;
    con.setPaletteEntry(0, 1, 2, 3);
    con.setPaletteEntry(3, 10, 20, 30);
    con.setPaletteEntry(4, 200, 100, 50);
    con.setPages(1, 0);
    con.fillBox(0, 0, kW - 1, kH - 1, 3);  // the work page only: nothing visible changes
    Presenter p;
    p.update(con);
    EXPECT_EQ(p.pixels()[0], 0x010203u);
    con.setPages(1, 1);
    con.setPixel(5, 6, 4);
    p.update(con);
    EXPECT_EQ(p.pixels()[0], 0x0A141Eu);
    EXPECT_EQ(p.pixels()[6 * kW + 5], 0xC86432u);
}

// Shown from a console, the presenter compares only the tiles written since its last update:
// through drawings on the shown page and on hidden ones, copies onto it, a switch of the shown
// page and a palette entry changed, its pixels stay those of the visible page.
TEST(Presenter, ShownFromAConsoleItKeepsUpWithEveryWrite) {
    Console con;
    Presenter p;
    std::mt19937 rng(99);
    auto r = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 200; ++round) {
        switch (r(8)) {
            case 0:
                con.setPages(r(3), con.visiblePage());
                con.drawLine(r(kW), r(kH), r(kW), r(kH), r(256));
                break;
            case 1:
                con.setPages(con.visiblePage(), con.visiblePage());
                con.fillBox(r(kW), r(kH), r(kW), r(kH), r(256));
                break;
            case 2:
                con.setPages(con.visiblePage(), con.visiblePage());
                con.moveTextCursor(1 + r(48), 1 + r(128));
                con.printText("marker 2-1:");
                break;
            case 3:
                con.copyBox(r(3), r(3), r(kW), r(kH), r(kW), r(kH));
                break;
            case 4:
                con.copyPage(r(3), r(3));
                break;
            case 5:
                con.setPages(con.workPage(), r(3));
                break;
            case 6:
                con.setPaletteEntry(r(256), r(256), r(256), r(256));
                break;
            default:
                con.setPages(con.visiblePage(), con.visiblePage());
                con.drawCircle(r(kW), r(kH), r(400), r(256));
                break;
        }
        p.update(con);
        const uint8_t* page = con.page(con.visiblePage());
        uint32_t pal[256];
        Presenter::paletteOf(con, pal);
        int wrong = 0;
        for (int i = 0; i < kW * kH; ++i) wrong += p.pixels()[i] != pal[page[i]];
        ASSERT_EQ(wrong, 0) << "round " << round;
    }
}

}  // namespace
