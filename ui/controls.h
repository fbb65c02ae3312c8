// The two rules every screen's controls follow, written once.
//
// Hover: a control is drawn highlighted while the pointer is over it. Entering it sets its
// flag and draws it highlighted, leaving it clears the flag and draws it normal; nothing is
// drawn while the pointer stays on the same side.
//
// Press: a press belongs to whatever was under the pointer when a button went down, until
// every button is up again; only its owner acts on it (`Press`, core/press.h).
#pragma once

#include <cstdint>

#include "core/press.h"

template <typename Draw>
void hoverControl(int32_t& flag, bool inside, Draw draw) {
    if (inside && flag == 0) {
        flag = 1;
        draw(true);
    } else if (!inside && flag == 1) {
        flag = 0;
        draw(false);
    }
}
