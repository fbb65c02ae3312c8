// The graph screen's marker and scale keys: one table of keys, each with what it does; the
// searches and the round limits themselves are in quantities/.
#include "shell/graph_keys.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/markers.h"
#include "core/rounding.h"
#include "display/display_tables.h"
#include "display/graph_views.h"
#include "display/panel.h"
#include "display/time_view.h"
#include "platform/console.h"
#include "platform/device.h"
#include "quantities/autoscale.h"
#include "quantities/difference.h"
#include "quantities/marker_search.h"
#include "shell/frequency_span.h"
#include "shell/several_files.h"
#include "shell/shell.h"
#include "ui/field_tables.h"
#include "ui/validate.h"

namespace {

// The second character of the cursor keys' texts (platform/device.h).
namespace scan {
constexpr char kHome = 71;
constexpr char kPgUp = 73;
constexpr char kLeft = 75;
constexpr char kRight = 77;
constexpr char kEnd = 79;
constexpr char kPgDn = 81;
constexpr char kDel = 83;
}  // namespace scan

const char* const kNoFiniteValue = "no finite value here";

// Both lines are overwritten each time, so a one-line note also clears the second line of the note
// before it. Text beyond kPanelNoteWidth characters is cut off, not wrapped.
void setNote(ViewerState& st, const char* first, const std::string& second = std::string()) {
    st.markerNote[0] = std::string(first).substr(0, kPanelNoteWidth);
    st.markerNote[1] = second.substr(0, kPanelNoteWidth);
}

// "     1200000000.0 Hz": a frequency in the readout's hertz with one decimal.
std::string frequencyNote(double f) {
    char buf[64];
    // The number is right-aligned in 17 places: 1200000000.0 takes 12, so five blanks precede it
    // and the whole text is 20 characters long.
    std::snprintf(buf, sizeof buf, "%17.1f Hz", f);
    return buf;
}

int activeIndex(const ViewerState& st) {
    return st.markers[st.activeMarker].index;
}

int searchPoint(const double* values, int n, int from, MarkerSearch search) {
    switch (search) {
        case MarkerSearch::Largest:
            return largestPoint(values, n);
        case MarkerSearch::Smallest:
            return smallestPoint(values, n);
        case MarkerSearch::NextPeak:
            return nextPeak(values, n, from);
        case MarkerSearch::NextValley:
            return nextValley(values, n, from);
    }
    return -1;
}

void putOn(ViewerState& st, const SweepData& sd, int marker, int k) {
    if (marker >= 0 && marker < st.markerCount) putMarkerOnPoint(st, sd, k, st.markers[marker]);
}

// --- The time view's markers ----------------------------------------------------------------

bool timeShown(const ViewerState& st) {
    return st.graphView == kStepView || st.graphView == kImpulseView;
}

// The response the markers stand on in a time view; nullptr where there is none.
const TimeResponse* timePoints(Viewer& v) {
    if (!timeShown(v.st)) return nullptr;
    const TimeResponse* r = shownTimeResponse(v);
    return r != nullptr && r->note.empty() && r->count() > 0 ? r : nullptr;
}

void putOnTime(Viewer& v, const TimeResponse& r, int marker, int k) {
    if (marker < 0 || marker >= v.st.markerCount) return;
    const int n = r.count();
    Marker& m = v.st.markers[marker];
    m.index = k < 0 ? 0 : (k > n - 1 ? n - 1 : k);
    m.offset = static_cast<int32_t>(std::lround(m.index * v.st.graphWidth / n));
    v.st.activeMarker = marker;
}

// The view's first quantity at every time point (not a number where it is not defined).
std::vector<double> timeFirstQuantity(const Viewer& v, const TimeResponse& r) {
    const TimeKind kind = v.st.graphView == kStepView ? TimeKind::Step : TimeKind::Impulse;
    std::vector<double> q(static_cast<size_t>(r.count()));
    for (int k = 0; k < r.count(); ++k) {
        const TimeValues tv = timeValues(v, r, kind, k);
        q[static_cast<size_t>(k)] = tv.q1Defined ? tv.q1 : kUndefined;
    }
    return q;
}

// --- What each key does --------------------------------------------------------------------

// The colours of markers 3 to 8 (palette entries kMarkerColours[2] on): none a curve's, a
// file's or the first two markers' hue.
struct MarkerRgb {
    int r, g, b;
};
constexpr MarkerRgb kMarkerPalette[kMaxMarkers - kDefaultMarkers] = {
    {255, 120, 200},  // pink
    {255, 215, 0},    // gold
    {0, 128, 255},    // azure
    {190, 100, 40},   // sienna
    {150, 40, 255},   // purple
    {0, 190, 150},    // teal
};

// n: a marker more, on the active marker's point, in the next colour; it becomes the active one.
GraphKeyEffect addMarkerKey(Viewer& v) {
    ViewerState& st = v.st;
    if (st.markerCount >= kMaxMarkers) {
        setNote(st, "8 markers at most");
        return GraphKeyEffect::Markers;
    }
    if (st.markerCount == kDefaultMarkers) setMarkerPalette(v.con);
    const int i = st.markerCount;
    Marker& m = st.markers[i];
    m = Marker{};
    m.colour = kMarkerColours[i];
    putMarkerOnPoint(st, v.sd, activeIndex(st), m);
    st.markerCount = i + 1;
    st.activeMarker = i;
    return GraphKeyEffect::Markers;
}

// N: the active marker goes (one always stays); the one after it takes its place and becomes
// active, or the one before it when it was the last. The markers keep their colours.
GraphKeyEffect removeMarkerKey(Viewer& v) {
    ViewerState& st = v.st;
    if (st.markerCount <= 1) return GraphKeyEffect::None;
    for (int i = st.activeMarker; i + 1 < st.markerCount; ++i) st.markers[i] = st.markers[i + 1];
    --st.markerCount;
    if (st.activeMarker >= st.markerCount) st.activeMarker = st.markerCount - 1;
    return GraphKeyEffect::Markers;
}

// The point of the active trace nearest frequency f (the lower of two as near).
int nearestPoint(const SweepData& sd, double f) {
    if (sd.shownCount < 1 || sd.active().sweep == nullptr) return -1;
    const std::vector<double>& p = sd.active().sweep->plot;
    const int n = std::min<int>(sd.pointCount, static_cast<int>(p.size()));
    if (n < 1) return -1;
    const int k = static_cast<int>(std::lower_bound(p.begin(), p.begin() + n, f) - p.begin());
    if (k >= n) return n - 1;
    if (k > 0 && f - p[k - 1] <= p[k] - f) return k - 1;
    return k;
}

// g: the active marker to a typed frequency, echoed in the note's rows: digits and a point,
// ended by Enter (hertz) or a unit letter (k, M or m, G or g); Backspace corrects, Escape
// cancels. The marker goes to the nearest point.
GraphKeyEffect gotoFrequencyKey(Viewer& v) {
    ViewerState& st = v.st;
    std::string typed;
    auto echo = [&] {
        setNote(st, "go to frequency (Hz):", typed + "_");
        drawMarkerNote(v);
    };
    echo();
    for (;;) {
        std::string key;
        do {
            key = v.dev.pollKey();
            v.dev.sleepMs(2);
        } while (key.empty());
        const char c = key[0];
        if (c == keys::kEscape) break;
        if (c == keys::kBackspace) {
            if (!typed.empty()) typed.pop_back();
            echo();
            continue;
        }
        if ((c >= '0' && c <= '9') || c == '.') {
            if (typed.size() < 16) typed += c;
            echo();
            continue;
        }
        double f = 0;
        const std::string text = c == keys::kEnter ? typed : typed + c;
        if (!parseFrequency(text.c_str(), f)) continue;
        const int k = nearestPoint(v.sd, f);
        if (k >= 0) moveMarker(st, v.sd, st.activeMarker, k);
        break;
    }
    st.markerNote[0].clear();
    st.markerNote[1].clear();
    return GraphKeyEffect::Markers;
}

// Tab: the next marker of the list, after the last the first.
GraphKeyEffect otherMarker(Viewer& v) {
    const int n = v.st.markerCount > 0 ? v.st.markerCount : 1;
    v.st.activeMarker = (v.st.activeMarker + 1) % n;
    return GraphKeyEffect::Markers;
}

GraphKeyEffect stepBy(Viewer& v, int points) {
    if (const TimeResponse* r = timePoints(v)) {
        putOnTime(v, *r, v.st.activeMarker, activeIndex(v.st) + points);
        return GraphKeyEffect::Markers;
    }
    moveMarker(v.st, v.sd, v.st.activeMarker, activeIndex(v.st) + points);
    return GraphKeyEffect::Markers;
}

// A tenth of the sweep in points (of the response in a time view), at least one.
int tenth(Viewer& v) {
    const TimeResponse* r = timePoints(v);
    const int count = r != nullptr ? r->count() : v.sd.pointCount;
    const int t = roundHalfEven((count - 1) / 10.0);
    return t > 1 ? t : 1;
}

GraphKeyEffect oneUp(Viewer& v) {
    return stepBy(v, +1);
}
GraphKeyEffect oneDown(Viewer& v) {
    return stepBy(v, -1);
}
GraphKeyEffect tenthUp(Viewer& v) {
    return stepBy(v, tenth(v));
}
GraphKeyEffect tenthDown(Viewer& v) {
    return stepBy(v, -tenth(v));
}

GraphKeyEffect firstPoint(Viewer& v) {
    if (const TimeResponse* r = timePoints(v)) return stepBy(v, -r->count());
    moveMarker(v.st, v.sd, v.st.activeMarker, 0);
    return GraphKeyEffect::Markers;
}
GraphKeyEffect lastPoint(Viewer& v) {
    if (const TimeResponse* r = timePoints(v)) return stepBy(v, r->count());
    moveMarker(v.st, v.sd, v.st.activeMarker, v.sd.pointCount - 1);
    return GraphKeyEffect::Markers;
}

template <MarkerSearch search>
GraphKeyEffect searchKey(Viewer& v) {
    if (const TimeResponse* r = timePoints(v)) {
        const std::vector<double> q = timeFirstQuantity(v, *r);
        const int k = searchPoint(q.data(), r->count(), activeIndex(v.st), search);
        if (k < 0)
            setNote(v.st, kNoFiniteValue);
        else
            putOnTime(v, *r, v.st.activeMarker, k);
        return GraphKeyEffect::Markers;
    }
    searchMarker(v.st, v.sd, search);
    return GraphKeyEffect::Markers;
}

// A time view has no band to search: b does nothing there.
GraphKeyEffect bandKey(Viewer& v) {
    if (timeShown(v.st)) return GraphKeyEffect::None;
    placeBandMarkers(v.prog, v.st, v.sd);
    return GraphKeyEffect::Markers;
}

// A view that shows no scales (the Smith chart) takes no scale keys.
GraphKeyEffect autoscaleKey(Viewer& v) {
    if (timeShown(v.st)) {
        v.st.timeFitted = 1;
        v.st.recalc = 1;
        return GraphKeyEffect::Scales;
    }
    if (!graphView(v.st).scaleKeys) return GraphKeyEffect::None;
    autoscaleScales(v.prog, v.st, v.sd);
    validateScales(v);
    v.st.recalc = 1;
    return GraphKeyEffect::Scales;
}

GraphKeyEffect defaultsKey(Viewer& v) {
    if (timeShown(v.st)) {
        v.st.timeFitted = 0;
        v.st.recalc = 1;
        return GraphKeyEffect::Scales;
    }
    if (!graphView(v.st).scaleKeys) return GraphKeyEffect::None;
    restoreDefaultScales(v.prog, v.st);
    validateScales(v);
    v.st.recalc = 1;
    return GraphKeyEffect::Scales;
}

// Delete: of several files, the active one goes and the next one becomes active; the last file
// shown stays.
GraphKeyEffect removeFileKey(Viewer& v) {
    if (!removeFile(v, v.sd.activePlace)) return GraphKeyEffect::None;
    setWindowTitle(v, filesTitle(v));
    v.st.recalc = 1;
    return GraphKeyEffect::Scales;
}

// m: the active file's values become the memory trace; M forgets it.
GraphKeyEffect memoryKey(Viewer& v) {
    if (!storeMemory(v)) return GraphKeyEffect::None;
    v.st.recalc = 1;
    return GraphKeyEffect::Scales;
}
GraphKeyEffect forgetMemoryKey(Viewer& v) {
    if (!v.sd.memory) return GraphKeyEffect::None;
    forgetMemory(v);
    v.st.recalc = 1;
    return GraphKeyEffect::Scales;
}

// d: every file shown as its difference with the memory, and back.
GraphKeyEffect differenceKey(Viewer& v) {
    ViewerState& st = v.st;
    if (st.difference == 0) {
        if (!v.sd.memory) {
            setNote(st, "no memory to take off:", "m stores one");
            return GraphKeyEffect::Markers;
        }
        if (!differenceShown(v.prog.mode(st.displayMode))) {
            setNote(st, "no difference on a", "logarithmic scale");
            return GraphKeyEffect::Markers;
        }
    }
    st.difference = st.difference == 1 ? 0 : 1;
    st.recalc = 1;
    return GraphKeyEffect::Scales;
}

// The labels change no marker and no scale, so the readout does not mark the active marker
// for them.
GraphKeyEffect labelsKey(Viewer& v) {
    if (!graphView(v.st).axisLabels) return GraphKeyEffect::None;
    v.st.axisLabels = v.st.axisLabels == 0 ? 1 : 0;
    v.st.recalc = 1;
    return GraphKeyEffect::Labels;
}

// x: the whole sweep (or files) again, on the axis's law.
GraphKeyEffect wholeSweepKey(Viewer& v) {
    if (!graphView(v.st).scaleKeys) return GraphKeyEffect::None;
    FrequencyAxis axis = wholeSweepAxis(v.sd);
    axis.log = v.st.axis.log && axis.lo > 0;
    if (axis == v.st.axis) return GraphKeyEffect::None;
    showAxis(v, axis);
    return GraphKeyEffect::Scales;
}

// l: the frequency axis linear or logarithmic; a span from 0 Hz stays linear.
GraphKeyEffect axisLawKey(Viewer& v) {
    if (!graphView(v.st).scaleKeys) return GraphKeyEffect::None;
    FrequencyAxis axis;
    if (!otherAxisLaw(v.st.axis, axis)) {
        setNote(v.st, "no log axis from 0 Hz");
        return GraphKeyEffect::Markers;
    }
    showAxis(v, axis);
    return GraphKeyEffect::Scales;
}

// A key: a character, or 0 and the scan code of a cursor key.
struct GraphKey {
    // 0 marks a cursor key; only then is scanCode compared.
    char first;
    char scanCode;
    GraphKeyEffect (*act)(Viewer& v);

    // The length is part of the match. Right arrives as 0 followed by 77, which is also the code
    // of the letter M; a typed M is one character long and so does not match.
    bool is(const std::string& key) const {
        if (first != 0) return key.size() == 1 && key[0] == first;
        return key.size() == 2 && key[0] == 0 && key[1] == scanCode;
    }
};

constexpr GraphKey kGraphKeys[] = {
    {'\t', 0, otherMarker},
    {0, scan::kRight, oneUp},
    {0, scan::kLeft, oneDown},
    {0, scan::kPgUp, tenthUp},
    {0, scan::kPgDn, tenthDown},
    {0, scan::kHome, firstPoint},
    {0, scan::kEnd, lastPoint},
    {'p', 0, searchKey<MarkerSearch::Largest>},
    {'v', 0, searchKey<MarkerSearch::Smallest>},
    {'P', 0, searchKey<MarkerSearch::NextPeak>},
    {'V', 0, searchKey<MarkerSearch::NextValley>},
    {'b', 0, bandKey},
    {'a', 0, autoscaleKey},
    {'A', 0, defaultsKey},
    {0, scan::kDel, removeFileKey},
    {'m', 0, memoryKey},
    {'M', 0, forgetMemoryKey},
    {'d', 0, differenceKey},
    {'L', 0, labelsKey},
    {'x', 0, wholeSweepKey},
    {'n', 0, addMarkerKey},
    {'N', 0, removeMarkerKey},
    {'g', 0, gotoFrequencyKey},
    {'l', 0, axisLawKey},
};

// --- Autoscale's rules from the program's tables -------------------------------------------

// Decimals of the panel's scale pattern: the places after its point.
int printedDecimals(const char* pattern) {
    const char* point = std::strchr(pattern, '.');
    return point ? static_cast<int>(std::strlen(point + 1)) : 0;
}

// What the pair of fields of one scale (1 left, 2 right) takes typed in the current mode.
ScaleRules rulesOf(const Program& prog, const DisplayMode& md, int scale) {
    const FieldTables& t = fieldTables(prog);
    const FieldSpec& max = t.fields[scale == 1 ? kField1Max : kField2Max];
    const FieldSpec& min = t.fields[scale == 1 ? kField1Min : kField2Min];
    ScaleRules r{};
    // The limits must suit both fields, so the two typed ranges are intersected: lows of -200 and
    // -100 give -100, and of the highs the smaller one counts. typedChars likewise takes the
    // shorter entry.
    r.typedLow = max.typed.lo > min.typed.lo ? max.typed.lo : min.typed.lo;
    r.typedHigh = max.typed.hi < min.typed.hi ? max.typed.hi : min.typed.hi;
    r.decimals = printedDecimals(displayTables(prog).scalePattern);
    r.typedChars = max.maxTyped < min.maxTyped ? max.maxTyped : min.maxTyped;
    r.logarithmic = scale == 1 && md.logLeft;
    r.logFloor = t.logFloor;
    r.angle = scale == 2 && md.angleRight;
    // These are the mode's default limits of the right scale, the same values restoreDefaultScales
    // puts back.
    r.angleMax = md.scale2Max;
    r.angleMin = md.scale2Min;
    return r;
}

// Stores the limits of one scale where its fields take them typed; false when it has none.
bool storeTyped(const Program& prog, int m, FieldId maxField, FieldId minField,
                const ScaleLimits& l, double& max, double& min) {
    // True means that limits were found, not that they were stored: a field that refuses its value
    // keeps the old one, and the result is still true.
    if (!l.found) return false;
    if (typedValueAccepted(prog, m, maxField, l.max)) max = l.max;
    if (typedValueAccepted(prog, m, minField, l.min)) min = l.min;
    return true;
}

}  // namespace

void setMarkerPalette(Console& con) {
    for (int i = 0; i < kMaxMarkers - kDefaultMarkers; ++i)
        con.setPaletteEntry(kMarkerColours[kDefaultMarkers + i], kMarkerPalette[i].r,
                            kMarkerPalette[i].g, kMarkerPalette[i].b);
}

GraphKeyEffect graphKey(Viewer& v, const std::string& key) {
    for (const GraphKey& k : kGraphKeys) {
        if (!k.is(key)) continue;
        const GraphKeyEffect e = k.act(v);
        if (e == GraphKeyEffect::Markers || e == GraphKeyEffect::Scales) v.st.markerKeysUsed = 1;
        return e;
    }
    return GraphKeyEffect::NotOurs;
}

int shownPointCount(const ViewerState& st, const SweepData& sd) {
    const int count = sd.shownCount > 0 ? std::min<int>(sd.pointCount, sd.active().count()) : 0;
    if (st.scanDone == 1) return count;
    const int n = st.lastPoint + 1;
    return n < count ? (n > 0 ? n : 0) : count;
}

void moveMarker(ViewerState& st, const SweepData& sd, int marker, int k) {
    if (marker < 0 || marker >= st.markerCount) return;
    putOn(st, sd, marker, k);
    st.activeMarker = marker;
}

namespace {

// The points of the first n of a sweep inside the axis's span.
void sweepPointsInSpan(const ViewerState& st, const SweepData& sd, const Sweep& sweep, int n,
                       int& from, int& to) {
    from = 0;
    to = n - 1;
    if (n < 1) return;
    // The whole sweep shown: every point, whatever the rounding of the frequencies shown.
    const FrequencyAxis whole = wholeSweepAxis(sd);
    if (st.axis.lo == whole.lo && st.axis.hi == whole.hi) return;
    const std::vector<double>& f = sweep.plot;
    if (f.size() < static_cast<size_t>(n)) return;
    from = static_cast<int>(std::lower_bound(f.begin(), f.begin() + n, st.axis.lo) - f.begin());
    to = static_cast<int>(std::upper_bound(f.begin(), f.begin() + n, st.axis.hi) - f.begin()) - 1;
}

}  // namespace

void pointsInSpan(const ViewerState& st, const SweepData& sd, int n, int& from, int& to) {
    from = 0;
    to = n - 1;
    if (sd.shownCount < 1 || sd.active().sweep == nullptr) return;
    sweepPointsInSpan(st, sd, *sd.active().sweep, n, from, to);
}

bool searchMarker(ViewerState& st, const SweepData& sd, MarkerSearch search) {
    int from = 0, to = 0;
    pointsInSpan(st, sd, shownPointCount(st, sd), from, to);
    const int n = to - from + 1;
    const double* values = n > 0 ? sd.active().q1.data() + from : nullptr;
    int k = searchPoint(values, n, activeIndex(st) - from, search);
    if (k >= 0) k += from;
    if (k < 0) {
        setNote(st, kNoFiniteValue);
        return false;
    }
    moveMarker(st, sd, st.activeMarker, k);
    return true;
}

bool bandFigures(const Program& prog, const ViewerState& st, const SweepData& sd,
                 BandFigures& out) {
    const BandSearch kind = prog.mode(st.displayMode).band;
    if (kind == BandSearch::None || sd.shownCount < 1) return false;
    int from = 0, to = 0;
    pointsInSpan(st, sd, shownPointCount(st, sd), from, to);
    const int n = to - from + 1;
    if (n < 2) return false;
    const double* values = sd.active().q1.data() + from;
    const double* freqs = sd.active().sweep->plot.data() + from;
    const BandEdges b = bandEdges(values, n, kind);
    double lo = 0, hi = 0;
    if (!bandCrossings(values, freqs, b, kind, lo, hi)) return false;
    out.lower = lo;
    out.upper = hi;
    out.bandwidth = hi - lo;
    out.centre = lo > 0 ? std::sqrt(lo * hi) : 0.5 * (lo + hi);
    out.q = out.centre / out.bandwidth;
    char buf[64];
    std::snprintf(buf, sizeof buf, "BW %.1f Hz", out.bandwidth);
    out.bandwidthNote = buf;
    // Four significant digits.
    const int whole = out.q >= 1 ? static_cast<int>(std::floor(std::log10(out.q))) + 1 : 1;
    std::snprintf(buf, sizeof buf, "Q %.*f", std::max(0, 4 - whole), out.q);
    out.qNote = buf;
    return true;
}

bool placeBandMarkers(const Program& prog, ViewerState& st, const SweepData& sd) {
    const BandSearch kind = prog.mode(st.displayMode).band;
    if (kind == BandSearch::None) {
        const char* const* note = displayTables(prog).noBandNote;
        setNote(st, note[0] ? note[0] : "no -3 dB band here", note[1] ? note[1] : "");
        return false;
    }
    int from = 0, to = 0;
    pointsInSpan(st, sd, shownPointCount(st, sd), from, to);
    const int n = to - from + 1;
    BandEdges b = bandEdges(n > 0 ? sd.active().q1.data() + from : nullptr, n, kind);
    for (int* k : {&b.centre, &b.lower, &b.upper})
        if (*k >= 0) *k += from;
    if (b.centre < 0) {
        setNote(st, kNoFiniteValue);
        return false;
    }
    if (b.lower >= 0) putOn(st, sd, 0, b.lower);
    if (b.upper >= 0) putOn(st, sd, 1, b.upper);
    if (b.lower >= 0 && b.upper >= 0) {
        BandFigures band;
        if (bandFigures(prog, st, sd, band)) setNote(st, band.bandwidthNote.c_str(), band.qNote);
        return true;
    }
    const char* side = b.lower >= 0   ? "no -3 dB point above"
                       : b.upper >= 0 ? "no -3 dB point below"
                                      : "no -3 dB point around";
    setNote(st, side, frequencyNote(sd.active().sweep->plot[b.centre]));
    return false;
}

bool autoscaleScales(const Program& prog, ViewerState& st, const SweepData& sd) {
    const int m = st.displayMode;
    if (m < 0 || m >= prog.modeCount || m >= kMaxModes) return false;
    const DisplayMode& md = prog.modes[m];
    const int shown = shownPointCount(st, sd);
    int first = 0, last = 0;
    pointsInSpan(st, sd, shown, first, last);

    // Only the values that are defined are taken, of the points inside the span.
    ValueSpan left, right;
    for (int i = 0; i < sd.shownCount && last >= first; ++i) {
        const Trace& t = sd.shown(i);
        left.take(t.q1.data(), first, std::min(last, t.count() - 1));
        int from = 0, to = 0;
        t.q2Stretch(shown - 1, from, to);
        right.take(t.q2.data(), std::max(from, first), std::min(to, last));
    }
    // Every file shown beside the active one, whole, as far as the span shows it.
    for (const auto& f : sd.others) {
        const Trace* t = f->shown();
        if (t == nullptr || t->count() < 1 || t->q1.size() != t->db.size()) continue;
        int a = 0, b = 0;
        sweepPointsInSpan(st, sd, f->sweep, t->count(), a, b);
        if (a > b) continue;
        left.take(t->q1.data(), a, b);
        int from = 0, to = 0;
        t->q2Stretch(t->count() - 1, from, to);
        right.take(t->q2.data(), std::max(from, a), std::min(to, b));
    }

    const bool leftFound =
        storeTyped(prog, m, kField1Max, kField1Min, roundLimits(left, rulesOf(prog, md, 1)),
                   st.scale1Max[m], st.scale1Min[m]);
    const bool rightFound =
        storeTyped(prog, m, kField2Max, kField2Min, roundLimits(right, rulesOf(prog, md, 2)),
                   st.scale2Max[m], st.scale2Min[m]);
    const bool found = leftFound || rightFound;
    if (!found) setNote(st, kNoFiniteValue);
    return found;
}

void restoreDefaultScales(const Program& prog, ViewerState& st) {
    const int m = st.displayMode;
    if (m < 0 || m >= prog.modeCount || m >= kMaxModes) return;
    const DisplayMode& md = prog.modes[m];
    // Written without the typed-entry test, and for the current mode alone. The limit check and
    // the recompute request are left to the caller, as defaultsKey does.
    st.scale1Max[m] = md.scale1Max;
    st.scale1Min[m] = md.scale1Min;
    st.scale2Max[m] = md.scale2Max;
    st.scale2Min[m] = md.scale2Min;
}

void placeDraggedMarker(Viewer& v, int marker) {
    Marker& m = v.st.markers[marker];
    if (const TimeResponse* r = timePoints(v)) {
        const int active = v.st.activeMarker;
        putOnTime(v, *r, marker, timeMarkerPoint(v, *r, m));
        v.st.activeMarker = active;
        return;
    }
    placeMarker(v.st, v.sd, m);
}

void showGraphView(Viewer& v, int view) {
    ViewerState& st = v.st;
    const bool wasTime = timeShown(st);
    st.graphView = view;
    const bool nowTime = timeShown(st);
    if (!wasTime && nowTime) {
        std::copy(st.markers, st.markers + kMaxMarkers, st.frequencyMarkers);
        st.frequencyMarkerCount = st.markerCount;
        st.frequencyActiveMarker = st.activeMarker;
        if (const TimeResponse* r = timePoints(v)) {
            for (int i = 0; i < st.markerCount; ++i)
                putOnTime(v, *r, i, timeMarkerPoint(v, *r, st.markers[i]));
            st.activeMarker = st.frequencyActiveMarker;
        }
    } else if (wasTime && !nowTime) {
        st.timeFitted = 0;
        std::copy(st.frequencyMarkers, st.frequencyMarkers + kMaxMarkers, st.markers);
        st.markerCount = st.frequencyMarkerCount;
        st.activeMarker = st.frequencyActiveMarker;
    }
}
