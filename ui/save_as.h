// The Save As dialog and the BMP copy of the screen.
#pragma once

#include "core/viewer.h"

void saveAsDialog(Viewer& v);
// Writes fileName + ".bmp" from the work page; a failure is shown on the screen.
void copyScreenToBmp(Viewer& v);
