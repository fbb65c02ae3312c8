#include "core/sweep_data.h"

#include "core/viewer_state.h"

void SweepData::show(int paramChoice) {
    int chosen[kMaxShownTraces];
    int count = 0;
    if (paramChoice == kParamFirst || paramChoice == kParamBoth) chosen[count++] = 0;
    if (paramChoice == kParamSecond || paramChoice == kParamBoth) chosen[count++] = 1;
    // A parameter the file's ports do not hold has no values: it is not shown.
    shownCount = 0;
    for (int i = 0; i < count; ++i) {
        Trace& t = param[chosen[i]];
        t.sweep = &sweep;
        if (!t.filled && source != nullptr) source->fill(t);
        if (t.filled && t.count() == 0) continue;
        t.leftColour = kTraceColours[shownCount][0];
        t.rightColour = kTraceColours[shownCount][1];
        shownIndex[shownCount++] = chosen[i];
    }
}
