// The limit lines of --limits on the graph: each side a line in its own colour between the
// rows that have it, and the points of the active curve outside them marked in the colour of
// marker 1. Palette entries 41 (upper) and 42 (lower) are set here, so a picture without
// limits keeps its palette.
#pragma once

struct Viewer;

constexpr int kUpperLimitColour = 41;
constexpr int kLowerLimitColour = 42;

// Draws on the console's work page (the layer page of the curves, display/redraw.cpp); nothing
// when the viewer has no limits or the graph shows no curves of frequency.
void drawLimitLines(Viewer& v);
