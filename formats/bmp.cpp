// The BMP copy of a screen page: an uncompressed 8-bit picture with the palette as its colour
// table and the rows stored bottom-up, written field by field in little-endian order.
#include "formats/bmp.h"

#include <cstring>

namespace {

constexpr uint32_t kHeaderBytes = 54;
constexpr uint32_t kColourTableBytes = 256 * 4;
constexpr uint32_t kPixelOffset = kHeaderBytes + kColourTableBytes;  // 1078

void put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t* p, uint32_t v) {
    for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(v >> (8 * k));
}

}  // namespace

static_assert(kPixelOffset + kBmpWidth * kBmpHeight == kBmpFileSize, "BMP layout");

std::vector<uint8_t> encodeBmp(const uint8_t* pixels, const PngColour palette[256]) {
    std::vector<uint8_t> out(kBmpFileSize, 0);
    uint8_t* h = out.data();
    h[0] = 'B';
    h[1] = 'M';
    put32(h + 2, kBmpFileSize);
    put32(h + 10, kPixelOffset);
    put32(h + 14, 40);  // information header size
    put32(h + 18, kBmpWidth);
    put32(h + 22, kBmpHeight);  // positive: bottom row first
    put16(h + 26, 1);           // planes
    put16(h + 28, 8);           // bits per pixel
    // 30 compression, 34 image size, 38 and 42 resolutions: all 0.
    put32(h + 46, 256);  // colours used
    put32(h + 50, 256);  // important colours

    uint8_t* table = h + kHeaderBytes;
    for (int i = 0; i < 256; ++i) {
        const PngColour& c = palette[i];
        table[4 * i + 0] = c.b;
        table[4 * i + 1] = c.g;
        table[4 * i + 2] = c.r;
        table[4 * i + 3] = 0;
    }

    if (!pixels) return out;  // no page: a black picture of the right size
    uint8_t* rows = h + kPixelOffset;
    for (int y = kBmpHeight - 1; y >= 0; --y, rows += kBmpWidth)
        std::memcpy(rows, pixels + static_cast<size_t>(y) * kBmpWidth, kBmpWidth);
    return out;
}
