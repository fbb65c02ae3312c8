// transview's texts of the start screen and the main loop, and its four scale fields.
#include "apps/transview/tables.h"

namespace transview {

// The tables read best laid out by hand.
// clang-format off

const ShellTexts kShell = {
    "        A Network Analyzer Program",
    9,
    "to display filters and amplifiers measurements.",
    nullptr,
    " with the s2p extension                    ",
    15,
    2,
};

const FieldTables kFields = {
    {
        {13, 13, "_            ", {-500, 9999999.9998}, {-999999.99, 9999999.98}},
        {13, 13, "_            ", {-500, 9999999.9998}, {-999999.99, 9999999.98}},
        {11, 13, "_            ", {-999999, 9999999}, {-999999.99, 9999999.98}},
        {11, 13, "_            ", {-999999, 9999999}, {-999999.99, 9999999.98}},
    },
    0.0,
    {1e6, 1e5, 1e4, 1000, 100, 10, 1, 0, 0.1, 0.01, 0.001, 0.0001, 0.00001},
    13,
    true,
};

// clang-format on

}  // namespace transview
