// The command line of both programs: reading the arguments into a CommandLine record, and the
// texts of --help and --version.
#include "shell/command_line.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "core/viewer_state.h"
#include "formats/touchstone.h"
#include "shell/frequency_span.h"

#ifndef VIEWER_VERSION
// Stands in when the build defines no VIEWER_VERSION; a definition passed to the compiler wins,
// because of the #ifndef around it. viewerVersion() and so --version show this text.
#define VIEWER_VERSION "0.0.0"
#endif

namespace {

// A value as a message quotes it: on one line whatever the user passed.
std::string quoted(const std::string& s) {
    // Replaces control bytes and DEL by '?', one for one, so a newline in a file name cannot split
    // an error message: the bytes a, newline, b come out as 'a?b'. The cast to unsigned char
    // matters where char is signed: the bytes of a UTF-8 letter would otherwise be negative, count
    // as below 0x20 and turn into question marks.
    std::string out = "'";
    for (char c : s) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return out + "'";
}

// Folds A to Z alone and leaves other bytes as they are, so the result depends on no locale and
// UTF-8 text passes through whole.
char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Works on a copy, character by character through the overload above; the length stays the same.
std::string lowerAscii(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = lowerAscii(c);
    return out;
}

// Folds the end of s but not tail, so tail must be passed in lower case: "OUT.PNG" matches ".png",
// while a tail of ".PNG" would match nothing. The size test comes first because s.size() -
// tail.size() is unsigned and would wrap for a shorter s.
bool endsWithIgnoringCase(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && lowerAscii(s.substr(s.size() - tail.size())) == tail;
}

// The whole text as a double, or nothing. from_chars reads the same in every locale.
std::optional<double> wholeNumber(const std::string& text) {
    // from_chars skips no leading blanks and takes no leading '+', so " 5" and "+5" give nothing,
    // as does an empty text.
    double v = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v, std::chars_format::general);
    // Three ways to fail: no number or one out of range ("1e999"), text left over after the number
    // ("12x" stops at the x, so ptr is short of end), and the words "inf" and "nan", which
    // from_chars itself accepts.
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A scale limit's number: as the panel's entry takes it (an optional '-', digits with an
// optional point, at least one digit), and, as the other numbers of the command line may have,
// an exponent if wished: 'e' or 'E', an optional sign, digits.
bool limitNumberText(const std::string& text) {
    // Checks the form alone; the value is worked out by wholeNumber afterwards. Starting behind
    // the '-' means a second sign, or a leading '+', meets the loop below and is refused.
    size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
    bool digits = false, point = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            digits = true;
        } else if (text[i] == '.' && !point) {
            // Remembered so that a second point is refused: "1.5" passes, "1.5.2" does not.
            point = true;
        } else {
            return false;
        }
    }
    // The loop stopped either at the end of the text or at an 'e'. Without an exponent the answer
    // is whether a digit was seen: "5." and ".5" pass, "-", "." and the empty text fail. With an
    // exponent but no digit before it, as in "e3", digits is false and is returned here too.
    if (!digits || i == text.size()) return digits;
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // An exponent needs at least one digit, so "1e" and "1e+" are refused here; the loop after it
    // would find nothing wrong with an empty rest.
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// A frequency or a percentage: a plain decimal number, with an exponent if wished, no sign.
std::optional<double> unsignedNumber(const std::string& text) {
    // The leading sign has to be refused separately, because the loop below lets '-' and '+'
    // through for the sake of exponents: "-5" ends here, "1e-3" goes on. A misplaced sign such as
    // "1-2" passes the loop and is refused by wholeNumber, which stops before the '-'.
    if (text.empty() || text[0] == '-' || text[0] == '+') return std::nullopt;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'))
            return std::nullopt;  // "inf", "nan", hex digits
    return wholeNumber(text);
}

// One row of the option table. takesValue decides whether Reader::read uses up the following
// argument, so a wrong flag would shift the meaning of everything after it.
struct Option {
    const char* name;
    bool takesValue;
};
// The long names the reader knows. A new row also needs a branch in Reader::option, or, if it goes
// through values_, one in Reader::finish: a name without either is accepted and its value then has
// no effect. A name that depends on the program belongs in offered() as well.
const Option kOptions[] = {
    {"--help", false},        {"--version", false}, {"--export", true},      {"--mode", true},
    {"--param", true},        {"--scale1", true},   {"--scale2", true},      {"--markers", true},
    {"--aperture", true},     {"--smith", false},   {"--autoscale", false},  {"--peak", false},
    {"--bandwidth", false},   {"--memory", true},   {"--difference", false}, {"--labels", false},
    {"--no-settings", false}, {"--span", true},     {"--logf", false},       {"--time", true},
    {"--velocity", true},     {"--window", true},   {"--each", false},       {"--jobs", true},
    {"--summary", true},      {"--limits", true},
};

// The one short form: "-h", as "--help" is commonly asked for.
const char* const kShortHelp = "-h";

// Matches the whole name, case included, with no abbreviations. The pointer is into the static
// table, so it stays valid and is not to be freed; null means the name is unknown.
const Option* findOption(const std::string& name) {
    for (const Option& o : kOptions)
        if (name == o.name) return &o;
    return nullptr;
}

// Says whether this program has an option that the table knows. Other names give true, so the
// caller looks the name up first. usageText tests the same two fields, which keeps the help and
// the reader in step.
bool offered(const CommandLineProgram& prog, const std::string& name) {
    if (name == "--smith") return prog.hasSmith;
    if (name == "--aperture") return prog.apertureMaxPercent > 0;
    return true;
}

// Reads one command line in two passes: read() sorts the arguments into paths, direct settings and
// values still to be checked, then finish() checks them together, since an option may depend on
// one given after it. The members collect across calls, so an object serves for one read().
class Reader {
  public:
    Reader(const CommandLineProgram& prog, const PathKindOf& pathKind)
        : prog_(prog), pathKind_(pathKind) {}

    // Goes on until the arguments run out or done() says the outcome is settled. The first outcome
    // wins: "--help --bogus" shows the help, "--bogus --help" is a usage error.
    CommandLine read(const std::vector<std::string>& args) {
        bool optionsEnd = false;
        for (size_t i = 0; i < args.size() && !done(); ++i) {
            const std::string& a = args[i];
            // A lone "-" and an empty argument are too short to be options and count as paths.
            // After "--" every argument is a path, even one that starts with '-'.
            if (optionsEnd || a.size() < 2 || a[0] != '-') {
                positional(a);
                continue;
            }
            if (a == "--") {
                optionsEnd = true;
                continue;
            }
            if (a == kShortHelp) {
                // Goes through option() under the long name, so both spellings share one branch
                // there.
                option("--help", "");
                continue;
            }
            // "-j N" and "-jN", the count of jobs as build tools take it.
            if (a.compare(0, 2, "-j") == 0 && a.compare(0, 2, "--") != 0) {
                // "-j4" hands on "4" and "-j 4" the next argument. Both arrive as "--jobs", so "-j
                // 2 --jobs 3" is refused by once() as given twice.
                if (a.size() > 2) {
                    option("--jobs", a.substr(2));
                } else if (i + 1 < args.size()) {
                    option("--jobs", args[++i]);
                } else {
                    fail("option '-j' needs a value");
                    break;
                }
                continue;
            }
            // Without a '=' eq is npos, and substr(0, npos) is the whole argument; "--mode=3"
            // gives the name "--mode".
            const size_t eq = a.find('=');
            const std::string name = a.substr(0, eq);
            // Only names with two dashes are looked up, so a single-dash argument such as "-x"
            // gets a null option and the message below.
            const Option* o = a.compare(0, 2, "--") == 0 ? findOption(name) : nullptr;
            if (!o) {
                fail("unknown option " + quoted(name));
                break;
            }
            if (!offered(prog_, name)) {
                fail(quoted(name) + " is not an option of " + prog_.name);
                break;
            }
            std::string value;
            if (o->takesValue) {
                if (eq != std::string::npos) {
                    // Splits at the first '=', so a value may hold further ones:
                    // "--export=a=b.png" names the output "a=b.png". "--mode=" gives an empty
                    // value, which modeValue refuses.
                    value = a.substr(eq + 1);
                } else if (i + 1 < args.size()) {
                    // Taken as it stands even when it begins with '-', which is what lets
                    // "--scale1 -10:10" carry a negative limit. The increment keeps the loop from
                    // reading the value again as an argument.
                    value = args[++i];
                } else {
                    fail("option " + quoted(name) + " needs a value");
                    break;
                }
            } else if (eq != std::string::npos) {
                // A switch does not ignore a value attached to it: "--smith=0" would otherwise
                // turn the chart on.
                fail("option " + quoted(name) + " takes no value");
                break;
            }
            option(name, value);
        }
        // Skipped after an error or a request for help or version, so "--help" works without a
        // FILE and an earlier message is not replaced by one from the checks.
        if (!done()) finish();
        return out_;
    }

  private:
    // True once the outcome can no longer change. Export and Interactive are absent on purpose:
    // finish() sets Export before it has checked the values.
    bool done() const {
        return out_.action == CommandAction::UsageError || out_.action == CommandAction::Help ||
               out_.action == CommandAction::Version;
    }

    // Records a usage error and, through action, makes done() true. It neither throws nor ends the
    // program, so callers must stop by themselves: a second call would overwrite the first
    // message. Returning void lets a void function write "return fail(...)".
    void fail(const std::string& what) {
        out_.action = CommandAction::UsageError;
        out_.message = std::string(prog_.name) + ": " + what;
        out_.exitStatus = kUsageExitStatus;
    }

    // The first path is kept apart from the rest, which stay in the order given. Their number is
    // not judged here, because an --each further on may allow more.
    void positional(const std::string& a) {
        if (havePath_) {
            out_.morePaths.push_back(a);
            return;
        }
        havePath_ = true;
        out_.path = a;
    }

    // Each setting once; the values are checked when every argument is in, since the mode
    // decides which scale limits are accepted.
    bool once(const std::string& name) {
        // Refuses a repeated setting and records a new one. finish() uses this record too, for the
        // clashes and for the settings that need --export, so an option that bypasses once() takes
        // no part in those checks.
        for (const std::string& s : settingsGiven_)
            if (s == name) {
                fail(quoted(name) + " is given twice");
                return false;
            }
        settingsGiven_.push_back(name);
        return true;
    }

    // Takes a name already known to be in the table. Switches and file names go straight into the
    // record; whatever must be parsed, or depends on the mode, goes to values_ for finish().
    void option(const std::string& name, const std::string& value) {
        if (name == "--help") {
            out_.action = CommandAction::Help;
        } else if (name == "--version") {
            out_.action = CommandAction::Version;
        } else if (name == "--export") {
            exportOutput(value);
        } else if (name == "--no-settings") {
            // Set ahead of once(), so it may be repeated and is accepted without --export: the
            // window reads the settings file as well.
            out_.readSettings = false;
        } else if (once(name)) {
            if (name == "--each") {
                out_.each = true;
            } else if (name == "--summary") {
                out_.summaryPath = value;
            } else if (name == "--smith") {
                out_.settings.smith = true;
            } else if (name == "--autoscale") {
                out_.settings.autoscale = true;
            } else if (name == "--peak") {
                out_.settings.peak = true;
            } else if (name == "--bandwidth") {
                out_.settings.bandwidth = true;
            } else if (name == "--memory") {
                out_.settings.memoryPath = value;
            } else if (name == "--limits") {
                out_.settings.limitsPath = value;
            } else if (name == "--difference") {
                out_.settings.difference = true;
            } else if (name == "--labels") {
                out_.settings.labels = true;
            } else if (name == "--logf") {
                out_.settings.logAxis = true;
            } else {
                // Kept as text, since "--scale1 0:5 --mode 2" must be read with mode 2, which is
                // not known yet at this point.
                values_.push_back({name, value});
            }
        }
    }

    // Picks the format from the ending and adds the output in the order given. --export may come
    // several times, so it has its own test for repeats instead of once().
    void exportOutput(const std::string& path) {
        struct Ending {
            const char* text;
            ExportFormat format;
        };
        static const Ending kEndings[] = {
            {".png", ExportFormat::Png}, {".bmp", ExportFormat::Bmp}, {".csv", ExportFormat::Csv}};
        // Cuts off the folders so that the length test below sees the file name alone: "out/.png"
        // has the base ".png", four characters, and is refused as a name with nothing before its
        // ending.
        const size_t slash = path.rfind('/');
        const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
        for (const Ending& e : kEndings) {
            if (base.size() <= 4 || !endsWithIgnoringCase(base, e.text)) continue;
            for (const ExportOutput& x : out_.exports)
                if (x.path == path) return fail("--export " + quoted(path) + " is given twice");
            out_.exports.push_back({path, e.format});
            return;
        }
        // Reached when no row matched, as the loop returns as soon as one does.
        fail("--export " + quoted(path) + ": OUT must be a name ending in .png, .bmp or .csv");
    }

    // Checks in an order that matters: the number of files and the paths, then window or export,
    // then clashing settings, and the typed values last, with the mode before the others. Each
    // failure ends the function, so the user sees the first problem alone.
    void finish() {
        // --each takes as many FILEs as given; otherwise they are shown together.
        if (!out_.each && static_cast<int>(out_.morePaths.size()) + 1 > kMaxCommandFiles)
            return fail("unexpected argument " + quoted(out_.morePaths[kMaxCommandFiles - 1]) +
                        ": at most " + std::to_string(kMaxCommandFiles) +
                        " FILEs are shown together");
        // Tested before the export checks, so "--jobs 4" on its own is answered with a hint at
        // --each.
        for (const char* o : {"--jobs", "--summary"})
            if (given(o) && !out_.each) return fail(quoted(o) + " is only read with --each");
        if (havePath_) {
            // An empty pathKind_ makes each path count as missing, so a caller has to supply one
            // for any path to be accepted.
            out_.pathKind = pathKind_ ? pathKind_(out_.path) : PathKind::Missing;
            if (out_.pathKind == PathKind::Missing)
                return fail("no such file or folder: " + quoted(out_.path));
            // Several files are shown together; a folder opens its list alone.
            if (!out_.morePaths.empty() && out_.pathKind == PathKind::Folder)
                return fail(quoted(out_.path) + " is a folder; several FILEs must be files");
            // The further files are judged one by one, but only the first path's kind is stored in
            // the record.
            for (const std::string& p : out_.morePaths) {
                const PathKind kind = pathKind_ ? pathKind_(p) : PathKind::Missing;
                if (kind == PathKind::Missing) return fail("no such file or folder: " + quoted(p));
                if (kind == PathKind::Folder)
                    return fail(quoted(p) + " is a folder; several FILEs must be files");
            }
        }
        // Stands before the branch for the window because the limit lines are read there too; the
        // memory file belongs to the export and is checked further down.
        if (!out_.settings.limitsPath.empty()) {
            const std::string& l = out_.settings.limitsPath;
            const PathKind kind = pathKind_ ? pathKind_(l) : PathKind::Missing;
            if (kind == PathKind::Missing) return fail("--limits: no such file: " + quoted(l));
            if (kind == PathKind::Folder) return fail("--limits: " + quoted(l) + " is a folder");
        }
        // Without an output the program opens its window, for which a path is optional. The record
        // of once() is searched here, so an export setting given by mistake is reported instead of
        // silently dropped.
        if (out_.exports.empty()) {
            // The window draws the limit lines too; every other setting is the export's.
            for (const std::string& given : settingsGiven_)
                if (given != "--limits") return fail(quoted(given) + " is only read with --export");
            if (out_.each) return fail("'--each' is only read with --export");
            out_.action = CommandAction::Interactive;
            return;
        }
        if (!havePath_) return fail("--export needs a measurement FILE");
        // This catches a single folder, with or without --each; a folder among several paths has
        // been refused above.
        if (out_.pathKind == PathKind::Folder)
            return fail(quoted(out_.path) + " is a folder; --export needs a measurement FILE");
        if (!out_.summaryPath.empty() && !endsWithIgnoringCase(out_.summaryPath, ".csv"))
            return fail("--summary " + quoted(out_.summaryPath) +
                        ": OUT.csv must be a name ending in .csv");
        // Set before the remaining checks so that a fail() in any of them replaces it. Setting it
        // at the end would hide an error in the last value, after which the loop simply runs out.
        out_.action = CommandAction::Export;
        // keysFit() has already recorded the message when it returns false.
        if (!keysFit()) return;
        if (out_.settings.difference && out_.settings.memoryPath.empty())
            return fail("--difference needs a memory: --memory FILE");
        if (!out_.settings.memoryPath.empty()) {
            const std::string& m = out_.settings.memoryPath;
            const PathKind kind = pathKind_ ? pathKind_(m) : PathKind::Missing;
            if (kind == PathKind::Missing) return fail("--memory: no such file: " + quoted(m));
            if (kind == PathKind::Folder) return fail("--memory: " + quoted(m) + " is a folder");
        }
        // A pass of its own for the mode: the scale limits are read with units and ranges that
        // depend on it, wherever --mode stood among the arguments.
        for (const auto& [name, value] : values_)
            if (name == "--mode") modeValue(value);
        for (const auto& [name, value] : values_) {
            // Stops after the first bad value, the mode's included, so that a later one cannot
            // overwrite its message.
            if (done()) return;
            if (name == "--param") paramValue(value);
            // The numbers 0 and 2 are the Max fields of the two scales; scaleValue takes the field
            // after each, 1 and 3, for MIN.
            if (name == "--scale1") scaleValue(name, value, 0, out_.settings.scale1);
            if (name == "--scale2") scaleValue(name, value, 2, out_.settings.scale2);
            if (name == "--markers") markersValue(value);
            if (name == "--aperture") apertureValue(value);
            if (name == "--span") spanValue(value);
            if (name == "--time") timeValue(value);
            if (name == "--velocity")
                rangeValue(name, value, kVelocityRange[0], kVelocityRange[1],
                           out_.settings.velocity);
            if (name == "--window")
                rangeValue(name, value, kWindowRange[0], kWindowRange[1], out_.settings.window);
            if (name == "--jobs") jobsValue(value);
        }
    }

    // Looks in the names that once() recorded, so it answers for settings but not for --export,
    // --help, --version or --no-settings.
    bool given(const char* name) const {
        for (const std::string& s : settingsGiven_)
            if (s == name) return true;
        return false;
    }

    // The keys' settings that would undo each other or have nothing to act on.
    bool keysFit() {
        // Each row is one forbidden pair; its order affects nothing but the wording. The first
        // matching row is reported: "--peak --bandwidth --markers" names --peak and --markers.
        static const char* const kClashes[][2] = {
            {"--autoscale", "--scale1"}, {"--autoscale", "--scale2"},  {"--autoscale", "--smith"},
            {"--peak", "--markers"},     {"--bandwidth", "--markers"}, {"--peak", "--bandwidth"},
            {"--labels", "--smith"},     {"--time", "--smith"},        {"--time", "--labels"},
            {"--autoscale", "--time"},
        };
        for (const auto& c : kClashes)
            if (given(c[0]) && given(c[1])) {
                fail(std::string(c[0]) + " and " + c[1] + " cannot be given together");
                return false;
            }
        return true;
    }

    void modeValue(const std::string& value) {
        // At most three digits, so that std::stoi can neither throw nor overflow; "007" is read as
        // 7. An empty or non-numeric text becomes -1 and fails the range test below.
        bool digits = !value.empty() && value.size() <= 3;
        for (char c : value) digits = digits && c >= '0' && c <= '9';
        const int m = digits ? std::stoi(value) : -1;
        if (m < 0 || m >= prog_.modeCount)
            return fail("--mode " + quoted(value) + ": the display modes are 0 to " +
                        std::to_string(prog_.modeCount - 1));
        out_.settings.mode = m;
    }

    // The mode as given, or 0, the default the help names. It is right only once finish() has made
    // its pass over --mode.
    int mode() const { return out_.settings.mode.value_or(0); }

    void paramValue(const std::string& value) {
        const std::string want = lowerAscii(value);
        // A pair is also taken the other way round: "s22,s11" is "s11,s22".
        std::string swapped;
        // Looks for a comma followed by 's' in the lowered text. For "s22,s11" it is at index 3,
        // and the halves are joined again as "s11,s22"; a single name leaves swapped empty, which
        // the loop below must not compare.
        const size_t comma = want.find(",s");
        if (comma != std::string::npos)
            swapped = want.substr(comma + 1) + "," + want.substr(0, comma);
        // The user's own spelling is kept whether or not a name matches, so that it can still be
        // looked up when the ports of the file are known.
        out_.settings.paramName = value;
        for (int k = 0; k < prog_.paramCount; ++k) {
            const std::string name = lowerAscii(prog_.paramNames[k]);
            if (name == want || (!swapped.empty() && name == swapped)) {
                // Counts from 1: the first name gives 1. When no name matches, paramChoice stays
                // unset and the text in paramName is all there is.
                out_.settings.paramChoice = k + 1;
                return;
            }
        }
        // Some file of more ports may offer it; which one is read is known after the load.
        if (prog_.portChoiceNamed && prog_.portChoiceNamed(kTouchstoneMaxPorts, value) > 0) return;
        // Left for names that neither the program's own list nor portChoiceNamed, asked with the
        // largest port count, recognises.
        fail("--param " + quoted(value) + ": " + prog_.name + " shows " + parameterList(prog_));
    }

    // One limit as a typed entry reads it: a number, perhaps ended by a unit letter of the
    // field in the mode; its value must be one the entry accepts.
    std::optional<double> typedLimit(const std::string& text, int field) {
        // A plain number is tried first, so the unit table is asked only when the text as a whole
        // is not one.
        if (limitNumberText(text)) return wholeNumber(text);
        if (text.size() < 2 || !prog_.unitMultiplier) return std::nullopt;
        const std::string number = text.substr(0, text.size() - 1);
        // The last character is the unit and the rest must be a number by itself. A multiplier of
        // 0 means that the field has no such unit in this mode; with one of 1000, "2.5" plus the
        // letter gives 2500.
        const double k = prog_.unitMultiplier(mode(), field, text.back());
        if (k == 0 || !limitNumberText(number)) return std::nullopt;
        const std::optional<double> v = wholeNumber(number);
        if (!v) return std::nullopt;
        return *v * k;
    }

    // field: the Max field of the scale; its MIN field is the next one.
    void scaleValue(const std::string& name, const std::string& value, int field,
                    std::optional<ScaleLimits>& limits) {
        const std::string head = name + " " + quoted(value) + ": ";
        // Exactly one colon is required: "5" and "1:2:3" are both refused. An empty side, as in
        // ":5", gets past this and fails as a MIN that is not a number.
        const size_t colon = value.find(':');
        if (colon == std::string::npos || value.find(':', colon + 1) != std::string::npos)
            return fail(head + "MIN:MAX expected");
        const std::string texts[2] = {value.substr(0, colon), value.substr(colon + 1)};
        // In the order of texts, MIN first, although the Max field has the lower number.
        const int fields[2] = {field + 1, field};
        const char* names[2] = {"MIN", "Max"};
        double v[2];
        for (int k = 0; k < 2; ++k) {
            // Each side may have its own unit. The multiplied value is what typedValueAccepted
            // sees and what is compared afterwards, so MIN and Max are in the same scale by then.
            const std::optional<double> x = typedLimit(texts[k], fields[k]);
            if (!x) return fail(head + names[k] + " " + quoted(texts[k]) + " is not a number");
            if (prog_.typedValueAccepted && !prog_.typedValueAccepted(mode(), fields[k], *x))
                return fail(head + names[k] + " " + quoted(texts[k]) +
                            " is refused in display mode " + std::to_string(mode()));
            v[k] = *x;
        }
        // A scale of no height has nowhere to draw a curve: the panel's error box shows for
        // equal limits as for crossed ones.
        if (v[0] > v[1]) return fail(head + "MIN is above Max");
        if (v[0] == v[1]) return fail(head + "MIN equals Max");
        // Written after both sides have passed, so a refused text leaves the setting unset. limits
        // refers to scale1 or scale2 of the record.
        limits = ScaleLimits{v[0], v[1]};
    }

    void markersValue(const std::string& value) {
        const std::string head = "--markers " + quoted(value) + ": ";
        std::vector<std::string> texts;
        // Splits at each comma and keeps empty pieces, so "1e6," yields "1e6" and "". The count is
        // then two, and the empty piece is refused as a frequency instead of being overlooked.
        for (size_t start = 0;;) {
            const size_t comma = value.find(',', start);
            texts.push_back(
                value.substr(start, comma == std::string::npos ? comma : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        // Counted before any piece is read, so a single frequency is answered with the expected
        // form.
        if (texts.size() < 2 || texts.size() > static_cast<size_t>(kMaxMarkers))
            return fail(head + "two to eight frequencies in Hz expected, F1,F2,...");
        MarkerFrequencies m;
        for (const std::string& t : texts) {
            const std::optional<double> x = unsignedNumber(t);
            if (!x) return fail(head + quoted(t) + " is not a frequency in Hz");
            // The order given is kept, without sorting or removing equal frequencies.
            m.hz.push_back(*x);
        }
        // Stored after the whole list has been read, so a bad entry leaves no partial set of
        // markers.
        out_.settings.markers = m;
    }

    void spanValue(const std::string& value) {
        double lo = 0, hi = 0;
        // parseSpan fills lo and hi and reports whether the text was a span; the pair is stored
        // only on success.
        if (!parseSpan(value.c_str(), lo, hi))
            return fail("--span " + quoted(value) +
                        ": MIN:MAX in Hz expected (k, M, G may follow each), MIN below MAX");
        out_.settings.span = std::make_pair(lo, hi);
    }

    void apertureValue(const std::string& value) {
        const std::optional<double> p = unsignedNumber(value);
        // The upper end is included, zero is not: with a maximum of 16, "16" is accepted while "0"
        // and "16.1" are refused. unsignedNumber has already turned away signs.
        if (!p || !(*p > 0) || *p > prog_.apertureMaxPercent) {
            char max[32];
            std::snprintf(max, sizeof max, "%g", prog_.apertureMaxPercent);
            return fail("--aperture " + quoted(value) +
                        ": a percentage of the sweep above 0 and at most " + max + " expected");
        }
        out_.settings.aperturePercent = *p;
    }

    void timeValue(const std::string& value) {
        // Compared exactly, so "Step" is refused, unlike parameter names and file endings, where
        // case does not count.
        if (value != "step" && value != "impulse")
            return fail("--time " + quoted(value) + ": step or impulse expected");
        out_.settings.time = value;
    }

    void rangeValue(const std::string& name, const std::string& value, double lo, double hi,
                    std::optional<double>& out) {
        const std::optional<double> p = unsignedNumber(value);
        // Both ends are included. A text that is no unsigned number gets the same message as one
        // out of range, with the limits printed by %g, so 1.0 appears as 1.
        if (!p || !(*p >= lo) || !(*p <= hi)) {
            char range[64];
            std::snprintf(range, sizeof range, "%g to %g", lo, hi);
            return fail(name + " " + quoted(value) + ": a number from " + range + " expected");
        }
        out = *p;
    }

    void jobsValue(const std::string& value) {
        // Four characters are enough for 1024 and keep std::stoi from overflowing; "0008" counts
        // as 8. Anything that is not all digits becomes 0 and is refused as below 1.
        bool digits = !value.empty() && value.size() <= 4;
        for (char c : value) digits = digits && c >= '0' && c <= '9';
        const int n = digits ? std::stoi(value) : 0;
        if (n < 1 || n > 1024)
            return fail("-j " + quoted(value) + ": a count of 1 to 1024 expected");
        out_.jobs = n;
    }

    // This and pathKind_ are references, not copies: both objects must outlive the Reader, which
    // parseCommandLine ensures by using it within a single expression.
    const CommandLineProgram& prog_;
    const PathKindOf& pathKind_;
    CommandLine out_;
    // Kept apart from out_.path because an empty argument is also a path given; testing the text
    // for emptiness would let the next argument replace it.
    bool havePath_ = false;
    // The names that passed once(), in the order given, which is also the order in which finish()
    // reports settings that need --export.
    std::vector<std::string> settingsGiven_;
    // Name and raw text of the values that finish() reads once the mode is known.
    std::vector<std::pair<std::string, std::string>> values_;
};

}  // namespace

// Makes a fresh Reader for each call, so nothing carries over between two command lines. Errors
// come back in the record, with action, message and exitStatus set by fail().
CommandLine parseCommandLine(const CommandLineProgram& prog, const std::vector<std::string>& args,
                             const PathKindOf& pathKind) {
    return Reader(prog, pathKind).read(args);
}

// Works on the text of the two names alone. For the file "lot/a.s2p" the pattern
// "{dir}/{name}.png" becomes "lot/a.png".
std::string expandPattern(const std::string& pattern, const std::string& file) {
    const size_t slash = file.rfind('/');
    // A file without a folder gets "." so that "{dir}/x" stays relative and does not become "/x"
    // at the root. A file directly under the root gets "/", where cutting at the slash would leave
    // an empty text.
    const std::string dir = slash == std::string::npos ? "."
                            : slash == 0               ? "/"
                                                       : file.substr(0, slash);
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // Removes the last ending only: "a.b.s2p" gives "a.b". A dot in first place does not begin an
    // ending, so ".s2p" keeps its whole name instead of becoming empty.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    std::string out;
    // Goes through the pattern once and does not look again at what it inserted, so a file whose
    // name holds "{dir}" keeps those characters.
    for (size_t i = 0; i < pattern.size();) {
        if (pattern.compare(i, 6, "{name}") == 0) {
            out += name;
            i += 6;
        } else if (pattern.compare(i, 5, "{dir}") == 0) {
            out += dir;
            i += 5;
        } else {
            // Any other character is copied, including the braces of an unknown word: "{date}"
            // stays as it is.
            out += pattern[i++];
        }
    }
    return out;
}

// Builds the help from the program's record, so names, modes and parameters follow it. The limits
// written out in the sentences, such as the number of files, markers and jobs, are plain text:
// whoever changes a constant or check used by Reader has to change them here too.
std::string usageText(const CommandLineProgram& prog) {
    const std::string n = prog.name;
    std::string t;
    t += "Usage: " + n + " [FILE [FILE]... | FOLDER]\n";
    t += "       " + n + " --export OUT [--export OUT]... [OPTION]... FILE [FILE]...\n";
    t += "       " + n + " --each --export PATTERN... [-j N] [OPTION]... FILE...\n";
    t += "       " + n + " -h | --help | --version\n\n";
    t += std::string(prog.summary) + "\n\n";
    t += "  FILE    opens that measurement file at once; the program then works in its\n"
         "          folder: File Access lists it and Copy Screen to File writes there.\n"
         "          A file that cannot be shown gives its reason, then that folder's list.\n"
         "  FILE FILE ...  shows up to 8 files together on one graph, the first active.\n"
         "  FOLDER  lists the measurement files of that folder.\n"
         "  With neither, the program lists the files of the current folder.\n\n";
    t += "Export without a window (no display is needed, nothing is shown):\n"
         "  --export OUT      writes OUT from FILE and ends; may be given several times\n"
         "                    to write several outputs from one load. OUT ending in\n"
         "                    .png: the graph screen as an 8-bit PNG;\n"
         "                    .bmp: the picture Copy Screen to File saves;\n"
         "                    .csv: the frequency in Hz and both quantities of the\n"
         "                    display mode for the chosen parameter(s), one row a point,\n"
         "                    under a header naming each column and its unit (freq_Hz,\n";
    // csvColumns may be null, in which case the example header ends after freq_Hz; otherwise its
    // first entry serves as the sample column.
    t += std::string("                    ") + (prog.csvColumns ? prog.csvColumns[0] : "") +
         " ...); an undefined value is an empty cell.\n"
         "  --mode N          display mode (default 0):\n";
    for (int m = 0; m < prog.modeCount; ++m) {
        char num[16];
        // Two places for the number keep the names aligned up to mode 99.
        std::snprintf(num, sizeof num, "%2d", m);
        t += std::string("                     ") + num + "  " + prog.modeNames[m] + "\n";
    }
    t += "  --param P         the parameter shown: " + parameterList(prog);
    // Either branch ends the line, so the next option starts on one of its own with or without a
    // note.
    t += prog.paramNote ? std::string("\n                    ") + prog.paramNote + "\n" : "\n";
    t += "  --scale1 MIN:MAX  limits of the left (yellow) scale, in its unit on the panel\n"
         "  --scale2 MIN:MAX  limits of the right (green) scale\n"
         "                    MIN and MAX are written as the panel's entry takes them\n"
         "                    (an optional '-', digits, a point), perhaps with an\n"
         "                    exponent (1e3, -2.5E-1), and must be values it accepts\n"
         "                    in the display mode, MIN below MAX.\n";
    if (prog.scaleNote) t += std::string(prog.scaleNote) + "\n";
    t += "  --markers F1,F2   two to eight marker frequencies in Hz (F1,F2,...); each\n"
         "                    marker goes to the point nearest its frequency\n"
         "  --span MIN:MAX    the frequencies the graph spans, in Hz, each perhaps with\n"
         "                    k, M or G (--span 4M:6M), MIN below MAX; a CSV holds the\n"
         "                    points inside only\n"
         "  --logf            a logarithmic frequency axis\n";
    // The same condition as in offered(): a program without an aperture neither lists the option
    // nor accepts it. The maximum is printed by %g, as in the message of apertureValue.
    if (prog.apertureMaxPercent > 0) {
        char max[32];
        std::snprintf(max, sizeof max, "%g", prog.apertureMaxPercent);
        t += "  --aperture P      the group-delay aperture in percent of the sweep, as the\n"
             "                    panel's \"delay aper:\" shows it; above 0, at most " +
             std::string(max) + ",\n                    to the nearest whole number of points\n";
    }
    if (prog.hasSmith) t += "  --smith           the Smith chart instead of the curves\n";
    // The options named as excluded here, and in the texts for --labels, --autoscale, --peak and
    // --bandwidth, repeat the rows of kClashes in words, with --smith left out where the program
    // has none. A change to that table needs the same change here.
    t += "  --time step|impulse  the step or the impulse response over time instead of\n";
    t += prog.hasSmith
             ? "                    the curves; not with --smith, --labels or --autoscale\n"
             : "                    the curves; not with --labels or --autoscale\n";
    t += "  --velocity VF     the line's velocity factor for the distances, 0.1 to 1\n"
         "                    (default 1)\n"
         "  --window BETA     the Kaiser window's beta of the time view, 0 (rectangular)\n"
         "                    to 20 (default 6)\n";
    t += "  --labels          the values of the grid lines written on the graph, as the\n"
         "                    key L shows them";
    t += prog.hasSmith ? "; not with --smith, which has its own\n" : "\n";
    t += "  --autoscale       both scales of the display mode to round limits that hold\n"
         "                    every value shown, as the key a does; not with --scale1";
    t += prog.hasSmith ? ",\n                    --scale2 or --smith\n"
                       : "\n                    or --scale2\n";
    t += "  --peak            marker 1 to the largest value of the first (yellow)\n"
         "                    curve, as the key p does; not with --markers\n"
         "  --bandwidth       marker 1 and marker 2 to the -3 dB points on either side\n"
         "                    of the band, as the key b does; not with --markers or\n"
         "                    --peak. A side that never gets 3 dB from the centre's\n"
         "                    value keeps its marker and is named on standard error\n"
         "                    as a warning. A band found is printed on standard\n"
         "                    output: bandwidth_Hz=... center_Hz=... Q=...\n"
         "  --memory FILE     stores that file's parameter as the memory trace, drawn\n"
         "                    under the files in a dim colour\n"
         "  --difference      shows every file as its difference with the memory\n"
         "                    (a ratio divided by it, an angle wrapped to +-180); with\n"
         "                    several FILEs the CSV holds each file's differences\n";
    t += "  --limits FILE.csv limit lines: rows freq_Hz,min,max (an empty cell: no limit\n"
         "                    on that side), on the first quantity of the mode, linear\n"
         "                    between rows, only between the first and the last; drawn\n"
         "                    on the graph, the points outside marked. Exit status 3\n"
         "                    when a point is outside, once every output is written.\n"
         "                    Without --export the window draws them, and the panel\n"
         "                    notes PASS or FAIL\n";
    if (prog.bandNote) t += std::string(prog.bandNote) + "\n";
    t += "  --autoscale comes first, as if a were pressed before p or b; with any of the\n"
         "  three the readout marks the active marker, as the screen does after the keys.\n";
    t += "  Settings left out take the program's defaults after a load. OUT and FILE are\n"
         "  relative to the current folder; each output is written whole or not at all,\n"
         "  and never over FILE itself (a usage error, under whatever name).\n\n";
    t += "One export per file:\n"
         "  --each            exports every FILE on its own instead of drawing them\n"
         "                    together; each OUT is a pattern: {name} is the file's\n"
         "                    name without its ending, {dir} its folder\n"
         "                    (--export 'out/{name}.png' lot/*.s2p). Two files that\n"
         "                    would write one name, or an output on a FILE, are a\n"
         "                    usage error before anything is written. One summary\n"
         "                    line per file goes to standard output, in the files'\n"
         "                    order: file=FILE, then the markers' frequencies and\n"
         "                    values, with --bandwidth the band's width, centre and\n"
         "                    Q, with --limits pass=0|1, worst_Hz and worst_margin.\n"
         "                    A refused file is named and the others go on.\n"
         "  -j N, --jobs N    files done at once (default: the processor count)\n"
         "  --summary OUT.csv the summary lines as one CSV with a header\n\n";
    t += "Settings: the window and the export read the settings file\n"
         "$XDG_CONFIG_HOME/vna-viewers/settings (by default in ~/.config), lines of\n"
         "key = value and # comments: autoscale = on presses a after every load,\n"
         "labels = on turns the labels on (as the key L); on or off, off by default.\n"
         "  --no-settings     reads no settings file: the run starts from the defaults\n\n";
    t += "Other options:\n"
         "  -h, --help        shows this text\n"
         "  --version         shows the program's version\n"
         "  --                ends the options, for a FILE whose name starts with '-'\n\n";
    // These numbers are typed by hand, while the status of a usage error comes from
    // kUsageExitStatus in fail(); the two have to be kept equal.
    t += "Exit status: 0 when everything was done; 1 when the measurement file is refused\n"
         "or an output cannot be written (with --each: any file), with the reason on\n"
         "standard error; 2 for a usage error, named on standard error; 3 when every\n"
         "output was written and a point is outside the limits of --limits.\n";
    return t;
}

// Joins the names as a sentence does: three of them read "A, B or C", two "A or B". The first name
// is tested before the last, so a single name gets no "or" in front. Both the help and the refusal
// of --param use this list.
std::string parameterList(const CommandLineProgram& prog) {
    std::string list;
    for (int k = 0; k < prog.paramCount; ++k)
        list += std::string(k == 0                     ? ""
                            : k + 1 == prog.paramCount ? " or "
                                                       : ", ") +
                prog.paramNames[k];
    return list;
}

// A string literal, valid for the whole run; the caller does not free it.
const char* viewerVersion() {
    return VIEWER_VERSION;
}

// One line with its newline, the program's name first: with the fallback version it ends in
// "0.0.0".
std::string versionText(const CommandLineProgram& prog) {
    return std::string(prog.name) + " " + viewerVersion() + "\n";
}
