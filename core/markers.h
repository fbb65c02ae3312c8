// Marker positions: the sweep point a marker's pixel offset chooses, and the offset of a
// point a marker is put on from the keyboard.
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

// The pixel offset of point k on the frequency axis, where the curves draw it:
// graphWidth * k / (pointCount - 1) to the nearest pixel, halves up, or, on a sweep of the
// file's own frequencies, the point's place rounded the same way.
inline int32_t pointOffset(const ViewerState& st, const SweepData& sd, int k) {
    if (sd.ownFrequencies) return static_cast<int32_t>(std::floor(sd.pointX[k] + 0.5));
    const int64_t intervals = sd.pointCount - 1;
    if (intervals < 1) return 0;
    const int64_t width = static_cast<int64_t>(st.graphWidth);
    return static_cast<int32_t>((2 * width * k + intervals) / (2 * intervals));
}

// Puts a marker on point k (held within the sweep), its line where the curves draw the point.
// The point is what the marker holds from then on: where several points share a pixel column,
// each one is reached so.
inline void putMarkerOnPoint(const ViewerState& st, const SweepData& sd, int k, int32_t& offset,
                             int32_t& index) {
    const int last = sd.pointCount - 1;
    if (last < 0) return;
    index = k < 0 ? 0 : (k > last ? last : k);
    offset = pointOffset(st, sd, index);
}
