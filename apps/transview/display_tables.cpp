// transview's graph screen as data: titles, scale names and units, the display and parameter
// rows, the readout templates with their fields and patterns.
#include "display/display_tables.h"

namespace {

const char* const kReadoutTail = "             Hz               dB              deg ";
constexpr ReadoutField kGainDb{31, "#####.#####"};
constexpr ReadoutField kGainRatio{28, "########.######"};
constexpr ReadoutField kPhase{46, "######.#####"};
constexpr ReadoutField kDelay{46, "######.######"};
constexpr BlankField kGainBlank{28, 15};

// One display mode per block, its texts in the order they are drawn.
// clang-format off
const ModeDisplay kTransModes[3] = {
    // 0 gain in dB and phase
    {{"gain & phase vs frequency", "    gain: dB scale ", "      dB & degres "}, CircuitSymbol::None,
     "gain", "(dB)", "phase", "(deg)", true, false, false,
     "dB,deg      ", "dB          ",
     kReadoutTail, "dB", 43, "deg", 59, kGainDb, kPhase, kGainBlank, {46, 12}},
    // 1 gain as a ratio and phase
    {{"gain & phase vs frequency", "gain: linear scale (Unit)", "      U & degres "}, CircuitSymbol::None,
     "gain", "(U)", "phase", "(deg)", true, false, false,
     "U,deg       ", "U           ",
     kReadoutTail, " U", 43, "deg", 59, kGainRatio, kPhase, kGainBlank, {46, 12}},
    // 2 gain in dB and group delay in microseconds
    {{"gain & delay vs frequency", "    gain: dB scale ", "      dB & us "}, CircuitSymbol::None,
     "gain", "(dB)", "delay", "(us)", true, false, true,
     "dB,us       ", "dB          ",
     kReadoutTail, "dB", 43, "  us", 59, kGainDb, kDelay, kGainBlank, {46, 13}},
};
// clang-format on

const DisplayTables kTables = {
    kTransModes,
    3,
    false,  // the title never highlights
    "#######.#####",
    {false, 114, {"s21", "s12"}, false, 114, "s21", "s12", nullptr},
    114,
    false,
    "Copy screen to File",
    // No range test: finite values always get digits (printNumber marks those too wide for
    // their pattern within the field's width).
    false,
    0.0,
    0.0,
    nullptr,
};

}  // namespace

const DisplayTables& transviewDisplayTables() {
    return kTables;
}
