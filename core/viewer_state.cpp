/*
 * Zeroes hover flags in the caller's ViewerState in place, leaving wheel counts and any held press
 * untouched.
 */
#include "core/viewer_state.h"

void clearHoverFlags(ViewerState& st) {
    st.hoverMode = st.hoverS1Max = st.hoverS1Min = st.hoverS2Max = st.hoverS2Min = 0;
    st.hoverParam = st.hoverShow = st.hoverCopy = st.hoverHelp = 0;
    st.hoverFileAccess = st.hoverExit = st.hoverAperture = 0;
    st.hoverVelocity = st.hoverWindow = 0;
}
