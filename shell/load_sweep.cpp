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

// ---- single precision without the slow functions ----
//
// The stores hold single precision, 29 bits fewer than the double each value is first
// computed in. A quicker approximation v of that double d, known to lie within e of it, gives
// the same float wherever every double within e of v rounds to one float: then d does too.
// Where that is not certain (v too close to half-way between two floats, a zero or a
// subnormal float) the value is computed as before.

// The float every double within e of v rounds to, into out; false when there is none.
inline bool decidedFloat(double v, double e, float& out) {
    const float f = static_cast<float>(v);
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    const uint32_t biased = (bits >> 23) & 0xffu;
    if (biased == 0 || biased == 0xffu) return false;
    // The nearer of the two half-way points around f: half a unit in its last place,
    // 2^(biased - 151), or half that towards zero from a power of two, where the spacing of
    // the floats halves.
    const uint64_t half = static_cast<uint64_t>(biased - 151 + 1023) << 52;
    double room;
    std::memcpy(&room, &half, sizeof room);
    if ((bits & 0x7fffffu) == 0 && biased > 1) room *= 0.5;
    const double r = v - static_cast<double>(f);  // exact: v and f are this close
    if (std::fabs(r) + e >= room) return false;
    out = f;
    return true;
}

constexpr double kDbPerNeper2 = 4.3429448190325182765;  // 10 / ln 10: dB of a squared magnitude
constexpr double kDbPerNeper = 8.6858896380650365530;   // 20 / ln 10

// 20 log10 |m| through the natural logarithm, within 2^-45 (1 + |dB|) of 20 * log10(m) as the
// exact path computes it (its error at most a few units in the last place, as is this one's).
inline bool quickMagnitudeDb(double m, float& db) {
    const double x = std::fabs(m);
    if (!(x > 0x1p-1000 && x < 0x1p1000)) return false;
    const double v = std::log(x) * kDbPerNeper;
    return decidedFloat(v, 0x1p-45 * (1.0 + std::fabs(v)), db);
}

// 20 log10 hypot(a, b) from the squared magnitude: the same bound, the rounding of the square
// adding a few units of 2^-53 dB.
inline bool quickPairDb(double a, double b, float& db) {
    const double s = a * a + b * b;
    if (!(s > 0x1p-1000 && s < 0x1p1000)) return false;
    const double v = std::log(s) * kDbPerNeper2;
    return decidedFloat(v, 0x1p-45 * (1.0 + std::fabs(v)), db);
}

// atan x for |x| <= tan(pi/16) by its alternating series up to x^19: the first term left
// out, x^21 / 21 < 0.1990^21 / 21 < 2^-53, bounds the error. The terms are summed in a tree of
// pairs, each rounding adding a few units of 2^-53 |x|.
inline double atanSeries(double x) {
    const double z = x * x;
    const double z2 = z * z;
    const double z4 = z2 * z2;
    // atan x = x + x z (c0 + c1 z + ... + c8 z^8), ck = (-1)^(k + 1) / (2k + 3)
    const double p01 = -1.0 / 3 + z * (1.0 / 5);
    const double p23 = -1.0 / 7 + z * (1.0 / 9);
    const double p45 = -1.0 / 11 + z * (1.0 / 13);
    const double p67 = -1.0 / 15 + z * (1.0 / 17);
    const double p8 = -1.0 / 19;
    const double p0to3 = p01 + z2 * p23;
    const double p4to7 = p45 + z2 * p67;
    const double p = p0to3 + z4 * (p4to7 + z4 * p8);
    return x + x * (z * p);
}

constexpr double kDegreesPerRadian = 180.0 / kPi;

// atan2(b, a) * 180 / kPi as the exact path computes it, for a and b not zero, within
// 2^-40 + 2^-46 |degrees| of it (the series' bound and the roundings of the reduction, and
// the library's atan2 within a few units in the last place).
inline bool quickPairDeg(double a, double b, float& deg) {
    if (a == 0.0 || b == 0.0) return false;
    constexpr double kPiOver4 = 0.78539816339744830962;
    constexpr double kPiOver2 = 1.57079632679489661923;
    constexpr double kFullPi = 3.14159265358979323846;
    constexpr double kPiOver8 = 0.39269908169872415481;
    constexpr double kTanPiOver16 = 0.19891236737965800691;
    constexpr double kTanPiOver8 = 0.41421356237309504880;
    constexpr double kTan3PiOver16 = 0.66817863791929891999;
    // The quadrant and octant of a point's angle change from point to point: each is taken
    // by a choice of values, not of paths.
    const double ax = std::fabs(a);
    const double ay = std::fabs(b);
    const bool steep = ay > ax;
    const double x = std::max(ax, ay);
    const double y = std::min(ax, ay);
    if (!(x > 0x1p-900 && x < 0x1p1000)) return false;  // t x and t y stay normal numbers
    // atan(y / x) for y <= x: the angle of the nearest c of 0, tan(pi/8) and 1, and the
    // series of the rest, atan((y - c x) / (x + c y)), whose argument is within tan(pi/16).
    const bool second = y > kTanPiOver16 * x;
    const bool third = y > kTan3PiOver16 * x;
    const double c = third ? 1.0 : (second ? kTanPiOver8 : 0.0);
    const double base = third ? kPiOver4 : (second ? kPiOver8 : 0.0);
    double r = base + atanSeries((y - c * x) / (x + c * y));
    r = (steep ? kPiOver2 : 0.0) + (steep ? -r : r);
    r = (a < 0.0 ? kFullPi : 0.0) + (a < 0.0 ? -r : r);
    const double v = std::copysign(r, b) * kDegreesPerRadian;
    return decidedFloat(v, 0x1p-40 + 0x1p-46 * std::fabs(v), deg);
}

// One pair of format F in dB and degrees (see pairToDbDeg): each value from its quick
// approximation where that decides its float, else as the formula gives it.
template <PairFormat F>
inline bool toDbDeg(const ParameterPair& pair, float& db, float& deg) {
    double a = pair.a;
    double b = pair.b;
    if (F == PairFormat::DB) {
        db = static_cast<float>(a);
        deg = static_cast<float>(b);
    } else if (F == PairFormat::MA) {
        if (a < 0.0) {  // a negative magnitude is the same number turned by 180 degrees
            a = -a;
            b += 180.0;
            if (b > 180.0) b -= 360.0;
        }
        if (!quickMagnitudeDb(a, db)) db = static_cast<float>(magnitudeToDb(a));
        deg = static_cast<float>(b);
    } else {
        if (!quickPairDb(a, b, db)) db = static_cast<float>(magnitudeToDb(std::hypot(a, b)));
        if (!quickPairDeg(a, b, deg)) deg = static_cast<float>(std::atan2(b, a) * 180.0 / kPi);
    }
    return std::isfinite(db) && std::isfinite(deg);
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

// Converts S(row, col) of every point of net into the stores db and deg. Returns -1, or the
// first point whose value they cannot hold.
template <PairFormat F>
int fillParameter(const Network& net, int row, int col, float* db, float* deg) {
    const int n = net.points();
    for (int k = 0; k < n; ++k)
        if (!toDbDeg<F>(net.pair(k, row, col), db[k], deg[k])) return k;
    return -1;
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
    float* db = (sd.*prog.shown[which].db).data();
    float* deg = (sd.*prog.shown[which].deg).data();
    switch (net.format) {
        case PairFormat::DB:
            return fillParameter<PairFormat::DB>(net, row, col, db, deg);
        case PairFormat::MA:
            return fillParameter<PairFormat::MA>(net, row, col, db, deg);
        case PairFormat::RI:
            break;
    }
    return fillParameter<PairFormat::RI>(net, row, col, db, deg);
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
