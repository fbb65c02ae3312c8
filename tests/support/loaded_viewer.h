// One program as a user has it once a file is picked: the screen opened as start-up opens it,
// the start screen entered (every mode's default scales, markers at 100 and 200 pixels), then
// the file loaded the way the start screen loads it and its first picture drawn. Tests and
// benchmarks that draw start from here, so they draw what the program would.
#pragma once

#include <fstream>
#include <string>

#include "core/viewer.h"
#include "platform/console.h"
#include "shell/shell.h"
#include "tests/support/null_device.h"
#include "tests/support/scratch_dir.h"

namespace support {

// The path of a bundled example.
inline std::string examplePath(const std::string& name) {
    std::string here = __FILE__;
    return here.substr(0, here.rfind("tests/support/")) + "examples/" + name;
}

struct LoadedViewer {
    // The program on its start screen, before any file is picked.
    explicit LoadedViewer(const Program& p) : v(p, con, dev) {
        startUp(v);
        enterStartScreen(v);
    }
    LoadedViewer(const LoadedViewer&) = delete;
    LoadedViewer& operator=(const LoadedViewer&) = delete;

    // Picks the file at path; false when the program refuses it.
    bool load(const std::string& path) { return loadPickedFile(v, path) == NextScreen::MainLoop; }
    bool loadExample(const std::string& name) { return load(examplePath(name)); }
    // A file of the given bytes and name, written to a folder of its own and picked.
    bool loadBytes(const std::string& bytes, const std::string& name) {
        ScratchDir dir;
        {
            std::ofstream out(dir.file(name), std::ios::binary);
            out << bytes;
        }
        return load(dir.file(name));
    }

    Console con;
    NullDevice dev;
    Viewer v;
};

}  // namespace support
