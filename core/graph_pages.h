// GraphPages: what the graph screen's pages hold as its redraws (display/redraw.cpp) last left
// them, so that a marker redraw can set only what moving a marker changes: the columns of the
// marker lines, the readout, and nothing of the curves, whatever the number of points.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/frequency_axis.h"
#include "core/sweep_data.h"
#include "core/viewer_state.h"

struct Program;

// Everything the curves are drawn from: the traces (each by the version of its quantities),
// the axis, the scales, the view and the geometry. Made by one function (curveKey,
// display/redraw.cpp) and compared byte for byte, so that whatever it holds takes part.
struct CurveKey {
    CurveKey() { std::memset(static_cast<void*>(this), 0, sizeof *this); }
    // Copied byte for byte, the padding too, so that copies compare equal.
    CurveKey(const CurveKey& o) { std::memcpy(static_cast<void*>(this), &o, sizeof *this); }
    CurveKey& operator=(const CurveKey& o) {
        std::memcpy(static_cast<void*>(this), &o, sizeof *this);
        return *this;
    }
    const Program* program;
    int32_t view;
    int32_t displayMode;
    double scales[4];
    int32_t showMode;
    int32_t axisLabels;
    FrequencyAxis axis;
    int32_t graphOrigin;
    double graphWidth, graphHeight;
    int32_t scanDone;
    int32_t lastPoint;
    int32_t traceCount;
    uint64_t traceVersions[kMaxShownTraces + kMaxFiles + 1];
    int32_t difference;

    bool operator==(const CurveKey& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
    bool operator!=(const CurveKey& o) const { return !(*this == o); }
};

struct GraphPages {
    // The composition page (1) holds the background page (2) with the readout, the marker
    // lines at these offsets and the curves of these settings on it, and neither page has
    // been written since (the console's page versions).
    bool composed = false;
    CurveKey settings;
    // The marker lines' offsets on the composition page.
    int32_t markerOffsets[kMaxMarkers] = {};
    int32_t markerCount = 0;
    uint64_t compositionVersion = 0;
    uint64_t backgroundVersion = 0;
    // Page 0 as it was when the composition was copied onto it.
    uint64_t shownVersion = 0;
    // The console's layer page holds the curves of `layerKey` alone, every other pixel clear,
    // and has not been written since (its page version).
    bool layered = false;
    uint64_t layerVersion = 0;
    CurveKey layerKey;
};
