// Several measurement files on one graph (see several_files.h).
#include "shell/several_files.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/markers.h"
#include "display/panel.h"
#include "display/redraw.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/null_device.h"
#include "quantities/derive_sweep.h"
#include "shell/shell.h"

namespace {

// The colours of the files after the first (kFileColours), set in the palette when a second
// file opens: pairs of a bright colour and a darker shade of its hue, none a marker's red or
// magenta, nor the first file's yellow and green.
struct FileColour {
    int r, g, b;
};
constexpr FileColour kFilePalette[2 * (kMaxFiles - 1)] = {
    {84, 236, 252},  {0, 150, 168},    // cyan
    {252, 168, 40},  {176, 104, 0},    // orange
    {140, 160, 252}, {72, 88, 208},    // blue
    {196, 132, 252}, {124, 64, 184},   // violet
    {236, 236, 236}, {148, 148, 148},  // white
    {252, 184, 144}, {176, 112, 80},   // salmon
    {188, 232, 112}, {108, 148, 48},   // lime
};

void setFilePalette(Console& con) {
    for (int i = 0; i < 2 * (kMaxFiles - 1); ++i)
        con.setPaletteEntry(kFileColours[1][0] + i, kFilePalette[i].r, kFilePalette[i].g,
                            kFilePalette[i].b);
}

// The index in others of the file at a place other than the active one's.
size_t otherIndex(const SweepData& sd, int place) {
    return static_cast<size_t>(place < sd.activePlace ? place : place - 1);
}

int freeColourPlace(const SweepData& sd) {
    for (int c = 0; c < kMaxFiles; ++c) {
        bool used = c == sd.activeColourPlace;
        for (const auto& f : sd.others) used = used || f->colourPlace == c;
        if (!used) return c;
    }
    return 0;
}

// The point of a sweep nearest a frequency (the lower of two as near).
int nearestPoint(const Sweep& s, double hz) {
    const std::vector<double>& f = s.plot;
    if (f.empty()) return 0;
    const auto it = std::lower_bound(f.begin(), f.end(), hz);
    if (it == f.begin()) return 0;
    if (it == f.end()) return static_cast<int>(f.size()) - 1;
    const int hi = static_cast<int>(it - f.begin());
    return hz - f[hi - 1] <= f[hi] - hz ? hi - 1 : hi;
}

// Swaps the active file's data with one of the others'.
void swapWithActive(Viewer& v, FileData& f) {
    SweepData& sd = v.sd;
    ViewerState& st = v.st;
    std::swap(f.sweep, sd.sweep);
    for (int i = 0; i < 2; ++i) std::swap(f.param[i], sd.param[i]);
    std::swap(f.pointCount, sd.pointCount);
    std::swap(f.source, v.loadRecords);
    sd.source = v.loadRecords.get();
    std::swap(f.portCount, st.portCount);
    std::swap(f.portChoice, st.portChoice);
    std::swap(f.colourPlace, sd.activeColourPlace);
    std::swap(f.name, st.chosenFile);
    for (Trace& t : sd.param) t.sweep = &sd.sweep;
    for (Trace& t : f.param) t.sweep = &f.sweep;
    sd.sweep.forgetPlaces();
    f.sweep.forgetPlaces();
}

}  // namespace

void spanFiles(Viewer& v) {
    SweepData& sd = v.sd;
    ViewerState& st = v.st;
    FrequencyAxis axis = sd.sweep.axis();
    for (const auto& f : sd.others) {
        const FrequencyAxis a = f->sweep.axis();
        axis.lo = std::min(axis.lo, a.lo);
        axis.hi = std::max(axis.hi, a.hi);
    }
    st.axis = axis;
    // The panel's frequency rows describe the axis.
    st.freqMin = axis.lo;
    st.freqMax = axis.hi;
    st.span = st.freqMax - st.freqMin;
    st.center = (st.freqMax + st.freqMin) / 2.0;
    for (int i = 0; i < st.markerCount; ++i)
        putMarkerOnPoint(st, sd, st.markers[i].index, st.markers[i]);
}

LoadOutcome addFile(Viewer& v, const std::string& path) {
    LoadOutcome out;
    if (v.sd.fileCount() >= kMaxFiles) {
        out.reason = std::to_string(kMaxFiles) + " files at most";
        return out;
    }
    // The file is loaded by a viewer of its own with the settings shown, so that every rule of
    // the program holds for it and nothing of the files shown changes if it is refused.
    NullDevice dev;
    auto scratch = std::make_unique<Viewer>(v.prog, v.con, dev);
    scratch->st = v.st;
    out = loadMeasurementFile(*scratch, path);
    if (!out.ok) return out;

    auto f = std::make_unique<FileData>();
    SweepData& from = scratch->sd;
    f->name = splitPath(path).name;
    f->pointCount = from.pointCount;
    f->sweep = std::move(from.sweep);
    for (int i = 0; i < 2; ++i) {
        f->param[i] = std::move(from.param[i]);
        f->param[i].sweep = &f->sweep;
    }
    f->sweep.forgetPlaces();
    f->source = std::move(scratch->loadRecords);
    f->portCount = scratch->st.portCount;
    f->portChoice = scratch->st.portChoice;
    f->colourPlace = freeColourPlace(v.sd);
    if (v.sd.others.empty()) setFilePalette(v.con);
    v.sd.others.push_back(std::move(f));
    spanFiles(v);
    return out;
}

void activateFile(Viewer& v, int place) {
    SweepData& sd = v.sd;
    if (place < 0 || place >= sd.fileCount() || place == sd.activePlace) return;
    // Each marker keeps its frequency.
    double hz[kMaxMarkers];
    ViewerState& st = v.st;
    for (int i = 0; i < st.markerCount; ++i) {
        const int k = st.markers[i].index;
        hz[i] = k >= 0 && k < sd.sweep.count() ? sd.sweep.plot[k] : 0.0;
    }
    // The chosen file's record takes the active file's data, and its place in the order of the
    // others (every place but the new active one's) is the old active one's.
    const size_t from = otherIndex(sd, place);
    std::unique_ptr<FileData> chosen = std::move(sd.others[from]);
    sd.others.erase(sd.others.begin() + static_cast<std::ptrdiff_t>(from));
    swapWithActive(v, *chosen);
    const int to = sd.activePlace < place ? sd.activePlace : sd.activePlace - 1;
    sd.others.insert(sd.others.begin() + to, std::move(chosen));
    sd.activePlace = place;
    spanFiles(v);
    for (int i = 0; i < st.markerCount; ++i)
        putMarkerOnPoint(st, sd, nearestPoint(sd.sweep, hz[i]), st.markers[i]);
}

bool removeFile(Viewer& v, int place) {
    SweepData& sd = v.sd;
    if (sd.fileCount() <= 1 || place < 0 || place >= sd.fileCount()) return false;
    if (place == sd.activePlace)
        activateFile(v, place + 1 < sd.fileCount() ? place + 1 : place - 1);
    sd.others.erase(sd.others.begin() + static_cast<std::ptrdiff_t>(otherIndex(sd, place)));
    if (place < sd.activePlace) --sd.activePlace;
    spanFiles(v);
    return true;
}

void keepActiveFileOnly(Viewer& v) {
    v.sd.others.clear();
    v.sd.activePlace = 0;
    v.sd.activeColourPlace = 0;
}

namespace {

constexpr FileColour kMemoryPalette[2] = {{150, 144, 96}, {96, 128, 104}};

void setMemoryPalette(Console& con) {
    for (int i = 0; i < 2; ++i)
        con.setPaletteEntry(kMemoryColours[i], kMemoryPalette[i].r, kMemoryPalette[i].g,
                            kMemoryPalette[i].b);
}

// A file's trace of values as a memory of its own: its frequencies and values copied.
std::unique_ptr<FileData> memoryOf(const Sweep& sweep, const Trace& t, const std::string& name) {
    auto m = std::make_unique<FileData>();
    m->name = name;
    m->sweep.read = sweep.read;
    m->sweep.plot = sweep.plot;
    m->sweep.ownFrequencies = sweep.ownFrequencies;
    m->sweep.logarithmic = sweep.logarithmic;
    Trace& c = m->param[0];
    c.row = t.row;
    c.col = t.col;
    c.label = t.label;
    c.sweep = &m->sweep;
    c.filled = true;
    c.db = t.db;
    c.deg = t.deg;
    c.refImpedance = t.refImpedance;
    c.valuesChanged();
    c.leftColour = kMemoryColours[0];
    c.rightColour = kMemoryColours[1];
    m->shownParam = 0;
    m->pointCount = static_cast<int16_t>(c.count());
    return m;
}

}  // namespace

bool storeMemory(Viewer& v) {
    if (v.sd.shownCount < 1 || v.sd.active().count() < 1) return false;
    v.sd.memory = memoryOf(v.sd.sweep, v.sd.active(), v.st.chosenFile);
    setMemoryPalette(v.con);
    return true;
}

void forgetMemory(Viewer& v) {
    v.sd.memory.reset();
    v.st.difference = 0;
}

LoadOutcome loadMemory(Viewer& v, const std::string& path) {
    NullDevice dev;
    auto scratch = std::make_unique<Viewer>(v.prog, v.con, dev);
    scratch->st = v.st;
    LoadOutcome out = loadMeasurementFile(*scratch, path);
    if (!out.ok) return out;
    SweepData& sd = scratch->sd;
    // The parameter a file beside the others would show: the choice's, or the first.
    int shown = 0;
    if (v.st.paramChoice == kParamSecond) {
        sd.show(kParamSecond);
        if (sd.shownCount > 0) shown = 1;
    }
    v.sd.memory = memoryOf(sd.sweep, sd.param[shown], splitPath(path).name);
    setMemoryPalette(v.con);
    return out;
}

void addFilesShown(Viewer& v, const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        const LoadOutcome load = addFile(v, path);
        if (load.ok) continue;
        v.st.markerNote[0] = (splitPath(path).name + " refused").substr(0, kPanelNoteWidth);
        v.st.markerNote[1] = load.reason.substr(0, kPanelNoteWidth);
    }
    recomputeAllPoints(v.prog, v.st, v.sd);
    clearHoverFlags(v.st);
    fullRedraw(v);
    drawMarkerNote(v);
    setWindowTitle(v, filesTitle(v));
}

std::vector<std::string> absolutePaths(const std::vector<std::string>& paths) {
    std::vector<std::string> out;
    for (const std::string& p : paths) {
        std::error_code error;
        const std::filesystem::path a = std::filesystem::absolute(p, error);
        out.push_back(error ? p : a.string());
    }
    return out;
}

std::string filesTitle(const Viewer& v) {
    const int others = static_cast<int>(v.sd.others.size());
    if (others == 0) return v.st.chosenFile;
    return v.st.chosenFile + " (+" + std::to_string(others) + ")";
}
