// The settings panel on the background page 2: title and circuit symbol, both scales, the
// frequency block, aperture, parameter and display rows, the menu entries and the fixed texts
// of the marker readout. The rows that change under the pointer are drawn by the functions
// the main loop's highlighting uses too.
#include "display/panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/port_choices.h"
#include "display/circuit_symbols.h"
#include "display/display_tables.h"
#include "display/graph_views.h"
#include "display/legend.h"
#include "display/redraw.h"
#include "platform/console.h"

namespace {

constexpr int kLabelCol = 109;
constexpr int kDivCol = 108;
constexpr int kFreqValueCol = 114;
constexpr const char* kFreqPattern = "#########.##";
constexpr int kValueCells = 14;      // the parameter and display values
constexpr int kReadoutNameCol = 67;  // the parameter of the readout's values

constexpr int kTitleColour = 14;
constexpr int kLeftColour = 14;
constexpr int kRightColour = 10;
constexpr int kTextColour = 15;
constexpr int kSecondParamColour = 1;
constexpr int kMarker1Colour = 12;
constexpr int kMarker2Colour = 13;
constexpr int kNoteColour = 6;  // the background of the error box and the save note

void at(Console& con, int row, int col, const char* text) {
    con.moveTextCursor(row, col);
    con.printText(text);
}

void numberAt(Console& con, int row, int col, const char* pattern, double value) {
    con.moveTextCursor(row, col);
    con.printNumber(pattern, value);
}

// The colours of a row that is drawn lit (0 on `lit`) or plain (`plain` on 0).
void rowColours(Console& con, bool lit, int plain, int litBackground) {
    con.setTextColour(lit ? 0 : plain, lit ? litBackground : 0);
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
void scaleBlock(Viewer& v, int row, double max, double min, bool div) {
    Console& con = v.con;
    con.setTextColour(kTextColour, 0);
    at(con, row, kLabelCol, "Max:");
    drawScaleValue(v, row, max, false);
    at(con, row + 1, kLabelCol, "MIN:");
    drawScaleValue(v, row + 1, min, false);
    if (div) {
        at(con, row + 2, kDivCol, "/div:");
        drawScaleValue(v, row + 2, (max - min) / 10, false);
    }
}

void frequencyBlock(Console& con, const ViewerState& st, int pointCount) {
    con.setTextColour(kTextColour, 0);
    at(con, 14, kPanelTitleCol, "freq  Max:");
    numberAt(con, 14, kFreqValueCol, kFreqPattern, st.freqMax);
    at(con, 15, kPanelTitleCol, "(Hz)  Min:");
    numberAt(con, 15, kFreqValueCol, kFreqPattern, st.freqMin);
    if (!st.axis.log) {
        at(con, 16, kDivCol, "/div:");
        numberAt(con, 16, kFreqValueCol, kFreqPattern, (st.freqMax - st.freqMin) / 10);
        at(con, 17, 106, "center:");
        numberAt(con, 17, kFreqValueCol, kFreqPattern, st.center);
        at(con, 18, kDivCol, "span:");
        numberAt(con, 18, kFreqValueCol, kFreqPattern, st.span);
    }
    at(con, 20, 107, st.sweepLog == 0 ? "sweep: linear" : "sweep: log   ");
    at(con, 21, kPanelTitleCol, "meas/scan:");
    con.printText(" " + std::to_string(pointCount));
}

}  // namespace

void drawFrequencyValue(Viewer& v, int row, double value, bool lit) {
    rowColours(v.con, lit, kTextColour, 15);
    numberAt(v.con, row, kFreqValueCol, kFreqPattern, value);
}

namespace {

void apertureRow(Viewer& v) {
    v.con.setTextColour(kTextColour, 0);
    at(v.con, kPanelApertureRow, 102, "delay aper:");
    drawApertureValue(v, false);
}

// The row's highlight is printed over it by the main loop, from the hover flag.
void parameterRow(Viewer& v) {
    const ParamRow& p = displayTables(v.prog).param;
    if (p.needsTwoPorts && v.st.portCount < 2) return;
    v.con.setTextColour(kTextColour, 0);
    at(v.con, kPanelParamRow, kPanelTitleCol, "Parameter:");
    drawParameterValue(v, false);
}

void displayRow(Viewer& v, bool hoverShown) {
    v.con.setTextColour(kTextColour, 0);
    at(v.con, kPanelDisplayRow, 105, "display:");
    drawDisplayValue(v, hoverShown && v.st.hoverShow == 1);
}

// Whether the active file keeps within the limit lines, where there are any.
void limitsRow(Viewer& v) {
    const SweepData& sd = v.sd;
    if (v.limits.empty() || sd.shownCount < 1 || !graphView(v.st).limitLines) return;
    const Trace& t = sd.active();
    const int n = std::min(t.count(), static_cast<int>(sd.pointCount));
    const bool pass = checkLimits(v.limits, t.sweep->read.data(), t.q1.data(), n).pass;
    v.con.setTextColour(kTextColour, 0);
    at(v.con, kPanelLimitsRow, 105, "limits:");
    v.con.setTextColour(pass ? kTextColour : kMarkerColours[0], 0);
    at(v.con, kPanelLimitsRow, 113, pass ? "PASS" : "FAIL");
}

void menuEntries(Viewer& v) {
    v.con.setTextColour(kTextColour, 0);
    at(v.con, kMenuCopy.row, kPanelTitleCol + 1, displayTables(v.prog).copyText);
    for (const MenuEntry* e : {&kMenuHelp, &kMenuFileAccess, &kMenuExit})
        drawMenuEntry(v, *e, false);
}

// The choice of the parameter field of a file of more than two ports.
PortChoice shownChoice(const Viewer& v) {
    return portChoice(v.prog, v.st.portCount, v.st.portChoice);
}

// The first title row of a file of more than two ports: the parameters shown and the ports,
// centred in the title's 25 cells.
std::string manyPortTitle(const Viewer& v) {
    constexpr size_t kTitleCells = 25;
    const std::string text =
        portChoiceName(shownChoice(v)) + " of " + std::to_string(v.st.portCount) + " ports";
    const size_t left = text.size() < kTitleCells ? (kTitleCells - text.size()) / 2 : 0;
    std::string row = std::string(left, ' ') + text;
    row.resize(kTitleCells, ' ');
    return row;
}

// Labels, units and coloured marker digits of the readout rows (and, for a file of more than
// two ports, the name of the parameter their values are of); the values come later, on the
// composition page.
void readoutTemplates(const Viewer& v, Console& con, const ReadoutLayout& r) {
    if (v.st.portCount > 2) {
        const PortChoice c = shownChoice(v);
        con.setTextColour(kTextColour, 0);
        for (int row = 45; row <= 47; ++row)
            at(con, row, kReadoutNameCol, parameterName(c.row, c.col).c_str());
    }
    static const char* const kLabels[3] = {"marker   1:", "marker   2:", "marker 2-1:"};
    for (int i = 0; i < 3; ++i) {
        const int row = 45 + i;
        con.setTextColour(kTextColour, 0);
        at(con, row, 2, kLabels[i]);
        con.printText(r.tail);
        con.setTextColour(kLeftColour, 0);
        at(con, row, r.leftUnitCol, r.leftUnitText);
        con.setTextColour(kRightColour, 0);
        at(con, row, r.rightUnitCol, r.rightUnitText);
    }
    con.setTextColour(kMarker1Colour, 0);
    at(con, 45, 11, "1");
    at(con, 47, 11, "1");
    con.setTextColour(kMarker2Colour, 0);
    at(con, 46, 11, "2");
    at(con, 47, 9, "2");
    con.setTextColour(kTextColour, 0);
}

// The parameters the curves show as a title row names them: one ("s22", "s10,10"), or a pair
// written spaced as the parameter field writes it ("s11 & s22") and close ("s11&s22").
struct ShownNames {
    std::string spaced;
    std::string close;
};

ShownNames shownNames(const Viewer& v) {
    const SweepData& sd = v.sd;
    if (sd.shownCount < 1) {
        const std::string first = parameterName(v.prog.shown[0].row, v.prog.shown[0].col);
        return {first, first};
    }
    const std::string a = parameterName(sd.shown(0).row, sd.shown(0).col);
    if (sd.shownCount < 2) return {a, a};
    const std::string b = parameterName(sd.shown(1).row, sd.shown(1).col);
    return {a + " & " + b, a + "&" + b};
}

// The row with each mention of `first` made `name`; with `once`, a mention after the first
// that stands in brackets is left out with them ("arg(s11)" reads "arg").
std::string namedRow(const std::string& row, const std::string& first, const std::string& name,
                     bool once) {
    std::string out;
    size_t from = 0;
    bool named = false;
    for (size_t at = row.find(first); at != std::string::npos; at = row.find(first, from)) {
        const size_t end = at + first.size();
        const bool bracketed =
            at > from && row[at - 1] == '(' && end < row.size() && row[end] == ')';
        if (once && named && bracketed) {
            out += row.substr(from, at - 1 - from);
            from = end + 1;
            continue;
        }
        out += row.substr(from, at - from) + name;
        from = end;
        named = true;
    }
    return out + row.substr(from);
}

// A title row of the mode as the screen shows it. The tables write the rows for the program's
// first parameter; a row that names it names the parameters shown instead, centred in the
// row's cells as the tables centre theirs: every mention where that fits, else the first only,
// a pair written close where spaced it does not fit, and the bare "s" where nothing else does
// (a file of that many ports names the pair in its first row).
std::string titleRow(const Viewer& v, const char* row) {
    constexpr size_t kTitleCells = 25;
    const std::string text = row;
    const std::string first = parameterName(v.prog.shown[0].row, v.prog.shown[0].col);
    const ShownNames shown = shownNames(v);
    if (shown.spaced == first || text.find(first) == std::string::npos) return text;
    for (const std::string& name : {shown.spaced, shown.close, std::string("s")}) {
        for (const bool once : {false, true}) {
            const std::string named = namedRow(text, first, name, once);
            const size_t lead = named.find_first_not_of(' ');
            const size_t last = named.find_last_not_of(' ');
            const std::string words =
                lead == std::string::npos ? "" : named.substr(lead, last - lead + 1);
            if (words.size() > kTitleCells) continue;
            std::string centred = std::string((kTitleCells - words.size()) / 2, ' ') + words;
            centred.resize(kTitleCells, ' ');
            return centred;
        }
    }
    return text;
}

}  // namespace

// True while the files are shown as their difference with the memory (a mode with a
// logarithmic first scale shows none).
bool differenceTitle(const Viewer& v) {
    return v.st.difference == 1 && v.sd.memory && !v.prog.mode(v.st.displayMode).logLeft;
}

void drawPanelTitle(Viewer& v, bool lit) {
    const DisplayMode& md = v.prog.mode(v.st.displayMode);
    rowColours(v.con, lit, kTitleColour, kTitleColour);
    for (int r = 0; r < 3; ++r) {
        // The difference view says so in the first row; a file of more than two ports names
        // the parameter shown there.
        if (r == 0 && differenceTitle(v))
            at(v.con, kPanelTitleRow, kPanelTitleCol, "       difference        ");
        else if (r == 0 && v.st.portCount > 2)
            at(v.con, kPanelTitleRow, kPanelTitleCol, manyPortTitle(v).c_str());
        else if (md.title[r])
            at(v.con, kPanelTitleRow + r, kPanelTitleCol, titleRow(v, md.title[r]).c_str());
    }
    drawSymbol(v.con, md.symbol);
}

void drawScaleValue(Viewer& v, int row, double value, bool lit) {
    rowColours(v.con, lit, kTextColour, kTextColour);
    numberAt(v.con, row, kPanelValueCol, displayTables(v.prog).scalePattern, value);
}

namespace {

// The aperture in percent as the general number format writes it, with as many of its
// significant digits as fit the row's cells before the "%" at the screen's right edge (an
// aperture of 2 on 2006 points is 0.0997506234413965...%).
std::string aperturePercentText(double percent) {
    constexpr size_t kCells = 128 - kPanelValueCol;  // the number's, the "%" takes the last
    std::string text = formatGeneral(percent);
    for (int digits = 15; text.size() > kCells && digits > 0; --digits) {
        char buf[32];
        std::snprintf(buf, sizeof buf, " %.*g", digits, percent);
        text = buf;
    }
    return text;
}

}  // namespace

void drawApertureValue(Viewer& v, bool lit) {
    Console& con = v.con;
    const int intervals = v.sd.pointCount > 1 ? v.sd.pointCount - 1 : 1;
    rowColours(con, lit, kTextColour, kTextColour);
    con.moveTextCursor(kPanelApertureRow, kPanelValueCol + 1);
    con.printText(std::string(12, ' '));
    con.moveTextCursor(kPanelApertureRow, kPanelValueCol);
    con.printText(aperturePercentText(v.st.delayAperture * 100.0 / intervals) + "%");
}

void drawParameterValue(Viewer& v, bool lit) {
    Console& con = v.con;
    const ParamRow& p = displayTables(v.prog).param;
    const int choice = v.st.paramChoice;
    const int row = kPanelParamRow;
    if (v.st.portCount > 2) {
        const PortChoice c = shownChoice(v);
        const std::string name = portChoiceName(c);
        std::string text = " " + name;
        text.resize(kValueCells, ' ');
        rowColours(con, lit, kTextColour, kTextColour);
        at(con, row, kPanelValueCol, text.c_str());
        if (!lit && c.pair) {
            // The two names in their curves' colours, as for a two-port file.
            const std::string first = parameterName(c.row, c.col);
            const std::string second = parameterName(c.row2, c.col2);
            const int between = static_cast<int>(name.size() - first.size() - second.size());
            con.setTextColour(kLeftColour, 0);
            at(con, row, kPanelValueCol + 1, first.c_str());
            con.setTextColour(kSecondParamColour, 0);
            at(con, row, kPanelValueCol + 1 + static_cast<int>(first.size()) + between,
               second.c_str());
        }
        con.setTextColour(kTextColour, 0);
        return;
    }
    if (lit || choice != kParamBoth) {
        rowColours(con, lit, kTextColour, kTextColour);
        const int i = choice == kParamBoth ? 2 : (choice == kParamSecond ? 1 : 0);
        at(con, row, kPanelValueCol, p.choice[i]);
    } else {
        con.setTextColour(kTextColour, 0);
        at(con, row, kPanelValueCol, std::string(kValueCells, ' ').c_str());
        con.setTextColour(kLeftColour, 0);
        at(con, row, kPanelValueCol + 1, p.bothFirst);
        con.setTextColour(kTextColour, 0);
        at(con, row, kPanelValueCol + 5, "&");
        con.setTextColour(kSecondParamColour, 0);
        at(con, row, kPanelValueCol + 7, p.bothSecond);
    }
    con.setTextColour(kTextColour, 0);
}

void drawDisplayValue(Viewer& v, bool lit) {
    const DisplayMode& md = v.prog.mode(v.st.displayMode);
    rowColours(v.con, lit, kTextColour, kTextColour);
    at(v.con, kPanelDisplayRow, kPanelValueCol, v.st.showMode == 1 ? md.showFirst : md.showBoth);
    v.con.setTextColour(kTextColour, 0);
}

void drawMenuEntry(Viewer& v, const MenuEntry& entry, bool lit) {
    rowColours(v.con, lit, kTextColour, kTextColour);
    at(v.con, entry.row, kPanelTitleCol, entry.text);
}

void drawErrorBox(Viewer& v) {
    const ViewerState& st = v.st;
    if (!st.scale1Error && !st.scale2Error && !st.freqError && !st.timeFieldError) return;
    const DisplayMode& md = v.prog.mode(st.displayMode);
    const char* reason = st.timeFieldError == 1 ? " velocity: 0.1 to 1     "
                         : st.timeFieldError    ? " window: 0 to 20        "
                         : st.freqError         ? displayTables(v.prog).freqReason
                         : st.scale2Error       ? md.reason2
                                                : md.reason1;
    v.con.setTextColour(0, kNoteColour);
    at(v.con, kPanelErrorRow, kPanelTitleCol, "        Error          ");
    at(v.con, kPanelErrorRow + 1, kPanelTitleCol, reason);
    v.con.setTextColour(kTextColour, 0);
}

void drawSaveFailedNote(Viewer& v) {
    if (!v.st.saveFailed) return;
    v.con.setTextColour(0, kNoteColour);
    at(v.con, kPanelNoteRow, kPanelTitleCol, "     Save failed       ");
    at(v.con, kPanelNoteRow + 1, kPanelTitleCol, " picture not written   ");
    v.con.setTextColour(kTextColour, 0);
}

void drawMarkerNote(Viewer& v) {
    const std::string* note = v.st.markerNote;
    if (note[0].empty() && note[1].empty()) return;
    v.con.setTextColour(0, kNoteColour);
    for (int i = 0; i < 2; ++i) {
        std::string row = note[i].substr(0, kPanelNoteWidth);
        row.resize(kPanelNoteWidth, ' ');
        at(v.con, kPanelMarkerNoteRow + i, kPanelTitleCol, row.c_str());
    }
    v.con.setTextColour(kTextColour, 0);
}

namespace {

// The work page cleared to black, but for the graph area when it lies on the page: the
// background of the curves or of the chart is filled over it next, and filling it black first
// would only write it twice.
void clearAroundGraph(Console& con, const ViewerState& st) {
    const double x0 = st.graphOrigin, y0 = st.graphOrigin;
    const double x1 = x0 + st.graphWidth, y1 = y0 + st.graphHeight;
    if (!(x0 >= 1 && y0 >= 1 && x1 >= x0 && y1 >= y0 && x1 < Console::kWidth - 1.5 &&
          y1 < Console::kHeight - 1.5)) {
        con.clearScreen();
        return;
    }
    // The area's pixels as its fill rounds them (halves up).
    const int64_t xa = std::llround(x0), xb = std::llround(x1);
    const int64_t ya = std::llround(y0), yb = std::llround(y1);
    const double right = Console::kWidth - 1, bottom = Console::kHeight - 1;
    con.fillBox(0, 0, right, static_cast<double>(ya - 1), 0);
    con.fillBox(0, static_cast<double>(yb + 1), right, bottom, 0);
    con.fillBox(0, static_cast<double>(ya), static_cast<double>(xa - 1), static_cast<double>(yb),
                0);
    con.fillBox(static_cast<double>(xb + 1), static_cast<double>(ya), right,
                static_cast<double>(yb), 0);
    con.moveTextCursor(1, 1);
}

}  // namespace

void drawPanel(Viewer& v) {
    Console& con = v.con;
    const ViewerState& st = v.st;
    const DisplayTables& t = displayTables(v.prog);
    const DisplayMode& md = v.prog.mode(st.displayMode);
    const int m = (st.displayMode >= 0 && st.displayMode < v.prog.modeCount) ? st.displayMode : 0;

    con.setPages(2, 0);
    // Everything below is drawn on the black of the cleared page, whatever colours the main
    // loop left in force.
    con.setTextColour(kTextColour, 0);
    clearAroundGraph(con, st);

    drawPanelTitle(v, t.panelDrawsHover && st.hoverMode == 1);

    con.setTextColour(kLeftColour, 0);
    at(con, kPanelScale1Row, kPanelTitleCol, md.leftName);
    at(con, kPanelScale1Row + 1, kPanelTitleCol, md.leftUnit);
    scaleBlock(v, kPanelScale1Row, st.scale1Max[m], st.scale1Min[m], md.divLines);

    con.setTextColour(kRightColour, 0);
    at(con, kPanelScale2Row, kPanelTitleCol, md.rightName);
    at(con, kPanelScale2Row + 1, kPanelTitleCol, md.rightUnit);
    scaleBlock(v, kPanelScale2Row, st.scale2Max[m], st.scale2Min[m], md.divLines);

    frequencyBlock(con, st, v.sd.pointCount);
    if (md.delayCurve) apertureRow(v);
    parameterRow(v);
    displayRow(v, t.panelDrawsHover);
    limitsRow(v);
    menuEntries(v);
    readoutTemplates(v, con, md.readout);
    drawLegend(v);
    con.setTextColour(kTextColour, 0);
}
