// transview's texts of the start screen and the main loop, and its four scale fields.
#include "shell/shell_tables.h"

#include "ui/field_tables.h"

namespace {

// The tables read best laid out by hand.
// clang-format off

const ShellTexts kTransShell = {
    "        A Network Analyzer Program",
    9,
    "to display filters and amplifiers measurements.",
    nullptr,
    " with the s2p extension                    ",
    "#######.#####",
    15,
    false,
    {
        {"gain & phase vs frequency", "    gain: dB scale       ", "      dB & degres        "},
        {"gain & phase vs frequency", "gain: linear scale (Unit)", "      U & degres         "},
        {"gain & delay vs frequency", "    gain: dB scale       ", "      dB & us            "},
    },
    {"s21", "s12", "s21 & s12"},
    13,
    {"s21", "s12"},
    "s21",
    "s12",
    false,
    {
        {" dB,deg       ", " dB           "},
        {" U,deg        ", " U            "},
        {" dB,us        ", " dB           "},
    },
    2,
    2,
};

const FieldTables kTransFields = {
    {
        {6, 13, 13, "_            ", {-500, 9999999.9998}, {-999999.99, 9999999.98}},
        {7, 13, 13, "_            ", {-500, 9999999.9998}, {-999999.99, 9999999.98}},
        {10, 11, 13, "_            ", {-999999, 9999999}, {-999999.99, 9999999.98}},
        {11, 11, 13, "_            ", {-999999, 9999999}, {-999999.99, 9999999.98}},
    },
    -1,
    0.0,
    {1e6, 1e5, 1e4, 1000, 100, 10, 1, 0, 0.1, 0.01, 0.001, 0.0001, 0.00001},
    13,
    {},  // no unit letters: only Enter ends an entry
    {},
    {"  Gain Max < Gain Min  ", "  Gain Max < Gain Min  ", "  Gain Max < Gain Min  "},
    {" Phase Max < Phase Min ", " Phase Max < Phase Min ", " Delay Max < Delay Min "},
    "  Freq Max < Freq Min  ",
    true,
};

// clang-format on

}  // namespace

const ShellTexts& transviewShellTexts() {
    return kTransShell;
}
const FieldTables& transviewFieldTables() {
    return kTransFields;
}
