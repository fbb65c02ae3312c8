// reflview's program record: eleven display modes with their default scales.
#include "core/program.h"
#include "quantities/reflection.h"

namespace {
const ModeDefaults kReflModes[11] = {
    {100, 0, 225, -225},  // 0 |z| and arg(z)
    {100, 0, 100, -100},  // 1 Re(z) and Im(z)
    {100, 0, 100, 0},     // 2 series C and Q
    {100, 0, 100, 0},     // 3 series L and Q
    {0, -100, 225, -225}, // 4 |s11| dB and arg(s11)
    {100, 0, 100, 0},     // 5 parallel C and Q
    {100, 0, 100, 0},     // 6 parallel L and Q
    {100, 0, 100, 0},     // 7 C and parallel R
    {100, 0, 100, 0},     // 8 L and parallel R
    {1, 0, 225, -225},    // 9 |s11| ratio and arg(s11)
    {100, 1, 225, -225},  // 10 |z| on a log scale and arg(z)
};
const Program kRefl = {ProgramKind::Reflview,
                       "reflview",
                       11,
                       kReflModes,
                       "*.s*p",
                       convertPointRefl,
                       0,
                       {{1, 1, &SweepData::s11Db, &SweepData::s11Deg},
                        {2, 2, &SweepData::s22Db, &SweepData::s22Deg}},
                       prepareSweepRefl};
}  // namespace

const Program& reflviewProgram() { return kRefl; }
