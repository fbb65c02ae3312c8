// The export of the command line (see export.h): the settings go where the panel's controls
// put them, and the picture is the one fullRedraw leaves on the visible page.
#include "shell/export.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include "core/markers.h"
#include "core/port_choices.h"
#include "core/rounding.h"
#include "core/viewer.h"
#include "display/display_tables.h"
#include "display/graph_views.h"
#include "display/panel.h"
#include "display/redraw.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/null_device.h"
#include "quantities/derive_sweep.h"
#include "quantities/difference.h"
#include "shell/graph_keys.h"
#include "shell/load_progress.h"
#include "shell/load_sweep.h"
#include "shell/settings_file.h"
#include "shell/several_files.h"
#include "shell/shell.h"
#include "ui/page_picture.h"
#include "ui/validate.h"

namespace {

std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

// The marker offset that puts a marker on the point nearest the frequency among the points a
// marker can stand on (every point of a sweep of at most 801; on a longer one the points the
// graph's pixels reach): the first such point in a tie, and of the offsets that choose it the
// one nearest the point's own place on the axis, which is where a drag would leave it.
int32_t markerOffsetFor(const ViewerState& st, const SweepData& sd, double hz) {
    const int width = static_cast<int>(st.graphWidth);
    int bestIndex = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int o = 0; o <= width; ++o) {
        const int i = markerIndex(st, sd, o);
        const double d = std::fabs(sd.sweep.read[i] - hz);
        if (d < bestDistance) {
            bestDistance = d;
            bestIndex = i;
        }
    }
    const int intervals = sd.pointCount > 1 ? sd.pointCount - 1 : 1;
    const Sweep& sweep = sd.sweep;
    const double place = !sweep.byIndex(st.axis)
                             ? sweep.places(st.axis, st.graphWidth)[bestIndex]
                             : static_cast<double>(bestIndex) * width / intervals;
    int32_t best = 0;
    double bestGap = std::numeric_limits<double>::infinity();
    for (int o = 0; o <= width; ++o) {
        if (markerIndex(st, sd, o) != bestIndex) continue;
        const double gap = std::fabs(o - place);
        if (gap < bestGap) {
            bestGap = gap;
            best = o;
        }
    }
    return best;
}

void putMarker(const ViewerState& st, const SweepData& sd, double hz, Marker& m) {
    m.offset = markerOffsetFor(st, sd, hz);
    placeMarker(st, sd, m);
}

// The aperture of P percent of the sweep's intervals, to the nearest whole point and at least
// one, so that a group delay is computed at all.
int32_t apertureFor(double percent, int pointCount) {
    const int32_t a = roundHalfEven(percent * (pointCount - 1) / 100.0);
    return a < 1 ? 1 : a;
}

// The shortest digits that read back as the same double, in the shorter of the plain and the
// exponent form.
void appendNumber(std::string& out, double v) {
    char buf[400];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// A frequency plain, as a column of hertz reads best, unless its exponent form is shorter by
// more than the exponent itself costs: whole hertz stay whole ("1000000", not "1e+06"), while
// a frequency of hundreds of digits (1e-300 Hz) is written as its exponent form.
void appendFrequency(std::string& out, double hz) {
    char plain[400];
    const std::to_chars_result p =
        std::to_chars(plain, plain + sizeof plain, hz, std::chars_format::fixed);
    char exponent[64];
    const std::to_chars_result e =
        std::to_chars(exponent, exponent + sizeof exponent, hz, std::chars_format::scientific);
    constexpr long kExponentCost = 5;  // "e+06"-like and a point
    if (p.ptr - plain > (e.ptr - exponent) + kExponentCost)
        out.append(exponent, e.ptr);
    else
        out.append(plain, p.ptr);
}

void appendCell(std::string& out, double v) {
    out += ',';
    if (std::isfinite(v)) appendNumber(out, v);
}

std::string writeFailure(WriteResult r, int error) {
    switch (r) {
        case WriteResult::ReadOnlyTarget:
            return "it exists and is read-only";
        case WriteResult::CannotCreate:
            return error != 0 ? std::strerror(error) : "it exists and is not a plain file";
        default:
            return error != 0 ? std::strerror(error) : "the write failed";
    }
}

// "modes 4 and 9 have one": the display modes whose first quantity has a -3 dB band.
std::string bandModes(const Program& prog) {
    std::vector<int> modes;
    for (int m = 0; m < prog.modeCount && m < kMaxModes; ++m)
        if (prog.modes[m].band != BandSearch::None) modes.push_back(m);
    std::string list = modes.size() == 1 ? "mode " : "modes ";
    for (size_t k = 0; k < modes.size(); ++k)
        list += std::string(k == 0                  ? ""
                            : k + 1 == modes.size() ? " and "
                                                    : ", ") +
                std::to_string(modes[k]);
    return list + (modes.size() == 1 ? " has one" : " have one");
}

// A note of the marker keys on one line: both rows without the padding of the panel.
std::string noteLine(const std::string (&note)[2]) {
    std::string line;
    for (const std::string& row : note) {
        const size_t first = row.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        const size_t last = row.find_last_not_of(' ');
        line += (line.empty() ? "" : " ") + row.substr(first, last - first + 1);
    }
    return line;
}

// The graph screen's keys the settings ask for, each as the screen takes it: the note of one
// key ends with the next, and a change of scales is followed by the recompute the screen
// makes once they are in order. Each note a key leaves is a warning on `errors`.
void pressKeys(Viewer& v, const ExportSettings& s, const std::string& name, std::string& errors) {
    ViewerState& st = v.st;
    struct Key {
        bool wanted;
        const char* key;
        const char* option;
        const char* consequence;
    };
    const Key keys[] = {
        {s.autoscale, "a", "--autoscale", ""},
        {s.peak, "p", "--peak", "; marker 1 stays where it was"},
        {s.bandwidth, "b", "--bandwidth", "; a marker with no such point stays where it was"},
    };
    for (const Key& k : keys) {
        if (!k.wanted) continue;
        st.markerNote[0].clear();
        st.markerNote[1].clear();
        graphKey(v, k.key);
        if (st.recalc == 1 && st.scale1Error == 0 && st.scale2Error == 0 && st.freqError == 0) {
            recomputeAllPoints(v.prog, st, v.sd);
            st.recalc = 0;
        }
        const std::string note = noteLine(st.markerNote);
        if (!note.empty())
            errors += name + ": warning: " + k.option + ": " + note + k.consequence + "\n";
    }
}

// The choices of a file's field as the field names them, for a message: all of them, or of
// a long run of singles or of pairs the first few and the last.
std::string portChoiceList(const Program& prog, int ports) {
    const int count = portChoiceCount(prog, ports);
    std::vector<std::string> shown;
    for (int first = 1; first <= count;) {
        const bool pair = portChoice(prog, ports, first).pair;
        int end = first;
        while (end <= count && portChoice(prog, ports, end).pair == pair) ++end;
        constexpr int kRun = 6, kLead = 4;
        for (int k = first; k < end; ++k) {
            if (end - first > kRun && k == first + kLead) {
                shown.push_back("...");
                k = end - 1;
            }
            shown.push_back(portChoiceName(portChoice(prog, ports, k)));
        }
        first = end;
    }
    std::string list;
    for (size_t k = 0; k < shown.size(); ++k)
        list += (k == 0 ? "" : k + 1 == shown.size() ? " or " : ", ") + shown[k];
    if (static_cast<int>(shown.size()) < count) list += " (" + std::to_string(count) + " choices)";
    return list;
}

// A parameter's name in a CSV column: the comma of a two-digit index as a point ("s12.3").
std::string csvParameterName(int row, int col) {
    std::string n = parameterName(row, col);
    for (char& c : n)
        if (c == ',') c = '.';
    return n;
}

// The CSV of several files: the frequencies of every file, each once in rising order, and each
// file's two quantities under "fileN_", empty where the file has no point at a frequency.
std::string exportCsvOfFiles(const Viewer& v, const CommandLineProgram& cl, int m) {
    const SweepData& sd = v.sd;
    std::vector<const Trace*> traces;
    for (int place = 0; place < sd.fileCount(); ++place) {
        if (place == sd.activePlace)
            traces.push_back(sd.shownCount > 0 ? &sd.active() : nullptr);
        else
            traces.push_back(
                sd.others[static_cast<size_t>(place < sd.activePlace ? place : place - 1)]
                    ->shown());
    }
    std::string out = "freq_Hz";
    for (size_t f = 0; f < traces.size(); ++f) {
        const std::string prefix = "file" + std::to_string(f + 1) + "_";
        out += "," + prefix + cl.csvColumns[2 * m] + "," + prefix + cl.csvColumns[2 * m + 1];
    }
    out += '\n';
    std::vector<double> freqs;
    for (const Trace* t : traces)
        if (t != nullptr) freqs.insert(freqs.end(), t->sweep->read.begin(), t->sweep->read.end());
    std::sort(freqs.begin(), freqs.end());
    freqs.erase(std::unique(freqs.begin(), freqs.end()), freqs.end());
    // Each file's next point: its frequencies rise, so one pass over the union finds them.
    std::vector<size_t> next(traces.size(), 0);
    for (const double hz : freqs) {
        appendFrequency(out, hz);
        for (size_t f = 0; f < traces.size(); ++f) {
            const Trace* t = traces[f];
            const std::vector<double>* read = t != nullptr ? &t->sweep->read : nullptr;
            size_t& k = next[f];
            while (read != nullptr && k < read->size() && (*read)[k] < hz) ++k;
            if (read != nullptr && k < read->size() && (*read)[k] == hz &&
                k < static_cast<size_t>(t->count())) {
                const int i = static_cast<int>(k);
                appendCell(out, t->q1[k]);
                appendCell(out, t->q2Defined(i, t->count() - 1) ? t->q2[k] : kUndefined);
            } else {
                out += ",,";
            }
        }
        out += '\n';
    }
    return out;
}

}  // namespace

std::string exportCsv(const Viewer& v, const CommandLineProgram& cl) {
    const ViewerState& st = v.st;
    const SweepData& sd = v.sd;
    const int m = st.displayMode >= 0 && st.displayMode < cl.modeCount ? st.displayMode : 0;
    if (!sd.others.empty()) return exportCsvOfFiles(v, cl, m);
    const int traces = sd.shownCount;
    const char* first = cl.csvColumns[2 * m];
    const char* second = cl.csvColumns[2 * m + 1];

    // The parameters are named where both are shown, wherever a file of more ports shows one
    // of its many, and where the one shown is not the program's first (s22, s12).
    const ShownParameter& programFirst = v.prog.shown[0];
    std::string out = "freq_Hz";
    for (int p = 0; p < traces; ++p) {
        const Trace& t = sd.shown(p);
        const bool ofFirst = t.row == programFirst.row && t.col == programFirst.col;
        const bool named = st.portCount > 2 || traces > 1 || !ofFirst;
        const std::string prefix = named ? csvParameterName(t.row, t.col) + "_" : std::string();
        out += "," + prefix + first + "," + prefix + second;
    }
    out += '\n';

    // A value that is not defined (a group delay whose aperture passes an end of the sweep) or
    // not finite leaves its cell empty.
    int n = sd.pointCount;
    for (int p = 0; p < traces; ++p) n = std::min(n, sd.shown(p).count());
    const std::vector<double>& freq = sd.sweep.read;
    out.reserve(out.size() + static_cast<size_t>(n) * (traces > 1 ? 100 : 60));
    for (int k = 0; k < n; ++k) {
        appendFrequency(out, freq[k]);
        for (int p = 0; p < traces; ++p) {
            const Trace& t = sd.shown(p);
            appendCell(out, t.q1[k]);
            appendCell(out, t.q2Defined(k, n - 1) ? t.q2[k] : kUndefined);
        }
        out += '\n';
    }
    return out;
}

std::vector<uint8_t> exportPng(const Viewer& v) {
    return encodePng(v.con, v.con.visiblePage());
}

std::vector<uint8_t> exportBmp(const Viewer& v) {
    return encodeBmp(v.con, v.con.visiblePage());
}

int runExport(const Program& prog, const CommandLineProgram& cl, const CommandLine& cmd,
              std::string& errors, const Preferences& prefs) {
    const std::string name = prog.name;
    Console con;
    NullDevice dev;
    auto viewer = std::make_unique<Viewer>(prog, con, dev);
    Viewer& v = *viewer;
    v.prefs = prefs;
    ViewerState& st = v.st;
    SweepData& sd = v.sd;

    // An output written over the measurement would replace what it is made from; refused
    // before anything is read or written, whatever name the output gives the file.
    std::vector<std::string> inputs{cmd.path};
    inputs.insert(inputs.end(), cmd.morePaths.begin(), cmd.morePaths.end());
    for (const ExportOutput& out : cmd.exports)
        for (const std::string& in : inputs)
            if (sameFileOnDisk(out.path, in)) {
                errors += name + ": --export " + quoted(out.path) +
                          " would write over the measurement file " + quoted(in) +
                          "; nothing was written\n";
                return kUsageExitStatus;
            }

    const ExportSettings& s = cmd.settings;
    const int mode = s.mode.value_or(0);
    if (s.bandwidth && prog.mode(mode).band == BandSearch::None) {
        errors += name + ": --bandwidth: display mode " + std::to_string(mode) +
                  " has no -3 dB band; " + bandModes(prog) + "\n";
        return kUsageExitStatus;
    }

    // The state a pick in the chooser starts from.
    startUp(v);
    enterStartScreen(v);
    st.chosenFile = splitPath(cmd.path).name;
    std::optional<TerminalProgress> progress;
    if (::isatty(STDERR_FILENO)) progress.emplace(st.chosenFile, stderr);
    const LoadOutcome load = loadMeasurementFile(v, cmd.path, progress ? &*progress : nullptr);
    progress.reset();
    if (!load.ok) {
        errors += name + ": " + quoted(cmd.path) + " is refused: " + load.reason + "\n";
        return 1;
    }
    // The files after the first are shown beside it, as the graph screen adds them.
    for (const std::string& path : cmd.morePaths) {
        const LoadOutcome more = addFile(v, path);
        if (!more.ok) {
            errors += name + ": " + quoted(path) + " is refused: " + more.reason + "\n";
            return 1;
        }
    }

    if (s.mode) st.displayMode = *s.mode;
    const std::string paramName = !s.paramName.empty() ? s.paramName
                                  : s.paramChoice      ? cl.paramNames[*s.paramChoice - 1]
                                                       : "";
    if (st.portCount > 2 && !paramName.empty()) {
        // As the field's clicks would leave it: the choice's parameters in the stores.
        const int choice = portChoiceNamed(prog, st.portCount, paramName);
        if (choice == 0) {
            errors += name + ": --param " + quoted(paramName) + ": " + quoted(cmd.path) + " is a " +
                      std::to_string(st.portCount) + "-port file, which has " +
                      portChoiceList(prog, st.portCount) + "\n";
            return kUsageExitStatus;
        }
        showPortChoice(v, choice);
    } else if (s.paramChoice) {
        if (*s.paramChoice != kParamFirst && displayTables(prog).param.needsTwoPorts &&
            st.portCount != 2) {
            errors += name + ": --param " + quoted(cl.paramNames[*s.paramChoice - 1]) + ": " +
                      quoted(cmd.path) + " is a one-port file, which has " + cl.paramNames[0] +
                      " only\n";
            return kUsageExitStatus;
        }
        st.paramChoice = *s.paramChoice;
    } else if (!paramName.empty()) {
        errors += name + ": --param " + quoted(paramName) + ": " + name + " shows " +
                  parameterList(cl) + "\n";
        return kUsageExitStatus;
    }
    const int m = st.displayMode;
    if (s.scale1) {
        st.scale1Min[m] = s.scale1->min;
        st.scale1Max[m] = s.scale1->max;
    }
    if (s.scale2) {
        st.scale2Min[m] = s.scale2->min;
        st.scale2Max[m] = s.scale2->max;
    }
    if (s.markers) {
        const std::vector<double>& hz = s.markers->hz;
        for (size_t i = 0; i < hz.size() && i < static_cast<size_t>(st.markerCount); ++i)
            putMarker(st, sd, hz[i], st.markers[i]);
    }
    if (s.aperturePercent) st.delayAperture = apertureFor(*s.aperturePercent, sd.pointCount);
    if (!s.memoryPath.empty()) {
        const LoadOutcome memory = loadMemory(v, s.memoryPath);
        if (!memory.ok) {
            errors += name + ": --memory " + quoted(s.memoryPath) +
                      " is refused: " + memory.reason + "\n";
            return 1;
        }
        if (s.difference) {
            if (!differenceShown(prog.mode(st.displayMode))) {
                errors += name + ": --difference: display mode " + std::to_string(st.displayMode) +
                          " has a logarithmic scale\n";
                return kUsageExitStatus;
            }
            st.difference = 1;
        }
    }
    if (s.labels) st.axisLabels = 1;
    if (s.smith) {
        const int view = viewForOption(prog, "--smith");
        if (view >= 0) st.graphView = view;
    }

    // As the graph screen's recompute after a change in the panel.
    recomputeAllPoints(prog, st, sd);
    if (!s.scale1 && !s.scale2 && !s.autoscale) autoscaleAfterLoad(v);
    const bool keys = s.autoscale || s.peak || s.bandwidth;
    if (keys) pressKeys(v, s, name, errors);
    clearHoverFlags(st);
    fullRedraw(v);
    st.recalc = 0;
    // What the screen draws over every redraw: the error box and the note of the keys.
    if (keys) {
        drawErrorBox(v);
        drawMarkerNote(v);
    }

    int status = 0;
    for (const ExportOutput& out : cmd.exports) {
        std::vector<uint8_t> bytes;
        switch (out.format) {
            case ExportFormat::Png:
                bytes = exportPng(v);
                break;
            case ExportFormat::Bmp:
                bytes = exportBmp(v);
                break;
            case ExportFormat::Csv: {
                const std::string text = exportCsv(v, cl);
                bytes.assign(text.begin(), text.end());
                break;
            }
        }
        if (bytes.empty()) {
            errors += name + ": cannot write " + quoted(out.path) + ": the picture was not made\n";
            status = 1;
            continue;
        }
        int error = 0;
        const WriteResult r = writePathReplacing(out.path, bytes, &error);
        if (r != WriteResult::Ok) {
            errors +=
                name + ": cannot write " + quoted(out.path) + ": " + writeFailure(r, error) + "\n";
            status = 1;
        }
    }
    return status;
}
