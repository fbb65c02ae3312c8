// The BMP copy of a screen page: 1024 x 768, 8 bits per pixel, the palette as colour table,
// bottom row first; 787510 bytes.
#pragma once

#include <cstdint>
#include <vector>

class Console;

constexpr int kBmpFileSize = 787510;

std::vector<uint8_t> encodeBmp(const Console& con, int page);
