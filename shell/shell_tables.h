// The texts and layout choices of the start screen and the main loop that differ between the
// two programs. Each program's table lives in its own apps/<program>/shell_tables.cpp.
#pragma once

#include "core/program.h"
#include "core/viewer_state.h"

struct ShellTexts {
    // Start screen: title lines (title3 is nullptr when the program has no third line), the
    // row of the second line, and the second line of the "no file" message.
    const char* title1;
    int title2Row;
    const char* title2;
    const char* title3;
    const char* noFileLine2;

    // Scale values on the panel, and the background of the prompt a click prints.
    const char* scalePattern;
    int promptBackground;

    // true: the title and the display row are highlighted by a full redraw of the panel
    // (which draws them from the hover flags); false: the loop prints them itself.
    bool highlightByRedraw;

    // The three title lines per display mode, printed by the loop (used when the loop prints
    // the title itself).
    const char* modeTitle[kMaxModes][3];

    // The parameter row: highlighted texts for choices 1..3 and their column offset from
    // panelCol; the normal texts of choices 1 and 2 (colour 15) and, for choice 3, the two
    // names printed in colours 14 and 1.
    const char* paramHighlight[3];
    int paramHighlightOffset;
    const char* paramNormal[2];
    const char* paramName1;
    const char* paramName2;
    // reflview: the parameter row exists only for two-port files.
    bool paramNeedsTwoPorts;

    // The display row printed by the loop: per display mode, for showMode 0 and 1.
    const char* showText[kMaxModes][2];

    // transview: the group-delay aperture row and the display mode that shows it (-1: none).
    int apertureMode;
    // Milliseconds point stepping waits per step (0: no wait).
    int stepWaitMs;
};

const ShellTexts& reflviewShellTexts();
const ShellTexts& transviewShellTexts();
inline const ShellTexts& shellTexts(const Program& p) {
    return isRefl(p) ? reflviewShellTexts() : transviewShellTexts();
}
