// transview's graph screen texts that belong to the program as a whole: the scale pattern, the
// parameter row, the copy entry and the readout's range test.
#include "apps/transview/tables.h"

namespace transview {

const DisplayTables kDisplay = {
    "#######.#####",
    {false, {" s21          ", " s12          ", " s21 & s12    "}, "s21", "s12"},
    // The main loop prints the highlights over the panel's plain rows.
    false,
    "Copy screen to File",
    // No range test: finite values always get digits (printNumber marks those too wide for
    // their pattern within the field's width).
    false,
    0.0,
    0.0,
    nullptr,
    "  Freq Max < Freq Min  ",
};

}  // namespace transview
