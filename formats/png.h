// The PNG copy of a picture of palette indexes: a paletted PNG (colour type 3) with the palette
// as its PLTE chunk and the rows top first, through libpng; 8 bits a pixel for a palette of
// more than 16 entries, as a screen page's 256 (smaller palettes pack 4, 2 or 1 bits a pixel).
// It holds the same indexes and colours as the BMP of the same page (formats/bmp.h).
#pragma once

#include <cstdint>
#include <vector>

struct PngColour {
    uint8_t r = 0, g = 0, b = 0;
};

// width x height pixels, rows top first and `width` bytes apart, each byte an index into the
// palette of paletteSize entries (1 to 256; every index in the picture must name an entry).
// Returns the PNG file's bytes; empty for sizes outside those bounds or when libpng fails.
std::vector<uint8_t> encodePng(const uint8_t* pixels, int width, int height,
                               const PngColour* palette, int paletteSize);
