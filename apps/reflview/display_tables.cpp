// reflview's graph screen texts that belong to the program as a whole: the scale pattern, the
// parameter row, the copy entry and the readout's range test.
#include "apps/reflview/tables.h"

namespace reflview {

const DisplayTables kDisplay = {
    "##########.###",
    {true, {" s11 (input)  ", " s22 (output) ", " s11 & s22    "}, "s11", "s22"},
    // The title and the display row are highlighted by a full redraw: the circuit symbols
    // lie over the title's end.
    true,
    "Copy Screen to File",
    // The widest values the 14-place pattern shows with their sign.
    true,
    -999999999.98,
    9999999999.98,
    "  overscale  ",
    "  Freq Max < Freq Min  ",
    {"no -3 dB band here:", "only |s11| in dB or U"},
};

}  // namespace reflview
