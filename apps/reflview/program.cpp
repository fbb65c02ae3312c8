// reflview's program record and its display modes: for each mode its default scales, what
// the graph screen shows for it, how its scales are typed, and its two quantities. A new
// display mode is one more entry here (and its quantity function in quantities/reflection).
// "\xB3" is the bar and "\xEA" the ohm sign of the screen font.
#include <iterator>

#include "apps/programs.h"
#include "apps/reflview/tables.h"
#include "formats/touchstone.h"
#include "quantities/reflection.h"
#include "quantities/time_domain.h"

namespace {

constexpr const char* kValue = "##########.###";

// Every reflview readout has the same fields; only texts and units change with the mode.
constexpr ReadoutField kLeftField{29, kValue};
constexpr ReadoutField kRightField{46, kValue};
constexpr BlankField kLeftBlank{29, 14};
constexpr BlankField kRightBlank{46, 13};

// The tables read best laid out by hand.
// clang-format off
#define READOUT(tail, left, right) \
    { tail, left, 44, right, 61, kLeftField, kRightField, kLeftBlank, kRightBlank }

// Letters ending a typed entry, with their multipliers.
#define OHMS {{'k', 1e3}, {'m', 1e6}, {'M', 1e6}, {0, 0}}
#define PICOFARADS {{'p', 1.0}, {'n', 1e3}, {'u', 1e6}, {0, 0}}
#define NANOHENRIES {{'n', 1.0}, {'u', 1e3}, {'m', 1e6}, {'M', 1e6}, {0, 0}}
#define NONE {{0, 0}}

const char* const kImpedance = " Impedance vs frequency  ";
const char* const kCapacitance = "Capacitance vs frequency ";
const char* const kInductance = " Inductance vs frequency ";
const char* const kS11 = "    s11 vs frequency     ";

// The error box's reasons.
const char* const kZWhy = "   \xB3z\xB3 Max < \xB3z\xB3 Min   ";
const char* const kS11Why = " \xB3s11\xB3 Max < \xB3s11\xB3 Min ";
const char* const kCWhy = "     C Max < C Min     ";
const char* const kLWhy = "     L Max < L Min     ";
const char* const kArgWhy = "   arg Max < arg Min   ";
const char* const kQWhy = "     Q Max < Q Min     ";
const char* const kRWhy = "     R Max < R Min     ";

// One display mode per block: default Max and MIN of both scales; title rows and circuit;
// scale names and units; "/div:" lines, logarithmic left scale, group delay; display row;
// readout; unit letters of both pairs of fields; error reasons; quantities; the -3 dB band of
// |s11| and whether the right scale is an angle.
const DisplayMode kModes[] = {
    // 0 |z| and arg(z)
    {{100, 0, 225, -225},
     {nullptr, kImpedance, "  \xB3z\xB3(\xEA) & arg(z)(deg)   "}, CircuitSymbol::None,
     " \xB3z\xB3 ", " (\xEA) ", " arg ", "(deg)", true, false, false,
     " \xEA,deg        ", " \xEA            ",
     READOUT("             Hz                \xEA                deg ", "\xEA ", "deg"),
     OHMS, NONE, kZWhy, kArgWhy, convertImpedance, BandSearch::None, true},
    // 1 Re(z) and Im(z)
    {{100, 0, 100, -100},
     {nullptr, kImpedance, "   Re(z)(\xEA) & Im(z)(\xEA)   "}, CircuitSymbol::None,
     "Re(z)", " (\xEA) ", "Im(z)", "(\xEA)  ", true, false, false,
     " \xEA,\xEA          ", " \xEA            ",
     READOUT("             Hz                \xEA                \xEA  ", "\xEA ", "\xEA  "),
     OHMS, OHMS, " Re(z) Max < Re(z) Min ", " Im(z) Max < Im(z) Min ", convertResistanceReactance},
    // 2 series C and Q
    {{100, 0, 100, 0},
     {nullptr, kCapacitance, " C & Q                   "}, CircuitSymbol::SeriesC,
     " C   ", "(pF) ", " Q   ", "(U)  ", true, false, false,
     " pF,U         ", " pF           ",
     READOUT("             Hz                pF               U  ", "pF", "U  "),
     PICOFARADS, NONE, kCWhy, kQWhy, convertSeriesCQ},
    // 3 series L and Q
    {{100, 0, 100, 0},
     {nullptr, kInductance, " L & Q                   "}, CircuitSymbol::SeriesL,
     " L   ", "(nH) ", " Q   ", "(U)  ", true, false, false,
     " nH,U         ", " nH           ",
     READOUT("             Hz                nH               U  ", "nH", "U  "),
     NANOHENRIES, NONE, kLWhy, kQWhy, convertSeriesLQ},
    // 4 |s11| in dB and arg(s11)
    {{0, -100, 225, -225},
     {nullptr, kS11, "\xB3s11\xB3(dB) & arg(s11)(deg)"}, CircuitSymbol::None,
     "\xB3s11\xB3", "(dB) ", " arg ", "(deg)", true, false, false,
     " dB,deg       ", " dB           ",
     READOUT("             Hz                dB               deg ", "dB", "deg"),
     NONE, NONE, kS11Why, kArgWhy, convertS11Db, BandSearch::DipDb, true},
    // 5 parallel C and Q
    {{100, 0, 100, 0},
     {nullptr, kCapacitance, " C & Q                   "}, CircuitSymbol::ParallelC,
     " C   ", "(pF) ", " Q   ", "(U)  ", true, false, false,
     " pF,U         ", " pF           ",
     READOUT("             Hz                pF               U  ", "pF", "U  "),
     PICOFARADS, NONE, kCWhy, kQWhy, convertParallelCQ},
    // 6 parallel L and Q
    {{100, 0, 100, 0},
     {nullptr, kInductance, " L & Q                   "}, CircuitSymbol::ParallelL,
     " L   ", "(nH) ", " Q   ", "(U)  ", true, false, false,
     " nH,U         ", " nH           ",
     READOUT("             Hz                nH               U  ", "nH", "U  "),
     NANOHENRIES, NONE, kLWhy, kQWhy, convertParallelLQ},
    // 7 C and parallel R
    {{100, 0, 100, 0},
     {nullptr, kCapacitance, " C & R                   "}, CircuitSymbol::ParallelC,
     " C   ", "(pF) ", " R   ", "(\xEA)  ", true, false, false,
     " pF,\xEA         ", " pF           ",
     READOUT("             Hz                pF               \xEA  ", "pF", "\xEA  "),
     PICOFARADS, OHMS, kCWhy, kRWhy, convertParallelCR},
    // 8 L and parallel R
    {{100, 0, 100, 0},
     {nullptr, kInductance, " L & R                   "}, CircuitSymbol::ParallelL,
     " L   ", "(nH) ", " R   ", "(\xEA)  ", true, false, false,
     " nH,\xEA         ", " nH           ",
     READOUT("             Hz                nH               \xEA  ", "nH", "\xEA  "),
     NANOHENRIES, OHMS, kLWhy, kRWhy, convertParallelLR},
    // 9 |s11| as a ratio and arg(s11)
    {{1, 0, 225, -225},
     {nullptr, kS11, "\xB3s11\xB3(U) & arg(s11)(deg) "}, CircuitSymbol::None,
     "\xB3s11\xB3", " (U) ", " arg ", "(deg)", true, false, false,
     " U,deg        ", " U            ",
     READOUT("             Hz                U                deg ", "U ", "deg"),
     NONE, NONE, kS11Why, kArgWhy, convertS11Ratio, BandSearch::DipRatio, true},
    // 10 |z| on a logarithmic scale and arg(z): no "/div:" lines, the left scale is not linear
    {{100, 1, 225, -225},
     {nullptr, kImpedance, "    \xB3z\xB3(\xEA)  log scale    "}, CircuitSymbol::None,
     " \xB3z\xB3 ", " (\xEA) ", " arg ", "(deg)", false, true, false,
     " \xEA,deg        ", " \xEA            ",
     READOUT("             Hz                \xEA                deg ", "\xEA ", "deg"),
     OHMS, NONE, kZWhy, kArgWhy, convertImpedance, BandSearch::None, true},
    // 11 the standing-wave ratio and the return loss in dB
    {{10, 1, 40, 0},
     {nullptr, kS11, "   VSWR & return loss    "}, CircuitSymbol::None,
     "VSWR ", " (U) ", " RL  ", "(dB) ", true, false, false,
     " U,dB         ", " U            ",
     READOUT("             Hz                U                dB  ", "U ", "dB "),
     NONE, NONE, "  VSWR Max < VSWR Min  ", "    RL Max < RL Min    ", convertVswrReturnLoss},
};

#undef READOUT
#undef OHMS
#undef PICOFARADS
#undef NANOHENRIES
#undef NONE
// clang-format on

constexpr int kModeCount = static_cast<int>(std::size(kModes));
static_assert(kModeCount <= kMaxModes, "the viewer state holds the scales of kMaxModes modes");

// Every file starts on s11.
void afterLoad(ViewerState& st, SweepData&) {
    st.paramChoice = kParamFirst;
}

const Program kRefl = {
    "reflview",
    kModeCount,
    kModes,
    "*.s*p;*.ts",
    // A one-port file shows s11; a two-port file s11 and s22 (a file of more ports each
    // port's reflection).
    1,
    "",
    {{1, 1}, {2, 2}},
    afterLoad,
    &reflview::kDisplay,
    &reflview::kShell,
    &reflview::kFields,
    &reflview::kHelp,
    &reflview::kSaveAs,
    true,
    timeResponse,
};

}  // namespace

const Program& reflviewProgram() {
    return kRefl;
}
