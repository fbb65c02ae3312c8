// Reading the screen back by text cells: 8 x 16 pixels, rows and columns counted from 1.
#pragma once

#include <cstdint>
#include <set>

#include "platform/console.h"

namespace support {

// The colours found in text cell (row, col) of a page.
inline std::set<int> cellColours(const Console& con, int row, int col, int page = 0) {
    std::set<int> colours;
    const uint8_t* p = con.page(page);
    for (int y = 16 * (row - 1); y < 16 * row; ++y)
        for (int x = 8 * (col - 1); x < 8 * col; ++x) colours.insert(p[y * Console::kWidth + x]);
    return colours;
}

}  // namespace support
