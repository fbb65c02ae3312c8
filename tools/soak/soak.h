// The random-input soak: numbered random scripts of mouse moves, clicks of both buttons,
// wheel turns and typed keys, replayed on either program in a copy of a folder, with the
// viewer's invariants checked at every snap and a clean exit on Escape at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/program.h"

struct SoakOptions {
    uint64_t firstRun = 1;  // runs are numbered; each number gives one random script
    int runs = 4;
    int eventsPerRun = 1500;           // script commands per run (before the closing Escapes)
    std::vector<std::string> folders;  // each run copies one of them (in turn) into a temp dir
    bool verbose = false;
};

struct SoakReport {
    int runs = 0;
    uint64_t mainLoopPasses = 0;  // mouse polls of all runs: at least one per main-loop pass
    uint64_t snaps = 0;
    int64_t virtualMs = 0;
    std::vector<std::string> failures;  // one line per broken invariant or unexpected exit
};

// Fills a folder with awkward files: refused and accepted ones, a 0 Hz point, equal and
// falling frequencies, the largest accepted sweep and a longer one, garbage, an infinite number.
bool writeAwkwardFolder(const std::string& dir);
// The script of one run.
std::string soakScript(uint64_t runNumber, int events);
// Checks the invariants on a NAME.state text; returns an empty string or what is wrong.
std::string checkInvariants(const Program& prog, const std::string& state);
SoakReport runSoak(const Program& prog, const SoakOptions& options);
