// Presenter: incremental conversion of a page of palette indexes into 32-bit pixels.
//
// The page is walked in blocks of 32 bytes compared with the copy of the last converted page;
// a block that did not change costs a few loads. Inside a changed block each group of 8 bytes
// is converted on its own, and a group of 8 equal indexes (the flat areas that make up most of
// every screen of these programs) is filled with one colour instead of 8 lookups.
#include "platform/present.h"

#include <algorithm>
#include <cstddef>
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
      pixels_(static_cast<size_t>(kWidth) * kHeight),
      out_(pixels_.data()) {}

void Presenter::convertInto(uint32_t* pixels, int pitch) {
    if (pixels == nullptr || pitch < kWidth) {
        pixels = pixels_.data();
        pitch = kWidth;
    }
    if (pixels == out_ && pitch == outPitch_) return;
    out_ = pixels;
    outPitch_ = pitch;
    valid_ = false;
}

void Presenter::paletteOf(const Console& con, uint32_t* out256) {
    for (int i = 0; i < 256; ++i) {
        const Rgb c = con.getPaletteEntry(i);
        out256[i] = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | uint32_t{c.b};
    }
}

void Presenter::convertAll(const uint8_t* page) {
    const size_t n = static_cast<size_t>(kWidth) * kHeight;
    for (int y = 0; y < kHeight; ++y) {
        const uint8_t* src = page + static_cast<size_t>(y) * kWidth;
        uint32_t* dst = out_ + static_cast<size_t>(y) * outPitch_;
        for (int x = 0; x < kWidth; x += kGroup)
            convertGroup(load8(src + x), src + x, dst + x, palette_);
    }
    std::memcpy(last_.data(), page, n);
    valid_ = true;
}

void Presenter::addStrips(const uint64_t* mask, int y0, int y1) {
    // Runs of changed groups, gaps of fewer than kJoin groups taken in.
    constexpr int kGroups = kWidth / kGroup, kJoin = 4;
    next_.clear();
    int g = 0;
    while (g < kGroups) {
        // The next changed group from g on.
        const uint64_t rest = g % 64 == 0 ? mask[g / 64] : mask[g / 64] >> (g % 64);
        if (rest == 0) {
            g = (g / 64 + 1) * 64;
            continue;
        }
        g += __builtin_ctzll(rest);
        int end = g, gap = 0;
        for (int k = g + 1; k < kGroups && gap < kJoin; ++k) {
            if (mask[k / 64] >> (k % 64) & 1) {
                end = k;
                gap = 0;
            } else {
                ++gap;
            }
        }
        const Strip s{g * kGroup, y0, (end - g + 1) * kGroup, y1 - y0 + 1};
        int at = -1;
        for (int i : open_) {
            const Strip& t = strips_[static_cast<size_t>(i)];
            if (t.x == s.x && t.w == s.w && t.y + t.h == s.y) at = i;
        }
        if (at >= 0) {
            strips_[static_cast<size_t>(at)].h += s.h;
        } else {
            at = static_cast<int>(strips_.size());
            strips_.push_back(s);
        }
        next_.push_back(at);
        g = end + 1;
    }
    open_.swap(next_);
}

static_assert(Presenter::kMostStrips >= Presenter::kHeight / 16, "a strip per band of rows fits");

void Presenter::addRowStrip(const Strip& s) {
    if (!rowStrips_.empty()) {
        Strip& t = rowStrips_.back();
        if (t.x == s.x && t.w == s.w && t.y + t.h == s.y) {
            t.h += s.h;
            return;
        }
    }
    rowStrips_.push_back(s);
}

Presenter::Band Presenter::update(const uint8_t* page, const uint32_t* palette) {
    shown_ = nullptr;  // whatever comes next is compared with this page in full
    return compare(page, palette, nullptr, 0, 0);
}

Presenter::Band Presenter::update(const Console& con) {
    uint32_t pal[256];
    paletteOf(con, pal);
    const int p = con.visiblePage();
    // The same page of the same console as last time: only its tiles written since.
    const bool known = shown_ == &con && shownPage_ == p;
    const Band band = known ? compare(con.page(p), pal, con.tileStamps(p), con.pageStamp(p), seen_)
                            : compare(con.page(p), pal, nullptr, 0, 0);
    shown_ = &con;
    shownPage_ = p;
    seen_ = con.writeCount();
    return band;
}

Presenter::Band Presenter::compare(const uint8_t* page, const uint32_t* palette,
                                   const uint64_t* stamps, uint64_t pageStamp, uint64_t since) {
    strips_.clear();
    rowStrips_.clear();
    open_.clear();
    if (!valid_ || std::memcmp(palette, palette_, sizeof palette_) != 0) {
        std::memcpy(palette_, palette, sizeof palette_);
        convertAll(page);
        strips_.push_back({0, 0, kWidth, kHeight});
        return {0, kHeight, 0, kWidth};
    }
    static_assert(
        Console::kTileWidth == kBlock && Console::kTileHeight == 16 && Console::kTileColumns == 32,
        "a tile's row is one compared block");
    constexpr int kBandRows = 16;
    uint64_t mask[kWidth / kGroup / 64] = {};
    int bandFirst = -1, bandLast = -1;     // the changed rows of the band
    int bandLeft = kWidth, bandRight = 0;  // and their changed columns
    uint32_t blocks = 0;                   // the blocks of the band's rows that may have changed
    Band band{kHeight, 0, kWidth, 0};
    for (int y = 0; y < kHeight; ++y) {
        if (y % kBandRows == 0) {
            blocks = ~0u;
            if (stamps != nullptr && pageStamp <= since) {
                blocks = 0;
                const uint64_t* t = stamps + (y / kBandRows) * Console::kTileColumns;
                for (int k = 0; k < Console::kTileColumns; ++k)
                    blocks |= static_cast<uint32_t>(t[k] > since) << k;
            }
            if (blocks == 0) {  // nothing in these rows was written
                open_.clear();
                y += kBandRows - 1;
                continue;
            }
        }
        const size_t row = static_cast<size_t>(y) * kWidth;
        const uint8_t* src = page + row;
        uint8_t* old = last_.data() + row;
        uint32_t* dst = out_ + static_cast<size_t>(y) * outPitch_;
        int first = kWidth, last = -1;  // changed groups of this row
        for (uint32_t left = blocks; left != 0; left &= left - 1) {
            const int x = __builtin_ctz(left) * kBlock;
            if (sameBlock(src + x, old + x)) continue;
            for (int g = x; g < x + kBlock; g += kGroup) {
                const uint64_t w = load8(src + g);
                if (w == load8(old + g)) continue;
                convertGroup(w, src + g, dst + g, palette_);
                store8(old + g, w);
                if (g < first) first = g;
                last = g;
                mask[g / kGroup / 64] |= uint64_t{1} << (g / kGroup % 64);
            }
        }
        if (last >= 0) {
            if (y < band.y0) band.y0 = y;
            band.y1 = y + 1;
            if (first < band.x0) band.x0 = first;
            if (last + kGroup > band.x1) band.x1 = last + kGroup;
            if (bandFirst < 0) bandFirst = y;
            bandLast = y;
            bandLeft = std::min(bandLeft, first);
            bandRight = std::max(bandRight, last + kGroup);
        }
        if (y % kBandRows == kBandRows - 1) {
            if (bandFirst >= 0) {
                addStrips(mask, bandFirst, bandLast);
                addRowStrip({bandLeft, bandFirst, bandRight - bandLeft, bandLast - bandFirst + 1});
            } else {
                open_.clear();  // nothing below joins the band before
            }
            for (uint64_t& m : mask) m = 0;
            bandFirst = bandLast = -1;
            bandLeft = kWidth;
            bandRight = 0;
        }
    }
    if (band.empty()) return {};
    if (strips_.size() > static_cast<size_t>(kMostStrips)) strips_.swap(rowStrips_);
    return band;
}
