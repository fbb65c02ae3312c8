// The axis labels of the curves view: the values of the grid lines written on the graph, the
// left scale's at its left edge and the right scale's at its right edge in the colours of the
// first trace's curves, the frequencies along the bottom in light grey, each on a small black
// box so that it reads over the curves and the grid. A linear axis has a label at each of its
// eleven lines; a logarithmic one at its powers of ten (at every line of its ladder when it
// holds fewer than two). Off until the key L (or the export's --labels) turns them on
// (ViewerState::axisLabels); the Smith chart writes labels of its own and takes none of these.
//
// They are drawn over the curves and the marker lines, as the last thing of the curves: on
// the composition page by drawCurves and on the layer page with the curves alone, so that a
// marker redraw, which lays the layer over the columns it sets again, leaves the same picture
// as a full redraw.
#pragma once

#include <string>
#include <vector>

#include "core/viewer.h"

// A value of a linear axis as its label shows it: from a thousand on with an engineering
// letter (k, M, G, T: "2.4G", "150M", "10k"), below it plainly ("-30", "0.5"), and where the
// lines lie closer than a hundredth with a letter for the small ones (m, the micro sign, n, p).
// The decimals are those the distance `step` between two lines needs (two places more than
// its first digit, at most three), without trailing zeros.
std::string linearAxisLabel(double value, double step);
// A line of a logarithmic ladder, n times a power of ten, always with its engineering letter:
// "1m", "10m", "100m", "1", "20", "1k", "5M".
std::string ladderAxisLabel(double value);

struct AxisLabel {
    int x = 0;  // the top-left pixel of the text; its box reaches one pixel further on each side
    int y = 0;
    std::string text;  // code page 437
    int colour = 0;
};

// The labels the curves view shows in the present state, in the order they are drawn: the left
// scale's from the top, the right scale's (not while "display:" shows the first curve only),
// then the frequencies from the left. A label that would overlap one before it on its edge is
// left out. None while axisLabels is 0, or for scales or an axis that cannot be drawn.
std::vector<AxisLabel> axisLabels(const Viewer& v);

// The labels on the work page, each as its box in colour 0 and its text over it.
void drawAxisLabels(Viewer& v);
