// The texts and choices of the start screen and the main loop that differ between the two
// programs. Each program's table lives in its own apps/<program>/shell_tables.cpp.
#pragma once

#include "core/program.h"

struct ShellTexts {
    // Start screen: title lines (title3 is nullptr when the program has no third line), the
    // row of the second line, and the second line of the "no file" message.
    const char* title1;
    int title2Row;
    const char* title2;
    const char* title3;
    const char* noFileLine2;

    // The background of the prompt a click on a scale field prints.
    int promptBackground;
    // Milliseconds point stepping waits per step (0: no wait).
    int stepWaitMs;
};

inline const ShellTexts& shellTexts(const Program& p) {
    return *p.shell;
}
