// The progress of a long load, as the start screen and the export show it: "reading
// coupler.s16p  120 of 217 MB", first once the load has taken kProgressAfterSeconds and
// then again every kProgressEverySeconds, so that a file read in a moment shows nothing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "shell/load_sweep.h"

constexpr double kProgressAfterSeconds = 0.1;
constexpr double kProgressEverySeconds = 0.25;

// The line shown: the file's name and the MB (of 2^20 bytes) read of its whole, the part read
// rounded down and the whole to the nearest.
std::string loadProgressText(const std::string& name, uint64_t bytes, uint64_t total);

// When the progress of a load started at `start` (seconds) is shown next.
class ProgressPace {
  public:
    explicit ProgressPace(double start) : next_(start + kProgressAfterSeconds) {}
    // True when the line is due at `now`: the next is then due kProgressEverySeconds later.
    bool due(double now) {
        if (now < next_) return false;
        next_ = now + kProgressEverySeconds;
        shown_ = true;
        return true;
    }
    // True once the line has been shown.
    bool shown() const { return shown_; }

  private:
    double next_;
    bool shown_ = false;
};

// Seconds of the steady clock.
double steadySeconds();

// The progress of a long load on a terminal: the line rewritten in place ("\r" before it) and
// wiped when the watcher goes, so that what is written next stands alone. The pace starts at
// the watcher's making; `clock` tells the seconds.
class TerminalProgress : public LoadWatcher {
  public:
    TerminalProgress(std::string name, std::FILE* out,
                     std::function<double()> clock = steadySeconds);
    ~TerminalProgress() override;
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    void reached(uint64_t bytes, uint64_t total) override;

  private:
    const std::string name_;
    std::FILE* const out_;
    const std::function<double()> clock_;
    ProgressPace pace_;
    size_t width_ = 0;  // the longest line written
};
