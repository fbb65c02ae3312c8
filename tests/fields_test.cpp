// The numeric scale fields: the number read from a typed text, the digit under the pointer,
// the accepted intervals, unit letters, and typed entries run on the scripted device.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "apps/programs.h"
#include "core/viewer.h"
#include "platform/console.h"
#include "platform/screen_text.h"
#include "platform/scripted_device.h"
#include "ui/numeric_fields.h"

namespace {

// The number may start with one minus, holds at most one point and ends at the first character
// that no longer fits: "1.2.3" stops at the second point and gives 1.2, and "--5" stops before it
// has met a digit. Text without a digit gives 0, the same as a typed 0, so the result alone cannot
// tell an empty entry from a zero.
TEST(NumberInText, ReadsTheLeadingNumberOnly) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"12.5", 12.5},   {"-.5", -0.5}, {"1.2.3", 1.2},
        {"5-3", 5.0},     {"", 0.0},     {"-", 0.0},
        {".", 0.0},       {"-.", 0.0},   {"47", 47.0},
        {"0.001", 0.001}, {"--5", 0.0},  {"3.", 3.0},
        {".25", 0.25},    {"-12-", -12}, {"1234567890123", 1234567890123.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(numberInText(c.text), c.value) << c.text;
}

// A viewer whose device has nothing to say; enough for the pure rules.
struct Bench {
    explicit Bench(const Program& p, ScriptTimeline t = {}) : dev(std::move(t)), v(p, con, dev) {
        resetScales(v);
    }
    // The order of these members matters: v is constructed from con and dev, and members are
    // constructed in the order of their declaration.
    Console con;
    ScriptedDevice dev;
    Viewer v;
};

// Pointer x for the cell d columns right of panelCol (d = text column - panelCol).
int xForCell(int d, int inCell = 3) {
    // Text columns count from 1 and are 8 pixels wide, hence the - 1. For d = 22 the cell is
    // column 123, and x is 122 * 8 + 3 = 979.
    return (101 + d - 1) * 8 + inCell;
}

// In reflview the units digit is at d = 21 and the point at 22, so d = 18 gives 10^(21-18) = 1000
// and d = 23 gives 0.1. In transview the units digit is at 18 and the point at 19. Left of the
// first digit cell the step stays at the largest place value, while on the point and right of the
// last decimal it is 0.
TEST(WheelDigitStep, PlaceValueOfTheCellUnderThePointer) {
    struct Case {
        bool refl;
        int d;
        double step;
    };
    const Case cases[] = {
        {true, -90, 1e9}, {true, 5, 1e9},   {true, 12, 1e9},   {true, 13, 1e8},   {true, 18, 1000},
        {true, 21, 1},    {true, 22, 0},    {true, 23, 0.1},   {true, 24, 0.01},  {true, 25, 0.001},
        {true, 26, 0},    {true, 27, 0},    {false, 12, 1e6},  {false, 13, 1e5},  {false, 18, 1},
        {false, 19, 0},   {false, 20, 0.1}, {false, 23, 1e-4}, {false, 24, 1e-5}, {false, 25, 0},
    };
    for (const Case& c : cases) {
        Bench b(c.refl ? reflviewProgram() : transviewProgram());
        // Pixels 0 and 7 are the two edges of an 8-pixel cell, so an offset of a single pixel in
        // the column arithmetic would show up as the neighbouring digit.
        for (int inCell : {0, 7}) {
            b.v.st.mouseX = xForCell(c.d, inCell);
            // No case expects -123, so a call that leaves wheelStep untouched fails even where the
            // expected step is 0.
            b.v.st.wheelStep = -123;
            wheelDigitStep(b.v);
            EXPECT_DOUBLE_EQ(b.v.st.wheelStep, c.step)
                << (c.refl ? "reflview" : "transview") << " d=" << c.d;
        }
    }
}

// The limits themselves are refused. They depend on the program, the curve and, for curve 1 in
// reflview's mode 10, on a floor of 0.0008 that applies to Max and MIN alike. The other field of
// the pair plays no part: a Max of -999999999.97 is accepted in mode 0 although MIN is 0 there.
TEST(TypedValues, AcceptedOnlyInsideTheOpenInterval) {
    struct Case {
        bool refl;
        int mode;
        FieldId field;
        double value;
        bool accepted;
    };
    const Case cases[] = {
        {false, 0, kField1Max, -500, false},
        {false, 0, kField1Min, -499.99, true},
        {false, 0, kField1Max, 9999999.9998, false},
        {false, 0, kField1Max, 9999999.9997, true},
        {false, 0, kField2Max, 9999999, false},
        {false, 0, kField2Min, -999999, false},
        {false, 2, kField2Min, -999998.5, true},
        {true, 0, kField1Max, -999999999.98, false},
        {true, 0, kField1Max, -999999999.97, true},
        {true, 0, kField2Min, 9999999999.98, false},
        {true, 0, kField1Min, 0, true},
        {true, 10, kField1Min, 0, false},
        {true, 10, kField1Min, 5e-4, false},
        {true, 10, kField1Min, 0.0008, false},
        {true, 10, kField1Min, 0.001, true},
        {true, 10, kField1Max, 0.0008, false},
        {true, 10, kField2Min, -5, true},
        {true, 9, kField1Min, -5, true},
    };
    for (const Case& c : cases) {
        Bench b(c.refl ? reflviewProgram() : transviewProgram());
        b.v.st.displayMode = c.mode;
        EXPECT_EQ(typedValueAccepted(b.v, c.field, c.value), c.accepted)
            << (c.refl ? "reflview" : "transview") << " mode " << c.mode << " field " << c.field
            << " value " << c.value;
    }
}

// Unlike a typed value, a stepped one is also compared with the other end of its scale, and
// equality is already a refusal, so a step cannot leave a scale of zero height.
TEST(SteppedValues, RefusedAtThePartnerAndTheLogFloor) {
    Bench b(reflviewProgram());
    ViewerState& st = b.v.st;
    st.displayMode = 0;                                        // curve-1 Max 100, MIN 0
    EXPECT_FALSE(steppedValueAccepted(b.v, kField1Min, 100));  // would equal Max
    EXPECT_TRUE(steppedValueAccepted(b.v, kField1Min, 99.999));
    EXPECT_FALSE(steppedValueAccepted(b.v, kField1Max, 0));  // would equal MIN
    // The limits differ slightly from those for typing: -999999999.98 passes here but is refused
    // as a typed value.
    EXPECT_TRUE(steppedValueAccepted(b.v, kField1Min, -999999999.98));
    EXPECT_FALSE(steppedValueAccepted(b.v, kField1Min, -999999999.99));
    EXPECT_FALSE(steppedValueAccepted(b.v, kField2Max, -225));  // curve-2 MIN is -225
    st.displayMode = 10;                                        // curve-1 Max 100, MIN 1
    EXPECT_FALSE(steppedValueAccepted(b.v, kField1Min, 0.0008));
    EXPECT_TRUE(steppedValueAccepted(b.v, kField1Min, 0.0009));
    EXPECT_TRUE(steppedValueAccepted(b.v, kField2Min, -300));  // the right scale stays linear

    Bench t(transviewProgram());
    // The wheel may take this field higher than typing can: 9999999.97 passes as a step, while a
    // typed 9999999 is refused.
    EXPECT_FALSE(steppedValueAccepted(t.v, kField2Max, 9999999.98));
    EXPECT_TRUE(steppedValueAccepted(t.v, kField2Max, 9999999.97));
    EXPECT_FALSE(steppedValueAccepted(t.v, kField1Min, 0));  // curve-1 Max is 0 in mode 0
}

// The multiplier converts to the unit in which the mode keeps its scale. In mode 2 that unit
// belongs to p, so n is 1e3 and u is 1e6; in mode 3 it belongs to n, so u is 1e3. A result of 0
// means that the letter does not end an entry in that mode and field. Curve 1 and curve 2 can
// differ within one mode: in mode 7, k counts for curve 2.
TEST(UnitLetters, EndTheEntryWithTheirMultiplierPerMode) {
    struct Case {
        int mode;
        FieldId field;
        char letter;
        double multiplier;
    };
    const Case cases[] = {
        {0, kField1Max, 'k', 1e3}, {0, kField1Max, 'm', 1e6},  {0, kField1Min, 'M', 1e6},
        {0, kField1Max, 'p', 0},   {10, kField1Max, 'k', 1e3}, {1, kField1Max, 'K', 0},
        {2, kField1Max, 'p', 1},   {2, kField1Max, 'n', 1e3},  {2, kField1Max, 'u', 1e6},
        {2, kField1Max, 'k', 0},   {5, kField1Min, 'n', 1e3},  {7, kField1Min, 'u', 1e6},
        {3, kField1Max, 'n', 1},   {3, kField1Max, 'u', 1e3},  {3, kField1Max, 'm', 1e6},
        {3, kField1Max, 'M', 1e6}, {3, kField1Max, 'p', 0},    {8, kField1Min, 'u', 1e3},
        {4, kField1Max, 'k', 0},   {9, kField1Max, 'm', 0},    {7, kField2Max, 'k', 1e3},
        {1, kField2Min, 'M', 1e6}, {8, kField2Max, 'm', 1e6},  {2, kField2Max, 'k', 0},
        {0, kField2Max, 'k', 0},   {10, kField2Min, 'k', 0},
    };
    for (const Case& c : cases) {
        Bench b(reflviewProgram());
        b.v.st.displayMode = c.mode;
        EXPECT_EQ(unitMultiplier(b.v, c.field, c.letter), c.multiplier)
            << "mode " << c.mode << " field " << c.field << " letter " << c.letter;
    }
    // Here no letter ends an entry, which is why "5k\r" typed in transview stores 5 and not 5000.
    Bench t(transviewProgram());
    for (char letter : {'k', 'm', 'M', 'n', 'u', 'p'})
        for (int mode = 0; mode < 3; ++mode) {
            t.v.st.displayMode = mode;
            EXPECT_EQ(unitMultiplier(t.v, kField1Max, letter), 0.0);
            EXPECT_EQ(unitMultiplier(t.v, kField2Min, letter), 0.0);
        }
}

// One typed entry of a field, opened by a click (the keys then come from the device).
struct Entry {
    Entry(const Program& p, int mode, FieldId field, const std::string& keys)
        : b(p, timeline(keys)) {
        ViewerState& st = b.v.st;
        // Mode and hover flag must be set before the edit call, which is not told the field: the
        // flag is what distinguishes Max from MIN. The conditional expression yields the chosen
        // member itself, so the assignment sets that one flag.
        st.displayMode = mode;
        (field == kField1Max   ? st.hoverS1Max
         : field == kField1Min ? st.hoverS1Min
         : field == kField2Max ? st.hoverS2Max
                               : st.hoverS2Min) = 1;
        // The exception is caught inside the constructor so that the object is still completed and
        // a test can examine the screen and the state of a half-finished entry.
        try {
            if (field == kField1Max || field == kField1Min)
                editScale1Field(b.v);
            else
                editScale2Field(b.v);
        } catch (const ScriptedDeviceStop&) {
            stillOpen = true;  // the keys ran out while the entry waited for more
        }
    }
    // This is static because the initializer of b calls it before the Entry is complete. One
    // character becomes one key event, including control characters such as \r and \b.
    static ScriptTimeline timeline(const std::string& keys) {
        ScriptTimeline t;
        for (char c : keys) t.key(std::string(1, c));
        return t;
    }
    // The echo cells of the field's row, as decoded from the visible page.
    std::string rowText(int row) const { return screenLine(b.con, 0, row); }
    Bench b;
    bool stillOpen = false;
};

// In mode 2, "47n" ends at n and stores 47 * 1e3 = 47000, whereas in "47k\r" the k is skipped and
// \r stores 47. After a refused value the text starts again from empty: "0.0005\r0.001\r" first
// fails mode 10's floor and then stores 0.001, not a joined text.
TEST(TypedEntry, StoresTheNumberTimesTheTerminatorsMultiplier) {
    struct Case {
        bool refl;
        int mode;
        FieldId field;
        const char* keys;
        double stored;
    };
    const Case cases[] = {
        {true, 2, kField1Max, "47n", 47000},
        {true, 2, kField1Max, "47k\r", 47},
        {true, 2, kField1Max, "2.2u", 2.2e6},
        {true, 3, kField1Max, "10u", 10000},
        {true, 3, kField1Min, "3M", 3e6},
        {true, 3, kField1Min, "3p\r", 3},
        {true, 0, kField1Max, "4.7k", 4700},
        {true, 7, kField2Max, "2k", 2000},
        {true, 2, kField2Max, "2k\r", 2},
        {true, 0, kField1Max, "1.2.3\r", 1.2},
        // An entry holding no digit keeps the field's value (Max 100, mode 10's MIN 1).
        {true, 0, kField1Max, "\r", 100},
        {true, 0, kField1Max, "-.\r", 100},
        {true, 2, kField1Max, "-n", 100},
        {true, 10, kField1Min, "\r", 1},
        {true, 10, kField1Min, "0.0005\r0.001\r", 0.001},
        {true, 0, kField1Max, "12\b3\r", 13},
        {true, 0, kField1Max, "\b\b7\r", 7},
        {true, 0, kField1Max, "9/8\r", 98},
        {false, 0, kField1Min, "-500\r-499.99\r", -499.99},
        {false, 0, kField2Max, "9999999\r12\r", 12},
        {false, 0, kField1Max, "5k\r", 5},
        // The 14th character of a curve-1 field and the 12th of a curve-2 field are dropped.
        {true, 0, kField1Max, "1234567.890123\r", 1234567.89012},
        {true, 0, kField2Max, "12345.678901\r", 12345.6789},
    };
    for (const Case& c : cases) {
        Entry e(c.refl ? reflviewProgram() : transviewProgram(), c.mode, c.field, c.keys);
        EXPECT_DOUBLE_EQ(fieldValue(e.b.v.st, c.field), c.stored)
            << (c.refl ? "reflview" : "transview") << " mode " << c.mode << " keys " << c.keys;
        // Ending an entry must not look like a request to quit, and the echo's black on yellow
        // must be replaced by 15 on 0, or later text would be drawn in the echo's colours.
        EXPECT_EQ(e.b.v.st.quitRequest, 0);
        EXPECT_EQ(e.b.v.con.textForeground(), 15);
        EXPECT_EQ(e.b.v.con.textBackground(), 0);
    }
}

TEST(TypedEntry, EchoShowsTheTextAndDropsCharactersBeyondTheLimit) {
    struct Case {
        FieldId field;
        const char* keys;
        const char* echo;  // cells 113..126 of the field's row
    };
    const Case cases[] = {
        // Row 6 takes 13 characters, row 10 takes 11: the next one is dropped unseen.
        {kField1Max, "12345678901234", "1234567890123 "},
        {kField2Max, "123456789012", "12345678901   "},
        {kField1Min, "-4.", "-4.           "},
        {kField1Min, "12\b", "1             "},
        // Backspace on an empty entry redraws the empty echo.
        {kField2Min, "\b", "              "},
        // Letters that do not end the entry never enter the text.
        {kField1Max, "4xk/7", "47            "},
    };
    for (const Case& c : cases) {
        // Mode 2 is used because k does not end a curve-1 entry there. None of the key lists
        // contains a terminator, so the echo is still on the screen when the keys run out.
        Entry e(reflviewProgram(), 2, c.field, c.keys);
        EXPECT_TRUE(e.stillOpen) << c.keys;
        // Rows count from 1 and are 16 pixels high, so row 6 is sampled at y = 16 * 5 + 8 = 88.
        // The sampled cell 126 is blank in all cases, as the text takes at most 13 cells, so the
        // pixel shows the background.
        const int row = fieldRow(c.field);
        // Offset 112 in the string is cell 113, because cells count from 1.
        EXPECT_EQ(e.rowText(row).substr(112, 14), c.echo) << c.keys;
        // The echo is black on yellow over all fourteen cells.
        EXPECT_EQ(e.b.con.getPixel(125 * 8 + 4, 16 * (row - 1) + 8), 14) << c.keys;
    }
}

// 0.0005 lies below the 0.0008 floor of mode 10. The refusal empties the text and waits for more
// keys instead of returning, so the script runs out.
TEST(TypedEntry, RefusedValueBlanksTheEchoAndKeepsTheEntryOpen) {
    Entry e(reflviewProgram(), 10, kField1Min, "0.0005\r");
    EXPECT_TRUE(e.stillOpen);
    EXPECT_EQ(e.b.v.st.scale1Min[10], 1.0);  // still the default
    EXPECT_EQ(e.rowText(7).substr(112, 14), "              ");
}

TEST(TypedEntry, EscapeCancelsTheEntryAndKeepsTheValue) {
    // Both ways into an entry are covered: by a click, with the text "9", and by a typed key, with
    // "39" before Escape.
    for (bool typed : {false, true}) {
        ScriptTimeline t;
        t.key("9").key("\x1b");
        Bench b(reflviewProgram(), t);
        b.v.st.hoverS2Min = 1;
        if (typed) {
            b.v.st.typedStart = 1;
            b.v.st.keyText = "3";
        }
        // The edit function is called without a catch: if Escape did not end the entry, the script
        // would run out and the exception would fail the test.
        editScale2Field(b.v);
        EXPECT_EQ(b.v.st.quitRequest, 0);
        EXPECT_EQ(b.v.st.typedStart, 0);
        EXPECT_EQ(b.v.st.scale2Min[0], -225.0);
        EXPECT_EQ(b.v.con.textForeground(), 15);
        EXPECT_EQ(b.v.con.textBackground(), 0);
    }
}

// The key that opened the entry has already been taken from the device, so it arrives through
// keyText and becomes the first character: "-" and then "5" give -5. The flag is cleared so that
// the next entry does not take the old key again.
TEST(TypedEntry, TypedStartTakesTheKeyTheLoopRead) {
    ScriptTimeline t;
    t.key("5").key("\r");
    Bench b(transviewProgram(), t);
    b.v.st.hoverS1Min = 1;
    b.v.st.typedStart = 1;
    b.v.st.keyText = "-";
    editScale1Field(b.v);
    EXPECT_EQ(b.v.st.typedStart, 0);
    EXPECT_DOUBLE_EQ(b.v.st.scale1Min[0], -5.0);
}

TEST(WheelStep, StoresAcceptedStepsAndAsksForARecompute) {
    Bench b(reflviewProgram());
    ViewerState& st = b.v.st;
    st.hoverS1Min = 1;
    // Cell 19 is two places left of the units digit at 21, so the step is 100.
    st.mouseX = xForCell(19);                           // the hundreds
    EXPECT_FALSE(wheelStepField(b.v, kField1Min, +1));  // 0 + 100 would equal Max 100
    EXPECT_EQ(st.scale1Min[0], 0.0);
    EXPECT_EQ(st.recalc, 0);
    // A refused step leaves everything as it was, including the hover flag, whereas an accepted
    // one clears the flag and sets recalc.
    EXPECT_EQ(st.hoverS1Min, 1);
    st.mouseX = xForCell(20);  // the tens
    EXPECT_TRUE(wheelStepField(b.v, kField1Min, +1));
    EXPECT_EQ(st.scale1Min[0], 10.0);
    EXPECT_EQ(st.recalc, 1);
    EXPECT_EQ(st.hoverS1Min, 0);
    // The hover flag is already 0 here, yet the step works, because the field is passed as an
    // argument.
    EXPECT_TRUE(wheelStepField(b.v, kField1Min, -1));
    EXPECT_EQ(st.scale1Min[0], 0.0);
    // On the point the step is 0: the value is stored unchanged when it still fits.
    st.mouseX = xForCell(22);
    EXPECT_TRUE(wheelStepField(b.v, kField1Min, -1));
    EXPECT_EQ(st.scale1Min[0], 0.0);

    // Mode 10: MIN steps down by 0.001 from 0.003 and stops before reaching 0.0008.
    st.displayMode = 10;
    st.scale1Min[10] = 0.003;
    // Cell 25 is the third decimal, a step of 0.001. Two steps lead from 0.003 to 0.001; a third
    // would give about 0, below the floor, and is refused. The comparisons allow 1e-12 because
    // 0.001 has no exact binary form and repeated subtraction leaves a rounding error.
    st.mouseX = xForCell(25);
    EXPECT_TRUE(wheelStepField(b.v, kField1Min, -1));
    EXPECT_TRUE(wheelStepField(b.v, kField1Min, -1));
    EXPECT_NEAR(st.scale1Min[10], 0.001, 1e-12);
    EXPECT_FALSE(wheelStepField(b.v, kField1Min, -1));
    EXPECT_NEAR(st.scale1Min[10], 0.001, 1e-12);
}

}  // namespace
