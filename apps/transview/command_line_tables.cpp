// transview's command line: its display modes, parameters, delay aperture and scale entry
// rules as the parser and --help need them.
#include "apps/programs.h"
#include "core/port_choices.h"
#include "shell/command_line.h"
#include "ui/field_tables.h"

namespace {

const char* const kModeNames[5] = {
    "gain (dB) and phase (deg)",
    "gain as a plain ratio and phase (deg)",
    "gain (dB) and group delay (us)",
    "stability factors K and mu of the two-port",
    "largest gain (MAG where K > 1, else MSG) and gain, both in dB",
};

const char* const kParamNames[3] = {"s21", "s12", "s21,s12"};

// The CSV columns of each display mode's two quantities, by mode.
// clang-format off
const char* const kCsvColumns[2 * 5] = {
    "gain_dB", "phase_deg",
    "gain_ratio", "phase_deg",
    "gain_dB", "delay_us",
    "K", "mu",
    "MAG_dB", "gain_dB",
};
// clang-format on

bool typedAccepted(int mode, int field, double value) {
    return typedValueAccepted(transviewProgram(), mode, field, value);
}

}  // namespace

const CommandLineProgram& transviewCommandLine() {
    static const CommandLineProgram kTrans = {
        "transview",
        "transview shows transmission measurements of filters and amplifiers in\n"
        "Touchstone files (.s2p to .s64p and .ts): gain, phase, group delay.",
        5,
        kModeNames,
        kParamNames,
        3,
        "(s21: forward, s12: reverse, s21,s12: both)\n"
        "                    files of more ports: any name their Parameter field shows\n"
        "                    (s31, s12,3; pairs s31,s13 or \"s31 & s13\", either order)",
        false,
        16,
        typedAccepted,
        nullptr,
        nullptr,
        kCsvColumns,
        "                    A band is found in display modes 0 to 2, around the\n"
        "                    largest gain (in mode 1 the points at 1/sqrt(2) of it).",
        [](int ports, const std::string& name) {
            return portChoiceNamed(transviewProgram(), ports, name);
        },
    };
    return kTrans;
}
