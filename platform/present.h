// Presenter: turns a console page of palette indexes into 32-bit pixels (0x00RRGGBB) for a
// window texture. It keeps a copy of the page it converted last and converts only what
// changed since then, so that dragging a marker (a few columns over the graph's height and a
// few readout cells) costs a small part of a full conversion. A change of the palette converts
// the whole page again. No window library is involved: the window device uploads the
// rectangle that changed.
#pragma once

#include <cstdint>
#include <vector>

class Console;

class Presenter {
  public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    // The changed pixels lie in rows y0 .. y1 - 1 and columns x0 .. x1 - 1 (the columns in
    // whole groups of 8); empty when y1 <= y0.
    struct Band {
        int y0 = 0;
        int y1 = 0;
        int x0 = 0;
        int x1 = 0;
        bool empty() const { return y1 <= y0; }
    };

    // A rectangle of pixels: columns x .. x + w - 1, rows y .. y + h - 1.
    struct Strip {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
    };
    // The most strips an update reports; beyond them it reports one strip per band of 16 rows
    // that changed, its changed columns over its changed rows (48 at most). A full redraw
    // changes the curves' pixels in a hundred strips or so, a small part of the screen; each
    // strip costs the display server a little, and this many cost it about what the whole
    // screen does.
    static constexpr int kMostStrips = 256;

    Presenter();

    // Brings pixels() up to date with the page (kWidth * kHeight indexes) seen through the
    // palette (256 colours as 0x00RRGGBB) and returns where it changed. The first call and
    // the first after invalidate() convert everything.
    Band update(const uint8_t* page, const uint32_t* palette);
    // The same for the console's visible page and palette. After an update from the same
    // console and page, only the tiles the console stamped since are compared.
    Band update(const Console& con);

    // Forgets the last page: the next update converts everything and reports every row.
    void invalidate() { valid_ = false; }
    // False until an update converted the whole page into the present place.
    bool converted() const { return valid_; }

    // Where the last update changed the pixels, as strips that together cover every changed
    // pixel and lie inside its band: in each band of 16 rows (a text row) the changed columns
    // in whole groups of 8, runs of them less than 32 columns apart taken together, over the
    // rows of the band that changed; strips of the same columns in neighbouring bands joined.
    // A marker moved by a drag is a strip or two the height of the graph and a few groups wide,
    // and the readout's changed digits a strip per run of them: a small part of the band.
    const std::vector<Strip>& strips() const { return strips_; }

    // kWidth * kHeight pixels, rows top to bottom, pitch() pixels per row: the presenter's own
    // (kWidth per row), or those given to convertInto.
    const uint32_t* pixels() const { return out_; }
    int pitch() const { return outPitch_; }
    // Later updates convert into these pixels, `pitch` of them per row (at least kWidth), such
    // as a window's surface, instead of the presenter's own; nullptr: its own again. Another
    // place than before converts everything at the next update.
    void convertInto(uint32_t* pixels, int pitch);

    // The palette of a console as 0x00RRGGBB values.
    static void paletteOf(const Console& con, uint32_t* out256);

  private:
    void convertAll(const uint8_t* page);
    // The strips of one band of rows y0 .. y1 whose changed groups are the set bits of mask.
    void addStrips(const uint64_t* mask, int y0, int y1);
    // One band's changed columns over its changed rows, joined to the band's above when they
    // are the same columns.
    void addRowStrip(const Strip& s);
    // update() comparing only the tiles of the console whose stamps (or the page's stamp) are
    // later than `since`; every tile when stamps is nullptr.
    Band compare(const uint8_t* page, const uint32_t* palette, const uint64_t* stamps,
                 uint64_t pageStamp, uint64_t since);

    std::vector<uint8_t> last_;
    // The console and page the last update showed, and the console's write count then.
    const Console* shown_ = nullptr;
    int shownPage_ = -1;
    uint64_t seen_ = 0;
    std::vector<Strip> strips_;
    std::vector<Strip> rowStrips_;  // a strip per band, reported when strips_ are too many
    // The strips that reach the last row of the band before (the next band's may join them).
    std::vector<int> open_, next_;
    std::vector<uint32_t> pixels_;
    uint32_t* out_;
    int outPitch_ = kWidth;
    uint32_t palette_[256] = {};
    bool valid_ = false;
};
