// The scripted device: input from a timeline (mouse, wheel, keys, snapshots) on a virtual
// clock, so a test or the replay tool runs either program without a window and without real
// waiting - sleepMs(3000) takes no real time.
//
// Timing. An event is due at the sum of the waits before it. The clock advances by every
// sleepMs, by 1 ms at every pollKey (so a loop that never sleeps still moves time on), and by
// kWorkMsPerMiB for every MiB of work told by workedOn (the whole milliseconds of it: reading
// a file of 50 MiB moves it on by 100 ms, whatever the machine). At
// each device call every event due at or before the clock is applied, in order; inside a
// sleep each event acts at its own due time: a snapshot is taken then, and a key queued then
// ends a sleep of 100 ms or more at that moment (the key stays queued). A mouse event sets
// what the next pollMouse reads; a mouse event with buttons down is reported by at least one
// pollMouse before a later mouse event replaces it - later mouse events wait until then, in
// their order, as the window device holds a quick click; keys, wheel turns and snaps go on at
// their own times. Keys wait in a queue until
// the program reads them, one key per pollKey. A drop waits for pollDrop, and a later drop
// replaces one not yet taken.
//
// Stopping. Once every event has been applied, no key is waiting and the clock is more than
// kGraceMs past the timeline's end, the next device call throws ScriptedDeviceStop. It is
// also thrown when a program makes kSpinLimit calls in a row without the clock moving, and
// when the clock runs kStallMs past the end while input is still unread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device.h"

struct ScriptEvent {
    enum class Kind : uint8_t { Mouse, Wheel, Key, Snap, Drop };
    Kind kind = Kind::Key;
    int64_t due = 0;                // ms of virtual time
    int x = 0, y = 0, buttons = 0;  // Mouse
    int wheel = 0;                  // Wheel: added to the running count
    std::string text;               // Key: one key text; Snap: the snapshot's name; Drop: a path
    std::vector<std::string> more;  // Drop: the paths dropped with it
    int line = 0;                   // script line it came from (0 when built in code)
};

// A timeline built in order; the builder calls mirror the script commands.
struct ScriptTimeline {
    std::vector<ScriptEvent> events;  // in due order
    int64_t endMs = 0;                // the sum of all waits

    ScriptTimeline& mouse(int x, int y, int buttons = 0);
    ScriptTimeline& wheel(int n);
    // One key text as pollKey returns it ("a", "\r", std::string("\0H", 2) ...).
    ScriptTimeline& key(std::string keyText);
    // Every character of text as one key.
    ScriptTimeline& type(std::string_view text);
    ScriptTimeline& wait(int64_t ms);
    ScriptTimeline& snap(std::string name);
    // A file or folder dropped on the window (built in code only; scripts have no such line).
    ScriptTimeline& drop(std::string path, std::vector<std::string> more = {});

  private:
    ScriptTimeline& textEvent(ScriptEvent::Kind kind, std::string text);
};

// Thrown by the device to stop the program; deliberately not a std::exception, so that no
// handler in program code mistakes it for a fault of its own.
struct ScriptedDeviceStop {
    enum class Why { ScriptEnded, Spinning, InputUnread };
    Why why;
    std::string message;
};

class ScriptedDevice : public Device {
  public:
    static constexpr int64_t kGraceMs = 1000;
    static constexpr uint64_t kSpinLimit = 10'000'000;
    static constexpr int64_t kStallMs = 600'000;
    static constexpr int64_t kWorkMsPerMiB = 2;

    // Called at the due time of every snap event with its name.
    using SnapHandler = std::function<void(const std::string& name)>;

    explicit ScriptedDevice(ScriptTimeline timeline);

    void setSnapHandler(SnapHandler handler) { onSnap_ = std::move(handler); }

    MouseState pollMouse() override;
    void placeMouse(int x, int y) override;
    std::string pollKey() override;
    // Applies the events due, like every device call, but does not move the clock.
    bool keyWaiting() override;
    void sleepMs(int ms) override;
    double seconds() override;
    // Moves the clock on for the work and applies the events due by then.
    void workedOn(uint64_t bytes) override;
    // Neither moves the clock nor applies events: a program that asks changes no timing.
    void setTitle(const std::string& title) override { title_ = title; }
    std::string pollDrop() override;
    std::vector<std::string> pollDropMore() override;

    // For tests and the replay tool.
    const std::string& title() const { return title_; }
    int64_t clockMs() const { return clock_; }
    size_t keysWaiting() const { return keyQueue_.size() - keyHead_; }
    bool allApplied() const { return next_ == events_.size() && heldHead_ == heldMouse_.size(); }
    uint64_t callCount() const { return calls_; }
    uint64_t mousePolls() const { return mousePolls_; }

  private:
    // Applies events due at or before `until`; inside a sleep (stopOnKey) returns true when a
    // key was queued, leaving the clock at its due time.
    bool applyDue(int64_t until, bool stopOnKey);
    void apply(const ScriptEvent& e);
    // Bookkeeping at the start of every device call: due events, the stop rules.
    void enter();
    // Applies the held mouse events once the press before them has been reported.
    void releaseHeldMouse();

    std::vector<ScriptEvent> events_;
    int64_t endMs_ = 0;
    size_t next_ = 0;

    int64_t clock_ = 0;
    uint64_t workBytes_ = 0;  // work told and not yet a whole millisecond
    int64_t lastClock_ = 0;
    uint64_t sameClockCalls_ = 0;
    uint64_t calls_ = 0;
    uint64_t mousePolls_ = 0;

    MouseState mouse_;
    uint32_t wheelCount_ = 0;          // wraps instead of overflowing
    bool pressUnread_ = false;         // a mouse event with buttons down not yet reported
    std::vector<uint32_t> heldMouse_;  // mouse events waiting for that report, from heldHead_
    size_t heldHead_ = 0;

    std::vector<uint32_t> keyQueue_;  // indexes of key events, read from keyHead_
    size_t keyHead_ = 0;

    SnapHandler onSnap_;
    std::string title_;
    std::string drop_;  // the last drop not yet taken
    std::vector<std::string> dropMore_, dropMoreTaken_;
};
