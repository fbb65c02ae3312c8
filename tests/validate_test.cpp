// Scale and range validation: the error box and its reasons, the flags, center and span, and
// transview's aperture held within 16 % of the sweep.
#include "ui/validate.h"

#include <gtest/gtest.h>

#include <string>

#include "apps/programs.h"
#include "core/viewer.h"
#include "display/display_tables.h"
#include "platform/console.h"
#include "platform/screen_text.h"
#include "platform/scripted_device.h"
#include "ui/field_tables.h"

namespace {

// The bytes are taken as unsigned so that codes from 0x80 up, such as the bar 0xB3, don't turn
// negative on their way to the converter. A converted bar takes several bytes, so the result can
// be longer than the text has cells.
std::string utf8(const std::string& cp437) {
    std::string out;
    for (unsigned char c : cp437) out += cp437ToUtf8(c);
    return out;
}

struct Bench {
    explicit Bench(const Program& p) : dev(ScriptTimeline{}), v(p, con, dev) {
        // Every test starts from the program's reset scales and a valid 1 to 5 MHz range, so a
        // check fails only where the test itself crosses a limit.
        resetScales(v);
        v.st.freqMin = 1e6;
        v.st.freqMax = 5e6;
    }
    // Cells 103..125 of a row.
    std::string box(int row) const {
        // substr counts bytes, not cells, and throws if the line is shorter than 102 bytes.
        const std::string line = screenLine(con, 0, row);
        // Columns 1..102 are blank (one byte each) on this bench.
        return line.substr(102);
    }
    // The order of these three matters: members are built in the order declared, and v is
    // constructed from con and dev.
    Console con;
    ScriptedDevice dev;
    Viewer v;
};

const char* const kErrorRow = "        Error          ";

TEST(ReasonTexts, EveryReasonIsTwentyThreeCellsAndCentred) {
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        EXPECT_EQ(std::string(displayTables(*p).freqReason), "  Freq Max < Freq Min  ");
        for (int m = 0; m < p->modeCount; ++m)
            for (const char* r : {p->modes[m].reason1, p->modes[m].reason2}) {
                const std::string s(r);
                // The texts are still in code page 437 here, one byte per cell, so size() is the
                // width on screen.
                ASSERT_EQ(s.size(), 23u) << p->name << " mode " << m << " '" << s << "'";
                const size_t lead = s.find_first_not_of(' ');
                const size_t trail = s.size() - 1 - s.find_last_not_of(' ');
                // Both counts are unsigned, so the smaller is taken from the larger; the other way
                // round the difference would wrap to a huge number.
                EXPECT_LE(lead > trail ? lead - trail : trail - lead, 1u)
                    << p->name << " mode " << m;
                EXPECT_NE(s.find(" Max < "), std::string::npos);
            }
    }
}

TEST(ReasonTexts, NameTheQuantityOfTheScale) {
    const DisplayMode* r = reflviewProgram().modes;
    // A hex escape takes in every hex digit that follows it. It ends after B3 here because z is
    // not one; a quantity starting with a digit or a to f would need its string split.
    EXPECT_EQ(std::string(r[0].reason1), "   \xB3z\xB3 Max < \xB3z\xB3 Min   ");
    EXPECT_EQ(std::string(r[10].reason1), "   \xB3z\xB3 Max < \xB3z\xB3 Min   ");
    for (int m : {2, 5, 7}) EXPECT_EQ(std::string(r[m].reason1), "     C Max < C Min     ");
    for (int m : {3, 6, 8}) EXPECT_EQ(std::string(r[m].reason1), "     L Max < L Min     ");
    for (int m : {2, 3, 5, 6}) EXPECT_EQ(std::string(r[m].reason2), "     Q Max < Q Min     ");
    for (int m : {7, 8}) EXPECT_EQ(std::string(r[m].reason2), "     R Max < R Min     ");
    EXPECT_EQ(std::string(r[1].reason1), " Re(z) Max < Re(z) Min ");
    EXPECT_EQ(std::string(r[1].reason2), " Im(z) Max < Im(z) Min ");
    const DisplayMode* t = transviewProgram().modes;
    for (int m = 0; m < 3; ++m) EXPECT_EQ(std::string(t[m].reason1), "  Gain Max < Gain Min  ");
    EXPECT_EQ(std::string(t[0].reason2), " Phase Max < Phase Min ");
    EXPECT_EQ(std::string(t[1].reason2), " Phase Max < Phase Min ");
    EXPECT_EQ(std::string(t[2].reason2), " Delay Max < Delay Min ");
}

TEST(ValidateScales, CrossedLimitsShowTheBoxWithTheLastFailingReason) {
    struct Case {
        bool refl;
        int mode;
        bool cross1, cross2, crossFreq;
        const char* reason;  // nullptr: no box
    };
    // A later failure replaces the reason of an earlier one, in the order left scale, right scale,
    // frequency. With all three crossed the box names the frequency, yet all three flags are set.
    const Case cases[] = {
        {false, 0, true, false, false, "  Gain Max < Gain Min  "},
        {false, 2, false, true, false, " Delay Max < Delay Min "},
        {false, 1, true, true, false, " Phase Max < Phase Min "},
        {false, 0, true, true, true, "  Freq Max < Freq Min  "},
        {true, 4, true, false, false, " \xB3s11\xB3 Max < \xB3s11\xB3 Min "},
        {true, 7, true, true, false, "     R Max < R Min     "},
        {true, 3, false, false, true, "  Freq Max < Freq Min  "},
        {true, 0, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        Bench b(c.refl ? reflviewProgram() : transviewProgram());
        ViewerState& st = b.v.st;
        st.displayMode = c.mode;
        // Only the limits of the mode on display are crossed, the left scale by raising Min and
        // the right one by lowering Max.
        if (c.cross1) st.scale1Min[c.mode] = st.scale1Max[c.mode] + 1;
        if (c.cross2) st.scale2Max[c.mode] = st.scale2Min[c.mode] - 0.5;
        if (c.crossFreq) std::swap(st.freqMin, st.freqMax);
        // Taken after the crossing, so the comparison below shows that bad limits are reported but
        // not repaired.
        const double s1Min = st.scale1Min[c.mode], s2Max = st.scale2Max[c.mode];
        validateScales(b.v);
        EXPECT_EQ(st.scale1Error, c.cross1 ? 1 : 0);
        EXPECT_EQ(st.scale2Error, c.cross2 ? 1 : 0);
        EXPECT_EQ(st.freqError, c.crossFreq ? 1 : 0);
        // The check changes no limit.
        EXPECT_EQ(st.scale1Min[c.mode], s1Min);
        EXPECT_EQ(st.scale2Max[c.mode], s2Max);
        if (c.reason) {
            // The screen is 128 columns wide, so three blank cells follow the 23 of the box.
            EXPECT_EQ(b.box(31), std::string(kErrorRow) + "   ");
            EXPECT_EQ(b.box(32), utf8(c.reason) + "   ");
            // Black on orange.
            EXPECT_EQ(b.con.getPixel(102 * 8 + 1, 30 * 16 + 1), 6);
        } else {
            EXPECT_EQ(b.box(31), std::string(26, ' '));
            EXPECT_EQ(b.box(32), std::string(26, ' '));
        }
        // The text colours must be white on black again whether or not a box was drawn, or later
        // text would take on the box's colours.
        EXPECT_EQ(b.con.textForeground(), 15);
        EXPECT_EQ(b.con.textBackground(), 0);
    }
}

TEST(ValidateScales, EqualLimitsAreAnErrorAndAPassingRunClearsTheFlags) {
    Bench b(transviewProgram());
    ViewerState& st = b.v.st;
    // Max is 0 here, so the three runs try Min above it, equal to it and below it.
    st.scale1Min[0] = 5;
    validateScales(b.v);
    EXPECT_EQ(st.scale1Error, 1);
    st.scale1Min[0] = 0;  // equal to Max: a scale of no height
    validateScales(b.v);
    EXPECT_EQ(st.scale1Error, 1);
    st.scale1Min[0] = -0.5;
    validateScales(b.v);
    EXPECT_EQ(st.scale1Error, 0);
    EXPECT_EQ(st.scale2Error, 0);
    EXPECT_EQ(st.freqError, 0);
}

TEST(ValidateScales, CenterAndSpanFollowTheFrequencyLimits) {
    Bench b(reflviewProgram());
    ViewerState& st = b.v.st;
    // Deliberately wrong values, to show that both are worked out anew: (1 + 5) / 2 = 3 MHz and 5
    // - 1 = 4 MHz.
    st.center = 42;
    st.span = 42;
    validateScales(b.v);
    EXPECT_EQ(st.center, 3e6);
    EXPECT_EQ(st.span, 4e6);
    st.freqMin = 9e6;  // above freqMax: still the mean and the (negative) difference
    validateScales(b.v);
    EXPECT_EQ(st.center, 7e6);
    EXPECT_EQ(st.span, -4e6);
}

TEST(ValidateScales, TransviewHoldsTheApertureWithinSixteenPercent) {
    struct Case {
        // An aperture up to the limit stays as it is and a larger one comes down to it. With 100
        // points 16 is kept although L is 15.84, so the limit in force is a whole number.
        int points, aperture, held;
    };
    // L = (8 n - 8) / 50: 64 for 401 points, 15.84 for 100, 16 for 101.
    const Case cases[] = {{401, 65, 64}, {401, 64, 64}, {401, 2, 2},   {100, 16, 16},
                          {100, 15, 15}, {100, 17, 16}, {101, 32, 16}, {101, 16, 16}};
    for (const Case& c : cases) {
        Bench b(transviewProgram());
        b.v.sd.pointCount = static_cast<int16_t>(c.points);
        b.v.st.delayAperture = c.aperture;
        validateScales(b.v);
        EXPECT_EQ(b.v.st.delayAperture, c.held) << c.points << " points, aperture " << c.aperture;
    }
    // The same field is left alone under reflview, however large.
    Bench r(reflviewProgram());
    r.v.st.delayAperture = 500;
    validateScales(r.v);
    EXPECT_EQ(r.v.st.delayAperture, 500);
}

}  // namespace
