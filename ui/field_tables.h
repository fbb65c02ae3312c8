// The four numeric scale fields of each program as data: rows, entry lengths, prompts, the
// intervals typed and stepped values must lie in, the digit steps of the wheel, the unit
// letters that end an entry, and the reasons of the validation's error box. Each program's
// table lives in its own apps/<program>/shell_tables.cpp.
#pragma once

#include "core/program.h"
#include "core/viewer_state.h"

// An open interval: lo < v < hi.
struct OpenInterval {
    double lo;
    double hi;
    bool contains(double v) const { return lo < v && v < hi; }
};

// A letter that ends a typed entry with a multiplier; letter 0 ends a list.
struct UnitLetter {
    char letter;
    double multiplier;
};
constexpr int kMaxUnitLetters = 5;

// The fields in the order the loop visits them.
enum FieldId : int { kField1Max = 0, kField1Min = 1, kField2Max = 2, kField2Min = 3 };

struct FieldSpec {
    int row;
    int maxTyped;
    int echoWidth;
    const char* prompt;
    OpenInterval typed;    // a typed value must lie inside
    OpenInterval stepped;  // a stepped value must lie inside (and beyond its partner)
};

struct FieldTables {
    FieldSpec fields[4];
    // The display mode with a logarithmic first scale, whose curve-1 limits must stay above
    // logFloor whichever way they are changed; -1 when the program has none.
    int logMode;
    double logFloor;
    // Digit steps of the wheel for the cells d = 12, 13, ... right of panelCol (d is the
    // pointer's text column minus panelCol); cells left of 12 take the first step, cells
    // past the table step by 0.
    double digitSteps[16];
    int digitStepCount;
    // Unit letters ending an entry per display mode, for the curve-1 and the curve-2 pair
    // (empty lists in a program without letters: only Enter ends an entry).
    UnitLetter units1[kMaxModes][kMaxUnitLetters];
    UnitLetter units2[kMaxModes][kMaxUnitLetters];
    // The 23-character reasons of the error box per display mode, and for the frequency.
    const char* reason1[kMaxModes];
    const char* reason2[kMaxModes];
    const char* freqReason;
    // transview: the group-delay aperture is held within 16 % of the sweep.
    bool clampAperture;
};

const FieldTables& reflviewFieldTables();
const FieldTables& transviewFieldTables();
inline const FieldTables& fieldTables(const Program& p) {
    return isRefl(p) ? reflviewFieldTables() : transviewFieldTables();
}
