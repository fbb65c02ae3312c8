// reflview's graph screen as data: titles and circuit symbols, scale names and units, the
// display and parameter rows, the readout templates with their fields and patterns.
// "\xB3" is the bar and "\xEA" the ohm sign of the screen font.
#include "display/display_tables.h"

namespace {

constexpr const char* kValue = "##########.###";

// Every reflview readout has the same fields; only texts and units change with the mode.
constexpr ReadoutField kLeftField{29, kValue};
constexpr ReadoutField kRightField{46, kValue};
constexpr BlankField kLeftBlank{29, 14};
constexpr BlankField kRightBlank{46, 13};

#define REFL_READOUT(tail, left, right) \
    tail, left, 44, right, 61, kLeftField, kRightField, kLeftBlank, kRightBlank

const char* const kImpedance = " Impedance vs frequency  ";
const char* const kCapacitance = "Capacitance vs frequency ";
const char* const kInductance = " Inductance vs frequency ";
const char* const kS11 = "    s11 vs frequency     ";

// One display mode per block, its texts in the order they are drawn.
// clang-format off
const ModeDisplay kReflModes[11] = {
    // 0 |z| and arg(z)
    {{nullptr, kImpedance, "  \xB3z\xB3(\xEA) & arg(z)(deg)   "}, CircuitSymbol::None,
     " \xB3z\xB3 ", " (\xEA) ", " arg ", "(deg)", true, false, false,
     " \xEA,deg        ", " \xEA            ",
     REFL_READOUT("             Hz                \xEA                deg ", "\xEA ", "deg")},
    // 1 Re(z) and Im(z)
    {{nullptr, kImpedance, "   Re(z)(\xEA) & Im(z)(\xEA)   "}, CircuitSymbol::None,
     "Re(z)", " (\xEA) ", "Im(z)", "(\xEA)  ", true, false, false,
     " \xEA,\xEA          ", " \xEA            ",
     REFL_READOUT("             Hz                \xEA                \xEA  ", "\xEA ", "\xEA  ")},
    // 2 series C and Q
    {{nullptr, kCapacitance, " C & Q                   "}, CircuitSymbol::SeriesC,
     " C   ", "(pF) ", " Q   ", "(U)  ", true, false, false,
     " pF,U         ", " pF           ",
     REFL_READOUT("             Hz                pF               U  ", "pF", "U  ")},
    // 3 series L and Q
    {{nullptr, kInductance, " L & Q                   "}, CircuitSymbol::SeriesL,
     " L   ", "(nH) ", " Q   ", "(U)  ", true, false, false,
     " nH,U         ", " nH           ",
     REFL_READOUT("             Hz                nH               U  ", "nH", "U  ")},
    // 4 |s11| in dB and arg(s11)
    {{nullptr, kS11, "\xB3s11\xB3(dB) & arg(s11)(deg)"}, CircuitSymbol::None,
     "\xB3s11\xB3", "(dB) ", " arg ", "(deg)", true, false, false,
     " dB,deg       ", " dB           ",
     REFL_READOUT("             Hz                dB               deg ", "dB", "deg")},
    // 5 parallel C and Q
    {{nullptr, kCapacitance, " C & Q                   "}, CircuitSymbol::ParallelC,
     " C   ", "(pF) ", " Q   ", "(U)  ", true, false, false,
     " pF,U         ", " pF           ",
     REFL_READOUT("             Hz                pF               U  ", "pF", "U  ")},
    // 6 parallel L and Q
    {{nullptr, kInductance, " L & Q                   "}, CircuitSymbol::ParallelL,
     " L   ", "(nH) ", " Q   ", "(U)  ", true, false, false,
     " nH,U         ", " nH           ",
     REFL_READOUT("             Hz                nH               U  ", "nH", "U  ")},
    // 7 C and parallel R
    {{nullptr, kCapacitance, " C & R                   "}, CircuitSymbol::ParallelC,
     " C   ", "(pF) ", " R   ", "(\xEA)  ", true, false, false,
     " pF,\xEA         ", " pF           ",
     REFL_READOUT("             Hz                pF               \xEA  ", "pF", "\xEA  ")},
    // 8 L and parallel R
    {{nullptr, kInductance, " L & R                   "}, CircuitSymbol::ParallelL,
     " L   ", "(nH) ", " R   ", "(\xEA)  ", true, false, false,
     " nH,\xEA         ", " nH           ",
     REFL_READOUT("             Hz                nH               \xEA  ", "nH", "\xEA  ")},
    // 9 |s11| as a ratio and arg(s11)
    {{nullptr, kS11, "\xB3s11\xB3(U) & arg(s11)(deg) "}, CircuitSymbol::None,
     "\xB3s11\xB3", " (U) ", " arg ", "(deg)", true, false, false,
     " U,deg        ", " U            ",
     REFL_READOUT("             Hz                U                deg ", "U ", "deg")},
    // 10 |z| on a logarithmic scale and arg(z): no "/div:" lines, the left scale is not linear
    {{nullptr, kImpedance, "    \xB3z\xB3(\xEA)  log scale    "}, CircuitSymbol::None,
     " \xB3z\xB3 ", " (\xEA) ", " arg ", "(deg)", false, true, false,
     " \xEA,deg        ", " \xEA            ",
     REFL_READOUT("             Hz                \xEA                deg ", "\xEA ", "deg")},
};
// clang-format on

#undef REFL_READOUT

const DisplayTables kTables = {
    kReflModes,
    11,
    true,  // the title highlights under the pointer
    kValue,
    {true, 113, {" s11 (input)  ", " s22 (output) "}, true, 113, " s11", "s22", " s11 & s22    "},
    113,
    true,
    "Copy Screen to File",
    // The widest values the 14-place pattern shows with their sign.
    true,
    -999999999.98,
    9999999999.98,
    "  overscale  ",
};

}  // namespace

const DisplayTables& reflviewDisplayTables() {
    return kTables;
}
