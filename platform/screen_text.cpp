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

#include "platform/console.h"
#include "platform/font.h"

namespace {

struct Bitmap {
    uint64_t hi = 0, lo = 0;  // rows 0..7 and 8..15, one byte per row
    bool operator==(const Bitmap& o) const { return hi == o.hi && lo == o.lo; }
    Bitmap inverted() const { return Bitmap{~hi, ~lo}; }
};

Bitmap glyphBitmap(const uint8_t* rows) {
    Bitmap b;
    for (int r = 0; r < 8; ++r) b.hi = (b.hi << 8) | rows[r];
    for (int r = 8; r < 16; ++r) b.lo = (b.lo << 8) | rows[r];
    return b;
}

// Glyph pattern to the lowest byte drawn with it: an open-addressing table of 1024 slots
// for the at most 256 patterns, probed linearly.
class GlyphIndex {
  public:
    GlyphIndex() {
        for (int16_t& c : code_) c = -1;
        for (int ch = 0; ch < 256; ++ch) {
            const Bitmap key = glyphBitmap(kFontGlyphs[ch]);
            size_t i = slot(key);
            while (code_[i] >= 0 && !(keys_[i] == key)) i = (i + 1) & (kSlots - 1);
            if (code_[i] < 0) {  // the first, lowest byte of a pattern stays
                keys_[i] = key;
                code_[i] = static_cast<int16_t>(ch);
            }
        }
    }
    int find(const Bitmap& key) const {
        for (size_t i = slot(key);; i = (i + 1) & (kSlots - 1)) {
            if (code_[i] < 0) return -1;
            if (keys_[i] == key) return code_[i];
        }
    }

  private:
    static constexpr size_t kSlots = 1024;
    static size_t slot(const Bitmap& b) {
        return static_cast<size_t>((b.hi * 0x9E3779B97F4A7C15ull ^ b.lo * 0xC2B2AE3D27D4EB4Full) >>
                                   54);
    }
    Bitmap keys_[kSlots];
    int16_t code_[kSlots];
};

const GlyphIndex& glyphIndex() {
    static const GlyphIndex index;
    return index;
}

bool isGraphColour(uint8_t c) {
    return c == 7 || c == 8 || c == 9;
}

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

// The high bit of each byte of a row of eight pixels set where the pixel has colour c.
uint64_t equalBytes(uint64_t row, uint8_t c) {
    const uint64_t x = row ^ (kOnes * c);
    const uint64_t nonZero = ((x & ~kHighBits) + ~kHighBits) | x;
    return ~nonZero & kHighBits;
}

// Those high bits as a glyph row byte, the first pixel in memory as the most significant bit.
uint8_t packRow(uint64_t highBits) {
    return static_cast<uint8_t>(((highBits >> 7) * 0x8040201008040201ull) >> 56);
}

// The byte drawn in the cell whose top left pixel is at p, 32 for a flat cell, -1 otherwise.
int decodeCell(const uint8_t* p) {
    uint64_t rows[16];
    for (int r = 0; r < 16; ++r)
        std::memcpy(&rows[r], p + static_cast<size_t>(r) * Console::kWidth, 8);
    const uint8_t a = p[0];
    uint64_t isA[16];
    int other = -1;  // the first row with a second colour
    for (int r = 0; r < 16; ++r) {
        isA[r] = equalBytes(rows[r], a);
        if (other < 0 && isA[r] != kHighBits) other = r;
    }
    if (other < 0) return ' ';

    const int k = __builtin_ctzll(~isA[other] & kHighBits) / 8;
    const uint8_t b = static_cast<uint8_t>(rows[other] >> (8 * k));
    if (isGraphColour(a) || isGraphColour(b)) return -1;
    uint8_t bits[16];
    for (int r = 0; r < 16; ++r) {
        if ((isA[r] | equalBytes(rows[r], b)) != kHighBits) return -1;  // a third colour
        bits[r] = packRow(isA[r]);
    }

    const GlyphIndex& index = glyphIndex();
    const Bitmap asFg = glyphBitmap(bits);
    const int one = index.find(asFg), two = index.find(asFg.inverted());
    if (one < 0) return two;
    return two < 0 || one < two ? one : two;
}

const uint8_t* cellOrigin(const Console& con, int page, int row, int col) {
    const uint8_t* pixels = con.page(page);
    if (!pixels || row < 1 || row > Console::kRows || col < 1 || col > Console::kCols)
        return nullptr;
    return pixels + static_cast<size_t>(row - 1) * 16 * Console::kWidth +
           static_cast<size_t>(col - 1) * 8;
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
        for (int c = 0; c < 256; ++c)
            t[c] = kFontHasGlyph[c] ? cp437ToUtf8(static_cast<uint8_t>(c)) : utf8(0xFFFD);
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
    for (int col = 1; col <= Console::kCols; ++col)
        line += cellText(decodeCell(cellOrigin(con, page, row, col)));
    return line;
}

std::vector<std::string> screenLines(const Console& con, int page) {
    std::vector<std::string> lines;
    lines.reserve(Console::kRows);
    for (int row = 1; row <= Console::kRows; ++row) lines.push_back(screenLine(con, page, row));
    return lines;
}
