// Loading a file into a test's viewer the one way the programs load one: its bytes through
// loadSweep. The bundled examples are read from the source tree.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "core/viewer.h"
#include "shell/load_sweep.h"

namespace support {

// The bytes of examples/name ("" when it cannot be read).
inline std::string exampleBytes(const std::string& name) {
    std::ifstream in(std::string(VIEWER_SOURCE_DIR "/examples/") + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A file of the given name holding text, loaded into v.
inline LoadOutcome loadText(Viewer& v, const std::string& text, const std::string& name) {
    return loadSweep(v, text.data(), text.size(), name);
}

// A bundled example loaded into v.
inline LoadOutcome loadExample(Viewer& v, const std::string& name) {
    return loadText(v, exampleBytes(name), name);
}

}  // namespace support
