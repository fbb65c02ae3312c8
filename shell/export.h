// The export of the command line: a measurement file loaded, the settings put in as the panel
// would put them, and the graph screen drawn by the program's own code on a console with no
// window behind it (no display is needed). Then each output is written: the picture as a PNG
// or as the BMP of Save As, or the data of the display mode as CSV.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/preferences.h"
#include "core/program.h"
#include "shell/command_line.h"

struct Viewer;

// Runs an Export command line (cmd.action == CommandAction::Export) of the program whose
// records these are. Returns the exit status: 0 when every output was written; 1 when the
// measurement file is refused or an output cannot be written; 2 for an output that is the
// measurement file itself under any name (then nothing is written) or a setting the file
// cannot take (a second parameter of a one-port file, a --param name that is none of the
// choices of the file's field). For a file of more than two ports --param picks the field's
// choice of that name, as clicks on the field would. Each problem is one line appended to
// `errors`, the program's name first. An output that cannot be written leaves no part of it
// behind, and a file of that name as it was.
//
// `prefs` are the settings file's: `labels` as --labels; `autoscale` as the key a once the
// settings of the command line are in (shell/settings_file.h: the readout is not marked), but
// not with --scale1, --scale2 or --autoscale, whose limits come first, nor on the Smith chart.
//
// With --each (cmd.each) every FILE is exported on its own, -j files at once, each output
// named by its pattern; the plan of every output is checked first, and a name written twice
// or an output on one of the files is a usage error (2) before anything is written. A file
// that is refused (or whose outputs cannot be written) is named on `errors` and the others go
// on; the status is then 1. `summary`, when given, receives one line per file that was
// exported, in the files' order (file=FILE and the fields of the settings' markers and band),
// and --summary writes the same as a CSV.
//
// Without --each, what a run has to say on standard output (the band of --bandwidth) goes to
// `summary` too.
//
// With --limits every file's active curve is checked against the limit lines, which are drawn
// on its picture: once every output is written, a point outside in any file makes the status 3
// (kLimitsExitStatus), unless it is 1 already. A limits file that cannot be read is a usage
// error naming its line.
int runExport(const Program& prog, const CommandLineProgram& cl, const CommandLine& cmd,
              std::string& errors, const Preferences& prefs = Preferences(),
              std::string* summary = nullptr);

// The CSV text of the loaded sweep in the viewer's display mode and parameter choice: the
// header line "freq_Hz,<first>,<second>" (with both parameters shown each name is preceded by
// its parameter, "s11_Z_mag_ohm"; so it is where the one shown is the program's second,
// "s22_Z_mag_ohm", and for a file of more than two ports, "s33_Z_mag_ohm", "s12.3_gain_dB"),
// then one line per point: the file's frequency in Hz and the quantities as the program computed
// them, in the shortest digits that read back as the same double. A value that is not defined there
// (a group delay whose aperture leaves the sweep, a value that is not finite) is an empty cell.
std::string exportCsv(const Viewer& v, const CommandLineProgram& cl);

// The viewer's visible page as the PNG or the BMP file of the export.
std::vector<uint8_t> exportPng(const Viewer& v);
std::vector<uint8_t> exportBmp(const Viewer& v);
