// Running one polling loop of the program on a scripted device.
#pragma once

#include "platform/scripted_device.h"

namespace support {

// True when the loop returned; false when the script ran out with the loop still waiting.
template <typename Loop>
bool returnsBeforeScriptEnds(Loop&& loop) {
    try {
        loop();
        return true;
    } catch (const ScriptedDeviceStop&) {
        return false;
    }
}

}  // namespace support
