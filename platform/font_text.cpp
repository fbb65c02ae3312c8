// UTF-8 into the font's code page 437 bytes: a decoder that accepts only well-formed sequences
// and a table from Unicode back to the glyphs the font has.
#include "platform/font_text.h"

#include <cstdint>
#include <map>

#include "platform/font.h"

namespace {

constexpr char kMissing = '?';
constexpr char kCut = '~';

// The byte of each code point the font can draw. The control characters (below U+0020, and
// DEL) are never drawn, whatever the code page's symbols for their bytes.
const std::map<uint32_t, char>& glyphBytes() {
    static const std::map<uint32_t, char> table = [] {
        std::map<uint32_t, char> t;
        for (int b = 1; b < 256; ++b) {
            const uint32_t u = kCp437Unicode[b];
            if (kFontHasGlyph[b] && u >= 0x20 && u != 0x7F) t.emplace(u, static_cast<char>(b));
        }
        return t;
    }();
    return table;
}

// The code point of the well-formed sequence at s[i], and its length in `len`; 0 bytes long
// when s[i] starts none.
uint32_t decodeAt(std::string_view s, size_t i, size_t& len) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t b0 = byte(i);
    len = 0;
    if (b0 < 0x80) {
        len = 1;
        return b0;
    }
    size_t n;
    uint32_t u;
    // The second byte's range is narrower for some leads: it rules out overlong forms (E0,
    // F0), surrogates (ED) and values beyond U+10FFFF (F4).
    uint8_t lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
        u = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        u = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        u = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const uint8_t b = byte(i + k);
        if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return 0;
        u = (u << 6) | (b & 0x3F);
    }
    len = n;
    return u;
}

}  // namespace

std::string fontText(std::string_view utf8) {
    const std::map<uint32_t, char>& bytes = glyphBytes();
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        size_t len = 0;
        const uint32_t u = decodeAt(utf8, i, len);
        if (len == 0) {
            out += kMissing;
            ++i;
            continue;
        }
        const auto it = bytes.find(u);
        out += it == bytes.end() ? kMissing : it->second;
        i += len;
    }
    return out;
}

std::string fontTextInCells(std::string_view utf8, size_t cells) {
    std::string text = fontText(utf8);
    if (text.size() > cells) {
        text.resize(cells);
        if (cells > 0) text.back() = kCut;
    }
    return text;
}
