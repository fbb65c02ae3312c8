// The help screen of each program.
#pragma once

#include "core/viewer.h"

// Draws the help page on the work page (the visible page 0) and waits until it is left.
void showHelp(Viewer& v);

// One text of a help page: printed from (row, col) in a palette colour on black.
struct HelpLine {
    int row;
    int col;
    int colour;
    const char* text;
};

// A program's help page, drawn in the order of its lines; the exit item is common to both.
struct HelpPage {
    const HelpLine* lines;
    int count;
};
