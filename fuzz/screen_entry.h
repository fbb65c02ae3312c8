// The graph screen's fuzz entry: one input is a block of settings followed by a Touchstone
// file. The file is read as the viewer reads a picked file; when the viewer would show it
// (accepted, at least 2 points) the settings are put in place the way the program's own
// fields would leave them, and the screen is drawn the ways the program draws it: full
// redraw, marker redraw, a step of the point stepping, the scale validation, a switch to
// another display mode, and the marker searches and autoscale of the keys on it. Used by the
// libFuzzer target (fuzz/screen_fuzz.cpp, built by fuzz/run_screen.sh) and by the unit tests
// that replay fuzz/screen_corpus/.
//
// Settings, one byte each unless noted (values are taken modulo their range):
//   0      bit 0 transview; bit 1 a two-port file (reflview); bit 2 showMode 1; bit 3 the
//          parameter field hovered; bit 4 the title hovered; bit 5 the display row hovered;
//          bit 6 the first scale's limits for every mode, not only the current one
//   1      displayMode
//   2      paramChoice - 1 (reflview with a one-port file always 1)
//   3      delayAperture, an entry of kApertures
//   4, 5   the first marker's offset 0 ... 800 (little endian, modulo 801)
//   6, 7   the second marker's offset
//   8, 9   the last point stepped, modulo pointCount
//   10-13  scale1Max, scale1Min, scale2Max, scale2Min: an entry of kScaleValues (0 keeps the
//          mode's default)
//   14     bit 0 scale1Min = scale1Max; bit 1 the first pair swapped; bits 2, 3 the same for
//          the second pair
//   15     the display mode switched to at the end
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "apps/programs.h"
#include "core/markers.h"
#include "core/program.h"
#include "core/viewer.h"
#include "display/redraw.h"
#include "platform/console.h"
#include "quantities/derive_sweep.h"
#include "shell/graph_keys.h"
#include "shell/load_sweep.h"
#include "tests/support/null_device.h"
#include "ui/validate.h"

namespace screen_fuzz {

constexpr size_t kSettingsBytes = 16;

// Scale limits worth trying: tiny, huge and not finite values, values the number patterns
// only just hold, and values whose difference is lost.
constexpr double kScaleValues[] = {
    0.0 /* unused: the default */,
    0.0,
    1e-300,
    -1e-300,
    1e10,
    -1e10,
    1e300,
    -1e300,
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    0.0008,
    1e9,
    1e9 - 1,
    std::numeric_limits<double>::max(),
    -std::numeric_limits<double>::max(),
    std::numeric_limits<double>::denorm_min(),
    -std::numeric_limits<double>::denorm_min(),
    1.0,
    -1.0,
    100.0,
    -100.0,
    0.001,
    1e-9,
    1e15,
    1e16,
    3.4e38,
    -3.4e38,
    1e39,
    2147483648.0,
    -2147483649.0,
    9.2233720368547758e18,
};
constexpr size_t kScaleValueCount = sizeof kScaleValues / sizeof kScaleValues[0];

constexpr int32_t kApertures[] = {
    0,    1,     2,     3,     4,     5,     7,       8,       9,          16,
    31,   48,    49,    50,    64,    100,   255,     256,     1000,       5242,
    5243, 32766, 32767, 32768, 40000, 65536, 1 << 20, 1 << 30, 2147483646, 2147483647,
};
constexpr size_t kApertureCount = sizeof kApertures / sizeof kApertures[0];

struct Settings {
    bool trans = false;
    int ports = 1;
    int showMode = 0;
    bool hoverParam = false;
    bool hoverTitle = false;
    bool hoverShow = false;
    bool allModes = false;
    int mode = 0;  // modulo the program's mode count
    int paramChoice = 1;
    int32_t aperture = 2;
    int32_t marker1 = 100;
    int32_t marker2 = 200;
    int lastPoint = 0;            // modulo pointCount
    int scale[4] = {0, 0, 0, 0};  // indexes into kScaleValues
    int relation = 0;
    int nextMode = 0;  // modulo the program's mode count
};

inline Settings decodeSettings(const uint8_t* b) {
    Settings s;
    s.trans = (b[0] & 1) != 0;
    s.ports = (b[0] & 2) != 0 ? 2 : 1;
    s.showMode = (b[0] & 4) != 0 ? 1 : 0;
    s.hoverParam = (b[0] & 8) != 0;
    s.hoverTitle = (b[0] & 16) != 0;
    s.hoverShow = (b[0] & 32) != 0;
    s.allModes = (b[0] & 64) != 0;
    s.mode = b[1];
    s.paramChoice = 1 + b[2] % 3;
    s.aperture = kApertures[b[3] % kApertureCount];
    s.marker1 = (b[4] | b[5] << 8) % 801;
    s.marker2 = (b[6] | b[7] << 8) % 801;
    s.lastPoint = b[8] | b[9] << 8;
    for (int i = 0; i < 4; ++i) s.scale[i] = static_cast<int>(b[10 + i] % kScaleValueCount);
    s.relation = b[14];
    s.nextMode = b[15];
    return s;
}

// The scales of mode m from the settings, over the mode's defaults.
inline void placeScales(ViewerState& st, const Program& prog, int m, const Settings& s) {
    const ModeDefaults& d = prog.modes[m];
    double v[4] = {d.scale1Max, d.scale1Min, d.scale2Max, d.scale2Min};
    for (int i = 0; i < 4; ++i)
        if (s.scale[i] != 0) v[i] = kScaleValues[s.scale[i]];
    for (int pair = 0; pair < 2; ++pair) {
        double& max = v[2 * pair];
        double& min = v[2 * pair + 1];
        if (s.relation & (1 << (2 * pair))) min = max;
        if (s.relation & (2 << (2 * pair))) {
            const double t = max;
            max = min;
            min = t;
        }
    }
    st.scale1Max[m] = v[0];
    st.scale1Min[m] = v[1];
    st.scale2Max[m] = v[2];
    st.scale2Min[m] = v[3];
}

// Every redraw the graph screen knows, with the given settings, on an accepted file. Returns
// false when the viewer would refuse the file.
inline bool drawWithSettings(Viewer& v, const Settings& s, const char* text, size_t size) {
    ViewerState& st = v.st;
    const Program& prog = v.prog;
    // As a load leaves the viewer: default scales and markers, then the sweep.
    resetScales(v);
    st.markers[0].offset = s.marker1;
    st.markers[1].offset = s.marker2;
    // transview refuses one-port files: its files are always two-port ones.
    const bool twoPort = s.ports == 2 || s.trans;
    if (!loadSweep(v, text, size, twoPort ? "fuzz.s2p" : "fuzz.s1p").ok) return false;
    const int count = v.sd.pointCount;

    // The settings, kept within what the program's fields allow.
    st.displayMode = s.mode % prog.modeCount;
    st.paramChoice = (!s.trans && st.portCount != 2) ? kParamFirst : s.paramChoice;
    st.showMode = s.showMode;
    st.delayAperture = s.aperture;
    st.hoverParam = s.hoverParam ? 1 : 0;
    st.hoverMode = s.hoverTitle ? 1 : 0;
    st.hoverShow = s.hoverShow ? 1 : 0;
    if (s.allModes) {
        for (int m = 0; m < prog.modeCount; ++m) placeScales(st, prog, m, s);
    } else {
        placeScales(st, prog, st.displayMode, s);
    }
    for (int i = 0; i < st.markerCount; ++i)
        st.markers[i].index = markerIndex(st, v.sd, st.markers[i].offset);

    recomputeAllPoints(prog, st, v.sd);
    fullRedraw(v);
    markerRedraw(v);

    // A step of the point stepping: only the points up to the last one stepped are present.
    st.stepping = 1;
    st.scanDone = 0;
    st.lastPoint = s.lastPoint % count;
    st.pointIdx = static_cast<int16_t>(st.lastPoint);
    prog.convertPoint(st, v.sd);
    drawMarkerReadout(v);
    drawCurves(v);
    st.stepping = 0;
    st.scanDone = 1;

    validateScales(v);

    // Another display mode, as the title's field switches it.
    st.displayMode = s.nextMode % prog.modeCount;
    recomputeAllPoints(prog, st, v.sd);
    fullRedraw(v);
    validateScales(v);

    // The marker and scale keys on that mode: the searches, the band, autoscale.
    for (MarkerSearch m : {MarkerSearch::Largest, MarkerSearch::Smallest, MarkerSearch::NextPeak,
                           MarkerSearch::NextValley})
        searchMarker(st, v.sd, m);
    placeBandMarkers(prog, st, v.sd);
    markerRedraw(v);
    autoscaleScales(prog, st, v.sd);
    validateScales(v);
    fullRedraw(v);
    return true;
}

// One fuzz input: settings, then the file's bytes. Inputs too short to hold the settings are
// passed over.
inline int runInput(const uint8_t* data, size_t size) {
    if (size < kSettingsBytes) return 0;
    const Settings s = decodeSettings(data);
    // A fresh console and viewer per input keep every input reproducible on its own. The
    // drawing never asks for input; a device with none is enough.
    support::NullDevice dev;
    auto con = std::make_unique<Console>();
    const Program& prog = s.trans ? transviewProgram() : reflviewProgram();
    auto v = std::make_unique<Viewer>(prog, *con, dev);
    drawWithSettings(*v, s, reinterpret_cast<const char*>(data + kSettingsBytes),
                     size - kSettingsBytes);
    return 0;
}

}  // namespace screen_fuzz
