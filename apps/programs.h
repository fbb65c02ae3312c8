// The two programs' records, for their entry points and for the tests, benchmarks and tools
// that run both programs.
#pragma once

#include "core/program.h"
#include "formats/touchstone.h"

const Program& reflviewProgram();
const Program& transviewProgram();

// For tests and tools that treat the two programs differently.
inline bool isRefl(const Program& p) {
    return &p == &reflviewProgram();
}
// The reader's column choice for a program, until the reader takes it from the program's
// record.
inline ProgramKind readerKind(const Program& p) {
    return isRefl(p) ? ProgramKind::Reflview : ProgramKind::Transview;
}
