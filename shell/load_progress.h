// The progress of a long load, as the start screen and the export show it: "reading
// coupler.s16p  120 of 217 MB", first once the load has taken kProgressAfterSeconds and
// then again every kProgressEverySeconds, so that a file read in a moment shows nothing.
#pragma once

#include <cstdint>
#include <string>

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
