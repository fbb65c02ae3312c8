// The small circuits of the component modes (series and parallel C and L), drawn after the
// title over the blank end of its row 3 in the current text foreground colour (14, or 0 under
// a highlighted title).
#pragma once

class Console;

void drawSeriesCSymbol(Console& con);    // series C: plates and a resistor zigzag
void drawSeriesLSymbol(Console& con);    // series L: a coil and a resistor zigzag
void drawParallelCSymbol(Console& con);  // parallel C: plates below, zigzag above
void drawParallelLSymbol(Console& con);  // parallel L: a coil below, zigzag above
