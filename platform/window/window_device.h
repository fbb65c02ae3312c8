// The SDL2 window device: a 1024 x 768 window showing the console's visible page.
#pragma once

#include <memory>
#include <string>

#include "platform/device.h"

class Console;

// Opens the window for a program; on failure (no real display, SDL fell back to its offscreen
// or dummy driver) returns nullptr and sets error to a message for the user.
std::unique_ptr<Device> openWindowDevice(const Console& con, const char* title, std::string& error);

// The same window with no limit on presents a second, for measuring what one present costs:
// every call of the device that finds the visible page changed shows it at once.
std::unique_ptr<Device> openUnpacedWindowDevice(const Console& con, const char* title,
                                                std::string& error);
