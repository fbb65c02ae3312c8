// reflview's texts of the start screen and the main loop, and its four scale fields.
#include "shell/shell_tables.h"

#include "ui/field_tables.h"

namespace {

// The tables read best laid out by hand.
// clang-format off

const ShellTexts kReflShell = {
    "      A Network Analyzer Program    ",
    8,
    "            to display ",
    "  Z, R, L, C, S11, S22  measurements.",
    " with the s1p or s2p extension             ",
    "##########.###",
    14,
    true,
    {},  // the title is drawn by the panel itself
    {" s11 (input)  ", " s22 (output) ", " s11 & s22    "},
    12,
    {"s11 (input)  ", "s22 (output) "},
    "s11",
    "s22    ",
    true,
    {},  // the display row is drawn by the panel itself
    -1,
    0,
};

// Letters ending a typed entry, with their multipliers.
#define OHMS {{'k', 1e3}, {'m', 1e6}, {'M', 1e6}, {0, 0}}
#define PICOFARADS {{'p', 1.0}, {'n', 1e3}, {'u', 1e6}, {0, 0}}
#define NANOHENRIES {{'n', 1.0}, {'u', 1e3}, {'m', 1e6}, {'M', 1e6}, {0, 0}}
#define NONE {{0, 0}}

const char* const kZ = "   \xB3z\xB3 Max < \xB3z\xB3 Min   ";
const char* const kS11 = " \xB3s11\xB3 Max < \xB3s11\xB3 Min ";
const char* const kC = "     C Max < C Min     ";
const char* const kL = "     L Max < L Min     ";
const char* const kArg = "   arg Max < arg Min   ";
const char* const kQ = "     Q Max < Q Min     ";
const char* const kR = "     R Max < R Min     ";

const FieldTables kReflFields = {
    {
        {6, 13, 14, "_             ", {-999999999.98, 9999999999.98}, {-999999999.99, 9999999999.98}},
        {7, 13, 14, "_            ", {-999999999.98, 9999999999.98}, {-999999999.99, 9999999999.98}},
        {10, 11, 14, "_            ", {-999999999.98, 9999999999.98}, {-999999999.99, 9999999999.98}},
        {11, 11, 14, "_            ", {-999999999.98, 9999999999.98}, {-999999999.99, 9999999999.98}},
    },
    10,
    0.0008,
    {1e9, 1e8, 1e7, 1e6, 1e5, 1e4, 1000, 100, 10, 1, 0, 0.1, 0.01, 0.001},
    14,
    // Curve 1 per display mode 0..10.
    {OHMS, OHMS, PICOFARADS, NANOHENRIES, NONE, PICOFARADS, NANOHENRIES, PICOFARADS, NANOHENRIES,
     NONE, OHMS},
    // Curve 2: only the resistance and reactance modes take letters.
    {NONE, OHMS, NONE, NONE, NONE, NONE, NONE, OHMS, OHMS, NONE, NONE},
    {kZ, " Re(z) Max < Re(z) Min ", kC, kL, kS11, kC, kL, kC, kL, kS11, kZ},
    {kArg, " Im(z) Max < Im(z) Min ", kQ, kQ, kArg, kQ, kQ, kR, kR, kArg, kArg},
    "  Freq Max < Freq Min  ",
    false,
};

#undef OHMS
#undef PICOFARADS
#undef NANOHENRIES
#undef NONE

// clang-format on

}  // namespace

const ShellTexts& reflviewShellTexts() {
    return kReflShell;
}
const FieldTables& reflviewFieldTables() {
    return kReflFields;
}
