// Reading a screen page back as text, cell by cell, from its pixels alone: a flat cell is a
// blank, a two-colour cell is looked up among the font's glyphs (with either colour as the
// foreground), anything else is the placeholder.
//
// Choices where a picture allows more than one reading: a pattern that is the glyph of more
// than one byte, or one glyph in one colour pair and another glyph in the swapped pair (the
// half blocks), reads as the lowest byte. The substitute glyph of bytes the font cannot show
// reads as U+FFFD, since it stands for several bytes.
#include "platform/screen_text.h"

#include <cstring>
#include <unordered_map>

#include "platform/console.h"
#include "platform/font.h"

namespace {

struct Bitmap {
    uint64_t hi = 0, lo = 0;  // rows 0..7 and 8..15, one byte per row
    bool operator==(const Bitmap& o) const { return hi == o.hi && lo == o.lo; }
    Bitmap inverted() const { return Bitmap{~hi, ~lo}; }
};

struct BitmapHash {
    size_t operator()(const Bitmap& b) const {
        uint64_t h = b.hi * 0x9E3779B97F4A7C15ull ^ (b.lo + 0x632BE59BD9B4E019ull + (b.hi << 6));
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

Bitmap glyphBitmap(const uint8_t* rows) {
    Bitmap b;
    for (int r = 0; r < 8; ++r) b.hi = (b.hi << 8) | rows[r];
    for (int r = 8; r < 16; ++r) b.lo = (b.lo << 8) | rows[r];
    return b;
}

// Glyph pattern to the lowest byte drawn with it.
const std::unordered_map<Bitmap, int, BitmapHash>& glyphIndex() {
    static const auto index = [] {
        std::unordered_map<Bitmap, int, BitmapHash> m;
        m.reserve(512);
        for (int ch = 0; ch < 256; ++ch) m.emplace(glyphBitmap(kFontGlyphs[ch]), ch);
        return m;
    }();
    return index;
}

bool isGraphColour(uint8_t c) { return c == 7 || c == 8 || c == 9; }

// The byte drawn in the cell whose top left pixel is at p, 32 for a flat cell, -1 otherwise.
int decodeCell(const uint8_t* p) {
    const uint8_t a = p[0];
    const uint64_t flat = 0x0101010101010101ull * a;
    bool isFlat = true;
    for (int r = 0; r < 16 && isFlat; ++r) {
        uint64_t row;
        std::memcpy(&row, p + static_cast<size_t>(r) * Console::kWidth, 8);
        isFlat = row == flat;
    }
    if (isFlat) return ' ';

    int b = -1;
    uint8_t rows[16];
    for (int r = 0; r < 16; ++r) {
        const uint8_t* q = p + static_cast<size_t>(r) * Console::kWidth;
        uint8_t bits = 0;
        for (int k = 0; k < 8; ++k) {
            if (q[k] == a) {
                bits |= static_cast<uint8_t>(0x80 >> k);
            } else if (b < 0) {
                b = q[k];
            } else if (q[k] != b) {
                return -1;  // a third colour
            }
        }
        rows[r] = bits;
    }
    if (isGraphColour(a) || isGraphColour(static_cast<uint8_t>(b))) return -1;

    const auto& index = glyphIndex();
    const Bitmap asFg = glyphBitmap(rows);
    auto one = index.find(asFg);
    auto other = index.find(asFg.inverted());
    int ch = -1;
    if (one != index.end()) ch = one->second;
    if (other != index.end() && (ch < 0 || other->second < ch)) ch = other->second;
    return ch;
}

const uint8_t* cellOrigin(const Console& con, int page, int row, int col) {
    const uint8_t* pixels = con.page(page);
    if (!pixels || row < 1 || row > Console::kRows || col < 1 || col > Console::kCols) return nullptr;
    return pixels + static_cast<size_t>(row - 1) * 16 * Console::kWidth + static_cast<size_t>(col - 1) * 8;
}

std::string utf8(unsigned u) {
    std::string s;
    if (u < 0x80) {
        s += static_cast<char>(u);
    } else if (u < 0x800) {
        s += static_cast<char>(0xC0 | (u >> 6));
        s += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (u >> 12));
        s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (u & 0x3F));
    }
    return s;
}

// The text of one decoded cell.
const std::string& cellText(int ch) {
    static const auto texts = [] {
        std::vector<std::string> t(257);
        for (int c = 0; c < 256; ++c) t[c] = kFontHasGlyph[c] ? cp437ToUtf8(static_cast<uint8_t>(c)) : utf8(0xFFFD);
        t[' '] = " ";  // flat cells
        t[256] = kUnknownCell;
        return t;
    }();
    return texts[ch < 0 ? 256 : ch];
}

}  // namespace

std::string cp437ToUtf8(uint8_t ch) {
    if (ch == 0) return " ";  // NUL has no symbol: it reads as a blank
    return utf8(kCp437Unicode[ch]);
}

int cellChar(const Console& con, int page, int row, int col) {
    const uint8_t* p = cellOrigin(con, page, row, col);
    return p ? decodeCell(p) : -1;
}

std::string screenLine(const Console& con, int page, int row) {
    std::string line;
    if (!cellOrigin(con, page, row, 1)) return line;
    line.reserve(Console::kCols * 2);
    for (int col = 1; col <= Console::kCols; ++col) line += cellText(decodeCell(cellOrigin(con, page, row, col)));
    return line;
}

std::vector<std::string> screenLines(const Console& con, int page) {
    std::vector<std::string> lines;
    lines.reserve(Console::kRows);
    for (int row = 1; row <= Console::kRows; ++row) lines.push_back(screenLine(con, page, row));
    return lines;
}
