// The two roundings the viewers use: a real stored into an integer goes to the nearest
// integer with halves to even; a pixel coordinate goes to the nearest pixel with halves away
// from zero.
#pragma once

#include <cmath>
#include <cstdint>

// Nearest integer, halves to even; NaN gives 0 and values beyond the 32-bit range clamp.
inline int32_t roundHalfEven(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int32_t>(std::nearbyint(v));  // default rounding mode: to nearest even
}
