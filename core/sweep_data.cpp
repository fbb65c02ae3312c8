#include "core/sweep_data.h"

#include "core/viewer_state.h"

void SweepData::show(int paramChoice) {
    shownCount = 0;
    if (paramChoice == kParamFirst || paramChoice == kParamBoth) shownIndex[shownCount++] = 0;
    if (paramChoice == kParamSecond || paramChoice == kParamBoth) shownIndex[shownCount++] = 1;
    for (int i = 0; i < shownCount; ++i) {
        Trace& t = shown(i);
        t.sweep = &sweep;
        if (!t.filled && source != nullptr) source->fill(t);
        t.leftColour = kTraceColours[i][0];
        t.rightColour = kTraceColours[i][1];
    }
}
