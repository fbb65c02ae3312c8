// The screens of a viewer and how they hand over. Every screen returns what runs next; one
// loop at the top (runViewer) starts it, so going back and forth between the start screen
// and the graph never deepens the call stack.
#pragma once

#include <optional>
#include <string>

#include "core/viewer.h"
#include "shell/load_sweep.h"

// AddFile: the start screen's list picks a file to show beside those on the graph.
enum class NextScreen { StartScreen, MainLoop, Exit, AddFile };

// Opens the screen for the program: pointer at (1, 1), fileName "noname", the palette,
// panelCol, and the axis labels as the settings want them (v.prefs).
void startUp(Viewer& v);
// Markers back at 100 and 200 pixels, every mode's default scales, a cleared screen, the
// first parameter.
void enterStartScreen(Viewer& v);
// The start screen with its file chooser: MainLoop once a file is loaded, StartScreen after a
// file that could not be loaded, Exit when the user leaves.
NextScreen runStartScreen(Viewer& v);
// Reads the named file and draws its first picture: MainLoop, or StartScreen after showing
// why the file was refused. The window's title names the file once it is shown.
NextScreen loadPickedFile(Viewer& v, const std::string& name);
// The window's title: the program's name, " — " and what it shows.
void setWindowTitle(Viewer& v, const std::string& what);
// Reads a measurement file (a path relative to the current directory or absolute) into the
// viewer with loadSweep; a file that cannot be read is refused with the reason. The file is
// mapped, not copied, and the part already read is given back as the reading goes on. The
// progress, when given, is told how far the reading has come.
LoadOutcome loadMeasurementFile(Viewer& v, const std::string& path,
                                LoadWatcher* progress = nullptr);
// A file or folder given on the command line or dropped on the window. A folder becomes the
// current directory: StartScreen. A file is opened as a pick opens it (enterStartScreen, then
// loadPickedFile) and, once it is shown, its folder becomes the current directory: MainLoop;
// or StartScreen after its refusal, in the current directory as it was. Nothing (a path that
// is gone, a folder that cannot be entered) leaves everything as it was.
std::optional<NextScreen> openPath(Viewer& v, const std::string& path);
// The graph screen's polling loop: StartScreen for "File Access", Exit when the user leaves.
// A file dropped on it is opened in place, a folder dropped on it returns StartScreen.
NextScreen runMainLoop(Viewer& v);
// What the graph screen does once a setting changed (a scale, the display row, the mode, the
// parameter, the aperture): the shown traces converted where the change made them stale, the
// full redraw and its highlights and notes. The picture is shown by the next present.
void showSettingChange(Viewer& v);
// The one way out of either program; returns the exit code, 0. Files are closed by their
// owners as the screens return.
int exitProgram(Viewer& v);

// The palette entries 0..16 both programs set at start-up.
struct PaletteEntry {
    int r, g, b;
};
extern const PaletteEntry kViewerPalette[17];
