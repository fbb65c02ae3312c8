// Loading a file into a viewer (see load_sweep.h).
#include "shell/load_sweep.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "core/sweep_data.h"
#include "quantities/derive_sweep.h"

static_assert(kTouchstoneMaxPoints == kMaxPoints, "the stores hold every point a file may hold");

namespace {

constexpr double kPi = 3.1415926;  // the viewers' own value of pi, everywhere
constexpr double kZeroMagnitudeDb = -400.0;

// A magnitude in dB from a linear magnitude; an exact zero gives -400 dB.
double magnitudeToDb(double m) {
    if (m == 0.0) return kZeroMagnitudeDb;
    return 20.0 * std::log10(m);
}

std::string lineReason(int line, const char* what) {
    char text[96];
    std::snprintf(text, sizeof text, "line %d: %s", line, what);
    return text;
}

// One pair of format F in dB and degrees (see pairToDbDeg).
template <PairFormat F>
inline bool toDbDeg(const ParameterPair& pair, float& db, float& deg) {
    double a = pair.a;
    double b = pair.b;
    double d = 0.0;
    double g = 0.0;
    if (F == PairFormat::DB) {
        d = a;
        g = b;
    } else if (F == PairFormat::MA) {
        if (a < 0.0) {  // a negative magnitude is the same number turned by 180 degrees
            a = -a;
            b += 180.0;
            if (b > 180.0) b -= 360.0;
        }
        d = magnitudeToDb(a);
        g = b;
    } else {
        d = magnitudeToDb(std::hypot(a, b));
        g = std::atan2(b, a) * 180.0 / kPi;
    }
    db = static_cast<float>(d);
    deg = static_cast<float>(g);
    return std::isfinite(db) && std::isfinite(deg);
}

// Converts S(row, col) of every point of net into the stores db and deg. Returns -1, or the
// first point whose value they cannot hold.
template <PairFormat F>
int fillParameter(const Network& net, int row, int col, float* db, float* deg) {
    const int n = net.points();
    for (int k = 0; k < n; ++k)
        if (!toDbDeg<F>(net.pair(k, row, col), db[k], deg[k])) return k;
    return -1;
}

// Converts the program's parameters of every point of net into their stores in dB and
// degrees. Returns -1, or the first point whose value they cannot hold (the stores then hold
// a part of net).
int fillStores(const Program& prog, const Network& net, SweepData& sd) {
    for (const ShownParameter& p : prog.shown) {
        if (p.row > net.portCount || p.col > net.portCount) continue;
        float* db = (sd.*p.db).data();
        float* deg = (sd.*p.deg).data();
        int beyond = -1;
        switch (net.format) {
            case PairFormat::DB:
                beyond = fillParameter<PairFormat::DB>(net, p.row, p.col, db, deg);
                break;
            case PairFormat::MA:
                beyond = fillParameter<PairFormat::MA>(net, p.row, p.col, db, deg);
                break;
            case PairFormat::RI:
                beyond = fillParameter<PairFormat::RI>(net, p.row, p.col, db, deg);
                break;
        }
        if (beyond >= 0) return beyond;
    }
    return -1;
}

}  // namespace

bool pairToDbDeg(PairFormat format, const ParameterPair& pair, float& db, float& deg) {
    switch (format) {
        case PairFormat::DB:
            return toDbDeg<PairFormat::DB>(pair, db, deg);
        case PairFormat::MA:
            return toDbDeg<PairFormat::MA>(pair, db, deg);
        case PairFormat::RI:
            break;
    }
    return toDbDeg<PairFormat::RI>(pair, db, deg);
}

namespace {

// Every parameter of the loaded file, and the record the next load reads into; a file that
// is taken swaps the two.
struct LoadRecords {
    Network loaded;
    Network read;
};

LoadRecords& loadRecordsOf(Viewer& v) {
    if (!v.loadRecords) v.loadRecords = std::make_shared<LoadRecords>();
    return *static_cast<LoadRecords*>(v.loadRecords.get());
}

}  // namespace

const Network* loadedNetwork(const Viewer& v) {
    return v.loadRecords ? &static_cast<const LoadRecords*>(v.loadRecords.get())->loaded : nullptr;
}

LoadOutcome loadSweep(Viewer& v, const char* data, size_t size, const std::string& name) {
    const Program& prog = v.prog;
    LoadRecords& records = loadRecordsOf(v);
    ViewerState& st = v.st;
    SweepData& sd = v.sd;
    LoadOutcome out;

    int ports = prog.filePorts;
    if (ports == 0) ports = touchstonePortCount(name) == 2 ? 2 : 1;
    Network& net = records.read;
    if (!readTouchstone(data, size, ports, net, out.reason)) return out;
    // A version 2 file says how many ports it has; a program shows only files that hold its
    // first parameter (a one-port file has no transmission to show).
    ports = net.portCount;
    if (prog.shown[0].row > ports || prog.shown[0].col > ports) {
        char text[64];
        std::snprintf(
            text, sizeof text, "%d port%s; this program shows files of %d or more", ports,
            ports == 1 ? "" : "s",
            prog.shown[0].row > prog.shown[0].col ? prog.shown[0].row : prog.shown[0].col);
        out.reason = text;
        return out;
    }
    const int n = net.points();
    if (n < kMinPoints) {
        char text[64];
        std::snprintf(text, sizeof text, "%d points; at least %d are needed", n, kMinPoints);
        out.reason = text;
        return out;
    }

    const int beyond = fillStores(prog, net, sd);
    if (beyond >= 0) {
        out.reason = lineReason(net.lines[static_cast<size_t>(beyond)], "a value out of range");
        // The loaded file's values back in the stores this one has written over.
        fillStores(prog, records.loaded, sd);
        return out;
    }
    for (int k = 0; k < n; ++k) sd.freqRead[static_cast<size_t>(k)] = net.frequencies[k];
    sd.refImpedance = net.referenceImpedances[0];
    sd.refImpedance2 = net.referenceImpedances[ports > 1 ? 1 : 0];
    st.portCount = ports;

    st.displayMode = 0;
    deriveSweep(prog, st, sd, n);
    // Every point holds data after a load and no stepping runs; limits that were crossed for
    // the previous file no longer hold back this one's redraws, and no marker is caught.
    st.scanDone = 1;
    st.stepping = 0;
    st.scale1Error = st.scale2Error = st.freqError = 0;
    st.marker1Grab = st.marker2Grab = 0;
    std::swap(records.loaded, records.read);
    out.ok = true;
    return out;
}
