// A device for the fuzz targets: the loading and the drawing never ask for input.
#pragma once

#include <string>

#include "platform/device.h"

class NoInputDevice : public Device {
  public:
    MouseState pollMouse() override { return {}; }
    void placeMouse(int, int) override {}
    std::string pollKey() override { return {}; }
    void sleepMs(int) override {}
    double seconds() override { return 0; }
};
