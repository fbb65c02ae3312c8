// The PNG copy of a picture of palette indexes, through libpng's whole-image writer: it keeps
// every index as it is (no colour is merged or moved) and writes into memory, so the caller
// decides how the bytes reach a file.
#include "formats/png.h"

#include <png.h>

#include <cstring>

std::vector<uint8_t> encodePng(const uint8_t* pixels, int width, int height,
                               const PngColour* palette, int paletteSize) {
    // PNG allows 2^31 - 1 per side; the bound here keeps the size arithmetic in range.
    constexpr int kMaxSide = 1 << 15;
    if (!pixels || !palette || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
        paletteSize < 1 || paletteSize > 256)
        return {};

    uint8_t colourMap[256 * 3];
    for (int i = 0; i < paletteSize; ++i) {
        colourMap[3 * i + 0] = palette[i].r;
        colourMap[3 * i + 1] = palette[i].g;
        colourMap[3 * i + 2] = palette[i].b;
    }

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = static_cast<png_uint_32>(paletteSize);

    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<uint8_t> out(size);
    const int ok = png_image_write_to_memory(&image, out.data(), &size, 0, pixels,
                                             static_cast<png_int_32>(width), colourMap);
    png_image_free(&image);
    if (!ok) return {};
    out.resize(size);
    return out;
}
