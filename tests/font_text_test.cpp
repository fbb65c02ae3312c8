// File names into the screen font's bytes: UTF-8 decoded strictly, each character the code
// page 437 font has shown as its glyph, '?' for the rest, and the cut marked with '~'.
#include "platform/font_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FontText, CharactersOfTheFontAndQuestionMarksForTheRest) {
    const struct {
        const char* utf8;
        const char* cp437;
    } cases[] = {
        {"plain_ASCII-1.s2p", "plain_ASCII-1.s2p"},
        {"\xC3\xBC\xC3\xA9\xC3\x84\xC3\x85", "\x81\x82\x8E\x8F"},  // ü é Ä Å
        {"\xCE\xA9\xC2\xB5\xC3\x9F\xC2\xB1", "\xEA\xE6\xE1\xF1"},  // Ω µ ß ±
        {"\xE2\x94\x82\xE2\x96\x91", "\xB3\xB0"},                  // box drawing, light shade
        {"\xE2\x82\xAC", "?"},                                     // € is not in code page 437
        {"\xF0\x9F\x93\xA1", "?"},                                 // four bytes, one character
        {"\xFF", "?"},                                             // never in UTF-8
        {"\xBC", "?"},                                             // a continuation alone
        {"\xC3", "?"},                                             // a lead at the end
        {"\xE2\x82", "??"},                                        // a sequence cut short
        {"\xC0\xAF", "??"},                                        // overlong '/'
        {"\xE0\x80\xAF", "???"},                                   // overlong '/', 3 bytes
        {"\xED\xA0\x80", "???"},                                   // a surrogate
        {"\xF4\x90\x80\x80", "????"},                              // beyond U+10FFFF
        {"\x01\x1F\x7F", "???"},                                   // control characters
        {"\xE2\x98\xBA", "?"},  // ☺: its byte 01 is a control character, never drawn
    };
    for (const auto& c : cases) EXPECT_EQ(fontText(c.utf8), c.cp437) << c.utf8;
}

TEST(FontText, ACutTextEndsInATilde) {
    const struct {
        const char* utf8;
        size_t cells;
        const char* cp437;
    } cases[] = {
        {"abcdef", 6, "abcdef"},
        {"abcdefg", 6, "abcde~"},
        {"\xC3\xBC\xC3\xBC\xC3\xBC", 3, "\x81\x81\x81"},  // bytes are not cells
        {"\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC", 3, "\x81\x81~"},
        {"ab", 0, ""},
        {"ab", 1, "~"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fontTextInCells(c.utf8, c.cells), c.cp437) << c.utf8 << " in " << c.cells;
}

}  // namespace
