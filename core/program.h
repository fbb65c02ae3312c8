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

// One S-parameter that a program shows and the raw stores of SweepData its values fill, in
// dB and degrees.
struct ShownParameter {
    int row;  // S(row, col) of the file, ports counted from 1
    int col;
    std::vector<float> SweepData::*db;
    std::vector<float> SweepData::*deg;
};

struct Program {
    ProgramKind kind;
    const char* name;          // "reflview" or "transview"
    int modeCount;             // 11 or 3
    const ModeDefaults* modes; // modeCount entries, indexed by display mode
    const char* filePattern;   // the chooser's wildcard: "*.s*p" or "*.s2p"
    // Converts point st.pointIdx of the sweep into the displayed quantities.
    void (*convertPoint)(ViewerState& st, SweepData& sd);

    // ---- Loading a file (shell/load_sweep.h) ----
    // The port count every file is read with; 0 reads a name ending in ".s2p" as a two-port
    // file and any other as a one-port file.
    int filePorts;
    // The first and the second parameter; one beyond the file's ports is left unfilled.
    ShownParameter shown[2];
    // The program's own step once a file's frequencies are in place, before every point is
    // converted (null when there is none).
    void (*prepareSweep)(ViewerState& st, SweepData& sd);
};

const Program& reflviewProgram();
const Program& transviewProgram();

inline bool isRefl(const Program& p) { return p.kind == ProgramKind::Reflview; }
