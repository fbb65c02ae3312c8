// A device with no input at all: the pointer rests at (0, 0) with no button held, no key is
// ever waiting, pauses return at once and the clock stands still. Enough for code that only
// draws, and for a screen that must be seen not to wait on the user. It is the program's own
// device of the command line's export.
#pragma once

#include "platform/null_device.h"

namespace support {

using NullDevice = ::NullDevice;

}  // namespace support
