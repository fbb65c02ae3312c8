// The legend of several files on one graph: below the graph, right of the marker readout, each
// file's number and name in its colour, the active one marked. Nothing is drawn for a file
// alone.
#pragma once

#include <string>

#include "core/viewer.h"

// The legend's rows and columns: two columns of kLegendRows files.
constexpr int kLegendRow = 45;
constexpr int kLegendRows = 4;
constexpr int kLegendCols[2] = {68, 85};
constexpr int kLegendWidth = 16;
// The memory trace's entry, under the readout.
constexpr int kMemoryRow = 48;
constexpr int kMemoryCol = 2;
constexpr size_t kMemoryWidth = 60;

// The legend on the work page, in the order the files were opened.
void drawLegend(Viewer& v);

// The name of the file at a place: the active file's as it was picked, the others' as opened.
std::string fileNameAt(const Viewer& v, int place);

// The place of the file whose legend entry holds the pixel (x, y), or -1.
int legendPlaceAt(const Viewer& v, int x, int y);
