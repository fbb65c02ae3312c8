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

// Every parameter of the loaded file, and the record the next load reads into; a file that
// is taken swaps the two. The program fills its second parameter's stores from loaded when
// they are first shown.
struct LoadRecords {
    Network loaded;
    Network read;
    const Program* prog = nullptr;
};

LoadRecords& loadRecordsOf(Viewer& v) {
    if (!v.loadRecords) {
        v.loadRecords = std::make_shared<LoadRecords>();
        static_cast<LoadRecords*>(v.loadRecords.get())->prog = &v.prog;
    }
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

// S(row, col) of net into the stores of the program's first (which 0) or second parameter.
int fillStore(const Program& prog, const Network& net, int which, int row, int col, SweepData& sd) {
    const size_t ports = static_cast<size_t>(net.portCount);
    if (net.points() == 0) return -1;
    return pairsToDbDeg(net.format, &net.pair(0, row, col), ports * ports, net.points(),
                        (sd.*prog.shown[which].db).data(), (sd.*prog.shown[which].deg).data());
}

bool holds(const Network& net, const ShownParameter& p) {
    return p.row <= net.portCount && p.col <= net.portCount;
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

// The stores of the second parameter from the loaded file, when a conversion first shows it.
void fillSecondStores(const void* source, SweepData& sd) {
    const LoadRecords& r = *static_cast<const LoadRecords*>(source);
    const ShownParameter& p = r.prog->shown[1];
    fillStore(*r.prog, r.loaded, 1, p.row, p.col, sd);
    sd.s22ImpedancePending = true;
    sd.turnsPoints = 0;
}

// The second parameter's stores wait for the loaded file's values (when its ports hold it).
void leaveSecondPending(LoadRecords& r, SweepData& sd) {
    if (holds(r.loaded, r.prog->shown[1]))
        sd.secondPending = {&r, fillSecondStores};
    else
        sd.secondPending = {};
}

// Converts the program's first parameter of every point of net into its stores in dB and
// degrees, and checks that the second, when the file's ports hold it, fits its stores: the
// load leaves those for later. Returns -1, or the first point whose value they cannot hold
// (the first parameter's stores then hold a part of net).
int fillStores(const Program& prog, const Network& net, SweepData& sd) {
    const ShownParameter& p = prog.shown[0];
    if (holds(net, p)) {
        const int beyond = fillStore(prog, net, 0, p.row, p.col, sd);
        if (beyond >= 0) return beyond;
    }
    const ShownParameter& q = prog.shown[1];
    return holds(net, q) ? firstUnstorable(net, q.row, q.col) : -1;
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

// The stores of the choice of the field st.portChoice of a file of more than two ports.
void fillChoice(const Program& prog, const Network& net, const ViewerState& st, SweepData& sd) {
    const PortChoice c = portChoice(prog, net.portCount, st.portChoice);
    fillStore(prog, net, 0, c.row, c.col, sd);
    if (c.pair) {
        sd.secondPending = {};
        fillStore(prog, net, 1, c.row2, c.col2, sd);
    }
}

// The loaded file's values back in the stores a refused file has written over: the first
// parameter's, and the second's again waiting for the loaded file unless its choice of the
// field shows a pair.
void restoreStores(Viewer& v) {
    LoadRecords& r = loadRecordsOf(v);
    fillStores(v.prog, r.loaded, v.sd);
    leaveSecondPending(r, v.sd);
    if (r.loaded.portCount > 2) fillChoice(v.prog, r.loaded, v.st, v.sd);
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
    Network& net = loadRecordsOf(v).read;
    if (!readTouchstone(data, size, ports, net, out.reason)) return out;
    const int n = net.points();
    if (n < kMinPoints) {
        char text[64];
        std::snprintf(text, sizeof text, "%d points; at least %d are needed", n, kMinPoints);
        out.reason = text;
        return out;
    }
    ports = net.portCount;
    if (prog.shown[0].row > ports || prog.shown[0].col > ports) {
        out.reason = prog.fewPortsReason;
        return out;
    }

    // Every parameter the field may show must fit the stores; the first file's choice shows
    // the program's parameters.
    int beyond = ports > 2 ? firstUnshowable(prog, net) : -1;
    if (beyond < 0) beyond = fillStores(prog, net, sd);
    if (beyond >= 0) {
        out.reason = lineReason(net.lines[static_cast<size_t>(beyond)], "a value out of range");
        restoreStores(v);
        return out;
    }
    for (int k = 0; k < n; ++k) sd.freqRead[static_cast<size_t>(k)] = net.frequencies[k];
    sd.refImpedance = net.referenceImpedances[0];
    sd.refImpedance2 = net.referenceImpedances[ports > 1 ? 1 : 0];
    st.portCount = ports;
    if (ports > 2) {
        st.portChoice = 1;
        st.paramChoice = kParamFirst;
    }

    // A file without the second parameter leaves its stores as they were: with the values of
    // the file before, which they may still wait for.
    LoadRecords& records = loadRecordsOf(v);
    if (!holds(net, prog.shown[1])) sd.fillPendingSecond();
    std::swap(records.loaded, records.read);
    if (records.read.pairs.capacity() > kKeptPairs) records.read = Network();
    leaveSecondPending(records, sd);

    st.displayMode = 0;
    deriveSweep(prog, st, sd, n);
    // Every point holds data after a load and no stepping runs; limits that were crossed for
    // the previous file no longer hold back this one's redraws, and no marker is caught.
    st.scanDone = 1;
    st.stepping = 0;
    st.scale1Error = st.scale2Error = st.freqError = 0;
    st.marker1Grab = st.marker2Grab = 0;
    out.ok = true;
    return out;
}

void showPortChoice(Viewer& v, int choice) {
    const Network& net = loadRecordsOf(v).loaded;
    if (net.portCount <= 2) return;
    const int count = portChoiceCount(v.prog, net.portCount);
    v.st.portChoice = choice < 1 ? count : (choice > count ? 1 : choice);
    fillChoice(v.prog, net, v.st, v.sd);
    const PortChoice c = portChoice(v.prog, net.portCount, v.st.portChoice);
    v.sd.refImpedance = net.referenceImpedances[static_cast<size_t>(c.row - 1)];
    if (c.pair) v.sd.refImpedance2 = net.referenceImpedances[static_cast<size_t>(c.row2 - 1)];
    v.st.paramChoice = c.pair ? kParamBoth : kParamFirst;
    // The impedances and the phases followed for the group delay follow the stores at the
    // next conversion.
    v.sd.s11ImpedancePending = true;
    v.sd.s22ImpedancePending = true;
    v.sd.turnsPoints = 0;
}
