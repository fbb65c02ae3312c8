// The PNG copy of a picture of palette indexes, through libpng's row writer: it keeps
// every index as it is (no colour is merged or moved) and writes into memory, so the caller
// decides how the bytes reach a file.
#include "formats/png.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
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

    // libpng's row writer, for its filter and compression settings: the rows of a screen
    // page repeat the ones above them (the grid, the panel's blank rows), so each row is
    // written as its difference with the row above ("Up") and packed as runs, which is a few
    // times quicker than the default search for repeats and smaller on these pictures.
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + length);
        },
        nullptr);
    // The fewest bits a pixel that name every entry, as the palette's size allows.
    const int depth = paletteSize > 16 ? 8 : paletteSize > 4 ? 4 : paletteSize > 2 ? 2 : 1;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 depth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color plte[256];
    for (int i = 0; i < paletteSize; ++i)
        plte[i] = {colourMap[3 * i], colourMap[3 * i + 1], colourMap[3 * i + 2]};
    png_set_PLTE(png, info, plte, paletteSize);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_strategy(png, Z_RLE);
    png_set_compression_level(png, 1);
    out.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) / 16 + 4096);
    png_write_info(png, info);
    if (depth < 8) png_set_packing(png);
    for (int y = 0; y < height; ++y)
        png_write_row(png, pixels + static_cast<size_t>(y) * static_cast<size_t>(width));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}
