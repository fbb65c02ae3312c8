// The progress line of a long load (see load_progress.h).
#include "shell/load_progress.h"

#include <cstdio>

std::string loadProgressText(const std::string& name, uint64_t bytes, uint64_t total) {
    constexpr uint64_t kMiB = uint64_t{1} << 20;
    char count[64];
    std::snprintf(count, sizeof count, "  %llu of %llu MB",
                  static_cast<unsigned long long>(bytes / kMiB),
                  static_cast<unsigned long long>((total + kMiB / 2) / kMiB));
    return "reading " + name + count;
}
