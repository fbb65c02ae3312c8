// Start-up, the re-entry of the start screen, the top loop and the exit of both programs.
#include <filesystem>
#include <system_error>

#include "core/markers.h"
#include "platform/console.h"
#include "platform/device.h"
#include "shell/run_viewer.h"
#include "shell/several_files.h"
#include "shell/shell.h"

const PaletteEntry kViewerPalette[17] = {
    {0, 0, 0},     {144, 144, 0},  {0, 168, 0},    {0, 168, 168},   {0, 0, 0},       {0, 0, 0},
    {168, 84, 0},  {0, 76, 76},    {84, 84, 84},   {112, 112, 112}, {84, 252, 84},   {0, 0, 0},
    {252, 84, 84}, {252, 84, 252}, {252, 252, 84}, {252, 228, 184}, {160, 160, 160},
};

void startUp(Viewer& v) {
    // The screen itself is open once the console exists: three cleared pages.
    v.dev.placeMouse(1, 1);
    v.st.fileName = "noname";
    for (int i = 0; i < 17; ++i)
        v.con.setPaletteEntry(i, kViewerPalette[i].r, kViewerPalette[i].g, kViewerPalette[i].b);
    v.st.panelCol = static_cast<int32_t>((v.st.graphWidth + v.st.graphOrigin) / 8) + 1;
    v.st.axisLabels = v.prefs.labels ? 1 : 0;
    v.st.velocityFactor = v.prefs.velocity;
    v.st.windowBeta = v.prefs.window;
}

void enterStartScreen(Viewer& v) {
    ViewerState& st = v.st;
    keepActiveFileOnly(v);
    resetMarkers(st, v.sd);
    st.markerKeysUsed = 0;
    st.markerNote[0].clear();
    st.markerNote[1].clear();
    resetScales(v);
    // The start screen draws on the visible page, whatever a dialog left selected.
    v.con.setPages(0, 0);
    v.con.clearScreen();
    st.paramChoice = kParamFirst;
    st.saveFailed = 0;
    // The file picked next is shown first as curves.
    st.graphView = 0;
}

int exitProgram(Viewer& v) {
    (void)v;
    return 0;
}

int runViewer(Viewer& v) {
    return runViewer(v, StartRequest{});
}

int runViewer(Viewer& v, const StartRequest& start) {
    startUp(v);
    NextScreen next = NextScreen::StartScreen;
    if (!start.path.empty()) {
        // The files after the first keep the folder they were named from.
        const std::vector<std::string> more = absolutePaths(start.more);
        next = openPath(v, start.path).value_or(NextScreen::StartScreen);
        if (next == NextScreen::MainLoop && !more.empty()) addFilesShown(v, more);
    }
    for (;;) {
        switch (next) {
            case NextScreen::StartScreen:
                enterStartScreen(v);
                next = runStartScreen(v);
                break;
            case NextScreen::AddFile:
                next = runStartScreen(v);
                break;
            case NextScreen::MainLoop:
                next = runMainLoop(v);
                break;
            case NextScreen::Exit:
                return exitProgram(v);
        }
    }
}
