// The guard set: replay scripts over the bundled examples in both programs (every display mode,
// every parameter choice, markers, every field, Help, Save As, the chooser). Every snap's
// visible page and every picture a script saves is hashed and compared with the hashes kept
// in tests/guard/hashes.txt, so that work on the code that must not change what a user sees
// is held to the pixel.
//
// When a script's pictures differ, its snaps are written as BMP files into
// BUILD/guard-failures/SCRIPT/ so that they can be looked at. After a change that is meant to
// alter pictures, write the new hashes with
//     VIEWER_GUARD_UPDATE=1 build/tests/viewer_tests --gtest_filter='GuardPictures.*'
// and say in the change which pictures changed and why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "core/program.h"
#include "tests/support/scratch_dir.h"
#include "tools/replay/replay.h"

namespace fs = std::filesystem;

namespace {

const std::string kGuardDir = VIEWER_SOURCE_DIR "/tests/guard";
const std::string kHashFile = kGuardDir + "/hashes.txt";

uint64_t fnv1a(const uint8_t* data, size_t size) {
    uint64_t h = 1469598103934665603ULL;
    for (size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 1099511628211ULL;
    }
    return h;
}

std::string hex(uint64_t h) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What a script needs beside the examples, made in its folder before it runs: a copy of an
// example under another name, or (copyOf empty) a folder.
struct Extra {
    const char* script;
    const char* name;
    const char* copyOf;
};
const Extra kExtras[] = {
    // Names in UTF-8: characters of the font, one it has not (the euro sign), a byte that is
    // not UTF-8 (a Latin-1 micro sign), and a name longer than its row.
    {"refl_utf8_names", "\xC3\xBCmlaut_\xC3\xA9.s1p", "series_rlc.s1p"},
    {"refl_utf8_names", "\xCE\xA9_50_ohm_\xE2\x82\xAC.s2p", "amplifier.s2p"},
    {"refl_utf8_names", "alt_\xB5H.s1p", "inductor_srf.s1p"},
    {"refl_utf8_names",
     "lange_Messung_\xC3\x9C"
     "bertragung_D\xC3\xA4mpfung_Verst\xC3\xA4rkung_Phasengang_und_"
     "Gruppenlaufzeit.s2p",
     "bandpass_filter.s2p"},
    {"refl_utf8_names",
     "\xC3\x9C"
     "bersicht",
     ""},
    {"trans_utf8_names", "\xC3\xBCmlaut_\xC3\xA9.s2p", "bandpass_filter.s2p"},
    {"trans_utf8_names", "\xCE\xA9_50_ohm_\xE2\x82\xAC.s2p", "amplifier.s2p"},
    {"trans_utf8_names", "alt_\xB5H.s2p", "amplifier.s2p"},
    {"trans_utf8_names",
     "lange_Messung_\xC3\x9C"
     "bertragung_D\xC3\xA4mpfung_Verst\xC3\xA4rkung_Phasengang_und_"
     "Gruppenlaufzeit.s2p",
     "bandpass_filter.s2p"},
    {"trans_utf8_names",
     "\xC3\x9C"
     "bersicht",
     ""},
};

// The bundled examples, with the folder of more examples beside them, into dir: the folder
// `bash scripts/run.sh` starts the programs in. Then what the script needs beside them.
void copyExamples(const std::string& script, const std::string& dir) {
    fs::copy(VIEWER_SOURCE_DIR "/examples", dir, fs::copy_options::recursive);
    for (const Extra& e : kExtras) {
        if (script != e.script) continue;
        if (e.copyOf[0] == 0)
            fs::create_directory(dir + "/" + e.name);
        else
            fs::copy_file(dir + "/" + e.copyOf, dir + "/" + e.name);
    }
}

// The program a script is for, from its name: refl_... or trans_...
const Program& programOf(const std::string& script) {
    return script.rfind("trans_", 0) == 0 ? transviewProgram() : reflviewProgram();
}

std::vector<std::string> scriptNames() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(kGuardDir))
        if (e.path().extension() == ".txt" && e.path().filename() != "hashes.txt")
            names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// "snap hash" per snap of the run, then "saved:NAME hash" per picture the script saved.
std::map<std::string, std::string> runScript(const std::string& script, const std::string& text,
                                             int& status) {
    support::ScratchDir dir;
    copyExamples(script, dir.path());
    const ReplayRun run = replayScript(programOf(script), dir.path(), text, "");
    status = run.exitStatus;
    std::map<std::string, std::string> hashes;
    for (const ReplaySnap& s : run.snaps)
        hashes[s.name] = hex(fnv1a(s.pixels.data(), s.pixels.size()));
    for (const auto& e : fs::directory_iterator(dir.path())) {
        if (e.path().extension() != ".bmp") continue;
        const std::string bytes = readAll(e.path().string());
        hashes["saved:" + e.path().filename().string()] =
            hex(fnv1a(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }
    return hashes;
}

std::map<std::string, std::string> recordedHashes() {
    std::map<std::string, std::string> recorded;
    std::istringstream in(readAll(kHashFile));
    std::string script, snap, hash;
    while (in >> script >> snap >> hash) recorded[script + " " + snap] = hash;
    return recorded;
}

TEST(GuardPictures, EverySnapOfEveryScriptAsRecorded) {
    const std::vector<std::string> scripts = scriptNames();
    ASSERT_GE(scripts.size(), 40u);
    const bool update = std::getenv("VIEWER_GUARD_UPDATE") != nullptr;
    const std::map<std::string, std::string> recorded = recordedHashes();
    std::string written;
    for (const std::string& script : scripts) {
        const std::string text = readAll(kGuardDir + "/" + script + ".txt");
        int status = -1;
        const std::map<std::string, std::string> got = runScript(script, text, status);
        EXPECT_EQ(status, 0) << script << " did not end with Escape";
        EXPECT_FALSE(got.empty()) << script << " took no snap";
        bool differs = false;
        for (const auto& [snap, hash] : got) {
            written += script + " " + snap + " " + hash + "\n";
            const auto it = recorded.find(script + " " + snap);
            if (update) continue;
            if (it == recorded.end()) {
                ADD_FAILURE() << script << " " << snap << ": no recorded hash";
                differs = true;
            } else if (it->second != hash) {
                ADD_FAILURE() << script << " " << snap << ": picture differs";
                differs = true;
            }
        }
        for (const auto& [key, hash] : recorded)
            if (!update && key.rfind(script + " ", 0) == 0 &&
                !got.count(key.substr(script.size() + 1))) {
                ADD_FAILURE() << key << ": recorded but not taken";
                differs = true;
            }
        if (differs) {
            const std::string outDir = VIEWER_BINARY_DIR "/guard-failures/" + script;
            support::ScratchDir dir;
            copyExamples(script, dir.path());
            replayScript(programOf(script), dir.path(), text, outDir);
            std::printf("pictures of %s written to %s\n", script.c_str(), outDir.c_str());
        }
    }
    if (update) {
        std::ofstream(kHashFile, std::ios::binary) << written;
        std::printf("wrote %s\n", kHashFile.c_str());
    }
}

}  // namespace
