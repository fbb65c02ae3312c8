// Scripted runs of either program: the machinery of the viewer-replay tool, also called
// in-process by the tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/program.h"
#include "platform/scripted_device.h"
#include "shell/run_viewer.h"

struct Viewer;

struct ReplaySnap {
    std::string name;
    std::vector<uint8_t> pixels;    // the visible page, 1024 x 768 palette indexes
    std::vector<std::string> text;  // the 48 decoded text lines (UTF-8)
    std::string state;              // the "name value" lines of NAME.state
    std::string title;              // the window's title at the snap (not written to files)
};

struct ReplayRun {
    int exitStatus = 0;  // the program's exit code; 3 script ran out; 2 usage or script error
    std::string error;   // for status 2: the message, naming the line
    std::vector<ReplaySnap> snaps;
    uint64_t mousePolls = 0;  // pollMouse calls of the run: one per pass of every polling loop
    int64_t clockMs = 0;      // virtual time when the run ended
};

struct ReplayOptions {
    // Keep every snap in ReplayRun::snaps; the command line, which only writes files, turns
    // this off so that long scripts with many snaps do not pile up pictures in memory.
    bool keepSnaps = true;
    // Called at every snap (pixels left empty), e.g. to check the state as the run goes on.
    std::function<void(const ReplaySnap&)> onSnap;
    // What the program is started on, as its command line's FILE or FOLDER, relative to the
    // run's folder; empty: the chooser of the run's folder.
    StartRequest start;
};

// Runs the program on the script with dir as the current directory (restored afterwards).
// script is the text of the script itself, not a file name. An empty dir runs in the current
// directory. When outDir is not empty it is created if missing and every snap is also written
// there as NAME.bmp, NAME.txt, NAME.state. For status 3 error tells why the program was
// stopped.
ReplayRun replayScript(const Program& prog, const std::string& dir, const std::string& script,
                       const std::string& outDir);
ReplayRun replayScript(const Program& prog, const std::string& dir, const std::string& script,
                       const std::string& outDir, const ReplayOptions& options);

// The same run on a timeline built in code (which may hold what scripts cannot say, such as
// drops).
ReplayRun replayTimeline(const Program& prog, const std::string& dir, ScriptTimeline timeline,
                         const std::string& outDir, const ReplayOptions& options);

// Parses the text of a script into a timeline. On a malformed line returns false, with error
// naming the line ("script line 3: ...").
bool parseScript(const std::string& text, ScriptTimeline& out, std::string& error);
// The key text pollKey returns for a key name of the script ("Enter", "F1", "Up", "a");
// empty for a name that is not a key.
std::string keyTextForName(const std::string& name);

// The NAME.state text of a viewer: one "name value" line per ViewerState field (arrays as
// "scale1Max[3] 100", the program's modeCount entries), then pointCount. Doubles round-trip
// (%.17g); strings as they are, with control bytes and the backslash written as \xHH; in
// keyText the blank and every byte outside printable ASCII are written that way too.
std::string dumpState(const Viewer& v);
