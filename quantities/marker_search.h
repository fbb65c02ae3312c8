// Searches along one curve of a sweep, for the marker keys of the graph screen and for the
// export of the command line: the largest and the smallest value, the next local peak or
// valley, and the -3 dB band around the largest (or smallest) value. Each takes the curve's
// values at points 0 ... count - 1 and passes over every value that is not finite, so a point
// whose quantity cannot be computed is never found. -1 stands for "no such point".
#pragma once

#include "core/program.h"

// The first point holding the largest finite value, or the smallest one.
int largestPoint(const double* values, int count);
int smallestPoint(const double* values, int count);

// The half-width, in points, of the neighbourhood a local peak or valley is the extreme of:
// 1 % of the sweep, at least 2 points.
int extremumReach(int count);

// The first local peak (valley) right of point `from`, the search going on from point 0 past
// the last point, up to and including `from` itself. A local peak is the largest finite value
// of the points within extremumReach of it; of equal values within reach of each other only
// the first counts, so a plateau is one peak, at its first point.
int nextPeak(const double* values, int count, int from);
int nextValley(const double* values, int count, int from);

// The -3 dB band of a curve: its centre is the largest value (PeakDb, PeakRatio) or the
// smallest (DipDb, DipRatio); each edge is the first point, going outwards from the centre,
// that lies at least 3 dB from it (3 below a peak, 3 above a dip) or a factor of sqrt(2) from
// it (a peak divided, a dip multiplied). An edge the curve never reaches on its side is -1.
struct BandEdges {
    int centre = -1;
    int lower = -1;
    int upper = -1;
};
BandEdges bandEdges(const double* values, int count, BandSearch kind);

// The -3 dB crossings of a band found by bandEdges: on each side the frequency where the curve
// meets the band's limit, taken linearly between the edge point and its neighbour towards the
// centre (the values as they are: dB, or a ratio in a ratio mode). freqs holds the points'
// frequencies, values and freqs indexed as for bandEdges. False when a side has no edge or
// cannot be crossed.
bool bandCrossings(const double* values, const double* freqs, const BandEdges& b, BandSearch kind,
                   double& lower, double& upper);
