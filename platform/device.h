// Device: everything of the console that touches the outside world - showing the visible page,
// the mouse, the keyboard, pauses and a clock. The window device (SDL2) serves the real
// programs; the scripted device (platform/scripted_device.h) replays a timeline of input on a
// virtual clock for tests and the replay tool. Program code never asks which one it has.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Console;

struct MouseState {
    int x = 0;
    int y = 0;
    int wheel = 0;    // running count, up positive
    int buttons = 0;  // bit set: 1 left, 2 right, 4 middle
};

// Key texts: empty when no key is waiting; one character (Enter "\r", Escape "\x1b",
// Backspace "\b", printable ASCII); or two characters for function and cursor keys: "\0"
// followed by the PC scan code (F1 = 59 ... F10 = 68, F11 = 133, F12 = 134, Home = 71,
// Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80, PgDn = 81, Ins = 82,
// Del = 83).
namespace keys {
constexpr char kEnter = 13;
constexpr char kEscape = 27;
constexpr char kBackspace = 8;
}  // namespace keys

class Device {
  public:
    virtual ~Device() = default;
    // Every call below first shows the console's visible page if it changed since the last
    // time it was shown.
    virtual MouseState pollMouse() = 0;
    virtual void placeMouse(int x, int y) = 0;
    virtual std::string pollKey() = 0;
    // True when a key is waiting to be read; it stays waiting. A device without a keyboard
    // never has one.
    virtual bool keyWaiting() { return false; }
    // From 100 ms up the pause ends early when a key is waiting; the key stays waiting.
    virtual void sleepMs(int ms) = 0;
    // Seconds since some fixed moment.
    virtual double seconds() = 0;
    // A long piece of work that makes no other device call meanwhile - the reading of a
    // large file - tells of each part of it done, `bytes` more of its input handled (0 to show
    // what it drew). The page is shown if it changed and the window's events are taken in;
    // none of them is acted on. The scripted device moves its clock on by the time such work
    // is reckoned to take, so that a replay sees it take the same time at every run.
    virtual void workedOn(uint64_t bytes) { (void)bytes; }

    // The title of the program's window; a device without a window keeps none.
    virtual void setTitle(const std::string& title) { (void)title; }
    // The path of the last file or folder dropped on the window since the previous call, or
    // empty. Each drop is returned once; one that a screen does not take is gone.
    virtual std::string pollDrop() { return {}; }
    // The paths dropped together with the one pollDrop gave last, after it, in order (several
    // files dragged onto the window at once); each set is returned once.
    virtual std::vector<std::string> pollDropMore() { return {}; }
};
