// Several measurement files on one graph: the active file is the viewer's own sweep (every
// mode, marker, search and readout works on it as on a file alone); the others stand beside it
// in SweepData::others, each with its own sweep and traces, drawn in its own colours on one
// frequency axis that spans them all.
#pragma once

#include <string>
#include <vector>

#include "core/viewer.h"
#include "shell/load_sweep.h"

// Reads the measurement file at path and shows it beside the files shown, as the program
// shows any file (a file the program refuses is refused with its reason, and nothing changes).
// At most kMaxFiles. The caller recomputes and redraws.
LoadOutcome addFile(Viewer& v, const std::string& path);

// Makes the file at place `place` (0 .. fileCount - 1, in the order the files were opened) the
// active one; each marker then stands on that file's point nearest its frequency.
void activateFile(Viewer& v, int place);

// Removes the file at place `place`; the last file shown is never removed (false). When the
// active file goes, the next one (or the one before the last) becomes active.
bool removeFile(Viewer& v, int place);

// Forgets every file but the active one, as opening a file of its own does.
void keepActiveFileOnly(Viewer& v);

// The axis spanning every file shown (the active file's law), with every marker put back on
// its point. A file alone keeps the axis of its own sweep.
void spanFiles(Viewer& v);

// Adds each of the files beside the one shown and draws the graph again; a file refused is
// named, with its reason, in the panel's note.
void addFilesShown(Viewer& v, const std::vector<std::string>& paths);

// Stores the active file's shown parameter as the memory trace (m); false when there is none.
bool storeMemory(Viewer& v);
// Forgets the memory trace (M), and with it the difference view.
void forgetMemory(Viewer& v);
// Reads the measurement file at path as the memory trace (the export's --memory): its
// parameter of the "Parameter:" choice, as a file beside the others would show it.
LoadOutcome loadMemory(Viewer& v, const std::string& path);

// The paths made absolute from the current folder, so that they hold when it changes.
std::vector<std::string> absolutePaths(const std::vector<std::string>& paths);

// What the window title shows of the files: the active file's name, and "(+N)" for the others.
std::string filesTitle(const Viewer& v);
