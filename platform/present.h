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

    Presenter();

    // Brings pixels() up to date with the page (kWidth * kHeight indexes) seen through the
    // palette (256 colours as 0x00RRGGBB) and returns where it changed. The first call and
    // the first after invalidate() convert everything.
    Band update(const uint8_t* page, const uint32_t* palette);
    // The same for the console's visible page and palette.
    Band update(const Console& con);

    // Forgets the last page: the next update converts everything and reports every row.
    void invalidate() { valid_ = false; }

    // kWidth * kHeight pixels, rows top to bottom, kWidth pixels per row.
    const uint32_t* pixels() const { return pixels_.data(); }

    // The palette of a console as 0x00RRGGBB values.
    static void paletteOf(const Console& con, uint32_t* out256);

  private:
    void convertAll(const uint8_t* page);

    std::vector<uint8_t> last_;
    std::vector<uint32_t> pixels_;
    uint32_t palette_[256] = {};
    bool valid_ = false;
};
