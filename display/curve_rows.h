// The pixel rows of a curve's values on a linear vertical scale, worked out four values at a
// time: the step of every full redraw and marker redraw that costs in proportion to the
// number of points. Kept inline: called out of line once per block of a sweep, the marker
// redraw of a long sweep measured about 5 % slower.
#pragma once

#include <cfloat>
#include <cstdint>
#include <limits>

#if !defined(__SSE2__)
#error "the curve rows are worked out with SSE2, which every x86-64 processor has"
#endif
#include <emmintrin.h>

#include "platform/console.h"

namespace curve_rows {

struct Lanes {
    __m128d floatMax, floatMin, inf, minusInf, half;
    __m128 top, bottom, offset, factor;
    __m128i none;
};

// toFloat of two values: beyond the float range, infinite.
inline __m128 toFloats(Lanes l, __m128d a) {
    __m128d m = _mm_cmpgt_pd(a, l.floatMax);
    a = _mm_or_pd(_mm_and_pd(m, l.inf), _mm_andnot_pd(m, a));
    m = _mm_cmplt_pd(a, l.floatMin);
    a = _mm_or_pd(_mm_and_pd(m, l.minusInf), _mm_andnot_pd(m, a));
    return _mm_cvtpd_ps(a);
}

// The rows of the four values at v.
inline void fourRows(Lanes l, const double* v, int32_t* out) {
    const __m128 u = _mm_movelh_ps(toFloats(l, _mm_loadu_pd(v)), toFloats(l, _mm_loadu_pd(v + 2)));
    __m128 y = _mm_add_ps(l.top, _mm_sub_ps(l.offset, _mm_mul_ps(u, l.factor)));
    y = _mm_min_ps(l.bottom, y);  // y > bottom ? bottom : y, a NaN kept
    y = _mm_max_ps(l.top, y);     // y < top ? top : y, a NaN kept
    const __m128i nan = _mm_castps_si128(_mm_cmpunord_ps(y, y));
    const __m128i lo = _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(y), l.half));
    const __m128i hi = _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(y, y)), l.half));
    const __m128i r = _mm_unpacklo_epi64(lo, hi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_or_si128(_mm_and_si128(nan, l.none), _mm_andnot_si128(nan, r)));
}

}  // namespace curve_rows

// The row of each of n values: the value in single precision (beyond the float range,
// infinite), y = top + (offset - value * factor) in single precision, y held within
// top .. bottom, then rounded as drawLine rounds it (y + 0.5 in double, truncated);
// Console::kNoPixel where y is not a number. top and bottom must lie on the page.
inline void linearScaleRows(const double* values, int n, float top, float bottom, float offset,
                            float factor, int32_t* out) {
    using namespace curve_rows;
    const double inf = std::numeric_limits<double>::infinity();
    const Lanes l{_mm_set1_pd(FLT_MAX), _mm_set1_pd(-FLT_MAX),
                  _mm_set1_pd(inf),     _mm_set1_pd(-inf),
                  _mm_set1_pd(0.5),     _mm_set1_ps(top),
                  _mm_set1_ps(bottom),  _mm_set1_ps(offset),
                  _mm_set1_ps(factor),  _mm_set1_epi32(Console::kNoPixel)};
    int i = 0;
    for (; i + 4 <= n; i += 4) fourRows(l, values + i, out + i);
    // The last one to three values go through the same four lanes.
    if (i < n) {
        double v[4] = {0, 0, 0, 0};
        int32_t r[4];
        for (int k = 0; i + k < n; ++k) v[k] = values[i + k];
        fourRows(l, v, r);
        for (int k = 0; i + k < n; ++k) out[i + k] = r[k];
    }
}
