/*
 * Copies the program table's default limits into the state's per-mode arrays, whose length
 * kMaxModes bounds the loop.
 */
#include "core/viewer.h"

void resetScales(Viewer& v) {
    for (int m = 0; m < v.prog.modeCount && m < kMaxModes; ++m) {
        v.st.scale1Max[m] = v.prog.modes[m].scale1Max;
        v.st.scale1Min[m] = v.prog.modes[m].scale1Min;
        v.st.scale2Max[m] = v.prog.modes[m].scale2Max;
        v.st.scale2Min[m] = v.prog.modes[m].scale2Min;
    }
}
