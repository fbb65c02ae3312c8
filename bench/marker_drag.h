// The marker redraws of a drag: the first marker moved one pixel at a time across the graph
// and back, each step placed as the main loop's drag places it and redrawn.
#pragma once

#include <benchmark/benchmark.h>

#include "core/markers.h"
#include "core/viewer.h"
#include "display/redraw.h"

inline void markerDragRedraws(benchmark::State& state, Viewer& v) {
    int offset = 100, step = 1;
    for (auto _ : state) {
        offset += step;
        if (offset == 800 || offset == 0) step = -step;
        Marker& m = v.st.markers[0];
        m.offset = offset;
        placeMarker(v.st, v.sd, m);
        markerRedraw(v);
        benchmark::ClobberMemory();
    }
}
