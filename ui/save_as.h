// The Save As dialog and the BMP copy of the screen.
#pragma once

#include <string>

#include "core/viewer.h"

void saveAsDialog(Viewer& v);
// Writes fileName + ".bmp" from the work page; a failure is shown on the screen.
void copyScreenToBmp(Viewer& v);

// What the dialog of each program does differently.
struct SaveAsTexts {
    const char* typeText;  // the type shown after "     type :", ten cells
    int pollMs;            // pause of each pass of the dialog loop
};

// A name the dialog lets the user type: 1 to 41 of 0-9 A-Z a-z _, so the picture always
// lands in the current directory.
bool isBmpBaseName(const std::string& name);
