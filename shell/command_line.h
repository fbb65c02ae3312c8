// The command line of both programs:
//
//   PROGRAM [FILE [FILE]... | FOLDER]
//   PROGRAM --export OUT [--export OUT]... [--mode N] [--param P] [--scale1 MIN:MAX]
//           [--scale2 MIN:MAX] [--markers F1,F2] [--aperture P] [--smith] [--labels]
//           [--autoscale] [--peak | --bandwidth] [--memory MFILE [--difference]]
//           FILE [FILE]...
//   PROGRAM --each --export PATTERN [--export PATTERN]... [-j N] [--summary OUT.csv]
//           [OPTION]... FILE...
//   PROGRAM -h | --help | --version
//
// and --no-settings with either of the first two forms: no settings file is read
// (shell/settings_file.h).
//
// parseCommandLine turns the arguments into a CommandLine record or a one-line usage error.
// It touches nothing: what a path is (file, folder or nothing) is asked of the function
// passed in, and what the program offers (its modes, parameters, whether it has a Smith chart
// or a delay aperture, which scale limits a typed entry accepts) comes from the
// CommandLineProgram record of that program. A --param name that only a file of more than
// two ports offers is kept for the export to find among the choices of the file it reads.
//
// Rules: arguments are read in order; "--help" (or "-h", the only short form) and "--version"
// end the reading at once.
// An option's value is the next argument (so "--scale1 -10:10" works) or follows an '='
// ("--mode=2"). "--" ends the options. Each setting may be given once; "--export" as often as
// there are distinct outputs. Settings without "--export" are a usage error, and so is an
// export without a measurement FILE. --autoscale sets both scales, so neither --scale1 nor
// --scale2 goes with it, nor --smith, which shows no scales; --peak and --bandwidth place the
// markers, so neither goes with --markers nor with the other; --labels writes the values of the
// curves' grid lines, so it does not go with --smith either.
//
// --each runs the export once for every FILE on its own, as many FILEs as given; each OUT is
// then a pattern whose "{name}" is the file's name without its ending and "{dir}" its folder.
// -j N (or --jobs N) is how many files are done at once, 1 to 1024; --summary OUT.csv writes
// the summary lines as one CSV. Both only with --each.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"

// What one program offers on its command line.
struct CommandLineProgram {
    const char* name;     // the program's own name, as it is started
    const char* summary;  // what the program shows, for --help; may hold line breaks
    int modeCount;
    const char* const* modeNames;  // modeCount short descriptions, indexed by display mode
    // The choices of the "Parameter:" field in its order, as typed on the command line: a
    // name ("s11") or a pair ("s11,s22"). Choice k of the field is entry k - 1.
    const char* const* paramNames;
    int paramCount;
    const char* paramNote;  // a few words after the list in --help, or nullptr
    bool hasSmith;          // --smith is offered
    // The largest group-delay aperture in percent of the sweep; 0: --aperture is not offered.
    double apertureMaxPercent;
    // Whether a typed entry of scale field `field` (0 Max and 1 MIN of the left scale, 2 Max
    // and 3 MIN of the right one) accepts `value` in display mode `mode`. Empty: every
    // finite value.
    std::function<bool(int mode, int field, double value)> typedValueAccepted;
    // The multiplier of a unit letter that may end a typed entry of the field in the mode,
    // 0 for a letter that does not. Empty: no letters.
    std::function<double(int mode, int field, char letter)> unitMultiplier;
    const char* scaleNote;  // how scale limits are written, for --help, or nullptr
    // The CSV export's names of the two quantities of each display mode, 2 * modeCount
    // entries: the quantity, then its unit, in ASCII ("Z_mag_ohm"; "Q" has no unit).
    const char* const* csvColumns;
    // Where --bandwidth finds a band, for --help: a line or two, each indented as the
    // option texts are, or nullptr.
    const char* bandNote = nullptr;
    // The choice of the "Parameter:" field of a file of `ports` ports (more than two) that
    // `name` names, 0 for none. Empty: --param takes the names of paramNames only.
    std::function<int(int ports, const std::string& name)> portChoiceNamed;
};

// pathKindOnDisk (platform/files.h) asks the disk.
using PathKindOf = std::function<PathKind(const std::string& path)>;

enum class CommandAction {
    Interactive,  // open the window: on `path` when one was given, else in the current folder
    Export,       // write every output of `exports` from the measurement file `path`
    Help,         // print usageText() to standard output, exit status 0
    Version,      // print versionText() to standard output, exit status 0
    UsageError,   // print `message` to standard error, exit status 2
};

enum class ExportFormat { Png, Bmp, Csv };  // by the ending of OUT, in either letter case

struct ExportOutput {
    std::string path;  // as given: relative to the command's current folder
    ExportFormat format;
};

struct ScaleLimits {
    double min;
    double max;
};

// Each marker of the list goes to the point nearest its frequency, in order.
struct MarkerFrequencies {
    std::vector<double> hz;
};

// The settings of an export; what is left out takes the program's defaults after a load.
struct ExportSettings {
    std::optional<int> mode;         // display mode, 0 .. modeCount - 1
    std::optional<int> paramChoice;  // choice of the "Parameter:" field, 1 .. paramCount
    // --param as given. A file of more than two ports has choices of its own, known once it is
    // read; the name may be one of them even where paramChoice is left out.
    std::string paramName;
    std::optional<ScaleLimits> scale1;
    std::optional<ScaleLimits> scale2;
    std::optional<MarkerFrequencies> markers;
    std::optional<double> aperturePercent;  // 0 < P <= apertureMaxPercent
    bool smith = false;
    // --time step|impulse: the time view of that response; --velocity and --window its
    // velocity factor (0.1 .. 1) and Kaiser window beta (0 .. 20).
    std::string time;
    std::optional<double> velocity;
    std::optional<double> window;
    bool labels = false;  // the axis labels of the curves (the key L)
    // --span MIN:MAX: the frequency axis's span in hertz (MIN < MAX); --logf: a logarithmic axis.
    std::optional<std::pair<double, double>> span;
    bool logAxis = false;
    // The graph screen's keys, taken after the load and the settings above, in this order:
    // `a` (both scales of the mode to round limits), then `p` (the active marker, marker 1,
    // to the largest value of the first quantity) or `b` (markers 1 and 2 to the -3 dB band).
    bool autoscale = false;
    bool peak = false;
    bool bandwidth = false;
    // --memory FILE: that file's parameter stored as the memory trace; --difference: every file
    // shown as its difference with it.
    std::string memoryPath;
    bool difference = false;
    // --limits FILE.csv: limit lines on the first quantity, drawn and checked
    // (shell/limits_file.h).
    std::string limitsPath;
};

struct CommandLine {
    CommandAction action = CommandAction::Interactive;
    std::string path;  // FILE or FOLDER as given; empty when none was given
    // The FILEs after the first, shown beside it (at most kMaxCommandFiles in all).
    std::vector<std::string> morePaths;
    PathKind pathKind = PathKind::Missing;  // of `path`
    std::vector<ExportOutput> exports;
    ExportSettings settings;
    bool readSettings = true;  // false with --no-settings
    // --each: every FILE (path, then morePaths) exported on its own, the paths of `exports`
    // patterns (see expandPattern); jobs: -j N, 0 when not given.
    bool each = false;
    int jobs = 0;
    std::string summaryPath;  // --summary OUT.csv, empty when not given
    std::string message;      // UsageError: one line, the program's name first, no line break
    int exitStatus = 0;       // 2 for a usage error, else 0
};

constexpr int kUsageExitStatus = 2;
// An export whose outputs were all written while a point lies outside the limits of --limits.
constexpr int kLimitsExitStatus = 3;
// The most measurement files one command shows together.
constexpr int kMaxCommandFiles = 8;

// An --each output pattern for one FILE: "{name}" the file's name without its last ending
// ("f017" of "lot/f017.s2p"), "{dir}" its folder as given ("lot"; "." for a bare name). Any
// other text, braces included, is kept as it is.
std::string expandPattern(const std::string& pattern, const std::string& file);

// `args` are the arguments after the program's own name.
CommandLine parseCommandLine(const CommandLineProgram& prog, const std::vector<std::string>& args,
                             const PathKindOf& pathKind);

// The --help text: every form and option, the program's modes and parameters, exit statuses.
std::string usageText(const CommandLineProgram& prog);
// The names of paramNames as --help and the messages list them: "s11, s22 or s11,s22".
std::string parameterList(const CommandLineProgram& prog);

// The program's name, the version ("1.0.0") and a line break.
std::string versionText(const CommandLineProgram& prog);
// The version of both programs, as the build sets it.
const char* viewerVersion();
