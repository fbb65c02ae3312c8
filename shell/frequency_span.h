// The span of the graph's frequency axis: the limits typed into the panel's frequency rows,
// the wheel's zoom over the graph, the whole sweep again (x) and the logarithmic axis (l).
// Whatever changes the axis puts every marker back on its own point and has the graph drawn
// again; a marker whose point lies outside the span stays on it, undrawn.
#pragma once

#include "core/frequency_axis.h"
#include "core/viewer.h"

// The axis over every loaded sweep (the active file's and those beside it), with the active
// sweep's law.
FrequencyAxis wholeSweepAxis(const SweepData& sd);

// Shows `axis`: the panel's frequency rows describe it, the markers are put on their points
// again and a recompute is asked for.
void showAxis(Viewer& v, const FrequencyAxis& axis);

// After the frequency rows were typed or stepped: their limits become the axis when they are in
// order (validateScales reports them crossed otherwise).
void applyFrequencyRows(Viewer& v);

// One wheel step over the graph at pixel column x of the graph: up (+1) narrows the span to
// 0.8 of it around the frequency under the pointer, down (-1) widens it by 1 / 0.8; the span
// never passes the loaded sweeps. False when nothing changed.
bool zoomAxis(Viewer& v, double x, int direction);

// The axis of `axis`'s limits on the other law; false (and nothing changed) when the span
// reaches 0 Hz, where a logarithmic axis has no place.
bool otherAxisLaw(const FrequencyAxis& axis, FrequencyAxis& out);

// Parses "4M:6M" (hertz, optional k, M, G suffixes): false for anything else or Min >= Max.
bool parseSpan(const char* text, double& lo, double& hi);
// A frequency in hertz with an optional k, M or G (m and g too): false when it is none.
bool parseFrequency(const char* text, double& f);
