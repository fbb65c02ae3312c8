// The settings panel on the background page 2: title and circuit symbol, both scales, the
// frequency block, aperture, parameter and display rows, the menu entries and the fixed texts
// of the marker readout.
#include <string>

#include "display/circuit_symbols.h"
#include "display/display_tables.h"
#include "display/redraw.h"
#include "platform/console.h"

namespace {

constexpr int kNameCol = 103;  // titles, scale names, frequency labels
constexpr int kLabelCol = 109;
constexpr int kDivCol = 108;
constexpr int kScaleValueCol = 113;
constexpr int kFreqValueCol = 114;
constexpr const char* kFreqPattern = "#########.##";

constexpr int kTitleColour = 14;
constexpr int kLeftColour = 14;
constexpr int kRightColour = 10;
constexpr int kTextColour = 15;
constexpr int kSecondParamColour = 1;
constexpr int kMarker1Colour = 12;
constexpr int kMarker2Colour = 13;

void at(Console& con, int row, int col, const char* text) {
    con.moveTextCursor(row, col);
    con.printText(text);
}

void numberAt(Console& con, int row, int col, const char* pattern, double value) {
    con.moveTextCursor(row, col);
    con.printNumber(pattern, value);
}

void drawSymbol(Console& con, CircuitSymbol s) {
    switch (s) {
        case CircuitSymbol::SeriesC:
            drawSeriesCSymbol(con);
            break;
        case CircuitSymbol::SeriesL:
            drawSeriesLSymbol(con);
            break;
        case CircuitSymbol::ParallelC:
            drawParallelCSymbol(con);
            break;
        case CircuitSymbol::ParallelL:
            drawParallelLSymbol(con);
            break;
        case CircuitSymbol::None:
            break;
    }
}

// Max, MIN and (when shown) the value of one division of a scale, from row `row` on.
void scaleBlock(Console& con, const DisplayTables& t, int row, double max, double min, bool div) {
    con.setTextColour(kTextColour, 0);
    at(con, row, kLabelCol, "Max:");
    numberAt(con, row, kScaleValueCol, t.scalePattern, max);
    at(con, row + 1, kLabelCol, "MIN:");
    numberAt(con, row + 1, kScaleValueCol, t.scalePattern, min);
    if (div) {
        at(con, row + 2, kDivCol, "/div:");
        numberAt(con, row + 2, kScaleValueCol, t.scalePattern, (max - min) / 10);
    }
}

void frequencyBlock(Console& con, const ViewerState& st, int pointCount) {
    con.setTextColour(kTextColour, 0);
    at(con, 14, kNameCol, "freq  Max:");
    numberAt(con, 14, kFreqValueCol, kFreqPattern, st.freqMax);
    at(con, 15, kNameCol, "(Hz)  Min:");
    numberAt(con, 15, kFreqValueCol, kFreqPattern, st.freqMin);
    if (st.sweepLog == 0) {
        at(con, 16, kDivCol, "/div:");
        numberAt(con, 16, kFreqValueCol, kFreqPattern, (st.freqMax - st.freqMin) / 10);
        at(con, 17, 106, "center:");
        numberAt(con, 17, kFreqValueCol, kFreqPattern, st.center);
        at(con, 18, kDivCol, "span:");
        numberAt(con, 18, kFreqValueCol, kFreqPattern, st.span);
    }
    at(con, 20, 107, st.sweepLog == 0 ? "sweep: linear" : "sweep: log   ");
    at(con, 21, kNameCol, "meas/scan:");
    con.printText(" " + std::to_string(pointCount));
}

// The group-delay aperture in percent of the sweep.
void apertureRow(Console& con, const ViewerState& st, int pointCount) {
    const int intervals = pointCount > 1 ? pointCount - 1 : 1;
    con.setTextColour(kTextColour, 0);
    at(con, 22, 102, "delay aper:");
    con.printGeneral(st.delayAperture * 100.0 / intervals);
    con.printText("%");
}

void parameterRow(Console& con, const ViewerState& st, const ParamRow& p) {
    if (p.needsTwoPorts && st.portCount != 2) return;
    const bool hovered = st.hoverParam == 1;
    con.setTextColour(kTextColour, 0);
    at(con, 24, kNameCol, "Parameter:");
    if (st.paramChoice == kParamBoth) {
        con.setTextColour(kLeftColour, 0);
        at(con, 24, p.bothFirstCol, p.bothFirst);
        con.setTextColour(kTextColour, 0);
        at(con, 24, 118, "&");
        con.setTextColour(kSecondParamColour, 0);
        at(con, 24, 120, p.bothSecond);
        if (p.bothHovered && hovered) {
            con.setTextColour(0, kTextColour);
            at(con, 24, p.col, p.bothHovered);
        }
    } else {
        const bool lit = p.highlight && hovered;
        con.setTextColour(lit ? 0 : kTextColour, lit ? kTextColour : 0);
        at(con, 24, p.col, p.single[st.paramChoice == kParamSecond ? 1 : 0]);
    }
    con.setTextColour(kTextColour, 0);
}

void displayRow(Console& con, const ViewerState& st, const DisplayTables& t,
                const ModeDisplay& md) {
    con.setTextColour(kTextColour, 0);
    at(con, 25, 105, "display:");
    const bool lit = t.showHighlight && st.hoverShow == 1;
    con.setTextColour(lit ? 0 : kTextColour, lit ? kTextColour : 0);
    at(con, 25, t.showCol, st.showMode == 1 ? md.showFirst : md.showBoth);
    con.setTextColour(kTextColour, 0);
}

void menuEntries(Console& con, const DisplayTables& t) {
    con.setTextColour(kTextColour, 0);
    at(con, 28, 104, t.copyText);
    at(con, 38, 103, " Help ");
    at(con, 40, 103, " File Access ");
    at(con, 42, 103, " Exit ");
}

// Labels, units and coloured marker digits of the readout rows; the values come later, on
// the composition page.
void readoutTemplates(Console& con, const ModeDisplay& md) {
    static const char* const kLabels[3] = {"marker   1:", "marker   2:", "marker 2-1:"};
    for (int i = 0; i < 3; ++i) {
        const int row = 45 + i;
        con.setTextColour(kTextColour, 0);
        at(con, row, 2, kLabels[i]);
        con.printText(md.readoutTail);
        con.setTextColour(kLeftColour, 0);
        at(con, row, md.leftUnitCol, md.leftUnitText);
        con.setTextColour(kRightColour, 0);
        at(con, row, md.rightUnitCol, md.rightUnitText);
    }
    con.setTextColour(kMarker1Colour, 0);
    at(con, 45, 11, "1");
    at(con, 47, 11, "1");
    con.setTextColour(kMarker2Colour, 0);
    at(con, 46, 11, "2");
    at(con, 47, 9, "2");
    con.setTextColour(kTextColour, 0);
}

}  // namespace

void drawPanel(Viewer& v) {
    Console& con = v.con;
    const ViewerState& st = v.st;
    const DisplayTables& t = displayTables(v.prog);
    const ModeDisplay& md = modeDisplay(t, st.displayMode);
    const int m = (st.displayMode >= 0 && st.displayMode < t.modeCount) ? st.displayMode : 0;

    con.setPages(2, 0);
    // Everything below is drawn on the black of the cleared page, whatever colours the main
    // loop left in force.
    con.setTextColour(kTextColour, 0);
    con.clearScreen();

    const bool titleLit = t.titleHighlight && st.hoverMode == 1;
    con.setTextColour(titleLit ? 0 : kTitleColour, titleLit ? kTitleColour : 0);
    for (int r = 0; r < 3; ++r)
        if (md.title[r]) at(con, r + 1, kNameCol, md.title[r]);
    drawSymbol(con, md.symbol);

    con.setTextColour(kLeftColour, 0);
    at(con, 6, kNameCol, md.leftName);
    at(con, 7, kNameCol, md.leftUnit);
    scaleBlock(con, t, 6, st.scale1Max[m], st.scale1Min[m], md.divLines);

    con.setTextColour(kRightColour, 0);
    at(con, 10, kNameCol, md.rightName);
    at(con, 11, kNameCol, md.rightUnit);
    scaleBlock(con, t, 10, st.scale2Max[m], st.scale2Min[m], md.divLines);

    frequencyBlock(con, st, v.sd.pointCount);
    if (md.delayCurve) apertureRow(con, st, v.sd.pointCount);
    parameterRow(con, st, t.param);
    displayRow(con, st, t, md);
    menuEntries(con, t);
    readoutTemplates(con, md);
    con.setTextColour(kTextColour, 0);
}
