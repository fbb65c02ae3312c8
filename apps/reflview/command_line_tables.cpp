// reflview's command line: its display modes, parameters and scale entry rules as the
// parser and --help need them.
#include "apps/programs.h"
#include "core/port_choices.h"
#include "shell/command_line.h"
#include "ui/field_tables.h"

namespace {

// Gathers what the shared command-line code needs to know of reflview into one constant record,
// handed out by reference. The mode names and the CSV columns are both looked up by display mode
// number, so they must keep the order of kModes in program.cpp: mode 4 is |s11| in dB in all
// three. The checks on typed limits, unit letters and port names are passed as functions that work
// on reflview's own program record.
const char* const kModeNames[12] = {
    "|z| (ohm) and angle of z (deg)",
    "Re(z) and Im(z) (ohm)",
    "C (pF), series model, and Q",
    "L (nH), series model, and Q",
    "|s11| (dB) and angle of s11 (deg)",
    "C (pF), parallel model, and Q",
    "L (nH), parallel model, and Q",
    "C (pF) and parallel R (ohm)",
    "L (nH) and parallel R (ohm)",
    "|s11| as a plain ratio and angle of s11 (deg)",
    "|z| on a logarithmic scale (ohm) and angle of z (deg)",
    "VSWR and return loss (dB)",
};

const char* const kParamNames[3] = {"s11", "s22", "s11,s22"};

// The CSV columns of each display mode's two quantities, by mode.
// clang-format off
const char* const kCsvColumns[2 * 12] = {
    "Z_mag_ohm", "Z_angle_deg",
    "Z_re_ohm", "Z_im_ohm",
    "C_series_pF", "Q",
    "L_series_nH", "Q",
    "S_mag_dB", "S_angle_deg",
    "C_parallel_pF", "Q",
    "L_parallel_nH", "Q",
    "C_pF", "R_parallel_ohm",
    "L_nH", "R_parallel_ohm",
    "S_mag_ratio", "S_angle_deg",
    "Z_mag_ohm", "Z_angle_deg",
    "VSWR", "RL_dB",
};
// clang-format on

bool typedAccepted(int mode, int field, double value) {
    return typedValueAccepted(reflviewProgram(), mode, field, value);
}

// Fields up to kField1Min use the left scale's letters, the rest the right scale's. In mode 2, 'n'
// on a left field gives 1e3, so 4n means 4000 pF; on a right field, the Q scale, the list is empty
// and the result is 0. A 0 therefore stands for "letter not taken", as it does for a mode out of
// range.
double letterMultiplier(int mode, int field, char letter) {
    const Program& p = reflviewProgram();
    if (mode < 0 || mode >= p.modeCount) return 0;
    const UnitLetter* list = field <= kField1Min ? p.modes[mode].units1 : p.modes[mode].units2;
    // A zero letter ends the list early; the bound covers a list that fills the whole array.
    for (int i = 0; i < kMaxUnitLetters && list[i].letter != 0; ++i)
        if (list[i].letter == letter) return list[i].multiplier;
    return 0;
}

}  // namespace

const CommandLineProgram& reflviewCommandLine() {
    // The count 12 must follow kModeNames, and kCsvColumns holds two names for each mode, so a new
    // display mode extends both tables and this number.
    static const CommandLineProgram kRefl = {
        "reflview",
        "reflview shows reflection measurements of Touchstone files (.s1p to .s64p\n"
        "and .ts): impedance, R and X, C or L with Q, |s11|.",
        12,
        kModeNames,
        kParamNames,
        3,
        "(s11,s22: both; s22 and both from two-port files)\n"
        "                    files of more ports: any name their Parameter field shows\n"
        "                    (s33, s10,10; pairs s33,s44 or \"s33 & s44\", either order)",
        true,
        0,
        typedAccepted,
        letterMultiplier,
        "                    A limit may end in a unit letter, as a typed entry may:\n"
        "                    k (x 1000) or m, M (x 1e6) for ohms; n (x 1000) or u (x 1e6)\n"
        "                    for pF; u (x 1000) or m, M (x 1e6) for nH.",
        kCsvColumns,
        "                    A band is found in display modes 4 and 9 only, around the\n"
        "                    smallest |s11| (in mode 9 the points at sqrt(2) of it).",
        [](int ports, const std::string& name) {
            return portChoiceNamed(reflviewProgram(), ports, name);
        },
    };
    return kRefl;
}
