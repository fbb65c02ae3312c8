// The scripted device: a timeline of input on a virtual clock (see scripted_device.h).
#include "platform/scripted_device.h"

#include <utility>

// An event carrying a text (a key, a snap's name, a dropped path), due at the end so far.
ScriptTimeline& ScriptTimeline::textEvent(ScriptEvent::Kind kind, std::string text) {
    ScriptEvent e;
    e.kind = kind;
    // Every event is stamped with the end of the timeline so far, so events added without a wait
    // between them share one due time and keep the order they were added in.
    e.due = endMs;
    e.text = std::move(text);
    events.push_back(std::move(e));
    return *this;
}

ScriptTimeline& ScriptTimeline::mouse(int x, int y, int buttons) {
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Mouse;
    e.due = endMs;
    e.x = x;
    e.y = y;
    e.buttons = buttons;
    events.push_back(std::move(e));
    return *this;
}

ScriptTimeline& ScriptTimeline::wheel(int n) {
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Wheel;
    e.due = endMs;
    e.wheel = n;
    events.push_back(std::move(e));
    return *this;
}

ScriptTimeline& ScriptTimeline::key(std::string keyText) {
    return textEvent(ScriptEvent::Kind::Key, std::move(keyText));
}

ScriptTimeline& ScriptTimeline::type(std::string_view text) {
    // Each byte becomes a key event of its own, all due at the same millisecond: "ab" queues "a",
    // then "b".
    for (char c : text) key(std::string(1, c));
    return *this;
}

ScriptTimeline& ScriptTimeline::wait(int64_t ms) {
    // Zero and negative waits are ignored, so endMs never falls and the events stay sorted by due
    // time; applyDue relies on this when it stops at the first later one.
    if (ms > 0) endMs += ms;
    return *this;
}

ScriptTimeline& ScriptTimeline::snap(std::string name) {
    return textEvent(ScriptEvent::Kind::Snap, std::move(name));
}

ScriptTimeline& ScriptTimeline::drop(std::string path, std::vector<std::string> more) {
    textEvent(ScriptEvent::Kind::Drop, std::move(path));
    events.back().more = std::move(more);
    return *this;
}

ScriptedDevice::ScriptedDevice(ScriptTimeline timeline)
    : events_(std::move(timeline.events)), endMs_(timeline.endMs) {
    keyQueue_.reserve(64);
}

void ScriptedDevice::apply(const ScriptEvent& e) {
    switch (e.kind) {
        case ScriptEvent::Kind::Mouse:
            mouse_.x = e.x;
            mouse_.y = e.y;
            mouse_.buttons = e.buttons;
            pressUnread_ = e.buttons != 0;
            break;
        case ScriptEvent::Kind::Wheel:
            // The sum is unsigned so that turns either way wrap without signed overflow: -1 added
            // to 0 is stored as 0xFFFFFFFF and pollMouse returns it as -1. Polling does not reset
            // the count.
            wheelCount_ += static_cast<uint32_t>(e.wheel);
            break;
        case ScriptEvent::Kind::Key:
            if (keyHead_ == keyQueue_.size()) {
                keyQueue_.clear();  // keeps the capacity
                keyHead_ = 0;
            }
            // The queue holds positions in events_, not texts, so e must be an element of events_.
            keyQueue_.push_back(static_cast<uint32_t>(&e - events_.data()));
            break;
        case ScriptEvent::Kind::Snap:
            if (onSnap_) onSnap_(e.text);
            break;
        case ScriptEvent::Kind::Drop:
            // A drop not yet polled is replaced by a later one.
            drop_ = e.text;
            dropMore_ = e.more;
            break;
    }
}

// Applies held events in order until one of them is a press, which then waits for a poll of its
// own.
void ScriptedDevice::releaseHeldMouse() {
    while (!pressUnread_ && heldHead_ < heldMouse_.size()) apply(events_[heldMouse_[heldHead_++]]);
    if (heldHead_ == heldMouse_.size()) {
        heldMouse_.clear();
        heldHead_ = 0;
    }
}

// Returns true only when stopped by a key, with the clock at the moment the key was applied.
// Otherwise the clock stays at the last event taken, and the caller moves it on to `until`.
bool ScriptedDevice::applyDue(int64_t until, bool stopOnKey) {
    while (next_ < events_.size()) {
        const ScriptEvent& e = events_[next_];
        if (e.due > until) return false;
        // An event overdue because the clock jumped past it is applied at the present time; the
        // clock never runs backwards.
        if (e.due > clock_) clock_ = e.due;
        ++next_;
        // A press nobody has seen yet holds back the later mouse events, in their order; keys,
        // wheel turns and snaps go on at their own times (a screen that watches only the
        // keyboard must still get its keys).
        if (e.kind == ScriptEvent::Kind::Mouse && (pressUnread_ || heldHead_ < heldMouse_.size())) {
            heldMouse_.push_back(static_cast<uint32_t>(&e - events_.data()));
            continue;
        }
        apply(e);
        if (stopOnKey && e.kind == ScriptEvent::Kind::Key) return true;
    }
    return false;
}

void ScriptedDevice::enter() {
    ++calls_;
    applyDue(clock_, false);

    const int64_t stopAt = endMs_ + kGraceMs;
    if (clock_ > stopAt) {
        if (allApplied() && keysWaiting() == 0)
            throw ScriptedDeviceStop{ScriptedDeviceStop::Why::ScriptEnded,
                                     "the script ended while the program was still running"};
        if (clock_ > stopAt + kStallMs) {
            std::string what;
            if (heldHead_ < heldMouse_.size())
                what = "script line " + std::to_string(events_[heldMouse_[heldHead_]].line) +
                       " is held behind a mouse press the program never read";
            else
                what = std::to_string(keysWaiting()) + " queued key(s) were never read";
            throw ScriptedDeviceStop{ScriptedDeviceStop::Why::InputUnread,
                                     "the script ended long ago but " + what};
        }
    }

    // The count restarts whenever the clock has moved since the previous call. pollKey moves it by
    // 1 ms itself, so a loop polling keys does not reach the limit, while one that only polls the
    // mouse does.
    if (clock_ != lastClock_) {
        lastClock_ = clock_;
        sameClockCalls_ = 0;
    } else if (++sameClockCalls_ > kSpinLimit) {
        throw ScriptedDeviceStop{ScriptedDeviceStop::Why::Spinning,
                                 "the program made more than " + std::to_string(kSpinLimit) +
                                     " device calls without letting time pass"};
    }
}

MouseState ScriptedDevice::pollMouse() {
    enter();
    // Copied before the held events are released: for a click, this poll returns the press and the
    // next one the release.
    MouseState m = mouse_;
    m.wheel = static_cast<int32_t>(wheelCount_);
    pressUnread_ = false;
    ++mousePolls_;
    releaseHeldMouse();
    return m;
}

void ScriptedDevice::placeMouse(int x, int y) {
    enter();
    mouse_.x = x;
    mouse_.y = y;
}

std::string ScriptedDevice::pollKey() {
    enter();
    std::string k;
    if (keyHead_ < keyQueue_.size()) k = events_[keyQueue_[keyHead_++]].text;
    clock_ += 1;
    return k;
}

bool ScriptedDevice::keyWaiting() {
    enter();
    return keysWaiting() > 0;
}

void ScriptedDevice::sleepMs(int ms) {
    enter();
    if (ms <= 0) return;
    // A sleep of 100 ms or more ends at a key: from clock 1000, a sleep of 500 with a key due at
    // 1200 returns at 1200, the key still queued. A sleep of 99 runs its full length.
    const bool endsOnKey = ms >= 100;
    if (endsOnKey && keysWaiting() > 0) return;
    const int64_t target = clock_ + ms;
    if (applyDue(target, endsOnKey)) return;
    clock_ = target;
}

void ScriptedDevice::workedOn(uint64_t bytes) {
    constexpr uint64_t kBytesPerMs = (uint64_t{1} << 20) / kWorkMsPerMiB;
    workBytes_ += bytes;
    clock_ += static_cast<int64_t>(workBytes_ / kBytesPerMs);
    // The remainder is carried over, so many small pieces of work add up to whole milliseconds.
    workBytes_ %= kBytesPerMs;
    enter();
}

double ScriptedDevice::seconds() {
    enter();
    return static_cast<double>(clock_) / 1000.0;
}

// Does not call enter, so a drop appears only once another call has applied it. The further paths
// are set aside for pollDropMore, which must come before the next pollDrop, since that discards
// them.
std::string ScriptedDevice::pollDrop() {
    std::string d;
    d.swap(drop_);
    dropMoreTaken_.clear();
    dropMoreTaken_.swap(dropMore_);
    return d;
}

std::vector<std::string> ScriptedDevice::pollDropMore() {
    std::vector<std::string> more;
    more.swap(dropMoreTaken_);
    return more;
}
