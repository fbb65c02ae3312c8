// The graph screen's texts and layout that belong to a program as a whole, beside what each
// display mode holds (core/program.h): the scale number pattern, the parameter row, the copy
// entry's text and the readout's range test. Each program keeps its own table in apps/; the
// drawing code in display/ reads it and holds no program-specific text of its own.
#pragma once

#include "core/program.h"

// The parameter row (row 24). A choice's text covers the 14 cells from column 113; it is
// drawn 0 on 15 while hovered, and choices 1 and 2 are drawn with it in colour 15 otherwise.
// Choice 3 shows, when not hovered, the first parameter's name at column 114 in the first
// curve's colour, "&" and the second name at column 120 in colour 1.
struct ParamRow {
    bool needsTwoPorts;      // shown only for a two-port file
    const char* choice[3];   // choices 1, 2 and 3
    const char* bothFirst;   // choice 3, first name
    const char* bothSecond;  // choice 3, second name
};

struct DisplayTables {
    const char* scalePattern;  // the scale values of the panel
    ParamRow param;
    // true: a full redraw of the panel draws the title and the display row highlighted from
    // their hover flags, and the main loop highlights them by a full redraw, which draws the
    // circuit symbols over the title's end again; false: the panel draws them plain and the
    // loop prints each highlight itself.
    bool panelDrawsHover;
    // The panel's text of the menu's first entry at column 104; the highlight prints the
    // menu's own text over it.
    const char* copyText;
    // Readout values outside what the value pattern holds print rangeText instead of digits;
    // without the range test only values that are not finite print a word of their own.
    bool rangeTested;
    double rangeLow;  // exclusive bounds of a value that gets digits
    double rangeHigh;
    const char* rangeText;
    // The 23-character reason of the error box for crossed frequency limits.
    const char* freqReason;
    // The panel note of the `b` key in a mode without a -3 dB band: two rows of at most 23
    // plain characters saying which modes have one (nullptr: a note of its own).
    const char* noBandNote[2] = {nullptr, nullptr};
};

inline const DisplayTables& displayTables(const Program& p) {
    return *p.display;
}
