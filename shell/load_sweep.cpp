// Loading a file into a viewer (see load_sweep.h).
#include "shell/load_sweep.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "core/port_choices.h"
#include "core/sweep_data.h"
#include "quantities/derive_sweep.h"
#include "shell/pair_conversion.h"

static_assert(kTouchstoneMaxPoints == kMaxPoints, "the stores hold every point a file may hold");

namespace {

bool holds(const Network& net, int row, int col) {
    return row <= net.portCount && col <= net.portCount;
}

// S(t.row, t.col) of net into the trace's values in dB and degrees, with its port's reference
// impedance. Returns -1, or the first point whose value the stores cannot hold (the trace then
// holds a part of net). A parameter beyond the file's ports leaves the trace without values.
int fillTrace(const Network& net, Trace& t) {
    t.label = parameterName(t.row, t.col);
    const int n = holds(net, t.row, t.col) ? net.points() : 0;
    if (n == 0) {
        t.clear();
        t.filled = true;
        return -1;
    }
    t.filled = true;
    t.valuesChanged();
    t.db.resize(static_cast<size_t>(n));
    t.deg.resize(static_cast<size_t>(n));
    t.refImpedance = net.referenceImpedances[static_cast<size_t>(t.col - 1)];
    const size_t ports = static_cast<size_t>(net.portCount);
    return pairsToDbDeg(net.format, &net.pair(0, t.row, t.col), ports * ports, net.points(),
                        t.db.data(), t.deg.data());
}

// Every parameter of the loaded file, and the record the next load reads into; a file that
// is taken swaps the two. The sweep's traces are filled from loaded when first shown. spare
// is the trace the next load converts the first parameter into, so that a refused file leaves
// the shown one as it was.
struct LoadRecords : TraceSource {
    Network loaded;
    Network read;
    Trace spare;
    void fill(Trace& t) const override { fillTrace(loaded, t); }
};

LoadRecords& loadRecordsOf(Viewer& v) {
    if (!v.loadRecords) v.loadRecords = std::make_unique<LoadRecords>();
    return *static_cast<LoadRecords*>(v.loadRecords.get());
}

std::string lineReason(int line, const char* what) {
    char text[96];
    std::snprintf(text, sizeof text, "line %d: %s", line, what);
    return text;
}

// True when a pair of format F fits the stores in dB and degrees (what toDbDeg would say).
template <PairFormat F>
inline bool storable(const ParameterPair& pair) {
    if (F == PairFormat::DB)
        return std::isfinite(static_cast<float>(pair.a)) &&
               std::isfinite(static_cast<float>(pair.b));
    if (F == PairFormat::MA) {
        // Every finite magnitude has a finite dB value; the angle may turn by half a circle.
        double b = pair.b;
        if (pair.a < 0.0) {
            b += 180.0;
            if (b > 180.0) b -= 360.0;
        }
        return std::isfinite(static_cast<float>(b));
    }
    // Every angle is finite; the magnitude only where it does not overflow.
    constexpr double kSafe = 1e300;
    if (std::fabs(pair.a) < kSafe && std::fabs(pair.b) < kSafe) return true;
    return std::isfinite(std::hypot(pair.a, pair.b));
}

// The first point of net at which S(row, col) does not fit the stores, or -1.
template <PairFormat F>
int firstUnstorableOf(const Network& net, int row, int col) {
    const int n = net.points();
    for (int k = 0; k < n; ++k)
        if (!storable<F>(net.pair(k, row, col))) return k;
    return -1;
}

// The first point of net at which some parameter a choice of the field may show - each
// port's reflection, or every transmission between two ports - does not fit the stores, or
// -1. One pass over the points, each matrix in turn.
template <PairFormat F>
int firstUnstorable(const Network& net, bool reflections) {
    const int n = net.points();
    const int ports = net.portCount;
    for (int k = 0; k < n; ++k)
        for (int row = 1; row <= ports; ++row)
            for (int col = 1; col <= ports; ++col)
                if ((row == col) == reflections && !storable<F>(net.pair(k, row, col))) return k;
    return -1;
}

// The first point at which S(row, col) of net does not fit the stores, or -1.
int firstUnstorable(const Network& net, int row, int col) {
    switch (net.format) {
        case PairFormat::DB:
            return firstUnstorableOf<PairFormat::DB>(net, row, col);
        case PairFormat::MA:
            return firstUnstorableOf<PairFormat::MA>(net, row, col);
        case PairFormat::RI:
            break;
    }
    return firstUnstorableOf<PairFormat::RI>(net, row, col);
}

// The first point at which some parameter a choice of the field may show (of a file of more
// than two ports) does not fit the stores, or -1.
int firstUnshowable(const Program& prog, const Network& net) {
    const bool reflections = showsReflections(prog);
    switch (net.format) {
        case PairFormat::DB:
            return firstUnstorable<PairFormat::DB>(net, reflections);
        case PairFormat::MA:
            return firstUnstorable<PairFormat::MA>(net, reflections);
        case PairFormat::RI:
            break;
    }
    return firstUnstorable<PairFormat::RI>(net, reflections);
}

// A record of more pairs than a full four-port file's is not kept for the next load.
constexpr size_t kKeptPairs = static_cast<size_t>(kTouchstoneMaxPoints) * 16;

}  // namespace

const Network* loadedNetwork(const Viewer& v) {
    return v.loadRecords ? &static_cast<const LoadRecords*>(v.loadRecords.get())->loaded : nullptr;
}

LoadOutcome loadSweep(Viewer& v, const char* data, size_t size, const std::string& name) {
    const Program& prog = v.prog;
    ViewerState& st = v.st;
    SweepData& sd = v.sd;
    LoadOutcome out;

    int ports = touchstonePortCount(name);
    if (ports == 0) ports = prog.filePorts;
    LoadRecords& records = loadRecordsOf(v);
    Network& net = records.read;
    if (!readTouchstone(data, size, ports, net, out.reason)) return out;
    const int n = net.points();
    if (n < kMinPoints) {
        char text[64];
        std::snprintf(text, sizeof text, "%d points; at least %d are needed", n, kMinPoints);
        out.reason = text;
        return out;
    }
    ports = net.portCount;
    const ShownParameter& first = prog.shown[0];
    const ShownParameter& second = prog.shown[1];
    if (!holds(net, first.row, first.col)) {
        out.reason = prog.fewPortsReason;
        return out;
    }

    // Every parameter the field may show must fit the stores; the first file's choice shows
    // the program's parameters. The first is converted now, the second only checked: its
    // values are converted when it is first shown.
    int beyond = ports > 2 ? firstUnshowable(prog, net) : -1;
    Trace& t = records.spare;
    t.row = first.row;
    t.col = first.col;
    t.sweep = &sd.sweep;
    if (beyond < 0) beyond = fillTrace(net, t);
    if (beyond < 0 && holds(net, second.row, second.col))
        beyond = firstUnstorable(net, second.row, second.col);
    if (beyond >= 0) {
        out.reason = lineReason(net.lines[static_cast<size_t>(beyond)], "a value out of range");
        return out;
    }
    sd.sweep.read.assign(net.frequencies.begin(), net.frequencies.begin() + n);
    std::swap(sd.param[0], t);
    Trace& s2 = sd.param[1];
    s2.row = second.row;
    s2.col = second.col;
    s2.filled = false;
    st.portCount = ports;
    if (ports > 2) {
        st.portChoice = 1;
        st.paramChoice = kParamFirst;
    }

    std::swap(records.loaded, records.read);
    if (records.read.pairs.capacity() > kKeptPairs) records.read = Network();
    sd.source = &records;

    st.displayMode = 0;
    deriveSweep(prog, st, sd, n);
    // Every point holds data after a load and no stepping runs; limits that were crossed for
    // the previous file no longer hold back this one's redraws, and no marker is caught.
    st.scanDone = 1;
    st.stepping = 0;
    st.scale1Error = st.scale2Error = st.freqError = 0;
    for (Marker& m : st.markers) m.grab = 0;
    out.ok = true;
    return out;
}

void showPortChoice(Viewer& v, int choice) {
    const Network& net = loadRecordsOf(v).loaded;
    if (net.portCount <= 2) return;
    const int count = portChoiceCount(v.prog, net.portCount);
    v.st.portChoice = choice < 1 ? count : (choice > count ? 1 : choice);
    const PortChoice c = portChoice(v.prog, net.portCount, v.st.portChoice);
    // The traces of the choice are filled, and their impedances and phases followed, at the
    // next conversion.
    Trace* const params = v.sd.param;
    params[0].row = c.row;
    params[0].col = c.col;
    params[0].filled = false;
    if (c.pair) {
        params[1].row = c.row2;
        params[1].col = c.col2;
        params[1].filled = false;
    }
    v.st.paramChoice = c.pair ? kParamBoth : kParamFirst;
}
