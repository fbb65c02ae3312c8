// Scale and range validation with its error box.
#pragma once

#include "core/viewer.h"

void validateScales(Viewer& v);
