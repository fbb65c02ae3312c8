// Loading a file into a viewer (see load_sweep.h).
#include "shell/load_sweep.h"

#include <cmath>
#include <cstdio>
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

}  // namespace

bool pairToDbDeg(PairFormat format, const ParameterPair& pair, float& db, float& deg) {
    double a = pair.a;
    double b = pair.b;
    double d = 0.0;
    double g = 0.0;
    switch (format) {
        case PairFormat::DB:
            d = a;
            g = b;
            break;
        case PairFormat::MA:
            if (a < 0.0) {  // a negative magnitude is the same number turned by 180 degrees
                a = -a;
                b += 180.0;
                if (b > 180.0) b -= 360.0;
            }
            d = magnitudeToDb(a);
            g = b;
            break;
        case PairFormat::RI:
            d = magnitudeToDb(std::hypot(a, b));
            g = std::atan2(b, a) * 180.0 / kPi;
            break;
    }
    db = static_cast<float>(d);
    deg = static_cast<float>(g);
    return std::isfinite(db) && std::isfinite(deg);
}

LoadOutcome loadSweep(Viewer& v, const char* data, size_t size, const std::string& name) {
    const Program& prog = v.prog;
    ViewerState& st = v.st;
    SweepData& sd = v.sd;
    LoadOutcome out;

    int ports = prog.filePorts;
    if (ports == 0) ports = touchstonePortCount(name) == 2 ? 2 : 1;
    Network& net = v.networkRead;
    if (!readTouchstone(data, size, ports, net, out.reason)) return out;
    const int n = net.points();
    if (n < kMinPoints) {
        char text[64];
        std::snprintf(text, sizeof text, "%d points; at least %d are needed", n, kMinPoints);
        out.reason = text;
        return out;
    }

    for (const ShownParameter& p : prog.shown) {
        if (p.row > ports || p.col > ports) continue;
        std::vector<float>& db = sd.*p.db;
        std::vector<float>& deg = sd.*p.deg;
        for (int k = 0; k < n; ++k) {
            const size_t i = static_cast<size_t>(k);
            if (!pairToDbDeg(net.format, net.pair(k, p.row, p.col), db[i], deg[i])) {
                out.reason = lineReason(net.lines[i], "a value out of range");
                return out;
            }
        }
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
    std::swap(v.network, v.networkRead);
    out.ok = true;
    return out;
}
