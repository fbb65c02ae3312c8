// Console: the viewers' graphics console as plain memory - three 1024 x 768 pages of palette
// indexes and a fourth that is never shown (the layer page), a 256-entry palette, the work and
// visible page, a text cursor and colours, and the drawing, text and number operations. It touches
// no window, clock or file, so every drawing is deterministic and can be checked to the pixel. A
// Device (platform/device.h) shows the visible page.
//
// No operation fails on any argument: coordinates off the page, huge, NaN or infinite clip or
// draw nothing, and text beyond column 128 or row 48 is clipped.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

class Console {
  public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    static constexpr int kPages = 3;
    // A fourth page that is never shown: a drawing made on it as the work page can be laid
    // over a shown page later (overlayBox).
    static constexpr int kLayerPage = kPages;
    static constexpr int kCols = 128;  // text cells of 8 x 16 pixels, columns and rows from 1
    static constexpr int kRows = 48;
    static constexpr int kPageBytes = kWidth * kHeight;

    // The screen opened: pages cleared to 0, work and visible page 0, cursor home,
    // text colours 15 on 0, palette entries 0..255 at their platform defaults.
    Console();

    // Pages. The work page may be kLayerPage; the visible page is one of 0, 1, 2.
    void setPages(int work, int visible);
    int workPage() const { return work_; }
    int visiblePage() const { return visible_; }
    void copyPage(int src, int dst);
    // The work page to colour 0 and the cursor home.
    void clearScreen();
    const uint8_t* page(int p) const;  // nullptr for a page number other than 0 .. kLayerPage
    // The pixels of page src in the box x0 .. x1, y0 .. y1 (both ends inclusive, clipped to
    // the page) copied onto page dst.
    void copyBox(int src, int dst, int x0, int y0, int x1, int y1);
    // The same, but only the pixels of src whose colour is not `clear`.
    void overlayBox(int src, int dst, int clear, int x0, int y0, int x1, int y1);

    // Palette.
    void setPaletteEntry(int index, int r, int g, int b);
    Rgb getPaletteEntry(int index) const;

    // Pixels, lines and boxes on the work page. Real coordinates are rounded half away from
    // zero; both ends are inclusive; lines are Bresenham lines clipped to the page.
    void setPixel(double x, double y, int colour);
    int getPixel(int x, int y) const;  // of the work page; 0 off the page
    void drawLine(double x1, double y1, double x2, double y2, int colour);
    // Polylines through whole-pixel points, drawn together segment by segment: segment i of
    // each line in turn, then segment i + 1, so that interleaved curves overlap as if each
    // segment were drawn with drawLine between its pixels, one after the other. A point whose
    // row is kNoPixel is left out with both its segments. Every line has `points` points.
    static constexpr int32_t kNoPixel = INT32_MIN;
    struct PixelPolyline {
        const int32_t* cols;
        const int32_t* rows;
        int colour;
    };
    void drawPixelPolylines(const PixelPolyline* lines, int lineCount, int points);
    // Groups of polylines, each drawn as drawPixelPolylines draws its lines, one group after the
    // other: the same pixels, but where the groups cover much of the page (the curves of both
    // scales of a long sweep) the page is gone through once for all of them.
    struct PolylineGroup {
        const PixelPolyline* lines;
        int lineCount;
        int points;
    };
    void drawPixelPolylineGroups(const PolylineGroup* groups, int count);
    // The vertical lines drawLine(xs[i], y1, xs[i], y2, colours[i]) for i = 0 .. count - 1, in
    // that order. On the page they are set row by row, one pass over the rows for all of them,
    // which leaves the same pixels (lines only overlap in a shared column, where the later one
    // wins either way) at a fraction of the cost of stepping each column down the page.
    void drawVerticalLines(const double* xs, const int* colours, int count, double y1, double y2);
    // fillBox(x1, y1, x2, y2, colour), then drawVerticalLines(xs, colours, count, y1, y2): the
    // same pixels, set row by row in one pass when the box and the lines lie on the page (a
    // graph's background with its grid columns), so that each row is written while it is at
    // hand.
    void fillBoxWithVerticalLines(double x1, double y1, double x2, double y2, int colour,
                                  const double* xs, const int* colours, int count);

    // Circles with a whole-pixel centre and radius, drawn by the midpoint rule: at each step t
    // across an octant the pixel nearest the true circle, round(sqrt(r^2 - t^2)), reflected
    // eight ways. Every pixel lies less than half a pixel from the true circle (for r >= 1 its
    // distance d from the centre has r^2 - r < d^2 <= r^2 + r), each is set once, and the circle is
    // clipped to the page pixel by pixel, at any centre and radius, in time bounded by the page
    // size. Radius 0 is the centre pixel; a negative radius draws nothing. Each of these returns
    // the number of pixels it set.
    int drawCircle(int cx, int cy, int r, int colour);
    // The pixels of circle (cx, cy, r) inside the clip circle (ux, uy, ur): those less than half
    // a pixel outside it, du^2 <= ur^2 + ur for their distance du from (ux, uy). That is the
    // outer bound of the clip circle's own pixels, so an arc reaches the clip circle's ring and
    // never goes beyond it; du = ur + 1/2 exactly cannot occur between whole pixels.
    int drawArcInside(int cx, int cy, int r, int ux, int uy, int ur, int colour);
    // The pixels drawLine sets between the two whole pixels, only those inside the clip circle
    // (ux, uy, ur) by the rule of drawArcInside.
    int drawLineInside(int x1, int y1, int x2, int y2, int ux, int uy, int ur, int colour);
    void drawBox(double x1, double y1, double x2, double y2, int colour);
    void fillBox(double x1, double y1, double x2, double y2, int colour);

    // Text.
    void moveTextCursor(int row, int col);
    int cursorRow() const { return row_; }
    int cursorCol() const { return col_; }
    void setTextColour(int fg, int bg);
    void setTextForeground(int fg);  // keeps the background
    int textForeground() const { return fg_; }
    int textBackground() const { return bg_; }
    // Bytes are code page 437 characters ("\xB3" is the bar, "\xEA" the ohm sign).
    void printText(std::string_view text, bool lineBreak = false);
    // Pattern of '#' digit places and one '.', e.g. "##########.###".
    void printNumber(std::string_view pattern, double value, bool lineBreak = false);
    // The general format: up to 16 significant digits, no trailing zeros or point, one
    // leading blank for a value that is not negative.
    void printGeneral(double value, bool lineBreak = false);

    // Counts every change that can alter what the visible page shows (a write to the visible
    // page, a copy onto it, a change of the visible page or of the palette); a device presents
    // only when it moved on.
    uint64_t visibleVersion() const { return version_; }
    // Counts every operation that may have written page p (0 .. kLayerPage); 0 for any other
    // number. A drawing that keeps what is on a page can tell whether it is still there.
    uint64_t pageVersion(int p) const { return p >= 0 && p <= kLayerPage ? pageVersions_[p] : 0; }

    // Where a page was written, in tiles of 32 x 16 pixels (a 32nd of a page's width by a text
    // row): every write stamps the tiles it may have changed with the next value of a count
    // over all pages, so that whoever shows a page need compare only the tiles stamped since
    // it last looked. A tile's stamp is the later of its own and its page's (an operation that
    // may write anywhere stamps the whole page).
    static constexpr int kTileWidth = 32;
    static constexpr int kTileHeight = 16;
    static constexpr int kTileColumns = kWidth / kTileWidth;
    static constexpr int kTileRows = kHeight / kTileHeight;
    uint64_t writeCount() const { return writes_; }
    // kTileRows x kTileColumns stamps, row by row; nullptr for a page number other than
    // 0 .. kLayerPage.
    const uint64_t* tileStamps(int p) const {
        return p >= 0 && p <= kLayerPage ? tileStamps_[p] : nullptr;
    }
    uint64_t pageStamp(int p) const { return p >= 0 && p <= kLayerPage ? pageStamps_[p] : 0; }

  private:
    // A write to the page, anywhere on it; or within the pixels x0 .. x1, y0 .. y1 (clipped).
    void touch(int pageIndex);
    void touch(int pageIndex, int64_t x0, int64_t y0, int64_t x1, int64_t y1);
    void drawGlyph(uint8_t ch);

    std::vector<uint8_t> pages_;
    Rgb palette_[256];
    int work_ = 0;
    int visible_ = 0;
    int row_ = 1;
    int col_ = 1;
    int fg_ = 15;
    int bg_ = 0;
    uint64_t version_ = 1;
    uint64_t pageVersions_[kLayerPage + 1] = {};
    uint64_t writes_ = 0;
    uint64_t pageStamps_[kLayerPage + 1] = {};
    uint64_t tileStamps_[kLayerPage + 1][kTileRows * kTileColumns] = {};
};

// Formatting used by printNumber and printGeneral, exposed for tests and for code that needs
// the text without drawing it.
std::string formatNumber(std::string_view pattern, double value);
std::string formatGeneral(double value);
