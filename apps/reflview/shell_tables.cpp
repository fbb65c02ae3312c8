// reflview's texts of the start screen and the main loop, and its four scale fields.
#include "apps/reflview/tables.h"

namespace reflview {

// The tables read best laid out by hand.
// clang-format off

const ShellTexts kShell = {
    "      A Network Analyzer Program    ",
    8,
    "            to display ",
    "  Z, R, L, C, S11, S22  measurements.",
    " with the s1p or s2p extension             ",
    14,
    2,  // a short pause per stepped point keeps the stepping from taking a whole core
};

const FieldTables kFields = {
    {
        {13, 14, "_             ", {-999999999.98, 9999999999.98}, {-999999999.99, 9999999999.98}},
        {13, 14, "_            ", {-999999999.98, 9999999999.98}, {-999999999.99, 9999999999.98}},
        {11, 14, "_            ", {-999999999.98, 9999999999.98}, {-999999999.99, 9999999999.98}},
        {11, 14, "_            ", {-999999999.98, 9999999999.98}, {-999999999.99, 9999999999.98}},
    },
    0.0008,
    {1e9, 1e8, 1e7, 1e6, 1e5, 1e4, 1000, 100, 10, 1, 0, 0.1, 0.01, 0.001},
    14,
    false,
};

// clang-format on

}  // namespace reflview
