#include "core/sweep_data.h"

#include "core/viewer_state.h"

namespace {

// The trace of a file of several that a choice shows: one parameter, the first where the
// choice is a pair or names one the file's ports do not hold. Filled first when it is not.
int chosenParam(Trace (&param)[2], const TraceSource* source, Sweep& sweep, int paramChoice) {
    auto usable = [&](int i) {
        Trace& t = param[i];
        t.sweep = &sweep;
        if (!t.filled && source != nullptr) source->fill(t);
        return !(t.filled && t.count() == 0);
    };
    if (paramChoice == kParamSecond && usable(1)) return 1;
    return usable(0) ? 0 : -1;
}

}  // namespace

void SweepData::show(int paramChoice) {
    if (!others.empty()) {
        shownCount = 0;
        const int i = chosenParam(param, source, sweep, paramChoice);
        if (i >= 0) {
            shownIndex[shownCount++] = i;
            param[i].leftColour = kFileColours[activeColourPlace][0];
            param[i].rightColour = kFileColours[activeColourPlace][1];
        }
        for (const std::unique_ptr<FileData>& f : others) {
            f->shownParam = chosenParam(f->param, f->source.get(), f->sweep, paramChoice);
            if (Trace* t = f->shown()) {
                t->leftColour = kFileColours[f->colourPlace][0];
                t->rightColour = kFileColours[f->colourPlace][1];
            }
        }
        return;
    }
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
