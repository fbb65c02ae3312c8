// The quantities of a transmission's two-port: the stability factors K and mu, and the largest
// gain - the maximum available gain where the two-port is unconditionally stable (K > 1), the
// maximum stable gain |S21 / S12| where it is not. They read all four S-parameters of the two
// ports through the trace's source; a trace without one (the memory) or of a reflection has
// none of them.
#include "quantities/two_port.h"

#include <cmath>
#include <complex>
#include <limits>

#include "core/sweep_data.h"

namespace {

using Complex = std::complex<double>;

constexpr double kUndefinedValue = std::numeric_limits<double>::quiet_NaN();

// S(col, col), S(col, row) and S(row, row) of each point into the trace's two-port stores,
// once for its values.
void readTwoPort(Trace& t) {
    t.twoPortMade = true;
    const size_t n = static_cast<size_t>(t.count());
    t.twoPortDb.assign(3 * n, std::numeric_limits<float>::quiet_NaN());
    t.twoPortDeg.assign(3 * n, std::numeric_limits<float>::quiet_NaN());
    if (t.source == nullptr || t.row == t.col) return;
    const int ports[3][2] = {{t.col, t.col}, {t.col, t.row}, {t.row, t.row}};
    for (int j = 0; j < 3; ++j) {
        Trace other;
        other.row = ports[j][0];
        other.col = ports[j][1];
        t.source->fill(other);
        if (static_cast<size_t>(other.count()) != n) continue;
        for (size_t k = 0; k < n; ++k) {
            t.twoPortDb[3 * k + j] = other.db[k];
            t.twoPortDeg[3 * k + j] = other.deg[k];
        }
    }
}

Complex fromDbDeg(float db, float deg) {
    const double pi = std::acos(-1.0);
    return std::polar(std::pow(10.0, static_cast<double>(db) / 20.0),
                      static_cast<double>(deg) * pi / 180.0);
}

// The four parameters of point k, input port 1 the trace's column.
struct FourParameters {
    Complex s11, s21, s12, s22;
};
FourParameters fourOf(const Trace& t, size_t k) {
    const float* db = t.twoPortDb.data() + 3 * k;
    const float* deg = t.twoPortDeg.data() + 3 * k;
    return {fromDbDeg(db[0], deg[0]), fromDbDeg(t.db[k], t.deg[k]), fromDbDeg(db[1], deg[1]),
            fromDbDeg(db[2], deg[2])};
}

// Rollett's K = (1 - |S11|^2 - |S22|^2 + |D|^2) / (2 |S12 S21|), D = S11 S22 - S12 S21.
double stabilityK(const FourParameters& s) {
    const Complex d = s.s11 * s.s22 - s.s12 * s.s21;
    return (1.0 - std::norm(s.s11) - std::norm(s.s22) + std::norm(d)) /
           (2.0 * std::abs(s.s12 * s.s21));
}

// Edwards and Sinsky's mu = (1 - |S11|^2) / (|S22 - D conj(S11)| + |S12 S21|): the distance
// from the centre of the Smith chart to the nearest unstable output load; above 1 exactly
// where the two-port is unconditionally stable.
double stabilityMu(const FourParameters& s) {
    const Complex d = s.s11 * s.s22 - s.s12 * s.s21;
    return (1.0 - std::norm(s.s11)) /
           (std::abs(s.s22 - d * std::conj(s.s11)) + std::abs(s.s12 * s.s21));
}

double finiteOr(double v) {
    return std::isfinite(v) ? v : kUndefinedValue;
}

template <typename Quantities>
void convertTwoPort(Trace& t, int first, int end, Quantities q) {
    first = first < 0 ? 0 : first;
    end = end > t.count() ? t.count() : end;
    t.q2Before = t.q2After = 0;
    if (first >= end) return;
    if (!t.twoPortMade) readTwoPort(t);
    for (int k = first; k < end; ++k) {
        const FourParameters s = fourOf(t, static_cast<size_t>(k));
        q(s, t.db[static_cast<size_t>(k)], t.q1[static_cast<size_t>(k)],
          t.q2[static_cast<size_t>(k)]);
    }
}

}  // namespace

void convertStability(const ConvertContext&, Trace& t, int first, int end) {
    convertTwoPort(t, first, end, [](const FourParameters& s, float, double& q1, double& q2) {
        q1 = finiteOr(stabilityK(s));
        q2 = finiteOr(stabilityMu(s));
    });
}

void convertLargestGain(const ConvertContext&, Trace& t, int first, int end) {
    convertTwoPort(t, first, end, [](const FourParameters& s, float db, double& q1, double& q2) {
        const double k = stabilityK(s);
        // The ratio of the powers: |S21 / S12| (K - sqrt(K^2 - 1)) where K > 1, else |S21 / S12|.
        const double msg = std::abs(s.s21) / std::abs(s.s12);
        const double ratio = k > 1.0 ? msg * (k - std::sqrt(k * k - 1.0)) : msg;
        q1 = std::isfinite(k) ? finiteOr(10.0 * std::log10(ratio)) : kUndefinedValue;
        q2 = db;
    });
}
