// The Save As dialog and the copy of the screen it asks for: a BMP picture, or a PNG picture
// when the name typed ends in ".png".
#pragma once

#include <string>

#include "core/viewer.h"

void saveAsDialog(Viewer& v);
// Writes the picture of fileName (pictureFileName) from the work page. A failure is shown on
// the screen; a picture written is named in markerNote, for the caller to draw.
void copyScreenToBmp(Viewer& v);

// What the dialog of each program does differently.
struct SaveAsTexts {
    const char* typeText;     // the type shown after "     type :", ten cells: a BMP picture
    const char* pngTypeText;  // the same for a name that saves a PNG picture
    int pollMs;               // pause of each pass of the dialog loop
};

// A name the dialog lets the user type: 1 to 41 of 0-9 A-Z a-z _ - ., not starting with a
// point, so the picture always lands in the current directory as a plain file.
bool isBmpBaseName(const std::string& name);

// True for a name that saves a PNG picture: one ending in ".png" (in either letter case) after
// at least one other character.
bool savesPng(const std::string& name);
// The file a name saves: itself where it ends in ".png" or ".bmp" (in either letter case,
// after at least one other character), else the name and ".bmp".
std::string pictureFileName(const std::string& name);
