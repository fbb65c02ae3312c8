// Scripted runs of either program: the machinery of the viewer-replay tool, also called
// in-process by the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/program.h"

struct ReplaySnap {
    std::string name;
    std::vector<uint8_t> pixels;  // the visible page, 1024 x 768 palette indexes
    std::vector<std::string> text;  // the 48 decoded text lines (UTF-8)
    std::string state;            // the "name value" lines of NAME.state
};

struct ReplayRun {
    int exitStatus = 0;  // the program's exit code; 3 script ran out; 2 usage or script error
    std::string error;   // for status 2: the message, naming the line
    std::vector<ReplaySnap> snaps;
};

// Runs the program on the script with dir as the current directory (restored afterwards).
// When outDir is not empty every snap is also written there as NAME.bmp, NAME.txt, NAME.state.
ReplayRun replayScript(const Program& prog, const std::string& dir, const std::string& script,
                       const std::string& outDir);
