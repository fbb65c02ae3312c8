// Marker positions: the sweep point a marker's pixel offset chooses.
#pragma once

#include <cmath>

#include "core/rounding.h"
#include "core/sweep_data.h"
#include "core/viewer_state.h"

// The point a marker at this pixel offset stands on: (pointCount - 1) * offset / graphWidth to
// the nearest point with ties to even, or, on a sweep of the file's own frequencies, the point
// whose place on the axis lies nearest the offset (the lower of two as near).
inline int32_t markerIndex(const ViewerState& st, const SweepData& sd, int32_t offset) {
    if (!sd.ownFrequencies)
        return roundHalfEven((sd.pointCount - 1) * static_cast<double>(offset) / st.graphWidth);
    const double* x = sd.pointX.data();
    int lo = 0;
    int hi = sd.pointCount - 1;
    while (lo < hi) {  // the first point at or right of the offset
        const int mid = lo + (hi - lo) / 2;
        if (x[mid] < offset) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    if (lo > 0 && offset - x[lo - 1] <= x[lo] - offset) --lo;
    return lo;
}

// Puts a marker at the point its pixel offset chooses; on a sweep of the file's own
// frequencies the marker then stands at that point's place.
inline void placeMarker(const ViewerState& st, const SweepData& sd, int32_t& offset,
                        int32_t& index) {
    index = markerIndex(st, sd, offset);
    if (sd.ownFrequencies) offset = static_cast<int32_t>(std::floor(sd.pointX[index] + 0.5));
}
