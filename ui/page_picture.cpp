/*
 * Turns a console page into BMP or PNG bytes in memory: both functions read the console's 256
 * palette entries at the time of the call and hand them, with the page's pixels, to the format
 * encoder of the same name.
 */
#include "ui/page_picture.h"

#include "formats/bmp.h"
#include "formats/png.h"
#include "platform/console.h"

// The BMP encoder is passed no dimensions, so a page of another size would be misread; the PNG
// call passes its own.
static_assert(Console::kWidth == kBmpWidth && Console::kHeight == kBmpHeight,
              "a picture holds one whole page");

namespace {

void paletteOf(const Console& con, PngColour out[256]) {
    for (int i = 0; i < 256; ++i) {
        const Rgb c = con.getPaletteEntry(i);
        out[i] = {c.r, c.g, c.b};
    }
}

}  // namespace

std::vector<uint8_t> encodeBmp(const Console& con, int page) {
    PngColour palette[256];
    paletteOf(con, palette);
    return encodeBmp(con.page(page), palette);
}

std::vector<uint8_t> encodePng(const Console& con, int page) {
    PngColour palette[256];
    paletteOf(con, palette);
    const uint8_t* pixels = con.page(page);
    // A null page gives an empty vector instead of reaching the encoder.
    if (!pixels) return {};
    return encodePng(pixels, Console::kWidth, Console::kHeight, palette, 256);
}
