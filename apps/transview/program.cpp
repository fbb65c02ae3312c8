// transview's program record and its display modes: for each mode its default scales, what
// the graph screen shows for it, how its scales are typed, and its two quantities. A new
// display mode is one more entry here (and its quantity function in quantities/transmission).
#include <iterator>

#include "apps/programs.h"
#include "apps/transview/tables.h"
#include "formats/touchstone.h"
#include "quantities/time_domain.h"
#include "quantities/transmission.h"
#include "quantities/two_port.h"

namespace {

const char* const kReadoutTail = "             Hz               dB              deg ";
const char* const kStabilityTail = "             Hz               U               U   ";
const char* const kLargestGainTail = "             Hz               dB              dB  ";
constexpr ReadoutField kGainDb{31, "#####.#####"};
constexpr ReadoutField kGainRatio{28, "########.######"};
constexpr ReadoutField kPhase{46, "######.#####"};
constexpr ReadoutField kDelay{46, "######.######"};
constexpr BlankField kGainBlank{28, 15};

const char* const kPhaseTitle = "gain & phase vs frequency";
const char* const kDbTitle = "    gain: dB scale       ";

// The error box's reasons.
const char* const kGainWhy = "  Gain Max < Gain Min  ";
const char* const kPhaseWhy = " Phase Max < Phase Min ";

// The tables read best laid out by hand.
// clang-format off
// transview takes no unit letters: only Enter ends an entry.
#define NONE {{0, 0}}

// One display mode per block: default Max and MIN of both scales; title rows and circuit;
// scale names and units; "/div:" lines, logarithmic left scale, group delay; display row;
// readout; unit letters of both pairs of fields; error reasons; quantities; the -3 dB band of
// the gain and whether the right scale is an angle.
const DisplayMode kModes[] = {
    // 0 gain in dB and phase
    {{0, -100, 225, -225},
     {kPhaseTitle, kDbTitle, "      dB & degres        "}, CircuitSymbol::None,
     "gain", "(dB)", "phase", "(deg)", true, false, false,
     " dB,deg       ", " dB           ",
     {kReadoutTail, "dB", 43, "deg", 59, kGainDb, kPhase, kGainBlank, {46, 12}},
     NONE, NONE, kGainWhy, kPhaseWhy, convertGainDb, BandSearch::PeakDb, true},
    // 1 gain as a ratio and phase
    {{1, 0, 225, -225},
     {kPhaseTitle, "gain: linear scale (Unit)", "      U & degres         "}, CircuitSymbol::None,
     "gain", "(U)", "phase", "(deg)", true, false, false,
     " U,deg        ", " U            ",
     {kReadoutTail, " U", 43, "deg", 59, kGainRatio, kPhase, kGainBlank, {46, 12}},
     NONE, NONE, kGainWhy, kPhaseWhy, convertGainRatio, BandSearch::PeakRatio, true},
    // 2 gain in dB and group delay in microseconds
    {{0, -100, 100, 0},
     {"gain & delay vs frequency", kDbTitle, "      dB & us            "}, CircuitSymbol::None,
     "gain", "(dB)", "delay", "(us)", true, false, true,
     " dB,us        ", " dB           ",
     {kReadoutTail, "dB", 43, "  us", 59, kGainDb, kDelay, kGainBlank, {46, 13}},
     NONE, NONE, kGainWhy, " Delay Max < Delay Min ", convertGainDelay, BandSearch::PeakDb},
    // 3 the stability factors K and mu of the transmission's two-port
    {{5, 0, 2, 0},
     {"stability vs frequency   ", "  K: Rollett, mu: Edwards", "      K & mu (U)         "},
     CircuitSymbol::None,
     "K", "(U)", "mu", "(U)", true, false, false,
     " U,U          ", " U            ",
     {kStabilityTail, " U", 43, "U  ", 59, kGainDb, kPhase, kGainBlank, {46, 12}},
     NONE, NONE, "     K Max < K Min     ", "    mu Max < mu Min    ", convertStability},
    // 4 the largest gain (MAG where K > 1, MSG where not) and the gain, both in dB
    {{40, -40, 40, -40},
     {"largest gain vs frequency", "  MAG (K > 1), else MSG  ", "      dB & dB            "},
     CircuitSymbol::None,
     "MAG", "(dB)", "gain", "(dB)", true, false, false,
     " dB,dB        ", " dB           ",
     {kLargestGainTail, "dB", 43, "dB ", 59, kGainDb, kPhase, kGainBlank, {46, 12}},
     NONE, NONE, "   MAG Max < MAG Min   ", kGainWhy, convertLargestGain},
};

#undef NONE
// clang-format on

constexpr int kModeCount = static_cast<int>(std::size(kModes));
static_assert(kModeCount <= kMaxModes, "the viewer state holds the scales of kMaxModes modes");

// An aperture set on an earlier, longer sweep is held within this one before any delay is
// computed from it.
void afterLoad(ViewerState& st, SweepData& sd) {
    holdApertureWithinSweep(st, sd.pointCount);
}

const Program kTrans = {
    "transview",
    kModeCount,
    kModes,
    "*.s*p;*.ts",
    // A two-port file shows s21 and s12 (a file of more ports the transmission between each
    // pair of ports); a file named without its port count is read as a two-port file.
    2,
    "a one-port file has no transmission to show",
    {{2, 1}, {1, 2}},
    afterLoad,
    &transview::kDisplay,
    &transview::kShell,
    &transview::kFields,
    &transview::kHelp,
    &transview::kSaveAs,
    false,
    timeResponse,
};

}  // namespace

const Program& transviewProgram() {
    return kTrans;
}
