// The graph screen's texts and layout that differ between the two viewers: titles, scale names
// and units, the display row, the parameter row, the readout templates, fields and number
// patterns. Each program keeps its own table (apps/reflview, apps/transview); the drawing code
// in display/ reads it and holds no program-specific text of its own.
#pragma once

#include "core/program.h"

// The small circuit drawn after the title of the component modes.
enum class CircuitSymbol { None, SeriesC, SeriesL, ParallelC, ParallelL };

// A number printed in the readout: first column and printNumber pattern.
struct ReadoutField {
    int col;
    const char* pattern;
};

// Blanks over a readout value field whose point is not present yet.
struct BlankField {
    int col;
    int width;
};

// Everything the graph screen shows for one display mode.
struct ModeDisplay {
    // Title rows 1, 2 and 3 at column 103; nullptr where the program prints nothing.
    const char* title[3];
    CircuitSymbol symbol;

    // Scale names and units: left scale rows 6 and 7, right scale rows 10 and 11.
    const char* leftName;
    const char* leftUnit;
    const char* rightName;
    const char* rightUnit;
    bool divLines;    // the "/div:" lines under both scales
    bool logLeft;     // the left scale and its grid lines are logarithmic
    bool delayCurve;  // the right curve is the group delay, trimmed by the aperture

    // The display row's value for showMode 0 (both curves) and 1 (the first only).
    const char* showBoth;
    const char* showFirst;

    // Readout rows 45 ... 47: the template from column 13 on (the label comes before it),
    // the units printed over it in the curves' colours, and the value fields.
    const char* readoutTail;
    const char* leftUnitText;
    int leftUnitCol;
    const char* rightUnitText;
    int rightUnitCol;
    ReadoutField leftField;
    ReadoutField rightField;
    BlankField leftBlank;
    BlankField rightBlank;
};

// The parameter row (row 24).
struct ParamRow {
    bool needsTwoPorts;     // shown only for a two-port file
    int col;                // column of a single choice
    const char* single[2];  // texts of choice 1 and choice 2
    bool highlight;         // a single choice is drawn 0 on 15 while hovered
    int bothFirstCol;       // choice 3: the first parameter in colour 14 ...
    const char* bothFirst;
    const char* bothSecond;   // ... and the second at column 120 in colour 1
    const char* bothHovered;  // choice 3 while hovered, 0 on 15; nullptr: no highlight
};

struct DisplayTables {
    const ModeDisplay* modes;  // one per display mode, modeCount of the program
    int modeCount;
    bool titleHighlight;       // the title is drawn 0 on 14 while hovered
    const char* scalePattern;  // the scale values of the panel
    ParamRow param;
    int showCol;           // column of the display row's value
    bool showHighlight;    // the display row's value is drawn 0 on 15 while hovered
    const char* copyText;  // the menu's first entry
    // Readout values outside what the value pattern holds print rangeText instead of digits
    // (reflview); otherwise only values that are not finite print a word of their own.
    bool rangeTested;
    double rangeLow;  // exclusive bounds of a value that gets digits
    double rangeHigh;
    const char* rangeText;
};

const DisplayTables& reflviewDisplayTables();
const DisplayTables& transviewDisplayTables();

inline const DisplayTables& displayTables(const Program& p) {
    return isRefl(p) ? reflviewDisplayTables() : transviewDisplayTables();
}

// The display mode's entry, for any value of displayMode (an out-of-range mode reads mode 0).
inline const ModeDisplay& modeDisplay(const DisplayTables& t, int mode) {
    return t.modes[(mode >= 0 && mode < t.modeCount) ? mode : 0];
}
