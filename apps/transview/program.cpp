// transview's program record: three display modes with their default scales.
#include "core/program.h"
#include "quantities/transmission.h"

namespace {
const ModeDefaults kTransModes[3] = {
    {0, -100, 225, -225},  // 0 gain dB and phase
    {1, 0, 225, -225},     // 1 gain ratio and phase
    {0, -100, 100, 0},     // 2 gain dB and group delay in us
};
const Program kTrans = {
    ProgramKind::Transview,
    "transview",
    3,
    kTransModes,
    "*.s2p",
    convertPointTrans,
    2,
    {{2, 1, &SweepData::s21Db, &SweepData::s21Deg}, {1, 2, &SweepData::s12Db, &SweepData::s12Deg}},
    nullptr};
}  // namespace

const Program& transviewProgram() { return kTrans; }
