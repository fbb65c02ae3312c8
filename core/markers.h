// Marker positions on the frequency axis: the point of the active trace a marker's pixel offset
// chooses, the offset of a point, and the default markers a load starts with.
#pragma once

#include <cmath>

#include "core/rounding.h"
#include "core/sweep_data.h"
#include "core/viewer_state.h"

// The point a marker at this pixel offset stands on. Where the points are spread by index over
// the axis, (pointCount - 1) * offset / graphWidth to the nearest point with ties to even;
// otherwise the point whose place on the axis lies nearest the offset (the lower of two as near).
inline int32_t markerIndex(const ViewerState& st, const SweepData& sd, int32_t offset) {
    const Sweep& s = sd.sweep;
    if (s.count() < 1 || s.byIndex(st.axis))
        return roundHalfEven((sd.pointCount - 1) * static_cast<double>(offset) / st.graphWidth);
    const double* x = s.places(st.axis, st.graphWidth).data();
    int lo = 0;
    int hi = s.count() - 1;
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

// Puts a marker at the point its pixel offset chooses; where the points are not spread by
// index the marker then stands at that point's place.
inline void placeMarker(const ViewerState& st, const SweepData& sd, Marker& m) {
    m.index = markerIndex(st, sd, m.offset);
    const Sweep& s = sd.sweep;
    if (s.count() >= 1 && !s.byIndex(st.axis))
        m.offset =
            static_cast<int32_t>(std::floor(s.places(st.axis, st.graphWidth)[m.index] + 0.5));
}

// The pixel offset of point k on the frequency axis, where the curves draw it: spread by index,
// graphWidth * k / (pointCount - 1) to the nearest pixel, halves up; otherwise the point's place
// rounded the same way.
inline int32_t pointOffset(const ViewerState& st, const SweepData& sd, int k) {
    const Sweep& s = sd.sweep;
    if (s.count() >= 1 && !s.byIndex(st.axis))
        return static_cast<int32_t>(std::floor(s.places(st.axis, st.graphWidth)[k] + 0.5));
    const int64_t intervals = sd.pointCount - 1;
    if (intervals < 1) return 0;
    const int64_t width = static_cast<int64_t>(st.graphWidth);
    return static_cast<int32_t>((2 * width * k + intervals) / (2 * intervals));
}

// Puts a marker on point k (held within the sweep), its line where the curves draw the point.
// The point is what the marker holds from then on: where several points share a pixel column,
// each one is reached so.
inline void putMarkerOnPoint(const ViewerState& st, const SweepData& sd, int k, Marker& m) {
    const int last = sd.pointCount - 1;
    if (last < 0) return;
    m.index = k < 0 ? 0 : (k > last ? last : k);
    m.offset = pointOffset(st, sd, m.index);
}

// The default markers at their offsets, the first active, none caught.
inline void resetMarkers(ViewerState& st, const SweepData& sd) {
    st.markerCount = kDefaultMarkers;
    for (int i = 0; i < kDefaultMarkers; ++i) {
        Marker& m = st.markers[i];
        m.offset = kDefaultMarkerOffsets[i];
        m.index = markerIndex(st, sd, m.offset);
        m.grab = 0;
        m.colour = kMarkerColours[i];
    }
    st.activeMarker = 0;
}
