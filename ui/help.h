// The help screen of each program.
#pragma once

#include "core/viewer.h"

// Draws the help page on the work page (the visible page 0) and waits until it is left.
void showHelp(Viewer& v);
