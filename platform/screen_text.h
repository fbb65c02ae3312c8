// Reading a screen page back as text: each 8 x 16 cell of one flat colour is a blank; a cell
// of two colours, neither of them a graph colour (7, 8, 9), is the font glyph it matches with
// either colour as foreground; any other cell is kUnknownCell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Console;

// The placeholder for a cell that is neither a blank nor a glyph (grid, curves, symbols).
constexpr const char* kUnknownCell = "\xC2\xB7";  // U+00B7 middle dot, in UTF-8

// 48 lines of 128 cells each, every character in UTF-8 as its code page 437 meaning.
std::vector<std::string> screenLines(const Console& con, int page);
// One line: row 1..48 of the page.
std::string screenLine(const Console& con, int page, int row);
// The code page 437 byte drawn in one cell, or -1 when the cell is not a glyph.
int cellChar(const Console& con, int page, int row, int col);
// A code page 437 byte in UTF-8.
std::string cp437ToUtf8(uint8_t ch);
