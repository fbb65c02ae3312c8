// Reading the screen back as text: printed text in any colour pair reads back as itself,
// graph colours and drawings read as the placeholder, and code page 437 bytes come out in
// UTF-8 by their meaning.
#include "platform/screen_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/font.h"

namespace {

// Draws text, boxes, lines and single pixels on a Console and reads its pages back cell by cell,
// comparing the result with the text expected. Rows and columns count from 1 and pages from 0; a
// cell is 8 pixels wide and 16 high. A line read back spans all 128 columns, so expected lines are
// filled up with blanks. Widths are counted in code points, by skipping UTF-8 continuation bytes
// (10xxxxxx), because a character such as Ω takes one cell but two bytes.
size_t codePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// The text must not be longer than the cells: the subtraction is unsigned and would wrap to a huge
// blank count, which std::string refuses by throwing.
std::string padded(const std::string& utf8, size_t cells = Console::kCols) {
    return utf8 + std::string(cells - codePoints(utf8), ' ');
}

}  // namespace

TEST(ScreenText, PrintedTextReadsBackInEveryTextColourPair) {
    const int pairs[][2] = {{15, 0}, {0, 15}, {14, 0}, {10, 0}, {1, 0}, {2, 0},
                            {0, 14}, {12, 0}, {13, 0}, {6, 0},  {0, 1}};
    for (const auto& pair : pairs) {
        Console con;
        con.setTextColour(pair[0], pair[1]);
        con.moveTextCursor(45, 3);
        con.printText(
            "|Z| = 50.00 "
            "\xEA"
            " \xB3"
            " f=1.5E+09 Hz_(x)");
        EXPECT_EQ(screenLine(con, 0, 45), padded("  |Z| = 50.00 Ω │ f=1.5E+09 Hz_(x)"))
            << pair[0] << "/" << pair[1];
        // The text starts in column 3 and "|Z| = 50.00 " takes 12 cells, which puts byte 0xEA in
        // column 15 and, after one blank, 0xB3 in column 17.
        EXPECT_EQ(cellChar(con, 0, 45, 3), '|');
        EXPECT_EQ(cellChar(con, 0, 45, 15), 0xEA);
        EXPECT_EQ(cellChar(con, 0, 45, 17), 0xB3);
    }
}

TEST(ScreenText, EveryGlyphReadsAsItselfOrAnIdenticalLookingByte) {
    Console con;
    con.setTextColour(15, 0);
    for (int b = 0; b < 256; ++b) {
        // Each row takes 128 bytes: byte 127 goes to row 1, column 128, and byte 128 to row 2,
        // column 1.
        con.moveTextCursor(1 + b / 128, 1 + b % 128);
        const char ch = static_cast<char>(b);
        con.printText(std::string(1, ch));
    }
    for (int b = 0; b < 256; ++b) {
        const int got = cellChar(con, 0, 1 + b / 128, 1 + b % 128);
        if ((b >= 0x21 && b < 0x7F) || b == 0xB3 || b == 0xEA) {
            EXPECT_EQ(got, b);
            continue;
        }
        ASSERT_GE(got, 0) << b;
        bool same = true, inverse = true;
        for (int r = 0; r < 16; ++r) {
            same = same && kFontGlyphs[got][r] == kFontGlyphs[b][r];
            // The ~ works on int, so the cast is needed: ~0x0F is -16, and only its low byte,
            // 0xF0, can equal a glyph row.
            inverse = inverse && kFontGlyphs[got][r] == static_cast<uint8_t>(~kFontGlyphs[b][r]);
        }
        EXPECT_TRUE(same || inverse || got == ' ') << b << " read as " << got;
        EXPECT_LE(got, b) << "the lowest byte of a look-alike is read";
    }
}

TEST(ScreenText, GraphColoursDrawingsAndThirdColoursAreUnknown) {
    Console con;
    con.setTextColour(7, 0);
    con.moveTextCursor(2, 1);
    con.printText("A ");  // a grid colour: A is unknown, the blank is flat
    con.setTextColour(15, 9);
    con.printText("B");
    con.drawLine(97, 16, 102, 31, 12);  // a curve across cell (2, 13)
    con.setTextColour(15, 0);
    con.moveTextCursor(2, 20);
    con.printText("C");
    // Cell 20 covers x 152 to 159 and row 2 covers y 16 to 31, so the pixel falls in that cell.
    con.setPixel(155, 20, 4);  // a third colour inside the C
    const std::string u = kUnknownCell;
    EXPECT_EQ(screenLine(con, 0, 2), u + " " + u + std::string(9, ' ') + u + std::string(6, ' ') +
                                         u + std::string(108, ' '));
    EXPECT_EQ(cellChar(con, 0, 2, 1), -1);
    EXPECT_EQ(cellChar(con, 0, 2, 2), ' ');
}

TEST(ScreenText, FlatCellsAreBlankInAnyColour) {
    Console con;
    con.fillBox(0, 0, 1023, 15, 7);
    con.fillBox(0, 16, 1023, 31, 14);
    EXPECT_EQ(screenLine(con, 0, 1), std::string(128, ' '));
    EXPECT_EQ(screenLine(con, 0, 2), std::string(128, ' '));
}

TEST(ScreenText, SubstituteGlyphReadsAsReplacementCharacter) {
    int missing = -1;
    for (int b = 1; b < 256 && missing < 0; ++b)
        if (!kFontHasGlyph[b]) missing = b;
    if (missing < 0) GTEST_SKIP() << "the font has a glyph for every byte";
    Console con;
    con.printText(std::string(1, static_cast<char>(missing)));
    EXPECT_EQ(screenLine(con, 0, 1), padded("\xEF\xBF\xBD"));
}

TEST(ScreenText, WholePageHasFortyEightLinesOfCells) {
    Console con;
    con.setPages(1, 0);
    con.moveTextCursor(48, 120);
    con.printText(
        "end"
        "\xEA");
    const auto lines = screenLines(con, 1);
    ASSERT_EQ(lines.size(), 48u);
    for (const auto& line : lines) EXPECT_EQ(codePoints(line), 128u);
    // Printing from column 120 leaves 119 blanks in front; the Ω counts as one cell when the rest
    // is filled.
    EXPECT_EQ(lines[47], padded(std::string(119, ' ') + "endΩ"));
    EXPECT_EQ(screenLines(con, 0)[47], std::string(128, ' '));  // page 0 untouched
}

TEST(ScreenText, Cp437BytesInUtf8ByTheirMeaning) {
    struct Case {
        // Held as int so that a failed case prints its number rather than a raw character.
        int byte;
        const char* utf8;
    };
    const Case cases[] = {
        {'A', "A"},  {'~', "~"},  {0xB3, "│"}, {0xEA, "Ω"}, {0xE0, "α"},
        {0xE6, "µ"}, {0xF8, "°"}, {0xF1, "±"}, {0xC4, "─"}, {0xDB, "█"},
        {0x81, "ü"}, {0x9C, "£"}, {0x01, "☺"}, {0x7F, "⌂"}, {0xFF, "\xC2\xA0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cp437ToUtf8(static_cast<uint8_t>(c.byte)), c.utf8) << c.byte;
}
