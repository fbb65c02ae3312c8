// A device with no screen and no input, for drawing a program's pictures without a window:
// the export of the command line. Pauses take no time and nothing is ever pressed.
#pragma once

#include <string>

#include "platform/device.h"

class NullDevice : public Device {
  public:
    MouseState pollMouse() override { return {}; }
    void placeMouse(int, int) override {}
    std::string pollKey() override { return {}; }
    void sleepMs(int) override {}
    double seconds() override { return 0; }
};
