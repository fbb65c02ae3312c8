// The Smith chart: the second view of the graph area for reflection measurements. The
// reflection coefficient G, normalised to the port's reference impedance, on a unit circle of
// kSmithRadius pixels centred in the graph area, inductive impedances (Im G > 0) in the upper
// half. The chart's circles of
// constant resistance and arcs of constant reactance, its labels and its centre mark are drawn
// with the console's circles and arcs; the traces are G of each sweep point joined point to
// point and clipped at the rim; the markers are small crosses on the traces.
#pragma once

#include <complex>

#include "core/viewer.h"

class Console;

// The unit circle's radius in pixels. With the resistances and reactances of the chart this
// puts every circle and arc on a whole-pixel centre with a whole-pixel radius (see smith.cpp).
constexpr int kSmithRadius = 330;

// Where the chart lies on the page: the unit circle's centre pixel and its radius.
struct SmithGeometry {
    int cx = 0;
    int cy = 0;
    int radius = kSmithRadius;
};

// The middle pixel of the graph area: the area spans the pixels origin .. origin + width and
// origin .. origin + height, both ends included; (403, 348) for the viewers' 800 x 690 area at
// (3, 3). Halves of an odd size are rounded down.
SmithGeometry smithGeometry(const ViewerState& st);

// G = (z - z0) / (z + z0) of an impedance against the reference z0. An open (z infinite) is
// G = 1. A load that makes z + z0 zero (possible only with a negative resistance) has no G: NaN.
std::complex<double> reflectionOfImpedance(std::complex<double> z, double z0);

// G of a store entry: magnitude in dB and angle in degrees.
std::complex<double> reflectionOfDbDeg(float db, float deg);

// The point of G on the page, in pixels (not rounded): x = cx + radius Re G,
// y = cy - radius Im G.
struct SmithPoint {
    double x, y;
};
SmithPoint smithPoint(const SmithGeometry& g, std::complex<double> gamma);

// The chart on the work page: the graph area filled with the background colour, the circles
// and arcs in the grid's colours, the value labels in the text cells the chart leaves free, and
// the centre mark.
void drawSmithChart(Console& con, const ViewerState& st);

// A trace through the points' G joined point to point on the work page. A segment is clipped at
// the rim: the pixels of its line less than half a pixel outside the unit circle are set, the
// rule of the chart's arcs, so that a trace of points outside (an active part) runs up to the
// rim and stops there. A segment with an end that is not a number is left out. One point alone
// is one pixel.
void drawSmithTrace(Console& con, const SmithGeometry& g, const std::complex<double>* gammas,
                    int count, int colour);
// The same for points 0 .. count - 1 of a parameter's stores in dB and degrees.
void drawSmithTraceDbDeg(Console& con, const SmithGeometry& g, const float* db, const float* deg,
                         int count, int colour);

// A marker: a small upright cross centred on G's pixel, or on the rim where G lies outside it.
void drawSmithMarker(Console& con, const SmithGeometry& g, std::complex<double> gamma, int colour);

// The graph screen's pieces for the chart view, to take the places of drawGraphGrid and
// drawCurves (display/redraw.h).
//
// The chart on the background page 2 and, unless points are being stepped, the traces of the
// shown parameter with it (s11, s22, or both in the curves' colours); then page 2 copied to
// page 1. A finished sweep's traces do not change while a marker moves, so they are part of
// the background.
void drawSmithBackground(Viewer& v);
// The traces up to the last point written while points are being stepped, and the marker
// crosses on every shown trace, on page 1; then page 1 shown on page 0.
void drawSmithMarkers(Viewer& v);

// drawPanel, drawSmithBackground, drawMarkerReadout, drawSmithMarkers.
void smithFullRedraw(Viewer& v);
// copyPage(2, 1), drawMarkerReadout, drawSmithMarkers.
void smithMarkerRedraw(Viewer& v);
