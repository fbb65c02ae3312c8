// The export of the command line (see export.h): the settings go where the panel's controls
// put them, and the picture is the one fullRedraw leaves on the visible page.
#include "shell/export.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include "core/markers.h"
#include "core/port_choices.h"
#include "core/rounding.h"
#include "core/viewer.h"
#include "display/display_tables.h"
#include "display/graph_views.h"
#include "display/panel.h"
#include "display/redraw.h"
#include "display/time_view.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/null_device.h"
#include "quantities/derive_sweep.h"
#include "quantities/difference.h"
#include "quantities/marker_search.h"
#include "quantities/time_domain.h"
#include "shell/frequency_span.h"
#include "shell/graph_keys.h"
#include "shell/limits_file.h"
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
void pressKeys(Viewer& v, const ExportSettings& s, const std::string& name, std::string& errors,
               std::string* report) {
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
        // A band found is a line of the report, not a warning.
        BandFigures band;
        if (s.bandwidth && k.key[0] == 'b' && bandFigures(v.prog, st, v.sd, band) &&
            st.markerNote[0] == band.bandwidthNote) {
            if (report != nullptr) {
                char line[160];
                std::snprintf(line, sizeof line, "bandwidth_Hz=%.1f center_Hz=%.1f Q=%s\n",
                              band.bandwidth, band.centre, band.qNote.substr(2).c_str());
                *report += line;
            }
            continue;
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

// Whether a frequency is inside the span the axis shows: every one while it spans the sweep.
bool inSpan(const Viewer& v, double hz) {
    const FrequencyAxis whole = wholeSweepAxis(v.sd);
    if (v.st.axis.lo == whole.lo && v.st.axis.hi == whole.hi) return true;
    return hz >= v.st.axis.lo && hz <= v.st.axis.hi;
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
        if (!inSpan(v, hz)) continue;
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

// The time view's CSV: time and distance, then the view's two quantities (a reflection's step
// the impedance and rho, any impulse its magnitude in dB and real part, a transmission's step
// alone), one row a time point; a quantity not defined there leaves its cell empty.
std::string exportTimeCsv(const Viewer& v) {
    const bool step = v.st.graphView == kStepView;
    const TimeKind kind = step ? TimeKind::Step : TimeKind::Impulse;
    TimeResponse r;
    if (v.sd.shownCount > 0) timeResponse(v.sd.active(), v.st.windowBeta, r);
    const bool stepColumns = step && !r.bandpass;
    std::string out = "time_s,distance_m,";
    out += !stepColumns ? "h_dB,h_re" : v.prog.hasSmithView ? "Z_ohm,rho" : "step";
    out += '\n';
    for (int k = 0; k < r.count(); ++k) {
        const TimeValues tv = timeValues(v, r, kind, k);
        appendNumber(out, r.time(k));
        appendCell(out, timeDistance(v, r.time(k)));
        appendCell(out, tv.q1Defined ? tv.q1 : kUndefined);
        if (!stepColumns || v.prog.hasSmithView) appendCell(out, tv.q2);
        out += '\n';
    }
    return out;
}

}  // namespace

std::string exportCsv(const Viewer& v, const CommandLineProgram& cl) {
    const ViewerState& st = v.st;
    const SweepData& sd = v.sd;
    if (st.graphView == kStepView || st.graphView == kImpulseView) return exportTimeCsv(v);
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
        if (!inSpan(v, freq[k])) continue;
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

namespace {

// One summary line's fields, in order.
using SummaryFields = std::vector<std::pair<std::string, std::string>>;

std::string numberText(double v) {
    std::string out;
    if (std::isfinite(v)) appendNumber(out, v);
    return out;
}

std::string frequencyText(double hz) {
    std::string out;
    if (std::isfinite(hz)) appendFrequency(out, hz);
    return out;
}

// The fields the settings ask for: each marker they place, its frequency and the first
// quantity there; with --bandwidth the band between markers 1 and 2, its centre (the point of
// the largest or smallest value) and Q, the centre over the width.
SummaryFields summaryOf(const Viewer& v, const ExportSettings& s, const LimitCheck* limits) {
    const ViewerState& st = v.st;
    const SweepData& sd = v.sd;
    SummaryFields f;
    const int markers = s.markers ? 2 : s.bandwidth ? 2 : s.peak ? 1 : 0;
    const bool shown = sd.shownCount > 0 && sd.pointCount > 0;
    for (int i = 0; i < markers && i < st.markerCount; ++i) {
        const std::string key = "marker" + std::to_string(i + 1);
        const int k = st.markers[i].index;
        const bool in = shown && k >= 0 && k < sd.active().count();
        f.push_back({key + "_Hz", in ? frequencyText(sd.sweep.read[k]) : ""});
        f.push_back({key + "_value", in ? numberText(sd.active().q1[k]) : ""});
    }
    if (s.bandwidth) {
        const int n = shown ? sd.active().count() : 0;
        const BandEdges b =
            bandEdges(n > 0 ? sd.active().q1.data() : nullptr, n, v.prog.mode(st.displayMode).band);
        std::string width, centre, q;
        if (b.centre >= 0) centre = frequencyText(sd.sweep.read[b.centre]);
        if (b.lower >= 0 && b.upper >= 0) {
            const double w = sd.sweep.read[b.upper] - sd.sweep.read[b.lower];
            width = frequencyText(w);
            if (w > 0) q = numberText(sd.sweep.read[b.centre] / w);
        }
        f.push_back({"bandwidth_Hz", width});
        f.push_back({"center_Hz", centre});
        f.push_back({"Q", q});
    }
    if (limits != nullptr) {
        const bool at = limits->worst >= 0 && shown;
        f.push_back({"pass", limits->pass ? "1" : "0"});
        f.push_back({"worst_Hz", at ? frequencyText(sd.sweep.read[limits->worst]) : ""});
        f.push_back({"worst_margin", at ? numberText(limits->worstMargin) : ""});
    }
    return f;
}

// The export of one load: `path` shown with `morePaths` beside it, every output of `exports`
// written. `summary`, when given, receives the file's summary fields. With `limits` the
// lines are drawn and the active curve checked: `outside` is set when a point lies outside.
int exportOne(const Program& prog, const CommandLineProgram& cl, const CommandLine& cmd,
              const std::string& path, const std::vector<std::string>& morePaths,
              const std::vector<ExportOutput>& exports, bool showProgress, std::string& errors,
              const Preferences& prefs, SummaryFields* summary, const LimitLines* limits,
              bool* outside, std::string* report) {
    const std::string name = prog.name;
    Console con;
    NullDevice dev;
    auto viewer = std::make_unique<Viewer>(prog, con, dev);
    Viewer& v = *viewer;
    v.prefs = prefs;
    ViewerState& st = v.st;
    SweepData& sd = v.sd;

    const ExportSettings& s = cmd.settings;

    // The state a pick in the chooser starts from.
    startUp(v);
    enterStartScreen(v);
    st.chosenFile = splitPath(path).name;
    std::optional<TerminalProgress> progress;
    if (showProgress && ::isatty(STDERR_FILENO)) progress.emplace(st.chosenFile, stderr);
    const LoadOutcome load = loadMeasurementFile(v, path, progress ? &*progress : nullptr);
    progress.reset();
    if (!load.ok) {
        errors += name + ": " + quoted(path) + " is refused: " + load.reason + "\n";
        return 1;
    }
    // The files after the first are shown beside it, as the graph screen adds them.
    for (const std::string& more_path : morePaths) {
        const LoadOutcome more = addFile(v, more_path);
        if (!more.ok) {
            errors += name + ": " + quoted(more_path) + " is refused: " + more.reason + "\n";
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
            errors += name + ": --param " + quoted(paramName) + ": " + quoted(path) + " is a " +
                      std::to_string(st.portCount) + "-port file, which has " +
                      portChoiceList(prog, st.portCount) + "\n";
            return kUsageExitStatus;
        }
        showPortChoice(v, choice);
    } else if (s.paramChoice) {
        if (*s.paramChoice != kParamFirst && displayTables(prog).param.needsTwoPorts &&
            st.portCount != 2) {
            errors += name + ": --param " + quoted(cl.paramNames[*s.paramChoice - 1]) + ": " +
                      quoted(path) + " is a one-port file, which has " + cl.paramNames[0] +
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
    if (s.span || s.logAxis) {
        FrequencyAxis axis = st.axis;
        if (s.span) axis = {s.span->first, s.span->second, axis.log};
        if (s.logAxis) axis.log = true;
        if (axis.log && !(axis.lo > 0)) {
            errors += name + ": --logf: the span reaches 0 Hz, where a logarithmic axis has no " +
                      "place; --span can start above it\n";
            return kUsageExitStatus;
        }
        showAxis(v, axis);
    }
    if (s.markers) {
        const std::vector<double>& hz = s.markers->hz;
        if (hz.size() > static_cast<size_t>(kDefaultMarkers)) setMarkerPalette(v.con);
        for (size_t i = 0; i < hz.size() && i < static_cast<size_t>(kMaxMarkers); ++i) {
            if (i >= static_cast<size_t>(st.markerCount)) {
                st.markers[i] = Marker{};
                st.markers[i].colour = kMarkerColours[i];
                st.markerCount = static_cast<int32_t>(i + 1);
            }
            putMarker(st, sd, hz[i], st.markers[i]);
        }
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
    if (s.velocity) st.velocityFactor = *s.velocity;
    if (s.window) st.windowBeta = *s.window;

    // As the graph screen's recompute after a change in the panel.
    recomputeAllPoints(prog, st, sd);
    if (!s.scale1 && !s.scale2 && !s.autoscale) autoscaleAfterLoad(v);
    // The time view's markers stand on the time points under their lines.
    if (!s.time.empty()) {
        const int view = viewForOption(prog, ("--time " + s.time).c_str());
        if (view >= 0) showGraphView(v, view);
    }

    const bool keys = s.autoscale || s.peak || s.bandwidth;
    // With --each a warning names the file it is about.
    if (keys)
        pressKeys(v, s, summary != nullptr ? name + ": " + quoted(path) : name, errors, report);
    clearHoverFlags(st);
    if (limits != nullptr) v.limits = *limits;
    fullRedraw(v);
    std::optional<LimitCheck> check;
    if (limits != nullptr) {
        if (sd.shownCount > 0) {
            const Trace& t = sd.active();
            check = checkLimits(*limits, sd.sweep.read.data(), t.q1.data(),
                                std::min(t.count(), static_cast<int>(sd.pointCount)));
        } else {
            check = LimitCheck();
        }
        if (outside != nullptr) *outside = !check->pass;
    }
    st.recalc = 0;
    // What the screen draws over every redraw: the error box and the note of the keys.
    if (keys) {
        drawErrorBox(v);
        drawMarkerNote(v);
    }

    int status = 0;
    if (summary != nullptr) *summary = summaryOf(v, s, check ? &*check : nullptr);
    for (const ExportOutput& out : exports) {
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

// The names of summaryOf's fields.
std::vector<std::string> summaryKeys(const ExportSettings& s) {
    std::vector<std::string> keys;
    const int markers = s.markers ? 2 : s.bandwidth ? 2 : s.peak ? 1 : 0;
    for (int i = 1; i <= markers; ++i) {
        keys.push_back("marker" + std::to_string(i) + "_Hz");
        keys.push_back("marker" + std::to_string(i) + "_value");
    }
    if (s.bandwidth) keys.insert(keys.end(), {"bandwidth_Hz", "center_Hz", "Q"});
    if (!s.limitsPath.empty()) keys.insert(keys.end(), {"pass", "worst_Hz", "worst_margin"});
    return keys;
}

// A path as a name to compare: no empty or "." parts ("out//./a.png" is "out/a.png").
std::string lexicallyNormal(const std::string& path) {
    std::string out = path.size() > 0 && path[0] == '/' ? "/" : "";
    size_t i = 0;
    while (i <= path.size()) {
        const size_t end = std::min(path.find('/', i), path.size());
        const std::string part = path.substr(i, end - i);
        if (!part.empty() && part != ".") {
            if (!out.empty() && out.back() != '/') out += '/';
            out += part;
        }
        i = end + 1;
    }
    return out;
}

// The outputs of every file of an --each run, or a usage error: a pattern that gives two
// files one name, or an output that is one of the FILEs (or --memory's, or the summary).
bool planEach(const Program& prog, const CommandLine& cmd, const std::vector<std::string>& files,
              std::vector<std::vector<ExportOutput>>& outputs, std::string& errors) {
    const std::string name = prog.name;
    std::map<FileIdentity, std::string> inputs;
    std::vector<std::string> read = files;
    if (!cmd.settings.memoryPath.empty()) read.push_back(cmd.settings.memoryPath);
    if (!cmd.settings.limitsPath.empty()) read.push_back(cmd.settings.limitsPath);
    for (const std::string& in : read) {
        FileIdentity id;
        if (fileIdentity(in, id)) inputs.emplace(id, in);
    }
    std::map<std::string, std::string> written;  // an output's name as written, its file
    auto take = [&](const std::string& out, const std::string& option, const std::string& file) {
        const std::string key = lexicallyNormal(out);
        const auto [at, fresh] = written.emplace(key, file);
        if (!fresh) {
            errors += name + ": " + option + " " + quoted(out) + " is written from both " +
                      quoted(at->second) + " and " + quoted(file) + "; nothing was written\n";
            return false;
        }
        FileIdentity id;
        if (fileIdentity(out, id)) {
            const auto in = inputs.find(id);
            if (in != inputs.end()) {
                errors += name + ": " + option + " " + quoted(out) +
                          " would write over the measurement file " + quoted(in->second) +
                          "; nothing was written\n";
                return false;
            }
        }
        return true;
    };
    outputs.assign(files.size(), {});
    for (size_t f = 0; f < files.size(); ++f)
        for (const ExportOutput& pattern : cmd.exports) {
            const ExportOutput out{expandPattern(pattern.path, files[f]), pattern.format};
            if (!take(out.path, "--export", files[f])) return false;
            outputs[f].push_back(out);
        }
    if (!cmd.summaryPath.empty() && !take(cmd.summaryPath, "--summary", "the summary"))
        return false;
    return true;
}

std::string summaryLine(const std::string& file, const SummaryFields& f) {
    std::string line = "file=" + file;
    for (const auto& [key, value] : f) line += " " + key + "=" + value;
    return line + "\n";
}

// A CSV cell: quoted where it holds a comma, a quote or a line break.
std::string csvCell(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

struct FileResult {
    int status = 0;
    bool outside = false;
    std::string errors;
    SummaryFields summary;
};

int runEach(const Program& prog, const CommandLineProgram& cl, const CommandLine& cmd,
            std::string& errors, const Preferences& prefs, std::string& summaryOut,
            const LimitLines* limits) {
    std::vector<std::string> files{cmd.path};
    files.insert(files.end(), cmd.morePaths.begin(), cmd.morePaths.end());
    std::vector<std::vector<ExportOutput>> outputs;
    if (!planEach(prog, cmd, files, outputs, errors)) return kUsageExitStatus;

    std::vector<FileResult> results(files.size());
    std::atomic<size_t> next{0};
    // The outputs are flushed to the disk once, when every file is done.
    auto work = [&]() {
        const FlushDeferred deferred;
        for (size_t f = next.fetch_add(1); f < files.size(); f = next.fetch_add(1)) {
            FileResult& r = results[f];
            r.status = exportOne(prog, cl, cmd, files[f], {}, outputs[f], false, r.errors, prefs,
                                 &r.summary, limits, &r.outside, nullptr);
        }
    };
    unsigned jobs =
        cmd.jobs > 0 ? static_cast<unsigned>(cmd.jobs) : std::thread::hardware_concurrency();
    if (jobs == 0) jobs = 1;
    if (jobs > files.size()) jobs = static_cast<unsigned>(files.size());
    std::vector<std::thread> pool;
    // Where the system gives fewer threads than asked for, the ones there are do every file.
    for (unsigned k = 1; k < jobs; ++k) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& t : pool) t.join();
    std::vector<std::string> written;
    for (const std::vector<ExportOutput>& outs : outputs)
        for (const ExportOutput& o : outs) written.push_back(o.path);
    flushFoldersOf(written);

    // A usage problem of one file (a --param it has no choice of) is its refusal here: the
    // other files may well take the setting.
    int status = 0;
    bool outside = false;
    std::string csv;
    bool header = false;
    for (size_t f = 0; f < files.size(); ++f) {
        const FileResult& r = results[f];
        errors += r.errors;
        outside = outside || r.outside;
        if (r.status != 0) {
            status = 1;
            continue;
        }
        summaryOut += summaryLine(files[f], r.summary);
        if (!header) {
            csv += "file";
            for (const auto& field : r.summary) csv += "," + field.first;
            csv += "\n";
            header = true;
        }
        csv += csvCell(files[f]);
        for (const auto& field : r.summary) csv += "," + csvCell(field.second);
        csv += "\n";
    }
    if (!cmd.summaryPath.empty()) {
        if (!header) {
            csv = "file";
            for (const auto& field : summaryKeys(cmd.settings)) csv += "," + field;
            csv += "\n";
        }
        int error = 0;
        const std::vector<uint8_t> bytes(csv.begin(), csv.end());
        const WriteResult w = writePathReplacing(cmd.summaryPath, bytes, &error);
        if (w != WriteResult::Ok) {
            errors += std::string(prog.name) + ": cannot write " + quoted(cmd.summaryPath) + ": " +
                      writeFailure(w, error) + "\n";
            status = 1;
        }
    }
    return status == 0 && outside ? kLimitsExitStatus : status;
}

}  // namespace

int runExport(const Program& prog, const CommandLineProgram& cl, const CommandLine& cmd,
              std::string& errors, const Preferences& prefs, std::string* summary) {
    const ExportSettings& s = cmd.settings;
    const std::string name = prog.name;
    const int mode = s.mode.value_or(0);
    if (s.bandwidth && prog.mode(mode).band == BandSearch::None) {
        errors += name + ": --bandwidth: display mode " + std::to_string(mode) +
                  " has no -3 dB band; " + bandModes(prog) + "\n";
        return kUsageExitStatus;
    }
    LimitLines lineRows;
    const LimitLines* limits = nullptr;
    if (!s.limitsPath.empty()) {
        std::string problem;
        if (!readLimitsFile(s.limitsPath, lineRows, problem)) {
            errors += name + ": --limits " + quoted(s.limitsPath) + ": " + problem + "\n";
            return kUsageExitStatus;
        }
        limits = &lineRows;
    }
    if (cmd.each) {
        std::string lines;
        const int status = runEach(prog, cl, cmd, errors, prefs, lines, limits);
        if (summary != nullptr) *summary += lines;
        return status;
    }
    // An output written over the measurement would replace what it is made from; refused
    // before anything is read or written, whatever name the output gives the file.
    std::vector<std::string> inputs{cmd.path};
    inputs.insert(inputs.end(), cmd.morePaths.begin(), cmd.morePaths.end());
    if (!s.limitsPath.empty()) inputs.push_back(s.limitsPath);
    for (const ExportOutput& out : cmd.exports)
        for (const std::string& in : inputs)
            if (sameFileOnDisk(out.path, in)) {
                errors += name + ": --export " + quoted(out.path) +
                          " would write over the measurement file " + quoted(in) +
                          "; nothing was written\n";
                return kUsageExitStatus;
            }

    bool outside = false;
    // The band of --bandwidth is a line on standard output.
    const int status = exportOne(prog, cl, cmd, cmd.path, cmd.morePaths, cmd.exports, true, errors,
                                 prefs, nullptr, limits, &outside, summary);
    return status == 0 && outside ? kLimitsExitStatus : status;
}
