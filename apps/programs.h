// The two programs' records, for their entry points and for the tests, benchmarks and tools
// that run both programs.
#pragma once

#include "core/program.h"
#include "shell/command_line.h"

const Program& reflviewProgram();
const Program& transviewProgram();

// What each program offers on its command line.
const CommandLineProgram& reflviewCommandLine();
const CommandLineProgram& transviewCommandLine();

// For tests and tools that treat the two programs differently.
inline bool isRefl(const Program& p) {
    return &p == &reflviewProgram();
}
