// The settings panel on the background page: titles and circuit symbols of every mode, the
// scale and frequency blocks, the aperture, parameter and display rows, the menu and the
// readout templates with their colours.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "apps/programs.h"
#include "display/panel.h"
#include "display_fixture.h"

using display_test::Screen;

namespace {

// Cells taken by a UTF-8 text: one per character.
int cells(const std::string& s) {
    int n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a character counts once,
    // at its lead byte. "│z│" is 3 + 1 + 3 = 7 bytes but gives 3, and "Ω" is 2 bytes but gives 1.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Expect a text at (row, col) of the background page.
void expectText(const Screen& s, int row, int col, const std::string& want,
                const std::string& what = "") {
    // The length handed to the screen is in cells, not bytes. With want.size() a text holding "Ω"
    // or "│" would read further columns to its right and fail to match. Trailing spaces in the
    // wanted text count too, so they also prove that nothing older is left behind it.
    EXPECT_EQ(s.text(2, row, col, cells(want)), want)
        << "row " << row << " col " << col << " " << what;
}

// Compares characters only, not colours. A test that cares about the background of an empty cell
// has to ask for cellColours as well.
void expectBlank(const Screen& s, int row, int col, int len) {
    EXPECT_EQ(s.text(2, row, col, len), std::string(static_cast<size_t>(len), ' '))
        << "row " << row << " col " << col;
}

// Right-aligns the number with leading spaces: fixed(14, 3, 100) is seven spaces and "100.000".
// The width is a minimum, so a longer number makes the string longer instead of being cut.
std::string fixed(int width, int decimals, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
    return buf;
}

// Wanted texts of one reflview mode. The padding spaces belong to the expectation, because a
// shorter text must overwrite a longer one from the mode before. The readout is written for marker
// 1; the test derives the rows for marker 2 and the difference from it.
struct ReflMode {
    std::string row2, row3, leftName, leftUnit, rightName, rightUnit, showBoth, showFirst;
    std::string readout;  // row 45 from column 2
};

// The position in the list is the displayMode it describes, 0 to 10, so an entry can't be moved or
// inserted without renumbering. Entries 2 and 5 have the same texts, as do 3 and 6; on screen only
// the circuit symbol in title row 3 tells them apart.
const std::vector<ReflMode>& reflModes() {
    static const std::vector<ReflMode> m = {
        {" Impedance vs frequency  ", "  │z│(Ω) & arg(z)(deg)   ", " │z│ ", " (Ω) ", " arg ",
         "(deg)", " Ω,deg        ", " Ω            ",
         "marker   1:             Hz                Ω                deg "},
        {" Impedance vs frequency  ", "   Re(z)(Ω) & Im(z)(Ω)   ", "Re(z)", " (Ω) ", "Im(z)",
         "(Ω)  ", " Ω,Ω          ", " Ω            ",
         "marker   1:             Hz                Ω                Ω  "},
        {"Capacitance vs frequency ", " C & Q                   ", " C   ", "(pF) ", " Q   ",
         "(U)  ", " pF,U         ", " pF           ",
         "marker   1:             Hz                pF               U  "},
        {" Inductance vs frequency ", " L & Q                   ", " L   ", "(nH) ", " Q   ",
         "(U)  ", " nH,U         ", " nH           ",
         "marker   1:             Hz                nH               U  "},
        {"    s11 vs frequency     ", "│s11│(dB) & arg(s11)(deg)", "│s11│", "(dB) ", " arg ",
         "(deg)", " dB,deg       ", " dB           ",
         "marker   1:             Hz                dB               deg "},
        {"Capacitance vs frequency ", " C & Q                   ", " C   ", "(pF) ", " Q   ",
         "(U)  ", " pF,U         ", " pF           ",
         "marker   1:             Hz                pF               U  "},
        {" Inductance vs frequency ", " L & Q                   ", " L   ", "(nH) ", " Q   ",
         "(U)  ", " nH,U         ", " nH           ",
         "marker   1:             Hz                nH               U  "},
        {"Capacitance vs frequency ", " C & R                   ", " C   ", "(pF) ", " R   ",
         "(Ω)  ", " pF,Ω         ", " pF           ",
         "marker   1:             Hz                pF               Ω  "},
        {" Inductance vs frequency ", " L & R                   ", " L   ", "(nH) ", " R   ",
         "(Ω)  ", " nH,Ω         ", " nH           ",
         "marker   1:             Hz                nH               Ω  "},
        {"    s11 vs frequency     ", "│s11│(U) & arg(s11)(deg) ", "│s11│", " (U) ", " arg ",
         "(deg)", " U,deg        ", " U            ",
         "marker   1:             Hz                U                deg "},
        {" Impedance vs frequency  ", "    │z│(Ω)  log scale    ", " │z│ ", " (Ω) ", " arg ",
         "(deg)", " Ω,deg        ", " Ω            ",
         "marker   1:             Hz                Ω                deg "},
    };
    return m;
}

// Unlike reflview, these modes fill title row 1. The left scale name has no field because it is
// "gain" in all three modes, and the readout is reduced to its two units because the rest of the
// line is the same in each mode.
struct TransMode {
    std::string row1, row2, row3, leftUnit, rightName, rightUnit, showBoth, showFirst, leftReadout,
        rightReadout;
};

// Indexed by displayMode, 0 to 2. The readout units carry their own leading spaces: " U" is as
// wide as "dB", and "  us" as wide as "deg ", so the columns around them don't move.
const std::vector<TransMode>& transModes() {
    static const std::vector<TransMode> m = {
        {"gain & phase vs frequency", "    gain: dB scale ", "      dB & degres ", "(dB)", "phase",
         "(deg)", "dB,deg      ", "dB          ", "dB", "deg "},
        {"gain & phase vs frequency", "gain: linear scale (Unit)", "      U & degres ", "(U)",
         "phase", "(deg)", "U,deg       ", "U           ", " U", "deg "},
        {"gain & delay vs frequency", "    gain: dB scale ", "      dB & us ", "(dB)", "delay",
         "(us)", "dB,us       ", "dB          ", "dB", "  us"},
    };
    return m;
}

// The colours of the characters in one cell: everything but the background colour.
std::set<int> ink(const Screen& s, int row, int col, int background = 0) {
    // A blank cell gives an empty set, so comparing with a single colour also proves that the cell
    // has a visible character. For highlighted cells the caller passes the highlight colour as
    // background; otherwise that colour would stay in the result.
    std::set<int> c = s.cellColours(2, row, col);
    c.erase(background);
    return c;
}

// Pixels of a symbol worked out from its drawing: lines (all of them horizontal, vertical or
// diagonal) and single pixels.
struct Pixels {
    // Being a set, it takes the corners shared by joined strokes without counting them twice, and
    // the order of drawing doesn't matter.
    std::set<std::pair<int, int>> set;
    // Steps by the sign of each difference and includes both ends: (925, 39) to (927, 37) gives
    // (925, 39), (926, 38) and (927, 37). A line that isn't horizontal, vertical or at 45 degrees
    // would never meet its end point in both coordinates, and the loop would not stop. Equal ends
    // give one pixel.
    Pixels& line(int x1, int y1, int x2, int y2) {
        const int dx = (x2 > x1) - (x2 < x1), dy = (y2 > y1) - (y2 < y1);
        for (int x = x1, y = y1;; x += dx, y += dy) {
            set.insert({x, y});
            if (x == x2 && y == y2) break;
        }
        return *this;
    }
    // Joins successive points by lines, so each neighbouring pair must satisfy the rule of line().
    // Fewer than two points add nothing.
    Pixels& chain(std::vector<std::pair<int, int>> pts) {
        for (size_t i = 1; i < pts.size(); ++i)
            line(pts[i - 1].first, pts[i - 1].second, pts[i].first, pts[i].second);
        return *this;
    }
    // The shift moves the points to the right only, which lets one coil turn be repeated along a
    // wire.
    Pixels& dots(std::vector<std::pair<int, int>> pts, int shift = 0) {
        for (auto p : pts) set.insert({p.first + shift, p.second});
        return *this;
    }
};

// The capacitor's plates stand at x 915 and 917 with column 916 empty between them; a wire running
// through that gap would be an error the pixel check catches. The resistor's zigzag follows,
// swinging two pixels above and below the wire at y 39.
Pixels seriesC() {
    Pixels p;
    p.line(910, 39, 915, 39).line(915, 36, 915, 42).line(917, 42, 917, 36).line(917, 39, 925, 39);
    p.chain({{925, 39}, {927, 37}, {931, 41}, {935, 37}, {939, 41}, {943, 37}, {945, 39}})
        .line(945, 39, 949, 39);
    return p;
}

// Three turns at a pitch of 5 pixels, then the first four pixels of a fourth one: (915, 38) moved
// by 15 is (930, 38). The wire goes on at 934, right after that last arc.
Pixels seriesL() {
    Pixels p;
    p.line(910, 39, 914, 39);
    const std::vector<std::pair<int, int>> turn = {{915, 38}, {916, 37}, {917, 37}, {918, 38},
                                                   {919, 39}, {918, 40}, {918, 41}, {919, 42},
                                                   {920, 41}, {920, 40}, {919, 39}};
    p.dots(turn).dots(turn, 5).dots(turn, 10).dots({{930, 38}, {931, 37}, {932, 37}, {933, 38}});
    p.line(934, 39, 940, 39)
        .chain({{940, 39}, {942, 37}, {946, 41}, {950, 37}, {954, 41}, {958, 37}, {960, 39}});
    p.line(960, 39, 964, 39);
    return p;
}

// Two branches between the rails at x 914 and 942: the capacitor below at y 42, the resistor above
// around y 36. The resistor is traced from right to left. The right lead starts at 943 because
// (942, 39) already belongs to the rail.
Pixels parallelC() {
    Pixels p;
    p.line(910, 39, 914, 39)
        .line(914, 36, 914, 42)
        .line(914, 42, 927, 42)
        .line(927, 39, 927, 45)
        .line(929, 45, 929, 39);
    p.line(929, 42, 942, 42).line(942, 42, 942, 36);
    p.chain({{942, 36},
             {938, 36},
             {936, 34},
             {934, 36},
             {932, 38},
             {928, 34},
             {924, 38},
             {920, 34},
             {918, 36},
             {914, 36}});
    p.line(943, 39, 947, 39);
    return p;
}

// The turn is the one of the series coil moved by 4 to the right and 3 down, (915, 38) becoming
// (919, 41), which puts it on the lower branch at y 42. The single dots at (937, 35) and (919, 35)
// close the diagonal steps between the zigzag and its straight ends.
Pixels parallelL() {
    Pixels p;
    p.line(910, 39, 914, 39).line(914, 36, 914, 42).line(914, 42, 918, 42);
    const std::vector<std::pair<int, int>> turn = {{919, 41}, {920, 40}, {921, 40}, {922, 41},
                                                   {923, 42}, {922, 43}, {922, 44}, {923, 45},
                                                   {924, 44}, {924, 43}, {923, 42}};
    p.dots(turn).dots(turn, 5).dots(turn, 10).dots({{934, 41}, {935, 40}, {936, 40}, {937, 41}});
    p.line(938, 42, 942, 42)
        .line(942, 42, 942, 36)
        .line(942, 39, 946, 39)
        .line(942, 36, 938, 36)
        .dots({{937, 35}});
    p.chain({{936, 34}, {932, 38}, {928, 34}, {924, 38}, {920, 34}})
        .dots({{919, 35}})
        .line(918, 36, 914, 36);
    return p;
}

// Every pixel of the symbol area (the end of title row 3) is the ink colour exactly where
// the symbol has a pixel, and the background elsewhere.
void expectSymbol(const Screen& s, const Pixels& p, int inkColour, int background, int mode) {
    // Counts the mismatches over the whole area of 121 by 16 pixels but prints just the first
    // five, so a shifted symbol doesn't flood the log. The final check still reports the full
    // count.
    int wrong = 0;
    for (int y = 32; y <= 47; ++y)
        for (int x = 880; x <= 1000; ++x) {
            // Pixels outside the symbol are compared as well, so stray dots and remains of the
            // title text under the symbol fail the test, not just missing strokes.
            const int want = p.set.count({x, y}) ? inkColour : background;
            if (s.pixel(2, x, y) != want && ++wrong <= 5)
                ADD_FAILURE() << "mode " << mode << " pixel (" << x << ", " << y << ") is "
                              << s.pixel(2, x, y) << ", expected " << want;
        }
    EXPECT_EQ(wrong, 0) << "mode " << mode;
}

}  // namespace

TEST(DisplayPanel, ReflviewTitlesScaleNamesAndReadoutTemplatesOfEveryMode) {
    for (int m = 0; m < 11; ++m) {
        // A fresh screen for each mode, so that no text of the mode before can satisfy or spoil a
        // check.
        Screen s(reflviewProgram());
        s.v.st.displayMode = m;
        drawPanel(s.v);
        const ReflMode& e = reflModes()[static_cast<size_t>(m)];
        const std::string tag = "mode " + std::to_string(m);
        expectBlank(s, 1, 103, 26);
        expectText(s, 2, 103, e.row2, tag);
        // These six modes carry a circuit symbol in title row 3. The first six bytes of their
        // text, such as " C & Q", are plain ASCII, so substr cuts at a cell boundary; in a title
        // with "│" it could split a character.
        if (m != 2 && m != 3 && m != 5 && m != 6 && m != 7 && m != 8)
            expectText(s, 3, 103, e.row3, tag);
        else
            expectText(s, 3, 103, e.row3.substr(0, 6), tag);  // the symbol covers the rest
        // Column 108 is the sixth cell of the title and holds a letter or digit in every mode.
        // Column 103 would not do, since several titles begin with a space and the ink set would
        // be empty.
        EXPECT_EQ(ink(s, 2, 108), std::set<int>{14}) << tag;
        expectText(s, 6, 103, e.leftName, tag);
        expectText(s, 7, 103, e.leftUnit, tag);
        expectText(s, 10, 103, e.rightName, tag);
        expectText(s, 11, 103, e.rightUnit, tag);
        EXPECT_EQ(ink(s, 7, 105), std::set<int>{14}) << tag;
        EXPECT_EQ(ink(s, 11, 104), std::set<int>{10}) << tag;
        expectText(s, 25, 113, e.showBoth, tag);
        for (int row = 45; row <= 47; ++row) {
            std::string line = e.readout;
            // Both labels are 11 ASCII characters, as long as the "marker   1:" they replace, so
            // the units behind them keep their columns.
            if (row == 46) line.replace(0, 11, "marker   2:");
            if (row == 47) line.replace(0, 11, "marker 2-1:");
            expectText(s, row, 2, line, tag);
            expectBlank(s, row, 1, 1);
            // In the template column 44 holds the left unit, 61 the right unit and 26 the H of
            // "Hz". The units share the colours of their scale names, 14 on the left and 10 on the
            // right.
            EXPECT_EQ(ink(s, row, 44), std::set<int>{14}) << tag;
            EXPECT_EQ(ink(s, row, 61), std::set<int>{10}) << tag;
            EXPECT_EQ(ink(s, row, 26), std::set<int>{15}) << tag;
        }
        // Drawn again on the same screen. The one-unit text is padded to the width of the two-unit
        // text, so this also shows that the second unit is gone.
        s.v.st.showMode = 1;
        drawPanel(s.v);
        expectText(s, 25, 113, e.showFirst, tag);
    }
}

TEST(DisplayPanel, TransviewTitlesScaleNamesAndReadoutTemplatesOfEveryMode) {
    for (int m = 0; m < 3; ++m) {
        Screen s(transviewProgram());
        s.v.st.displayMode = m;
        drawPanel(s.v);
        const TransMode& e = transModes()[static_cast<size_t>(m)];
        const std::string tag = "mode " + std::to_string(m);
        expectText(s, 1, 103, e.row1, tag);
        expectText(s, 2, 103, e.row2, tag);
        expectText(s, 3, 103, e.row3, tag);
        EXPECT_EQ(ink(s, 1, 103), std::set<int>{14}) << tag;
        expectText(s, 6, 103, "gain", tag);
        expectText(s, 7, 103, e.leftUnit, tag);
        expectText(s, 10, 103, e.rightName, tag);
        expectText(s, 11, 103, e.rightUnit, tag);
        EXPECT_EQ(ink(s, 6, 103), std::set<int>{14}) << tag;
        EXPECT_EQ(ink(s, 10, 104), std::set<int>{10}) << tag;
        // The transview value starts at column 114, one further right than in reflview, whose
        // texts bring a leading space at 113.
        expectText(s, 25, 114, e.showBoth, tag);
        // With an 11-character label from column 2, this puts "Hz" at column 26 and the left unit
        // at 43 and 44. After 14 more spaces the right unit starts at 59, so column 61 is the g of
        // "deg" or the u of "  us".
        const std::string tail = "             Hz               ";
        for (int row = 45; row <= 47; ++row) {
            const char* label = row == 45   ? "marker   1:"
                                : row == 46 ? "marker   2:"
                                            : "marker 2-1:";
            expectText(s, row, 2, label + tail + e.leftReadout + "              " + e.rightReadout,
                       tag);
            EXPECT_EQ(ink(s, row, 44), std::set<int>{14}) << tag;
            EXPECT_EQ(ink(s, row, 61), std::set<int>{10}) << tag;
        }
        s.v.st.showMode = 1;
        drawPanel(s.v);
        expectText(s, 25, 114, e.showFirst, tag);
    }
}

// In "marker   1:" and "marker   2:" the digit falls on column 11. In "marker 2-1:" the 2 is at
// column 9 and the 1 at column 11, so the difference row shows both colours, 13 and 12, with the
// minus sign between them in the ordinary 15.
TEST(DisplayPanel, MarkerDigitsOfTheReadoutHaveTheMarkersColours) {
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        Screen s(*p);
        drawPanel(s.v);
        EXPECT_EQ(ink(s, 45, 11), std::set<int>{12}) << p->name;
        EXPECT_EQ(ink(s, 47, 11), std::set<int>{12}) << p->name;
        EXPECT_EQ(ink(s, 46, 11), std::set<int>{13}) << p->name;
        EXPECT_EQ(ink(s, 47, 9), std::set<int>{13}) << p->name;
        EXPECT_EQ(ink(s, 47, 10), std::set<int>{15}) << p->name;
        EXPECT_EQ(ink(s, 45, 2), std::set<int>{15}) << p->name;
    }
}

// One division is a tenth of the range: (100 - 0) / 10 = 10 and (225 + 225) / 10 = 45. "/div:"
// begins one column before "Max:" because it is one character longer, so the numbers line up from
// column 113.
TEST(DisplayPanel, ScaleBlocksWithTheirDivisions) {
    Screen r(reflviewProgram());  // mode 0: 100 / 0 and 225 / -225
    drawPanel(r.v);
    expectText(r, 6, 109, "Max:" + fixed(14, 3, 100));
    expectText(r, 7, 109, "MIN:" + fixed(14, 3, 0));
    expectText(r, 8, 108, "/div:" + fixed(14, 3, 10));
    expectText(r, 10, 109, "Max:" + fixed(14, 3, 225));
    expectText(r, 11, 109, "MIN:" + fixed(14, 3, -225));
    expectText(r, 12, 108, "/div:" + fixed(14, 3, 45));
    EXPECT_EQ(ink(r, 6, 109), std::set<int>{15});

    Screen t(transviewProgram());  // mode 0: 0 / -100 and 225 / -225
    // Only the maximum is changed, so the division has to be worked out from the current limits:
    // (12.5 + 100) / 10 = 11.25. Transview prints 13 cells with five decimals where reflview
    // prints 14 with three.
    t.v.st.scale1Max[0] = 12.5;
    drawPanel(t.v);
    expectText(t, 6, 109, "Max:" + fixed(13, 5, 12.5));
    expectText(t, 7, 109, "MIN:" + fixed(13, 5, -100));
    expectText(t, 8, 108, "/div:" + fixed(13, 5, 11.25));
    expectText(t, 12, 108, "/div:" + fixed(13, 5, 45));
}

// The missing division applies to both blocks: row 12 is blank too, although the right scale still
// runs to -225. The rows are checked from column 103, which includes the place of the label.
TEST(DisplayPanel, ReflviewLogScaleHasNoDivisionLines) {
    Screen s(reflviewProgram());
    s.v.st.displayMode = 10;
    drawPanel(s.v);
    expectText(s, 6, 109, "Max:" + fixed(14, 3, 100));
    expectText(s, 7, 109, "MIN:" + fixed(14, 3, 1));
    expectBlank(s, 8, 103, 26);
    expectText(s, 11, 109, "MIN:" + fixed(14, 3, -225));
    expectBlank(s, 12, 103, 26);
}

// For 1 to 5 MHz the division is 4 MHz / 10 = 400 kHz, the center 3 MHz and the span 4 MHz. The
// labels start at different columns so that all five numbers begin at column 114.
TEST(DisplayPanel, FrequencyBlockOfLinearAndLogarithmicSweeps) {
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        Screen s(*p);  // 401 points, 1 ... 5 MHz, linear
        drawPanel(s.v);
        expectText(s, 14, 103, "freq  Max: " + fixed(12, 2, 5e6), p->name);
        expectText(s, 15, 103, "(Hz)  Min: " + fixed(12, 2, 1e6), p->name);
        expectText(s, 16, 108, "/div: " + fixed(12, 2, 4e5), p->name);
        expectText(s, 17, 106, "center: " + fixed(12, 2, 3e6), p->name);
        expectText(s, 18, 108, "span: " + fixed(12, 2, 4e6), p->name);
        expectText(s, 20, 107, "sweep: linear", p->name);
        expectText(s, 21, 103, "meas/scan: 401", p->name);
        EXPECT_EQ(ink(s, 14, 103), std::set<int>{15});

        // The second drawing reuses the screen, so the division, center and span of the linear
        // sweep must disappear. "log" is padded to the six letters of "linear" for the same
        // reason.
        s.logSweep(801, 1.5e6, 150e6);
        drawPanel(s.v);
        expectText(s, 14, 103, "freq  Max: " + fixed(12, 2, 150e6), p->name);
        expectText(s, 15, 103, "(Hz)  Min: " + fixed(12, 2, 1.5e6), p->name);
        for (int row = 16; row <= 18; ++row) expectBlank(s, row, 102, 27);
        expectText(s, 20, 107, "sweep: log   ", p->name);
        expectText(s, 21, 103, "meas/scan: 801 ", p->name);
    }
}

TEST(DisplayPanel, TransviewDelayApertureInPercent) {
    struct Case {
        int mode, points, aperture;
        std::string text;
    };
    // The percentage is the aperture over the intervals of the sweep, one less than its points: 2
    // / 400 is 0.5%, 64 / 400 and 8 / 50 are both 16%. An empty text stands for modes without a
    // delay curve, where row 22 must be blank.
    for (const Case& c :
         {Case{2, 401, 2, "delay aper: 0.5% "}, Case{2, 401, 64, "delay aper: 16% "},
          Case{2, 51, 8, "delay aper: 16% "}, Case{0, 401, 2, ""}, Case{1, 401, 2, ""}}) {
        Screen s(transviewProgram());
        s.linearSweep(c.points, 1e6, 2e6);
        s.v.st.displayMode = c.mode;
        s.v.st.delayAperture = c.aperture;
        drawPanel(s.v);
        if (c.text.empty())
            expectBlank(s, 22, 101, 28);
        else
            expectText(s, 22, 102, c.text, std::to_string(c.aperture));
    }
}

TEST(DisplayPanel, ReflviewParameterRow) {
    Screen s(reflviewProgram());
    s.v.st.portCount = 1;
    drawPanel(s.v);
    expectBlank(s, 24, 102, 27);

    s.v.st.portCount = 2;
    // The panel draws the row plain whatever its hover flag; the highlight the main loop
    // prints over it is the same text, 0 on 15.
    struct Case {
        int choice;
        std::string text;
    };
    for (const Case& c :
         {Case{1, " s11 (input)  "}, Case{2, " s22 (output) "}, Case{3, " s11 & s22    "}}) {
        // Column 113 is the leading space of the value, so its cell shows nothing but the
        // background. Colour 0 with the flag both off and on proves that drawPanel ignores it
        // here.
        for (int hover : {0, 1}) {
            s.v.st.paramChoice = c.choice;
            s.v.st.hoverParam = hover;
            drawPanel(s.v);
            expectText(s, 24, 103, "Parameter:", std::to_string(c.choice));
            expectText(s, 24, 113, c.text, std::to_string(c.choice));
            EXPECT_EQ(s.cellColours(2, 24, 113), std::set<int>{0}) << c.choice;
        }
        // The highlight is a separate call that prints over the plain row. Column 115 is a digit
        // of the first parameter name; it must be 0 on 15 even for choice 3, whose names have
        // their own colours in the plain row.
        drawParameterValue(s.v, true);
        expectText(s, 24, 113, c.text, std::to_string(c.choice));
        EXPECT_EQ(s.cellColours(2, 24, 113), std::set<int>{15}) << c.choice;
        EXPECT_EQ(ink(s, 24, 115, 15), std::set<int>{0}) << c.choice;
    }
    // Both parameters in the colours of their left curves.
    s.v.st.paramChoice = 3;
    s.v.st.hoverParam = 0;
    drawPanel(s.v);
    expectText(s, 24, 113, " s11 & s22    ");
    // Columns 114 and 120 are the first letters of the two names, and 118 is the "&" between them.
    // The sign and the label stay in the ordinary colour 15.
    EXPECT_EQ(ink(s, 24, 114), std::set<int>{14});
    EXPECT_EQ(ink(s, 24, 118), std::set<int>{15});
    EXPECT_EQ(ink(s, 24, 120), std::set<int>{1});
    EXPECT_EQ(ink(s, 24, 103), std::set<int>{15});
}

TEST(DisplayPanel, TransviewParameterRow) {
    Screen s(transviewProgram());
    s.v.st.portCount = 1;  // transview always shows the row
    for (int choice : {1, 2, 3}) {
        s.v.st.paramChoice = choice;
        s.v.st.hoverParam = 1;  // and never highlights it
        drawPanel(s.v);
        expectText(s, 24, 103, "Parameter: ");
        expectText(s, 24, 114, choice == 1 ? "s21 " : choice == 2 ? "s12 " : "s21 & s12");
        EXPECT_EQ(ink(s, 24, 114), std::set<int>{choice == 3 ? 14 : 15});
        // Here column 113 is the last space of the label, and the value starts after it. A
        // highlight would show as a background other than 0.
        EXPECT_EQ(s.cellColours(2, 24, 113), std::set<int>{0});
    }
    // Relies on the loop ending with choice 3: column 120 is then the s of "s12", the second name,
    // in colour 1.
    EXPECT_EQ(ink(s, 24, 120), std::set<int>{1});
}

// The same flag gives opposite results: reflview turns the value to 0 on 15, space at column 113
// included, while transview keeps it in 15 on 0.
TEST(DisplayPanel, DisplayRowHighlight) {
    Screen r(reflviewProgram());
    r.v.st.hoverShow = 1;
    drawPanel(r.v);
    expectText(r, 25, 105, "display: ");
    expectText(r, 25, 113, " Ω,deg        ");
    EXPECT_EQ(r.cellColours(2, 25, 113), std::set<int>{15});
    EXPECT_EQ(ink(r, 25, 114, 15), std::set<int>{0});

    Screen t(transviewProgram());
    t.v.st.hoverShow = 1;
    drawPanel(t.v);
    expectText(t, 25, 114, "dB,deg      ");
    EXPECT_EQ(ink(t, 25, 114), std::set<int>{15});
}

TEST(DisplayPanel, MenuEntries) {
    struct Case {
        const Program* p;
        const char* copy;
    };
    // The copy entry is spelled with a capital S in one program and a small one in the other, so
    // its text belongs to the case; the remaining entries are common to both.
    for (const Case c : {Case{&reflviewProgram(), "Copy Screen to File"},
                         Case{&transviewProgram(), "Copy screen to File"}}) {
        Screen s(*c.p);
        drawPanel(s.v);
        expectText(s, 28, 104, c.copy, c.p->name);
        expectText(s, 38, 103, " Help ", c.p->name);
        expectText(s, 40, 103, " File Access ", c.p->name);
        expectText(s, 42, 103, " Exit ", c.p->name);
        EXPECT_EQ(ink(s, 40, 104), std::set<int>{15});
        // The rows between stay empty for the loop's own messages.
        for (int row : {29, 30, 31, 32, 33}) expectBlank(s, row, 102, 27);
    }
}

TEST(DisplayPanel, CircuitSymbolsPixelForPixel) {
    struct Case {
        int mode;
        Pixels pixels;
    };
    // Modes 7 and 8 reuse the parallel symbols of 5 and 6, because only the second quantity, R
    // instead of Q, differs. These are the same six modes whose title row 3 is checked only in
    // part above.
    const std::vector<Case> cases = {{2, seriesC()},   {3, seriesL()},   {5, parallelC()},
                                     {6, parallelL()}, {7, parallelC()}, {8, parallelL()}};
    for (const Case& c : cases) {
        Screen s(reflviewProgram());
        s.v.st.displayMode = c.mode;
        drawPanel(s.v);
        expectSymbol(s, c.pixels, 14, 0, c.mode);
        // Under a highlighted title: black on yellow, title rows included.
        s.v.st.hoverMode = 1;
        drawPanel(s.v);
        expectSymbol(s, c.pixels, 0, 14, c.mode);
        // The title starts at column 103 and is 25 cells wide, so the highlight ends with column
        // 127. Both sides of that edge are checked, since a bar one cell too long or too short
        // would pass the symbol check, which ends at x 1000.
        EXPECT_EQ(s.cellColours(2, 2, 128), std::set<int>{0});  // past the title's 25 cells
        EXPECT_EQ(s.cellColours(2, 2, 127), std::set<int>{14});
        EXPECT_EQ(ink(s, 2, 108, 14), std::set<int>{0});
        EXPECT_EQ(s.cellColours(2, 1, 103), std::set<int>{0});  // reflview has no row 1
    }
}

TEST(DisplayPanel, TransviewTitleNeverHighlights) {
    Screen s(transviewProgram());
    s.v.st.hoverMode = 1;
    drawPanel(s.v);
    // The title's row 2 begins with a space in mode 0, so this cell shows the background alone.
    EXPECT_EQ(s.cellColours(2, 2, 103), std::set<int>{0});
    EXPECT_EQ(ink(s, 1, 103), std::set<int>{14});
}

TEST(DisplayPanel, LeavesPageTwoAsWorkPageWithTextColourFifteen) {
    Screen s(reflviewProgram());
    s.con.setPages(0, 0);
    // Leaves an inverted text colour behind, to prove that drawPanel sets its own. The marker
    // pixels are set right after the page change that selects their page, because setPixel draws
    // on the work page.
    s.con.setTextColour(0, 15);  // colours a highlight left in force
    s.con.setPixel(500, 500, 12);
    s.con.setPages(2, 0);
    s.con.setPixel(1000, 700, 12);
    drawPanel(s.v);
    EXPECT_EQ(s.con.workPage(), 2);
    EXPECT_EQ(s.con.visiblePage(), 0);
    EXPECT_EQ(s.con.textForeground(), 15);
    EXPECT_EQ(s.pixel(2, 1000, 700), 0);  // the page was cleared
    EXPECT_EQ(s.pixel(0, 500, 500), 12);  // the visible page was not touched
    // An empty cell just left of the scale names. It must be 0, not the background 15 that was in
    // force before the call.
    EXPECT_EQ(s.cellColours(2, 6, 102), std::set<int>{0});
}
