// The four numeric scale fields of each program as data: entry lengths, prompts, the
// intervals typed and stepped values must lie in and the digit steps of the wheel. What
// changes with the display mode (unit letters, the scales' reasons, a logarithmic left scale)
// is in the mode's entry. Each
// program's table lives in its own apps/<program>/shell_tables.cpp.
#pragma once

#include "core/program.h"
#include "display/panel.h"

// An open interval: lo < v < hi.
struct OpenInterval {
    double lo;
    double hi;
    bool contains(double v) const { return lo < v && v < hi; }
};

// The fields in the order the loop visits them.
enum FieldId : int {
    kField1Max = 0,
    kField1Min = 1,
    kField2Max = 2,
    kField2Min = 3,
    // The frequency rows, the same in both programs: hertz, with the unit letters k, M and G.
    kFieldFreqMax = 4,
    kFieldFreqMin = 5,
};

inline bool isFrequencyField(int field) {
    return field == kFieldFreqMax || field == kFieldFreqMin;
}

// The panel rows of the frequency fields.
constexpr int kPanelFreqMaxRow = 14;

struct FieldSpec {
    int maxTyped;
    int echoWidth;
    const char* prompt;
    OpenInterval typed;    // a typed value must lie inside
    OpenInterval stepped;  // a stepped value must lie inside (and beyond its partner)
};

struct FieldTables {
    FieldSpec fields[4];
    // In a mode with a logarithmic left scale its limits must stay above logFloor whichever
    // way they are changed.
    double logFloor;
    // Digit steps of the wheel for the cells d = 12, 13, ... right of panelCol (d is the
    // pointer's text column minus panelCol); cells left of 12 take the first step, cells
    // past the table step by 0.
    double digitSteps[16];
    int digitStepCount;
    // The group-delay aperture is held within 16 % of the sweep.
    bool clampAperture;
};

inline const FieldTables& fieldTables(const Program& p) {
    return *p.fields;
}

// Whether a value typed into a field in display mode `mode` is taken: inside the field's typed
// interval and, on a logarithmic left scale, above its floor.
inline bool typedValueAccepted(const Program& p, int mode, int field, double value) {
    if (isFrequencyField(field)) return value >= 0 && value < 1e15;
    const FieldTables& t = *p.fields;
    const bool logScale = p.mode(mode).logLeft && (field == kField1Max || field == kField1Min);
    return t.fields[field].typed.contains(value) && (!logScale || value > t.logFloor);
}

// The panel row of a field: Max above MIN, the left scale's pair above the right one's.
inline int fieldRow(FieldId field) {
    if (isFrequencyField(field))
        return field == kFieldFreqMax ? kPanelFreqMaxRow : kPanelFreqMaxRow + 1;
    const int max = field == kField1Max || field == kField1Min ? kPanelScale1Row : kPanelScale2Row;
    return field == kField1Min || field == kField2Min ? max + 1 : max;
}
