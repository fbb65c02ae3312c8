// The decade ladder of a logarithmic axis from lo to hi: a line at every value 1 ... 9 times a
// power of ten strictly above lo and up to and including hi, in colour 9 at the powers of ten
// and colour 8 otherwise. Limits that are equal, crossed, not positive or not finite give no
// lines.
#pragma once

#include <functional>

void decadeLadder(double lo, double hi, const std::function<void(double value, int colour)>& line);
