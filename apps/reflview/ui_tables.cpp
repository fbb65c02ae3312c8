// reflview's texts for the help page and the Save As dialog.
#include "apps/reflview/tables.h"

namespace {
// "\xB3" is the bar around a magnitude, "\xEA" the ohm sign (code page 437).
const HelpLine kReflHelp[] = {
    {2, 33, 14, "Help"},
    {5, 4, 15, "Choose between  - \xB3z\xB3(\xEA) & arg(z)(deg) :impedance (module & phase)"},
    {6, 4, 15, "                - Re(z)(\xEA) & Im(z)(\xEA)  :real part and imaginary part of z"},
    {7, 4, 15, "                - C(pF) & Q(U) :capacitance & quality factor (series model)"},
    {8, 4, 15, "                - L(nH) & Q(U) :inductance & quality factor (series model)"},
    {9, 4, 15,
     "                - \xB3S11\xB3(dB) & arg(s11)(deg) : s11 module (dB scale) & s11 phase"},
    {10, 4, 15, "                - C(pF) & Q(U) :capacitance & quality factor (parallel model)"},
    {11, 4, 15, "                - L(nH) & Q(U) :inductance & quality factor (parallel model)"},
    {12, 4, 15, "                - C(pF) & R(\xEA) :capacitance & parallel resistance"},
    {13, 4, 15, "                - L(nH) & R(\xEA) :inductance & parallel resistance"},
    {14, 4, 15,
     "                - \xB3S11\xB3(U) & arg(s11)(deg) : s11 module (linear scale) & s11 phase"},
    {15, 4, 15, "                - \xB3z\xB3(\xEA) : impedance module (log scale)"},
    {17, 4, 15,
     "If the file extension is s2p , select the parameters to be displayed : input (S11), "
     "output (S22) or both"},
    {17, 46, 6, "parameters"},
    {18, 4, 15,
     "To select between different possibilities, use the mouse buttons (left or right) or "
     "the mouse scroll wheel"},
    {19, 4, 15,
     "To change a number, put the mouse cursor on this number then type the new number + "
     "\"enter\""},
    {20, 4, 15,
     "To increment/decrement a digit of a number, put the mouse cursor on the digit, then "
     "move the mouse scroll wheel"},
    {21, 4, 15, "Adjust the scales to your needs: "},
    {21, 37, 6, "\xEA, deg, pF, nH, U, Hz"},
    {22, 4, 15, "To setup the scales, you can use : n=nF,u=uF,u=uH,m=mH,k=k\xEA,m=M\xEA"},
    {23, 4, 15, "To move the markers, use the mouse."},
    {23, 16, 6, "markers"},
    {24, 4, 15, "With display, you can choose to display only the yellow curve"},
    {24, 9, 6, "display"},
    {25, 4, 15, "To get a copy of the screen (a bmp file), use "},
    {25, 50, 6, "Copy Screen to File"},
    {27, 4, 15,
     "Keys on the graph:  Tab other marker   Left/Right one point   PgUp/PgDn a tenth of the sweep "
     "  Home/End first/last point"},
    {27, 4, 6, "Keys"},
    {28, 4, 15,
     "                    p/v max/min of the yellow curve   P/V next peak/valley   b -3 dB band   "
     "a/A scales auto/default"},
    {29, 4, 15,
     "                    L grid values on/off   s Smith chart/curves   Space steps the "
     "points (again: stops)   F1 Help"},
    {30, 4, 15,
     "                    digits - . over Max or MIN type a number: Enter ends it, Backspace "
     "corrects, Escape cancels"},
    {31, 4, 15,
     "                    Escape quits the program; in Help and Save As it only closes them"},
    {32, 4, 15,
     "                    o adds a file   Del removes the active one   m/M memory store/forget   d "
     "difference"},
    {33, 4, 15,
     "                    x whole sweep   l log axis   wheel over the graph zooms   freq Max/Min "
     "typed: k M G end it"},
    {34, 4, 15,
     "                    n/N add/remove a marker (8 at most)   g active marker to a typed "
     "frequency (Enter or k M G ends it)"},
    {35, 4, 15,
     "                    t step response, impulse response, curves in turn (velocity and window "
     "beta typed on the panel)"},
    {36, 4, 15,
     "Keys in the file list:  Up/Down move the highlight, Enter opens, a letter jumps to the next "
     "name, Escape quits"},
    {36, 4, 6, "Keys"},
};
}  // namespace

namespace reflview {
// Each help line holds row, column, colour and text. A highlighted word is a second entry on the
// same row, placed by counting: in row 17 "parameters" follows 42 characters of a line that starts
// at column 4, so its entry says 46. Rewording a line means recounting its highlights, and they
// stay listed after the line they overlie. The count comes from the array's size, so added entries
// are included by themselves. A hex escape takes in every hex digit after it: a digit or a letter
// from a to f straight after "\xB3" or "\xEA" needs a split string literal.
const HelpPage kHelp = {kReflHelp, static_cast<int>(sizeof kReflHelp / sizeof kReflHelp[0])};
// Both labels are padded to 10 characters, so either one printed in the other's place covers it
// completely; keep them equally long when changing a text. These constants can be reached from
// program.cpp only because tables.h, included above, declares them extern: a const at namespace
// scope is otherwise private to its own source file. The program record stores just their
// addresses, so it does not matter which source file is initialized first.
const SaveAsTexts kSaveAs = {"  bmp     ", "  png     ", 12};
}  // namespace reflview
