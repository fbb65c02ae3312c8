// Text of the outside world (file and folder names, which are UTF-8) in the screen's font,
// whose 256 glyphs are those of code page 437 (platform/font.h): one cell per character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The code page 437 bytes of a UTF-8 text: each character the font has a glyph for becomes
// that glyph's byte; any other character, a control character, and each byte that does not
// belong to a well-formed UTF-8 sequence (a stray continuation byte, a lead byte without its
// continuation bytes, an overlong form, a surrogate, a value beyond U+10FFFF) becomes '?'.
std::string fontText(std::string_view utf8);

// fontText cut to at most `cells` cells: a longer text keeps its first cells - 1 characters
// and ends with '~', so that the cut can be seen. Zero cells give an empty text.
std::string fontTextInCells(std::string_view utf8, size_t cells);
