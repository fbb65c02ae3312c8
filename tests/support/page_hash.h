// A running hash of every page of a console, for tests that hold a long series of screens to
// the hashes recorded from them.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/console.h"

namespace support {

// hash with every page of con folded in, eight bytes at a time.
inline uint64_t foldPages(const Console& con, uint64_t hash) {
    for (int p = 0; p < Console::kPages; ++p) {
        const uint8_t* page = con.page(p);
        for (int i = 0; i < Console::kPageBytes; i += 8) {
            uint64_t w;
            std::memcpy(&w, page + i, 8);
            hash = (hash ^ w) * 0x100000001B3ull;
            hash ^= hash >> 29;
        }
    }
    return hash;
}

}  // namespace support
