// GraphPages: what the graph screen's pages hold as its redraws (display/redraw.cpp) last left
// them, so that a marker redraw can set only what moving a marker changes: the columns of the
// marker lines, the readout, and nothing of the curves, whatever the number of points.
#pragma once

#include <cstdint>
#include <cstring>

struct Program;

// Everything of the state the curves are drawn from (the sweep's values aside).
struct CurveSettings {
    const Program* program = nullptr;
    int32_t displayMode = 0;
    double scale1Max = 0, scale1Min = 0, scale2Max = 0, scale2Min = 0;
    int32_t paramChoice = 0;
    int32_t showMode = 0;
    int32_t delayTrim = 0;
    int32_t graphOrigin = 0;
    double graphWidth = 0, graphHeight = 0;
    int32_t pointCount = 0;
    int32_t scanDone = 0;
    int32_t lastPoint = 0;
    bool ownFrequencies = false;

    // Equal field by field; limits that are not a number equal when their bits do.
    bool operator==(const CurveSettings& o) const {
        auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
        return program == o.program && displayMode == o.displayMode &&
               same(scale1Max, o.scale1Max) && same(scale1Min, o.scale1Min) &&
               same(scale2Max, o.scale2Max) && same(scale2Min, o.scale2Min) &&
               paramChoice == o.paramChoice && showMode == o.showMode && delayTrim == o.delayTrim &&
               graphOrigin == o.graphOrigin && same(graphWidth, o.graphWidth) &&
               same(graphHeight, o.graphHeight) && pointCount == o.pointCount &&
               scanDone == o.scanDone && lastPoint == o.lastPoint &&
               ownFrequencies == o.ownFrequencies;
    }
    bool operator!=(const CurveSettings& o) const { return !(*this == o); }
};

struct GraphPages {
    // The composition page (1) holds the background page (2) with the readout, the marker
    // lines at these offsets and the curves of these settings on it, and neither page has
    // been written since (the console's page versions).
    bool composed = false;
    CurveSettings settings;
    int32_t marker1Offset = 0;
    int32_t marker2Offset = 0;
    uint64_t compositionVersion = 0;
    uint64_t backgroundVersion = 0;
    // Page 0 as it was when the composition was copied onto it.
    uint64_t shownVersion = 0;
    // The console's layer page holds the curves of `settings` alone, every other pixel clear,
    // and has not been written since (its page version).
    bool layered = false;
    uint64_t layerVersion = 0;
};
