// The progress line of a long load (see load_progress.h).
#include "shell/load_progress.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

std::string loadProgressText(const std::string& name, uint64_t bytes, uint64_t total) {
    constexpr uint64_t kMiB = uint64_t{1} << 20;
    char count[64];
    // With 217.6 MiB read of 217.6, this shows "217 of 218 MB", so the two numbers need not meet
    // at the end.
    std::snprintf(count, sizeof count, "  %llu of %llu MB",
                  static_cast<unsigned long long>(bytes / kMiB),
                  static_cast<unsigned long long>((total + kMiB / 2) / kMiB));
    return "reading " + name + count;
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// pace_ calls clock_, which works because the class declares clock_ before pace_.
TerminalProgress::TerminalProgress(std::string name, std::FILE* out, std::function<double()> clock)
    : name_(std::move(name)), out_(out), clock_(std::move(clock)), pace_(clock_()) {}

TerminalProgress::~TerminalProgress() {
    // A width of zero means nothing was written, so a quick load leaves the output untouched.
    if (width_ == 0) return;
    const std::string blank = "\r" + std::string(width_, ' ') + "\r";
    std::fputs(blank.c_str(), out_);
    std::fflush(out_);
}

void TerminalProgress::reached(uint64_t bytes, uint64_t total) {
    if (!pace_.due(clock_())) return;
    const std::string text = loadProgressText(name_, bytes, total);
    // The destructor blanks this many columns, so the longest text counts, not the last.
    width_ = std::max(width_, text.size());
    std::fputs(("\r" + text).c_str(), out_);
    // Without a newline the text could stay in the buffer unseen.
    std::fflush(out_);
}
