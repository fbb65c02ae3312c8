// The Touchstone reader: accepted layouts, the option line, the record it gives (frequencies in
// hertz, every pair in its place of the matrix, reference impedances, lines), the refusals
// with their reasons, and the port count a name declares.
#include "formats/touchstone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "shell/load_sweep.h"
#include "shell/pair_conversion.h"

namespace {

// Shorter than the full pi, so an expected angle is written as radians * 180 / kPi7. At 180
// degrees the two values of pi differ by about 0.000003 degrees, which is below the 1e-5 tolerance
// of the angle checks.
constexpr double kPi7 = 3.1415926;  // the viewers' pi, for expected angles from RI pairs

// Keeps the three results of one read together, so that a test can print the reason when ok is not
// what it expected. After a refusal, net is looked at just to compare two reads with each other.
struct ReadOutcome {
    bool ok = false;
    std::string reason;
    Network net;
};

// Starts from a fresh outcome, so nothing is left over from an earlier read. The text goes in as
// pointer and size, which lets zero bytes count as content; the UTF-16 texts and the test of all
// byte values depend on that.
ReadOutcome read(int ports, const std::string& text) {
    ReadOutcome r;
    r.ok = readTouchstone(text.data(), text.size(), ports, r.net, r.reason);
    return r;
}

// With one port, a data line is a frequency and one pair, three numbers.
ReadOutcome readOnePort(const std::string& text) {
    return read(1, text);
}

// With two ports, a data line is a frequency and four pairs, nine numbers.
ReadOutcome readTwoPort(const std::string& text) {
    return read(2, text);
}

// S(row, col) of a point in dB and degrees, as a load stores it.
struct DbDeg {
    float db = 0;
    float deg = 0;
};
// Points count from 0, rows and columns from 1. A failed conversion is recorded as a test failure
// but does not stop the test. The results are floats, so callers cast the expected decibels to
// float before comparing them.
DbDeg dbDeg(const Network& net, int point, int row, int col) {
    DbDeg d;
    EXPECT_TRUE(pairToDbDeg(net.format, net.pair(point, row, col), d.db, d.deg));
    return d;
}

// n one-port lines "f db deg" with the frequency counting up from 1 MHz in 1 MHz steps.
std::string onePortLines(int n, const char* eol = "\n") {
    std::string s;
    char line[128];
    for (int i = 0; i < n; ++i) {
        // The frequency is computed as an int, which holds up to 2147 steps of 1 MHz; a larger n
        // would overflow. The tests ask for 50 at most.
        std::snprintf(line, sizeof line, "%d -0.5 -12.3%s", 1000000 * (i + 1), eol);
        s += line;
    }
    return s;
}

// ---- The accepted layout ----

TEST(TouchstoneReader, FiftyPointOnePortFileWithComments) {
    const std::string text =
        "! first comment\n! second comment\n# HZ S DB R 50\n" + onePortLines(50);
    ReadOutcome r = readOnePort(text);
    ASSERT_TRUE(r.ok) << r.reason;
    // An ASSERT and not an EXPECT, because the checks below index up to point 49 and would run
    // past the end of a shorter record.
    ASSERT_EQ(r.net.points(), 50);
    EXPECT_EQ(r.net.portCount, 1);
    EXPECT_DOUBLE_EQ(r.net.frequencies[0], 1e6);
    EXPECT_DOUBLE_EQ(r.net.frequencies[49], 50e6);
    // The pair holds the two numbers as the file writes them, in the file's own format, so they
    // can be compared exactly. Conversion is a separate step, done by dbDeg.
    EXPECT_EQ(r.net.pair(49, 1, 1).a, -0.5);
    EXPECT_EQ(r.net.pair(49, 1, 1).b, -12.3);
    EXPECT_EQ(r.net.lines[0], 4);  // after two comments and the option line
    EXPECT_EQ(r.net.lines[49], 53);
}

TEST(TouchstoneReader, FortyNinePointsAreReadForTheLoaderToRefuse) {
    // One point fewer than in the test above. The reader sets no such minimum, so a short sweep
    // has to come through with its points intact.
    ReadOutcome r = readOnePort("! c\n# HZ S DB R 50\n" + onePortLines(49));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.net.points(), 49);
}

TEST(TouchstoneReader, RunsOfBlanksAndExponents) {
    ReadOutcome r = readOnePort("# HZ S DB R 50\n  1.5E+06  -3.2e-1   45\n");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.net.points(), 1);
    EXPECT_DOUBLE_EQ(r.net.frequencies[0], 1.5e6);
    EXPECT_EQ(r.net.pair(0, 1, 1).a, -0.32);
    EXPECT_EQ(r.net.pair(0, 1, 1).b, 45.0);
}

TEST(TouchstoneReader, RealWorldShapesReadAlike) {
    // Each variant holds the same two points 1 MHz (-1 dB, 10 deg) and 2 MHz (-2 dB, 20 deg).
    struct Case {
        const char* what;
        const char* text;
    };
    // The expected values are the same for all variants, so a new one must hold these two points.
    // In the byte order mark row, the last hex escape ends at '#' because that is no hex digit; a
    // digit or a letter from A to F there would be taken into the escape.
    const Case cases[] = {
        {"plain", "# HZ S DB R 50\n1e6 -1 10\n2e6 -2 20\n"},
        {"CRLF", "# HZ S DB R 50\r\n1e6 -1 10\r\n2e6 -2 20\r\n"},
        {"trailing blanks", "# HZ S DB R 50 \n1e6 -1 10 \n2e6 -2 20  \r\n"},
        {"tabs", "#\tHZ\tS\tDB\tR\t50\n1e6\t-1\t10\n\t2e6 \t -2\t\t20\n"},
        {"comments between lines", "! head\n# HZ S DB R 50\n! a\n1e6 -1 10\n!b\n! c\n2e6 -2 20\n"},
        {"blank lines", "\n# HZ S DB R 50\n\n1e6 -1 10\n   \n\t\n\r\n2e6 -2 20\n\n"},
        {"text lines without numbers", "# HZ S DB R 50\nDATA\n1e6 -1 10\nxyz\n2e6 -2 20\nSTOP\n"},
        {"comment after the numbers", "# HZ S DB R 50\n1e6 -1 10!one\n2e6 -2 20 ! two\n"},
        {"no line feed at the end", "# HZ S DB R 50\n1e6 -1 10\n2e6 -2 20"},
        {"CR at the end", "# HZ S DB R 50\n1e6 -1 10\n2e6 -2 20\r"},
        {"leading plus", "# HZ S DB R 50\n+1e6 -1 +10\n+2e+6 -2 +20\n"},
        {"blank lines before the option line", "\n\n# HZ S DB R 50\n1e6 -1 10\n2e6 -2 20\n"},
        {"blanks before the option line", "  \t# HZ S DB R 50\n1e6 -1 10\n2e6 -2 20\n"},
        {"byte order mark", "\xEF\xBB\xBF# HZ S DB R 50\n1e6 -1 10\n2e6 -2 20\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadOutcome r = readOnePort(c.text);
        ASSERT_TRUE(r.ok) << r.reason;
        ASSERT_EQ(r.net.points(), 2);
        EXPECT_DOUBLE_EQ(r.net.frequencies[0], 1e6);
        EXPECT_DOUBLE_EQ(r.net.frequencies[1], 2e6);
        EXPECT_EQ(r.net.pair(0, 1, 1).a, -1.0);
        EXPECT_EQ(r.net.pair(0, 1, 1).b, 10.0);
        EXPECT_EQ(r.net.pair(1, 1, 1).a, -2.0);
        EXPECT_EQ(r.net.pair(1, 1, 1).b, 20.0);
    }
}

TEST(TouchstoneReader, NumberTokensAreWholeDecimalNumbers) {
    // Every word of a data line is one decimal number: optional sign, digits with an optional
    // point, optional exponent. Anything else refuses the line, naming the word.
    struct Case {
        const char* token;
        double value;         // when read
        const char* refusal;  // "" when read
    };
    // Some accepted rows sit at the edges of double: 1e-400 underflows to 0 and is still read,
    // 18446744073709551616 is 2^64, one more than a 64-bit integer holds, and 9007199254740993 is
    // 2^53 + 1, which has to be rounded. In the refusals, a control character shows as '?', and a
    // long word is cut to 21 characters and three dots.
    const Case cases[] = {
        {"+9.65e-01", 0.965, ""},
        {".5", 0.5, ""},
        {"5.", 5.0, ""},
        {"-.5E1", -5.0, ""},
        {"1e-400", 0.0, ""},
        {"-0", -0.0, ""},
        {"+12", 12.0, ""},
        {"1E+2", 100.0, ""},
        {"18446744073709551616", 18446744073709551616.0, ""},
        {"0.000000000000000000000000000012345678901234567", 1.2345678901234567e-29, ""},
        {"000000000000000000000000000012345678901234567", 12345678901234567.0, ""},
        {"9007199254740993", 9007199254740993.0, ""},
        {"-2.2250738585072011e-308", -2.2250738585072011e-308, ""},
        {"-1,5", 0, "line 2: '-1,5' is not a number"},
        {"1,5", 0, "line 2: '1,5' is not a number"},
        {"0x1p3", 0, "line 2: '0x1p3' is not a number"},
        {"1k5", 0, "line 2: '1k5' is not a number"},
        {"1e", 0, "line 2: '1e' is not a number"},
        {"1e+", 0, "line 2: '1e+' is not a number"},
        {"-", 0, "line 2: '-' is not a number"},
        {".", 0, "line 2: '.' is not a number"},
        {"+-5", 0, "line 2: '+-5' is not a number"},
        {"--5", 0, "line 2: '--5' is not a number"},
        {"1.2.3", 0, "line 2: '1.2.3' is not a number"},
        {"e5", 0, "line 2: 'e5' is not a number"},
        {"12-3", 0, "line 2: '12-3' is not a number"},
        {"x12", 0, "line 2: 'x12' is not a number"},
        {"nan", 0, "line 2: 'nan' is not a number"},
        {"NaN", 0, "line 2: 'NaN' is not a number"},
        {"inf", 0, "line 2: 'inf' is not a number"},
        {"deg", 0, "line 2: 'deg' is not a number"},
        {"1\x01", 0, "line 2: '1?' is not a number"},
        {"1234567890123456789012345x", 0, "line 2: '123456789012345678901...' is not a number"},
    };
    // Each near the end of the bytes and far from it (a long comment follows).
    const char* const far = "! far from the end of the bytes, where a number is read another way\n";
    for (const Case& c : cases) {
        for (const char* after : {"", far}) {
            SCOPED_TRACE(c.token);
            // The word stands between two good numbers. Since the line therefore contains a
            // number, a word such as "deg" is refused here, whereas a line made of words alone is
            // skipped as text.
            ReadOutcome r =
                readOnePort(std::string("# HZ S DB R 50\n1000 ") + c.token + " 7\n" + after);
            EXPECT_EQ(r.reason, c.refusal);
            if (std::string(c.refusal).empty()) {
                ASSERT_TRUE(r.ok);
                ASSERT_EQ(r.net.points(), 1);
                EXPECT_EQ(r.net.pair(0, 1, 1).a, c.value);
                // -0.0 == 0.0 is true, so the comparison above cannot tell whether the sign of
                // "-0" was kept. The sign bit can.
                EXPECT_EQ(std::signbit(r.net.pair(0, 1, 1).a), std::signbit(c.value));
                EXPECT_EQ(r.net.pair(0, 1, 1).b, 7.0);
            }
        }
    }
    // A "nan" word no longer drops out of a line that would then hold the right count.
    EXPECT_EQ(readOnePort("# HZ S DB R 50\n1000 nan -1 10\n").reason,
              "line 2: 'nan' is not a number");
    EXPECT_EQ(readOnePort("# HZ S DB R 50\n1000 -1 10 nan\n").reason,
              "line 2: 'nan' is not a number");
    // A line of words without a number is still text.
    EXPECT_TRUE(readOnePort("# HZ S DB R 50\nDATA follows\n1000 -1 10\nSTOP\n").ok);
}

TEST(TouchstoneReader, EveryByteInsideANumberIsDecidedAlikeNearAndFarFromTheEnd) {
    // A number is converted where it lies, up to the end of the bytes when it is the last
    // thing in them; both places must decide every byte value the same way.
    for (const char* mantissa : {"5", "5.0000000000000000000"}) {
        // Runs through all 256 byte values, including 0, line feed, blank, '!' and '#', which can
        // end a word or a line and do not just spoil a number.
        for (int b = 0; b < 256; ++b) {
            SCOPED_TRACE(testing::Message() << mantissa << " byte " << b);
            // The byte is placed between the mantissa and a 7. For the mantissa 5, the digit 3
            // gives "537", 'e' gives "5e7" and '.' gives "5.7". A blank gives the two words "5"
            // and "7", so the line has four numbers and is refused for its count.
            const std::string line =
                std::string("1000 ") + mantissa + static_cast<char>(b) + "7 3\n";
            const std::string nearEnd = "# HZ S DB R 50\n" + line;
            // The comment adds over a hundred bytes and no data, so the two texts differ just in
            // how far the number lies from the end.
            const std::string farFromEnd = nearEnd + "! " + std::string(100, 'x') + "\n";
            ReadOutcome a = readOnePort(nearEnd);
            ReadOutcome c = readOnePort(farFromEnd);
            ASSERT_EQ(a.ok, c.ok);
            ASSERT_EQ(a.net.points(), c.net.points());
            ASSERT_EQ(a.reason, c.reason);
            // A refused read may hold no point to index. The counts were asserted equal above, so
            // testing one of them covers both.
            if (a.net.points() > 0) {
                EXPECT_EQ(a.net.pair(0, 1, 1).a, c.net.pair(0, 1, 1).a);
            }
            // Read only where the byte continues a decimal number: a digit, an exponent, or
            // the point of a mantissa that has none yet.
            const bool point = std::string(mantissa).find('.') == std::string::npos;
            // The longer mantissa already has its point, so a '.' continues the plain 5 but makes
            // the longer one a word with two points, which is refused.
            const bool continues =
                (b >= '0' && b <= '9') || b == 'e' || b == 'E' || (b == '.' && point);
            EXPECT_EQ(a.ok, continues);
            if (continues) {
                const std::string token = std::string(mantissa) + static_cast<char>(b) + "7";
                EXPECT_EQ(a.net.pair(0, 1, 1).a, std::strtod(token.c_str(), nullptr));
            }
        }
    }
}

TEST(TouchstoneReader, FrequencyKeepsDoublePrecision) {
    ReadOutcome r = readOnePort("# HZ S DB R 50\n1234567.8912345678 0 0\n");
    ASSERT_TRUE(r.ok);
    // With HZ the unit factor is 1, so the result must equal the literal exactly. A float on the
    // way would keep about 7 of these 17 digits.
    EXPECT_EQ(r.net.frequencies[0], 1234567.8912345678);
}

TEST(TouchstoneReader, TokenOfSixtyFourCharactersIsTheLongestAccepted) {
    // "1." and 62 zeros make 64 characters. The value is still exactly 1, so length is all that
    // separates this word from the one below.
    const std::string t64 = "1." + std::string(62, '0');
    const std::string t65 = t64 + "0";
    ReadOutcome r = readOnePort("# HZ S DB R 50\n1000 " + t64 + " 0\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.net.pair(0, 1, 1).a, 1.0);
    EXPECT_FALSE(readOnePort("# HZ S DB R 50\n1000 " + t65 + " 0\n").ok);
    // Also in a column a program does not show.
    std::string line = "1000 1 2 " + t65 + " 4 5 6 7 8\n";
    // The long word is the fourth of nine numbers, the right count for two ports, so the refusal
    // cannot come from the count.
    EXPECT_FALSE(readTwoPort("# HZ S DB R 50\n" + line).ok);
}

// The rule a word of a data line follows, written out as plainly as it can be: one decimal
// number - optional sign, digits with an optional point (at least one digit), optional
// exponent of an "E" or "e", an optional sign and digits - of at most 64 characters, with the
// value strtod gives in the C locale (which reads the same decimal grammar).
struct OracleToken {
    bool refused = false;
    double value = 0;
};
// Walks i over the word part by part; the word is a number if i ends exactly at its end. "5." has
// one digit and i stops at 2, its size, so it is accepted. "12-3" stops at the '-', with i at 2 of
// 4, and is refused.
OracleToken oracleToken(const std::string& tok) {
    OracleToken t;
    // The bounds check belongs to the test, so the loops using it stop at the end of the word
    // without a check of their own.
    auto digit = [&](size_t k) { return k < tok.size() && tok[k] >= '0' && tok[k] <= '9'; };
    size_t i = 0;
    if (i < tok.size() && (tok[i] == '+' || tok[i] == '-')) ++i;
    // Counts digits on both sides of the point together, which accepts ".5" and "5." but leaves
    // "." with none.
    size_t mantissa = 0;
    while (digit(i)) ++i, ++mantissa;
    if (i < tok.size() && tok[i] == '.') {
        ++i;
        while (digit(i)) ++i, ++mantissa;
    }
    // Without a digit before it, an 'e' starts no exponent. "e5" therefore stays at i = 0 and is
    // refused.
    if (mantissa > 0 && i < tok.size() && (tok[i] == 'e' || tok[i] == 'E')) {
        size_t j = i + 1;
        if (j < tok.size() && (tok[j] == '+' || tok[j] == '-')) ++j;
        // Marks where the exponent's digits should begin. If k has not moved past j, there were
        // none: in "1e+" both are 3.
        size_t k = j;
        while (digit(k)) ++k;
        i = k > j ? k : tok.size() + 1;  // an exponent without digits spoils the word
    }
    t.refused = mantissa == 0 || i != tok.size() || tok.size() > 64;
    // strtod is called after the grammar check because on its own it would also accept hexadecimal
    // numbers, "inf" and "nan", or read just the front of a word.
    if (!t.refused) t.value = std::strtod(tok.c_str(), nullptr);
    // A well-formed word can still overflow, as "9e999" does to infinity, and counts as refused.
    // Underflow to 0 or to a tiny value stays accepted.
    if (!std::isfinite(t.value)) t.refused = true;
    return t;
}

TEST(TouchstoneReader, NumberTokensFollowTheirRuleWrittenOutPlainly) {
    // Random words of the characters that matter, and numbers as programs print them, each
    // read as the last number of a line in every place a line can stand: as the file's last
    // bytes, followed by a long comment, and in a later line among others (where a line of
    // plain numbers is read without deciding each byte in turn).
    const char alphabet[] = "0123456789+-.,eExin5";
    // Values stay below 1e30 in size, so the longest output, from "%.20f", is a sign, 30 digits, a
    // point and 20 decimals. Those 52 characters fit both the buffer and the limit of 64.
    const char* const printed[] = {"%.17g", "%.12g", "%.6e", "%.3f", "%.15E", "%.20f"};
    const std::string tail = "! " + std::string(100, 'x') + "\n";
    // The fixed seed makes the words repeat from run to run, so that a failure can be reproduced.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    for (int i = 0; i < 50000; ++i) {
        std::string tok;
        const int len = 1 + static_cast<int>(rng() % 24);
        // The array's size includes its closing zero byte, and the - 1 keeps that byte out of the
        // words. The digit 5 is in the alphabet twice and so comes up twice as often as the
        // others.
        for (int k = 0; k < len; ++k) tok += alphabet[rng() % (sizeof alphabet - 1)];
        // About one word in four is replaced by a long decimal with an exponent from e-0 to e-329,
        // which reaches the smallest doubles and below them.
        if (rng() % 4 == 0)
            tok = std::to_string(rng()) + "." + std::to_string(rng()) + "e-" +
                  std::to_string(rng() % 330);
        // About one in three is replaced by a printed number, whatever was chosen before. Small
        // values under "%.3f" print as "0.000" or "-0.000", so signed zeros occur too.
        if (rng() % 3 == 0) {
            char text[400];
            const double v = mantissa(rng) * std::pow(10.0, static_cast<int>(rng() % 60) - 30);
            std::snprintf(text, sizeof text, printed[rng() % 6], v);
            tok = text;
        }
        SCOPED_TRACE(tok);
        const OracleToken expected = oracleToken(tok);
        for (int place = 0; place < 4; ++place) {
            SCOPED_TRACE(place);
            std::string text = "# HZ S DB R 50\n";
            if (place == 3) text += "999 1 2\n";
            // The word is never empty and has no blank, '!' or '#' in it, so the line holds
            // exactly three words. Whether the file is read then depends on the last word alone.
            text += "1000 7 " + tok;
            if (place == 1) text += "\n";
            if (place == 2) text += "\n" + tail;
            // The lines around it use 999 and 1001, so the frequencies rise and cannot cause a
            // refusal of their own.
            if (place == 3) text += "\n1001 3 4\n" + tail;
            ReadOutcome r = readOnePort(text);
            ASSERT_EQ(r.ok, !expected.refused) << r.reason;
            if (r.ok) {
                // In place 3 the line at 999 is point 0, which makes the tested line point 1.
                const double got = r.net.pair(place == 3 ? 1 : 0, 1, 1).b;
                // Compares bits, with no tolerance: a last digit rounded differently fails, and so
                // does -0 read as 0.
                ASSERT_EQ(std::memcmp(&got, &expected.value, sizeof got), 0)
                    << got << " " << expected.value;
            }
        }
    }
}

// The text in UTF-16 code units, little or big endian, with or without a byte order mark.
std::string utf16(const std::string& text, bool bigEndian, bool mark) {
    std::string out;
    // Writes one 16-bit unit in the chosen byte order. 0xFEFF becomes the bytes FF FE in little
    // endian and FE FF in big endian.
    auto unit = [&](unsigned u) {
        const char lo = static_cast<char>(u & 0xFF);
        const char hi = static_cast<char>(u >> 8);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    if (mark) unit(0xFEFF);
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Turns a two-byte UTF-8 letter into one unit: for C3 A9, 0xA9 & 0x3F is 0x29, and 0xC0 +
        // 0x29 is 0xE9. Other bytes become a unit of their own, which is right for ASCII, so a
        // test text may hold no other letters.
        if (c == 0xC3 && i + 1 < text.size()) {  // the one two-byte letter of the tests
            unit(0xC0 + (static_cast<unsigned char>(text[++i]) & 0x3F));
        } else {
            unit(c);
        }
    }
    return out;
}

TEST(TouchstoneReader, Utf16FilesReadAsTheirText) {
    const std::string text =
        "! Messung \xC3\xA9t\xC3\xA9\r\n# MHZ S RI R 75\r\n1 0.5 -0.5\r\n2 0.25 0.75\r\n";
    // The same text read as single bytes gives the values that the four UTF-16 forms are compared
    // with.
    ReadOutcome plain = readOnePort(text);
    ASSERT_TRUE(plain.ok) << plain.reason;
    for (bool big : {false, true}) {
        for (bool mark : {true, false}) {
            SCOPED_TRACE(testing::Message() << (big ? "big" : "little") << " endian, "
                                            << (mark ? "with" : "without") << " mark");
            ReadOutcome r = readOnePort(utf16(text, big, mark));
            ASSERT_TRUE(r.ok) << r.reason;
            EXPECT_EQ(r.net.frequencies, plain.net.frequencies);
            EXPECT_EQ(r.net.format, PairFormat::RI);
            EXPECT_EQ(r.net.referenceImpedances, plain.net.referenceImpedances);
            // Lines must be counted in characters, not bytes: a carriage return and line feed are
            // four bytes in UTF-16 but still end one line.
            EXPECT_EQ(r.net.lines, plain.net.lines);
            ASSERT_EQ(r.net.points(), 2);
            EXPECT_EQ(r.net.pair(1, 1, 1).a, 0.25);
            EXPECT_EQ(r.net.pair(1, 1, 1).b, 0.75);
        }
    }
    // Half a code unit at the end is no UTF-16 text.
    EXPECT_EQ(readOnePort(utf16(text, false, true) + "x").reason, "not a text file (UTF-16?)");
    // A letter beyond ASCII where a word of the option line stands is no word of the format.
    EXPECT_EQ(readOnePort(utf16("# MHZ S \xC3\xA9 R 75\n1 2 3\n", false, true)).reason,
              "unknown word '?' in the option line");
}

// ---- The option line ----

TEST(TouchstoneReader, OptionLineDeclaresUnitFormatAndReference) {
    // Half the magnitude, about -6.02 dB, shared by the rows whose pair has the size 0.5.
    const double db05 = 20.0 * std::log10(0.5);
    struct Case {
        const char* option;
        const char* data;  // one one-port line
        double hz;
        double db;
        double deg;
        double r0;
    };
    // The words after '#' may come in any order and in either case, and those left out take their
    // defaults. A magnitude of 0 gives -400 dB and not minus infinity. A negative magnitude is
    // turned by half a circle: -0.5 at 30 degrees is 0.5 at -150, and at -30 degrees it is 0.5 at
    // 150.
    const Case cases[] = {
        {"# HZ S DB R 50", "100 -3 45", 100, -3, 45, 50},
        {"# KHZ S DB R 50", "100 -3 45", 1e5, -3, 45, 50},
        {"# MHZ S MA R 75", "10 0.5 -30", 1e7, db05, -30, 75},
        {"# GHz S RI R 50", "1.5 0.6 0.8", 1.5e9, 0.0, std::atan2(0.8, 0.6) * 180 / kPi7, 50},
        {"# ghz s ri r 50", "2 0 -0.5", 2e9, db05, -90.0 * 3.141592653589793 / kPi7, 50},
        {"#", "2 0.5 10", 2e9, db05, 10, 50},  // defaults: GHz, S, MA, R 50
        {"# S", "2 0.5 10", 2e9, db05, 10, 50},
        {"# R 75 DB S MHz", "3 -6 90", 3e6, -6, 90, 75},
        {"#MHz\tS\tRI\tR\t50", "1 -0.5 0", 1e6, db05, 180.0 * 3.141592653589793 / kPi7, 50},
        {"# HZ S DB R 50 ! written by a tool", "7 -1 -2", 7, -1, -2, 50},
        {"# HZ S DB R 50!no blank", "7 -1 -2", 7, -1, -2, 50},
        {"# HZ S DB R 50\r", "7 -1 -2", 7, -1, -2, 50},
        {"# MHZ GHZ S DB", "7 -1 -2", 7e9, -1, -2, 50},  // the last unit stands
        {"# HZ S MA R 50", "7 0 33", 7, -400, 33, 50},   // magnitude 0
        {"# HZ S RI R 50", "7 0 0", 7, -400, 0, 50},
        {"# HZ S MA R 50", "7 -0.5 30", 7, db05, -150, 50},  // negative magnitude: turned
        {"# HZ S MA R 50", "7 -0.5 -30", 7, db05, 150, 50},
        {"# HZ S MA R 1e-3", "7 1 0", 7, 0, 0, 1e-3},
        {"# HZ S DB R +50.5", "7 1 0", 7, 1, 0, 50.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        ReadOutcome r = readOnePort(std::string(c.option) + "\n" + c.data + "\n");
        ASSERT_TRUE(r.ok) << r.reason;
        ASSERT_EQ(r.net.points(), 1);
        EXPECT_DOUBLE_EQ(r.net.frequencies[0], c.hz);
        const DbDeg s11 = dbDeg(r.net, 0, 1, 1);
        // The record keeps the pair as written, so decibels and degrees are checked after
        // conversion, while the frequency above is checked in hertz: "1.5" under GHz must be
        // 1.5e9.
        EXPECT_FLOAT_EQ(s11.db, static_cast<float>(c.db));
        EXPECT_NEAR(s11.deg, c.deg, 1e-5);
        ASSERT_EQ(r.net.referenceImpedances.size(), 1u);
        EXPECT_DOUBLE_EQ(r.net.referenceImpedances[0], c.r0);
    }
}

TEST(TouchstoneReader, EveryWordOfTheOptionLineIsOneTheFormatDefines) {
    const std::string one = "1000 -1 10\n";
    struct Case {
        const char* option;
        const char* reason;
    };
    // The first unknown word is the one named, FOO and not BAR. A bare 50 is unknown because a
    // number has a place just after R. The last row's literal is split because "\xE9B" in one
    // piece would be read as a single hex escape.
    const Case cases[] = {
        {"# HZ S XX R 50", "unknown word 'XX' in the option line"},
        {"# HZ S DBB R 50", "unknown word 'DBB' in the option line"},
        {"# HZ S DB R 50 FOO BAR V2", "unknown word 'FOO' in the option line"},
        {"# HZ S DB 50", "unknown word '50' in the option line"},
        {"# HZ S MA R 50 ohm", "unknown word 'ohm' in the option line"},
        {"# MHZ S RI R 50 S2P", "unknown word 'S2P' in the option line"},
        {"# HZ S MA R 50 50x", "unknown word '50x' in the option line"},
        {"# HZ S DB R 50 abcdefghijklmnopqrstuvwxyz0123456789",
         "unknown word 'abcdefghijklmnopqrstu...' in the option line"},
        {"# HZ S DB R 50 75", "R gives 2 values for 1 port"},
        {"# HZ S D\x01\xE9"
         "B",
         "unknown word 'D??B' in the option line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        ReadOutcome r = readOnePort(std::string(c.option) + "\n" + one);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_LE(r.reason.size(), 60u);
    }
    // A word of any length is named within the reason's 60 characters.
    ReadOutcome r = readOnePort("# HZ S " + std::string(100, 'Q') + " R 50\n" + one);
    // The quoted word is cut to 21 characters and three dots. With the 14 characters before it and
    // the 20 after it, the reason has 58.
    EXPECT_EQ(r.reason, "unknown word '" + std::string(21, 'Q') + "...' in the option line");
}

TEST(TouchstoneReader, ReferenceImpedanceOfEachPort) {
    const std::string two = "1000 1 2 3 4 5 6 7 8\n";
    struct Case {
        const char* option;
        std::vector<double> refs;
        const char* reason;  // "" when read
    };
    // A single value serves both ports, two values go to ports 1 and 2 in order, and a third is
    // too many. In "R 50 75 HZ" the list ends at the first word that is no number.
    const Case cases[] = {
        {"# HZ S DB", {50, 50}, ""},
        {"# HZ S DB R 75", {75, 75}, ""},
        {"# HZ S DB R 50 75", {50, 75}, ""},
        {"# R 50 75 HZ S DB", {50, 75}, ""},
        {"# HZ S DB R 50\t75 ! ports", {50, 75}, ""},
        {"# HZ S DB R 50 75 100", {}, "R gives 3 values for 2 ports"},
        {"# HZ S DB R 50 0", {}, "line 1: R needs a positive number"},
        {"# HZ S DB R 50 -75", {}, "line 1: R needs a positive number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        ReadOutcome r = readTwoPort(std::string(c.option) + "\n" + two);
        EXPECT_EQ(r.reason, c.reason);
        // The refused rows have an empty list of impedances, so the comparison is limited to files
        // that were read.
        if (r.ok) {
            EXPECT_EQ(r.net.referenceImpedances, c.refs);
        }
    }
}

TEST(TouchstoneReader, TwoPortPairsTakeTheirPlacesInTheMatrix) {
    // The line writes S11 S21 S12 S22; the record holds the matrix row by row.
    ReadOutcome r = readTwoPort("# MHZ S DB R 75\n100 -1 -11 -2 -22 -3 -33 -4 -44\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.net.portCount, 2);
    EXPECT_DOUBLE_EQ(r.net.frequencies[0], 1e8);
    EXPECT_EQ(r.net.pair(0, 1, 1).a, -1.0);
    EXPECT_EQ(r.net.pair(0, 1, 1).b, -11.0);
    // The values tell where a pair stood on the line: -2 -22 was second and belongs in row 2,
    // column 1, while the third, -3 -33, belongs in row 1, column 2. A reader that filled the
    // matrix in line order would swap the two.
    EXPECT_EQ(r.net.pair(0, 2, 1).a, -2.0);
    EXPECT_EQ(r.net.pair(0, 2, 1).b, -22.0);
    EXPECT_EQ(r.net.pair(0, 1, 2).a, -3.0);
    EXPECT_EQ(r.net.pair(0, 1, 2).b, -33.0);
    EXPECT_EQ(r.net.pair(0, 2, 2).a, -4.0);
    EXPECT_EQ(r.net.pair(0, 2, 2).b, -44.0);
    // The option line gives one value, and the record holds it once for each port.
    EXPECT_EQ(r.net.referenceImpedances, std::vector<double>({75.0, 75.0}));
}

TEST(TouchstoneReader, TwoPortPairsConvertedInTheirOwnColumns) {
    // RI two-port: S21 = 0.3 + 0.4j (|0.5|), S12 = -0.1 (0.1 at 180 degrees).
    ReadOutcome r = readTwoPort("# MHZ S RI R 50\n100 9 9 0.3 0.4 -0.1 0 9 9\n");
    ASSERT_TRUE(r.ok);
    EXPECT_DOUBLE_EQ(r.net.frequencies[0], 1e8);
    // The pairs of S11 and S22 are 9 9, so a conversion that took a neighbouring column would give
    // clearly different decibels.
    const DbDeg s21 = dbDeg(r.net, 0, 2, 1);
    const DbDeg s12 = dbDeg(r.net, 0, 1, 2);
    EXPECT_FLOAT_EQ(s21.db, static_cast<float>(20 * std::log10(0.5)));
    EXPECT_NEAR(s21.deg, std::atan2(0.4, 0.3) * 180 / kPi7, 1e-5);
    EXPECT_FLOAT_EQ(s12.db, -20.0f);
    EXPECT_NEAR(s12.deg, 3.141592653589793 * 180 / kPi7, 1e-5);
}

TEST(TouchstoneReader, ComplexValueOfEveryFormat) {
    // 0.5 at -30 degrees and -2 at 60 degrees (the same as 2 at -120 degrees), written in
    // each of the three formats.
    const std::complex<double> a = std::polar(0.5, -30 * M_PI / 180);
    const std::complex<double> b = std::polar(2.0, -120 * M_PI / 180);
    char db[200];
    // Seventeen significant digits carry a double through text and back unchanged, so the texts
    // add no error worth the name to the 1e-12 tolerance below.
    std::snprintf(db, sizeof db, "# HZ S DB R 50\n1 %.17g -30 %.17g -120 0 0 0 0\n",
                  20 * std::log10(0.5), 20 * std::log10(2.0));
    const char* ma = "# HZ S MA R 50\n1 0.5 -30 -2 60 0 0 0 0\n";
    char ri[200];
    std::snprintf(ri, sizeof ri, "# HZ S RI R 50\n1 %.17g %.17g %.17g %.17g 0 0 0 0\n", a.real(),
                  a.imag(), b.real(), b.imag());
    struct Case {
        const char* text;
        // In DB, "0 0" is 0 dB at 0 degrees, which is the value 1. In MA and RI it is 0.
        std::complex<double> zeroPair;  // what "0 0" means in the format
    };
    for (const Case& c : {Case{db, 1.0}, Case{ma, 0.0}, Case{ri, 0.0}}) {
        SCOPED_TRACE(c.text);
        ReadOutcome r = readTwoPort(c.text);
        ASSERT_TRUE(r.ok);
        // Measures the distance between the two complex values, which covers size and angle
        // together and has no trouble where angles wrap around at 180 degrees.
        EXPECT_NEAR(std::abs(r.net.complexParameter(0, 1, 1) - a), 0, 1e-12);
        EXPECT_NEAR(std::abs(r.net.complexParameter(0, 2, 1) - b), 0, 1e-12);
        EXPECT_EQ(r.net.complexParameter(0, 1, 2), c.zeroPair);
        EXPECT_EQ(r.net.complexParameter(0, 2, 2), c.zeroPair);
    }
}

// ---- Refusals ----

TEST(TouchstoneReader, FilesThatAreRefusedWithTheirReasons) {
    const std::string one = "1000 -1 10\n";
    const std::string two = "1000 -1 -11 -2 -22 -3 -33 -4 -44\n";
    struct Case {
        const char* what;
        int ports;
        std::string text;
        const char* reason;
    };
    // Most rows break one rule in an otherwise readable file. 1e300 under GHZ is finite as written
    // but would be 1e309 hertz, beyond the largest double of about 1.8e308, so it has a different
    // reason from 1e400. A signed "-inf" or "-nan" is reported as not finite, whereas a bare "nan"
    // is reported elsewhere as not a number.
    const Case cases[] = {
        {"number before the option line", 1, one + "# HZ S DB R 50\n" + one,
         "line 1: a number before the option line"},
        {"data without an option line", 1, "! c\n" + one,
         "line 2: a number before the option line"},
        {"second option line", 1, "# HZ S DB R 50\n" + one + "# HZ S DB R 50\n" + one,
         "line 3: a second option line"},
        {"second bare hash after the data", 1, "# HZ S DB R 50\n" + one + "#\n",
         "line 3: a second option line"},
        {"hash inside a data line", 1, "# HZ S DB R 50\n1000 -1 10 #\n",
         "line 2: a second option line"},
        {"H parameters", 2, "# HZ H DB R 50\n" + two,
         "line 1: H-parameters are not read, only S, Y and Z"},
        {"G parameters", 2, "# HZ g DB R 50\n" + two,
         "line 1: G-parameters are not read, only S, Y and Z"},
        {"R zero", 1, "# HZ S DB R 0\n" + one, "line 1: R needs a positive number"},
        {"R negative", 1, "# HZ S DB R -50\n" + one, "line 1: R needs a positive number"},
        {"R without value", 1, "\n# HZ S DB R\n" + one, "line 2: R needs a positive number"},
        {"R without value before comment", 1, "# HZ S DB R ! 50\n" + one,
         "line 1: R needs a positive number"},
        {"R not a number", 1, "# HZ S DB R abc\n" + one, "line 1: R needs a positive number"},
        {"R infinite", 1, "# HZ S DB R 1e400\n" + one, "line 1: R needs a positive number"},
        {"R of a long word", 1, "# HZ S DB R " + std::string(70, '5') + "\n" + one,
         "line 1: R needs a positive number"},
        {"one-port line of two numbers", 1, "# HZ S DB R 50\n1000 -1\n",
         "line 2: 3 numbers expected, 2 found"},
        {"one-port line of four numbers", 1, "# HZ S DB R 50\n1000 -1 10 5\n",
         "line 2: 3 numbers expected, 4 found"},
        {"two-port data in a one-port file", 1, "# HZ S DB R 50\n" + one + "! c\n" + two,
         "line 4: 3 numbers expected, 9 found"},
        {"two-port line of eight numbers", 2, "# HZ S DB R 50\n1000 1 2 3 4 5 6 7\n",
         "line 2: 9 numbers expected, 8 found"},
        {"two-port line of ten numbers", 2, "# HZ S DB R 50\n1000 1 2 3 4 5 6 7 8 9\n",
         "line 2: 9 numbers expected, 10 found"},
        {"line of too many numbers ended by a comment", 1, "# HZ S DB R 50\n1 2 3 4 5 ! 6 7\n",
         "line 2: 3 numbers expected, 5 found"},
        {"line of too few numbers ended by a comment", 1, "# HZ S DB R 50\n1000 -1 ! 45\n",
         "line 2: 3 numbers expected, 2 found"},
        {"line of too few numbers at the end of the file", 1, "# HZ S DB R 50\r\n1 2 3\r\n4 5",
         "line 3: 3 numbers expected, 2 found"},
        {"infinite value", 1, "# HZ S DB R 50\n1000 1e400 10\n",
         "line 2: a number that is not finite"},
        {"negative infinite frequency", 1, "# HZ S DB R 50\n-1e400 1 10\n",
         "line 2: a number that is not finite"},
        {"infinite value in the second pair", 2, "# HZ S DB R 50\n1000 1 2 1e999 4 5 6 7 8\n",
         "line 2: a number that is not finite"},
        {"infinite value, long exponent", 2, "# HZ S DB R 50\n1000 1 2 1e+000000309 4 5 6 7 8\n",
         "line 2: a number that is not finite"},
        {"frequency infinite in hertz", 1, "# GHZ S DB R 50\n1e300 1 10\n",
         "line 2: frequency out of range"},
        // Values that are not finite, spelled out with a sign (the sign alone would read as 0).
        {"minus inf in dB", 1, "# HZ S DB R 50\n1000 -inf 10\n",
         "line 2: a number that is not finite"},
        {"signed nan", 1, "# HZ S DB R 50\n1000 -0.5 -nan\n",
         "line 2: a number that is not finite"},
        {"plus Infinity", 1, "# HZ S MA R 50\n+Infinity 0.5 10\n",
         "line 2: a number that is not finite"},
        {"nan with a payload", 1, "# HZ S DB R 50\n1000 -nan(ind) 10\n",
         "line 2: a number that is not finite"},
        {"minus INF at the end of the file", 1, "# HZ S DB R 50\n1000 10 -INF",
         "line 2: a number that is not finite"},
        {"signed NaN in the second pair", 2, "# HZ S DB R 50\n1000 1 2 -NaN 4 5 6 7 8\n",
         "line 2: a number that is not finite"},
        {"number of 65 characters", 1, "# HZ S DB R 50\n1000 " + std::string(65, '1') + " 0\n",
         "line 2: a number of more than 64 characters"},
        {"empty file", 1, "", "the file is empty"},
        {"no ports", 0, "# HZ S DB R 50\n" + one, "0-port files are not read"},
        {"sixty-five ports", 65, "# HZ S DB R 50\n" + one, "65 ports; at most 64 are read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadOutcome r = read(c.ports, c.text);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.reason, c.reason);
        // Holds the reasons to 60 characters, a length that a new or reworded one has to keep too.
        EXPECT_LE(r.reason.size(), 60u);
    }
}

TEST(TouchstoneReader, LargeButFiniteNumbersAreKept) {
    ReadOutcome r =
        readTwoPort("# HZ S DB R 50\n1000 1 2 1e99 4 5 6 7 8\n1001 1 2 9e307 4 5 6 7 8\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.net.points(), 2);
    // 9e307 is about half the largest double and must be kept exactly, not clipped or taken for
    // infinite.
    EXPECT_EQ(r.net.pair(1, 2, 1).a, 9e307);
    r = readOnePort("# HZ S MA R 50\n1e300 1e-300 0\n");
    ASSERT_TRUE(r.ok);
    // 20 * log10(1e-300) is -6000. The -400 dB given for a magnitude of 0 is therefore no lower
    // limit for small ones.
    EXPECT_FLOAT_EQ(dbDeg(r.net, 0, 1, 1).db, -6000.0f);
}

TEST(TouchstoneReader, UpTo32767PointsFit) {
    std::string text = "# HZ S DB R 50\n";
    std::string lines;
    // The longest line, "32767 -1 2" with its line feed, is 11 characters, so 12 for each point is
    // enough to avoid reallocation.
    lines.reserve(kTouchstoneMaxPoints * 12);
    for (int i = 0; i < kTouchstoneMaxPoints; ++i) lines += std::to_string(i + 1) + " -1 2\n";
    ReadOutcome r = readOnePort(text + lines);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.net.points(), kTouchstoneMaxPoints);
    EXPECT_DOUBLE_EQ(r.net.frequencies[kTouchstoneMaxPoints - 1], kTouchstoneMaxPoints);
    // 40000 lies above the last frequency, 32767, so the extra line is well formed and rising, and
    // the count is the one thing wrong with it.
    r = readOnePort(text + lines + "40000 -1 2\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, "more than 32767 points");
}

TEST(TouchstoneReader, FrequenciesNeverFall) {
    // Equal neighbours are allowed (the joins of a segmented sweep repeat a frequency); a
    // point below the one before it is refused, naming its line.
    struct Case {
        const char* what;
        int ports;
        std::string text;
        const char* reason;  // "" when read
    };
    const std::string head = "# KHZ S DB R 50\n";
    const Case cases[] = {
        {"rising", 1, head + "1 0 0\n2 0 0\n3 0 0\n", ""},
        {"equal neighbours", 1, head + "1 0 0\n2 0 0\n2 0 0\n3 0 0\n", ""},
        {"all equal", 1, head + "5 0 0\n5 0 0\n5 0 0\n", ""},
        {"falling at the second point", 1, head + "2 0 0\n1 0 0\n", "frequencies fall at line 3"},
        {"falling after a comment", 1, head + "1 0 0\n3 0 0\n! c\n2.999 0 0\n",
         "frequencies fall at line 5"},
        {"falling by the least step", 1, head + "1 0 0\n1.0000000000000002 0 0\n1 0 0\n",
         "frequencies fall at line 4"},
        {"falling below zero", 1, head + "0 0 0\n-1 0 0\n", "frequencies fall at line 3"},
        {"two-port falling", 2, head + "1 1 2 3 4 5 6 7 8\n0.5 1 2 3 4 5 6 7 8\n",
         "frequencies fall at line 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadOutcome r = read(c.ports, c.text);
        EXPECT_EQ(r.ok, std::string(c.reason).empty());
        EXPECT_EQ(r.reason, c.reason);
    }
}

// ---- Two-port specifics ----

TEST(TouchstoneReader, NoiseParametersEndTheTwoPortData) {
    const std::string head = "# MHZ S MA R 50\n";
    const std::string data =
        "100 0.1 10 2 -20 0.01 30 0.2 40\n"
        "200 0.1 10 2 -20 0.01 30 0.2 40\n"
        "300 0.1 10 2 -20 0.01 30 0.2 40\n";
    struct Case {
        const char* what;
        std::string tail;
        bool ok;
        int points;
    };
    // A line of five numbers at or below the last frequency ends the data: 100 or 300 after 300
    // starts the noise block. At 400 the frequency still rises, so the line is taken for a point
    // with too few numbers. After the noise block has begun, even "anything 1 2" does no harm.
    const Case cases[] = {
        {"noise block at a lower frequency", "! noise\n100 1.5 0.3 45 0.4\n200 1.6 0.3 46 0.4\n",
         true, 3},
        {"noise block at the last frequency", "300 1.5 0.3 45 0.4\nanything 1 2\n", true, 3},
        {"five numbers above the last frequency", "400 1.5 0.3 45 0.4\n", false, 0},
        {"noise line without a line feed", "50 1.5 0.3 45 0.4", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadOutcome r = readTwoPort(head + data + c.tail);
        EXPECT_EQ(r.ok, c.ok);
        if (c.ok) {
            // The count stays at three, so no noise line has been stored as a point.
            EXPECT_EQ(r.net.points(), c.points);
        } else {
            EXPECT_EQ(r.reason, "line 5: 9 numbers expected, 5 found");
        }
    }
    // A one-port file has no noise block: a five-number line is refused.
    EXPECT_FALSE(readOnePort("# HZ S DB R 50\n100 1 2\n50 1 2 3 4\n").ok);
    // Nor does a five-number line before any data count as one.
    EXPECT_FALSE(readTwoPort("# HZ S DB R 50\n100 1 2 3 4\n").ok);
}

TEST(TouchstoneReader, CommentAfterTheNumbersEndsTheLine) {
    // The 9 9 after the '!' would make five numbers if the comment were read. The '!' also ends
    // the number 45 with no blank between them.
    ReadOutcome r = readOnePort("# HZ S DB R 50\n1000 -1 45!x 9 9\n2000 -2 46\n");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.net.points(), 2);
    EXPECT_EQ(r.net.pair(0, 1, 1).b, 45.0);
    EXPECT_DOUBLE_EQ(r.net.frequencies[1], 2000);
    EXPECT_EQ(r.net.pair(1, 1, 1).a, -2.0);
    EXPECT_EQ(r.net.lines[1], 3);
    // The comment does not carry the column count over to the next line.
    EXPECT_FALSE(readOnePort("# HZ S DB R 50\n1000 -1 ! 45\n2000 -2 46\n").ok);
}

// ---- The port count of a name ----

TEST(TouchstoneReader, PortCountOfAName) {
    struct Case {
        const char* name;
        int ports;
    };
    // The name must end in a dot, an 's', a count and a 'p', with the letters in either case. The
    // count goes from 1 to 64 without a leading zero, so s64p gives 64, while s65p, s0p and s02p
    // give 0, the answer for a name that declares no ports.
    const Case cases[] = {
        {"a.s2p", 2}, {"a.S2P", 2},   {"a.S2p", 2},   {"a.s2P", 2},     {"a.s1p", 1},
        {"a.S1P", 1}, {"a.s4p", 4},   {"a.s16p", 16}, {"b.c.s12p", 12}, {".s3p", 3},
        {"s2p", 0},   {"a.s2pX", 0},  {"a.s17p", 17}, {"a.s64p", 64},   {"a.s65p", 0},
        {"a.s0p", 0}, {"a.s02p", 0},  {"a.sp", 0},    {"a.s2", 0},      {"a_s2p", 0},
        {"a.x2p", 0}, {"a.s123p", 0}, {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(touchstonePortCount(c.name), c.ports);
    }
}

}  // namespace
