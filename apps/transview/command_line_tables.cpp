// transview's command line: its display modes, parameters, delay aperture and scale entry
// rules as the parser and --help need them.
#include "shell/command_line.h"
#include "ui/field_tables.h"

namespace {

const char* const kModeNames[3] = {
    "gain (dB) and phase (deg)",
    "gain as a plain ratio and phase (deg)",
    "gain (dB) and group delay (us)",
};

const char* const kParamNames[3] = {"s21", "s12", "s21,s12"};

bool typedAccepted(int mode, int field, double value) {
    const FieldTables& t = transviewFieldTables();
    const bool logScale = mode == t.logMode && (field == kField1Max || field == kField1Min);
    return t.fields[field].typed.contains(value) && (!logScale || value > t.logFloor);
}

}  // namespace

const CommandLineProgram& transviewCommandLine() {
    static const CommandLineProgram kTrans = {
        "transview",
        "transview shows transmission measurements of filters and amplifiers in\n"
        "Touchstone files (.s2p): gain, phase, group delay.",
        3,
        kModeNames,
        kParamNames,
        3,
        "(s21: forward, s12: reverse, s21,s12: both)",
        false,
        16,
        typedAccepted,
        nullptr,
        nullptr,
    };
    return kTrans;
}
