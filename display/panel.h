// The settings panel's layout and the drawings of its rows that change under the pointer.
// The full redraw of the panel and the main loop's highlighting draw these rows with the same
// functions, from the same table entries, so a highlighted row and a plain one differ only
// in their colours.
#pragma once

#include "core/viewer.h"

// Text rows of the panel (the columns are fixed: the panel starts right of the graph).
constexpr int kPanelTitleRow = 1;    // rows 1 ... 3, from column kPanelTitleCol
constexpr int kPanelScale1Row = 6;   // Max of the left scale; MIN and "/div:" below it
constexpr int kPanelScale2Row = 10;  // Max of the right scale; MIN and "/div:" below it
constexpr int kPanelApertureRow = 22;
constexpr int kPanelParamRow = 24;
constexpr int kPanelDisplayRow = 25;
constexpr int kPanelLimitsRow = 26;  // "limits: PASS" or "FAIL" with --limits
constexpr int kPanelErrorRow = 31;   // the error box: its title and, below it, its reason
constexpr int kPanelNoteRow = 34;    // the note of a failed screen copy, two rows
// The note of a marker search or autoscale, two rows.
constexpr int kPanelMarkerNoteRow = 36;
// The widest a panel note's row may be.
constexpr int kPanelNoteWidth = 23;

constexpr int kPanelTitleCol = 103;
// The first column of the scale values, the typed entries, the aperture, parameter and
// display values.
constexpr int kPanelValueCol = 113;

// A menu entry: its text from column kPanelTitleCol, drawn 15 on 0 or 0 on 15 while
// hovered, and the right bound of its hit box counted from the panel's first pixel column.
struct MenuEntry {
    int row;
    const char* text;
    int hitRight;
};
constexpr MenuEntry kMenuCopy = {28, " Copy Screen to File    ", 200};
constexpr MenuEntry kMenuHelp = {38, " Help           ", 160};
constexpr MenuEntry kMenuFileAccess = {40, " File Access    ", 160};
constexpr MenuEntry kMenuExit = {42, " Exit           ", 160};

// The title lines and the circuit symbol of the display mode, 0 on 14 when lit.
void drawPanelTitle(Viewer& v, bool lit);
// A scale value in the panel's pattern at column kPanelValueCol of the row, 0 on 15 when lit.
void drawScaleValue(Viewer& v, int row, double value, bool lit);
// A frequency limit in the frequency rows' pattern on row 14 (Max) or 15 (Min), 0 on 15 when lit.
void drawFrequencyValue(Viewer& v, int row, double value, bool lit);
// The group-delay aperture in percent of the sweep after "delay aper:".
void drawApertureValue(Viewer& v, bool lit);
// The parameter choice after "Parameter:".
void drawParameterValue(Viewer& v, bool lit);
// The display row's value after "display:".
void drawDisplayValue(Viewer& v, bool lit);
void drawMenuEntry(Viewer& v, const MenuEntry& entry, bool lit);

// The error box while a pair of limits is crossed: black on orange, with the reason of the
// frequency limits, else of the right scale, else of the left one. Nothing when none is.
void drawErrorBox(Viewer& v);
// The note of a screen copy that could not be written, below the error box in its colours,
// while saveFailed is set.
void drawSaveFailedNote(Viewer& v);
// The note of the last marker search or autoscale in the same colours, two rows of at most
// kPanelNoteWidth cells below the save note, while markerNote holds any text.
void drawMarkerNote(Viewer& v);
