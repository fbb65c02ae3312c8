// transview's texts for the help page and the Save As dialog.
#include "apps/transview/tables.h"

namespace {
// Holds transview's help page as a table of positioned, coloured texts, and the format labels of
// its Save As dialog, both reached through the program record. An entry gives row, column, colour
// and text; those in colour 6 repeat words of a longer line on the same row, or continue it, and
// are listed after it. Their columns are counted by hand: "meas/scan" in row 18 follows 107
// characters of a line starting at column 4, hence 111. Changing the words before a highlight
// means moving its column too.
const HelpLine kTransHelp[] = {
    {2, 33, 14, "Help"},
    {5, 4, 15, "Choose between  - gain & phase ( insertion gain : dB scale & deg scale )"},
    {6, 4, 15, "                - gain & phase ( insertion gain : linear scale & deg scale )"},
    {7, 4, 15, "                - gain & delay ( insertion gain : dB scale & us scale )"},
    {5, 22, 6, "gain & phase"},
    {6, 22, 6, "gain & phase"},
    {7, 22, 6, "gain & delay"},
    {9, 4, 15, "Select the parameters  to be displayed - S21 ( forward insertion gain )"},
    {10, 4, 15, "                                       - S12 ( reverse insertion gain )"},
    {11, 4, 15, "                                       - S21 & S12"},
    {9, 15, 6, "parameters"},
    {13, 4, 15,
     "To select between different possibilities, use the mouse buttons (left or right) or "
     "the mouse scroll wheel"},
    {14, 4, 15,
     "To change a number, put the mouse cursor on this number then type the new number + "
     "\"enter\""},
    {15, 4, 15,
     "To increment/decrement a digit of a number, put the mouse cursor on the digit, then "
     "move the mouse scroll wheel"},
    {17, 4, 15, "Adjust the scales to your needs: "},
    {17, 37, 6, "dB, U, deg, us "},
    {18, 4, 15,
     "To measure delays : choose a delay aperture between 0.25% and 16% of the scan (the "
     "lower limit varies with meas/scan)"},
    {18, 33, 6, "delay aperture"},
    {18, 111, 6, "meas/scan"},
    {19, 4, 15, "To move the markers, use the mouse"},
    {19, 16, 6, "markers"},
    {20, 4, 15, "With display, you can choose to display only the gain "},
    {20, 9, 6, "display"},
    {22, 4, 15, "To get a copy of the screen (a bmp file), use "},
    {22, 50, 6, "Copy Screen to File"},
    {24, 4, 15,
     "Keys on the graph:  Tab other marker   Left/Right one point   PgUp/PgDn a tenth of the sweep "
     "  Home/End first/last point"},
    {24, 4, 6, "Keys"},
    {25, 4, 15,
     "                    p/v max/min of the yellow curve   P/V next peak/valley   b -3 dB band   "
     "a/A scales auto/default"},
    {26, 4, 15,
     "                    L grid values on/off   Space steps the points (again: stops)   F1 "
     "Help"},
    {27, 4, 15,
     "                    digits - . over Max or MIN type a number: Enter ends it, Backspace "
     "corrects, Escape cancels"},
    {28, 4, 15,
     "                    Escape quits the program; in Help and Save As it only closes them"},
    {29, 4, 15,
     "                    o adds a file   Del removes the active one   m/M memory store/forget   d "
     "difference"},
    {30, 4, 15,
     "                    x whole sweep   l log axis   wheel over the graph zooms   freq Max/Min "
     "typed: k M G end it"},
    {31, 4, 15,
     "                    n/N add/remove a marker (8 at most)   g active marker to a typed "
     "frequency (Enter or k M G ends it)"},
    {32, 4, 15,
     "                    t step response, impulse response, curves in turn (velocity and window "
     "beta typed on the panel)"},
    {33, 4, 15,
     "Keys in the file list:  Up/Down move the highlight, Enter opens, a letter jumps to the next "
     "name, Escape quits"},
    {33, 4, 6, "Keys"},
};
}  // namespace

namespace transview {
// The number of lines is the array's size divided by that of one entry, worked out at compile
// time, so adding or removing a line needs no change here. This holds only while kTransHelp is a
// true array; through a pointer, sizeof would measure the pointer instead.
const HelpPage kHelp = {kTransHelp, static_cast<int>(sizeof kTransHelp / sizeof kTransHelp[0])};
// The two labels are padded to the same 11 characters, so one printed over the other leaves
// nothing of it behind. The width differs from reflview's 10, so texts copied between the programs
// need their padding adjusted.
const SaveAsTexts kSaveAs = {" bmp       ", " png       ", 2};
}  // namespace transview
