// The pixel rows of a curve's values on a linear vertical scale, worked out four values at a
// time: the step of every full redraw and marker redraw that costs in proportion to the
// number of points.
#pragma once

#include <cstdint>

// The row of each of n values: the value in single precision (beyond the float range,
// infinite), y = top + (offset - value * factor) in single precision, y held within
// top .. bottom, then rounded as drawLine rounds it (y + 0.5 in double, truncated);
// Console::kNoPixel where y is not a number. top and bottom must lie on the page.
void linearScaleRows(const double* values, int n, float top, float bottom, float offset,
                     float factor, int32_t* out);
