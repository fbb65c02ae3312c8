// The BMP copy of a screen page: 1024 x 768, 8 bits per pixel, the palette as colour table,
// bottom row first; 787510 bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/png.h"

constexpr int kBmpWidth = 1024;
constexpr int kBmpHeight = 768;
constexpr int kBmpFileSize = 787510;

// kBmpWidth x kBmpHeight palette indexes, rows top first (nullptr: a black picture), and the
// 256 colours of the palette.
std::vector<uint8_t> encodeBmp(const uint8_t* pixels, const PngColour palette[256]);
