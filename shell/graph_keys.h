// The graph screen's marker and scale keys, and the steps behind them, which draw nothing, so
// that the export of the command line can take the same steps before it draws its picture.
//
// Keys (the texts pollKey gives): Tab makes the next marker of the list the active one (after
// the last, the first); Right and Left move the active marker by one point, PgUp and PgDn by a
// tenth of the sweep (up: towards higher frequencies), Home and End to the first and the last
// point; `p` and `v` put it on the largest and the smallest value of the first quantity of the
// parameter the readout shows, `P` and `V` on the next local peak and valley right of it (past
// the last point the search goes on from the first); `b` puts the first and second marker on
// the edges of the mode's -3 dB band; `a` sets both scales of the mode to round limits that
// hold the values shown, `A` gives them back their defaults (neither acts in a view without
// scales, the Smith chart); `L` turns the axis labels of the curves view on and off
// (display/axis_labels.h; it does nothing in a view without them, the Smith chart). Letters are
// read as the characters they type, so Caps Lock turns `p` into `P`.
#pragma once

#include <string>

#include "core/viewer.h"

enum class GraphKeyEffect {
    NotOurs,  // not one of these keys
    Markers,  // markers, the readout or the note changed: a marker redraw shows them
    Scales,   // the scales changed and were checked: a recompute and full redraw follow
    Labels,   // the axis labels were turned on or off: the same recompute and redraw show it
    None,     // a key of these that does nothing here
};

class Console;
// The palette entries of markers 3 to 8.
void setMarkerPalette(Console& con);
// Acts on one key of the graph screen.
GraphKeyEffect graphKey(Viewer& v, const std::string& key);

// The points the curves show now: every point of the sweep once it has all been read.
int shownPointCount(const ViewerState& st, const SweepData& sd);

// The points of the active trace that lie inside the frequency axis's span, from .. to, of the
// first n (from > to: none); every one of them while the axis spans the whole sweep. The
// searches, the band and autoscale look at these only.
void pointsInSpan(const ViewerState& st, const SweepData& sd, int n, int& from, int& to);
// Puts the marker of the list at index `marker` on point k (held within the sweep) and makes it
// the active marker.
void moveMarker(ViewerState& st, const SweepData& sd, int marker, int k);

enum class MarkerSearch { Largest, Smallest, NextPeak, NextValley };
// Moves the active marker as the search finds on the first quantity; false, with a note, when
// the curve holds no finite value.
bool searchMarker(ViewerState& st, const SweepData& sd, MarkerSearch search);

// Puts the first marker on the lower and the second on the upper edge of the current mode's
// -3 dB band.
// A side the curve never reaches keeps its marker, and the note says which it is; in a mode
// without a band the note says which modes have one. False when either edge was not found.
// On success the note reads the bandwidth and the Q of bandFigures.
bool placeBandMarkers(const Program& prog, ViewerState& st, const SweepData& sd);

// The -3 dB band of the active trace inside the span, its crossings taken linearly between the
// points around each (quantities/marker_search.h bandCrossings): the bandwidth, the centre (the
// geometric mean of the crossings) and Q = centre / bandwidth, with the note's two rows
// ("BW 53300000.0 Hz", "Q 73.73": four significant digits). False when either side has none.
struct BandFigures {
    double lower = 0, upper = 0, bandwidth = 0, centre = 0, q = 0;
    std::string bandwidthNote, qNote;
};
bool bandFigures(const Program& prog, const ViewerState& st, const SweepData& sd, BandFigures& out);

// Sets both scales of the current mode to round limits that hold every finite value shown
// (quantities/autoscale.h), each stored as a typed entry would be: only where the field takes
// it. The crossed-limits check is the caller's. False, with a note, when neither scale has
// limits to take.
bool autoscaleScales(const Program& prog, ViewerState& st, const SweepData& sd);
// Gives both scales of the current mode their defaults.
void restoreDefaultScales(const Program& prog, ViewerState& st);

// Shows graph view `view`: into a time view from another the markers keep their frequency
// points aside and stand on the time points under their lines; out of the time views they
// get them back.
void showGraphView(Viewer& v, int view);

// A marker whose line was dragged to its offset onto the point there: a time point in a time
// view, a point of the sweep elsewhere.
void placeDraggedMarker(Viewer& v, int marker);
