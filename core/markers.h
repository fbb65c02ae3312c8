// Marker positions: the sweep point under a marker's pixel offset.
#pragma once

#include "core/rounding.h"
#include "core/sweep_data.h"
#include "core/viewer_state.h"

// (pointCount - 1) * offset / graphWidth, to the nearest point with ties to even.
inline int32_t markerIndex(const ViewerState& st, const SweepData& sd, int32_t offset) {
    return roundHalfEven((sd.pointCount - 1) * static_cast<double>(offset) / st.graphWidth);
}
