// Presenter: incremental conversion of a page of palette indexes into 32-bit pixels.
//
// The page is walked in blocks of 32 bytes compared with the copy of the last converted page;
// a block that did not change costs a few loads. Inside a changed block each group of 8 bytes
// is converted on its own, and a group of 8 equal indexes (the flat areas that make up most of
// every screen of these programs) is filled with one colour instead of 8 lookups.
#include "platform/present.h"

#include <cstring>

#if !defined(__SSE2__)
#error "unchanged blocks are found with SSE2, which every x86-64 processor has"
#endif
#include <emmintrin.h>

#include "platform/console.h"

namespace {

constexpr int kGroup = 8;   // bytes converted together
constexpr int kBlock = 32;  // bytes compared together
constexpr uint64_t kEveryByte = 0x0101010101010101ull;

inline uint64_t load8(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

inline void store8(uint8_t* p, uint64_t w) {
    std::memcpy(p, &w, sizeof w);
}

// True when the kBlock bytes at a and b are equal.
inline bool sameBlock(const uint8_t* a, const uint8_t* b) {
    const __m128i e0 = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)));
    const __m128i e1 = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16)),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16)));
    return _mm_movemask_epi8(_mm_and_si128(e0, e1)) == 0xFFFF;
}

// Converts the 8 indexes of group w (as loaded from src) into dst.
inline void convertGroup(uint64_t w, const uint8_t* src, uint32_t* dst, const uint32_t* pal) {
    if (w == (w & 0xff) * kEveryByte) {
        const uint32_t c = pal[w & 0xff];
        for (int k = 0; k < kGroup; ++k) dst[k] = c;
    } else {
        for (int k = 0; k < kGroup; ++k) dst[k] = pal[src[k]];
    }
}

}  // namespace

Presenter::Presenter()
    : last_(static_cast<size_t>(kWidth) * kHeight),
      pixels_(static_cast<size_t>(kWidth) * kHeight) {}

void Presenter::paletteOf(const Console& con, uint32_t* out256) {
    for (int i = 0; i < 256; ++i) {
        const Rgb c = con.getPaletteEntry(i);
        out256[i] = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | uint32_t{c.b};
    }
}

void Presenter::convertAll(const uint8_t* page) {
    const size_t n = static_cast<size_t>(kWidth) * kHeight;
    uint32_t* dst = pixels_.data();
    for (size_t i = 0; i < n; i += kGroup)
        convertGroup(load8(page + i), page + i, dst + i, palette_);
    std::memcpy(last_.data(), page, n);
    valid_ = true;
}

Presenter::Band Presenter::update(const uint8_t* page, const uint32_t* palette) {
    if (!valid_ || std::memcmp(palette, palette_, sizeof palette_) != 0) {
        std::memcpy(palette_, palette, sizeof palette_);
        convertAll(page);
        return {0, kHeight, 0, kWidth};
    }
    Band band{kHeight, 0, kWidth, 0};
    for (int y = 0; y < kHeight; ++y) {
        const size_t row = static_cast<size_t>(y) * kWidth;
        const uint8_t* src = page + row;
        uint8_t* old = last_.data() + row;
        uint32_t* dst = pixels_.data() + row;
        int first = kWidth, last = -1;  // changed groups of this row
        for (int x = 0; x < kWidth; x += kBlock) {
            if (sameBlock(src + x, old + x)) continue;
            for (int g = x; g < x + kBlock; g += kGroup) {
                const uint64_t w = load8(src + g);
                if (w == load8(old + g)) continue;
                convertGroup(w, src + g, dst + g, palette_);
                store8(old + g, w);
                if (g < first) first = g;
                last = g;
            }
        }
        if (last >= 0) {
            if (y < band.y0) band.y0 = y;
            band.y1 = y + 1;
            if (first < band.x0) band.x0 = first;
            if (last + kGroup > band.x1) band.x1 = last + kGroup;
        }
    }
    if (band.empty()) return {};
    return band;
}

Presenter::Band Presenter::update(const Console& con) {
    uint32_t pal[256];
    paletteOf(con, pal);
    return update(con.page(con.visiblePage()), pal);
}
