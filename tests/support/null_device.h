// A device with no input at all: the pointer rests at (0, 0) with no button held, no key is
// ever waiting, pauses return at once and the clock stands still. Enough for code that only
// draws, and for a screen that must be seen not to wait on the user.
#pragma once

#include <string>

#include "platform/device.h"

namespace support {

class NullDevice : public Device {
  public:
    MouseState pollMouse() override { return {}; }
    void placeMouse(int, int) override {}
    std::string pollKey() override { return {}; }
    void sleepMs(int) override {}
    double seconds() override { return 0; }
};

}  // namespace support
