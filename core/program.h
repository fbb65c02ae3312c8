// Program: the record that describes one of the two viewers to the shared code. Everything
// the two programs do differently is data reached from here; the tables themselves live in
// apps/reflview and apps/transview.
#pragma once

#include "core/sweep_data.h"
#include "core/viewer_state.h"

enum class ProgramKind { Reflview, Transview };

// Default scale limits of one display mode.
struct ModeDefaults {
    double scale1Max;
    double scale1Min;
    double scale2Max;
    double scale2Min;
};

struct Program {
    ProgramKind kind;
    const char* name;          // "reflview" or "transview"
    int modeCount;             // 11 or 3
    const ModeDefaults* modes; // modeCount entries, indexed by display mode
    const char* filePattern;   // the chooser's wildcard: "*.s*p" or "*.s2p"
    // Converts point st.pointIdx of the sweep into the displayed quantities.
    void (*convertPoint)(ViewerState& st, SweepData& sd);
};

const Program& reflviewProgram();
const Program& transviewProgram();

inline bool isRefl(const Program& p) { return p.kind == ProgramKind::Reflview; }
