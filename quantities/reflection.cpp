// The arithmetic of reflection measurements: the series impedance of the device from its
// reflection coefficient, and the two quantities of each reflection display mode.
#include "quantities/reflection.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.1415926;  // the viewers' own value of pi, everywhere
constexpr double kZeroGuard = 1e-32;
constexpr double kOpenResistance = 1e30;
constexpr double kPicofarad = -1e12;
constexpr double kNanohenry = 1e9;

// Z = R0 (1 + G) / (1 - G) for the reflection coefficients G of n points given in dB and
// degrees, into r and x. The points go in blocks, each in three passes: the functions'
// arguments, the functions, the arithmetic. No quotient then waits in the chain that leads
// into a function, and the passes without calls run a few points at a time.
void impedances(double r0, const float* db, const float* deg, int n, double* r, double* x) {
    constexpr int kBlock = 128;
    double power[kBlock];
    double angle[kBlock];
    for (int from = 0; from < n; from += kBlock) {
        const int count = n - from < kBlock ? n - from : kBlock;
        for (int j = 0; j < count; ++j) {
            power[j] = static_cast<double>(db[from + j]) / 20.0;
            angle[j] = kPi * static_cast<double>(deg[from + j]) / 180.0;
        }
        for (int j = 0; j < count; ++j) {
            const double m = std::pow(10.0, power[j]);
            const double a = angle[j];
            power[j] = m * std::cos(a);  // the real part of G
            angle[j] = m * std::sin(a);  // its imaginary part
        }
        for (int j = 0; j < count; ++j) {
            const double re = power[j];
            const double im = angle[j];
            const double d = 1.0 - 2.0 * re + re * re + im * im;
            const double rj = r0 * (1.0 - re * re - im * im) / d;
            const double xj = 2.0 * r0 * im / d;
            // |1 - G| is exactly zero only for an open: show a very large resistance, not the
            // 0/0 that would read as a short.
            r[from + j] = d == 0.0 ? kOpenResistance : rj;
            x[from + j] = d == 0.0 ? 0.0 : xj;
        }
    }
}

// One reflection parameter at one point: its series resistance and reactance, the
// reflection coefficient as read, and the angular frequency of the point.
struct Reflection {
    double r;
    double x;
    float db;
    float deg;
    double omega;
    bool open;  // an ideal open (G = 1): no C, L, Q or R is defined for it
};

constexpr double kNotDefined = std::numeric_limits<double>::quiet_NaN();

// The quantities of a circuit model: undefined for an ideal open, whose stand-in resistance
// and guarded reactance would make numbers of no meaning (a C of -3e31 pF, a Q of 1e-62).
template <void (*model)(const Reflection&, double&, double&)>
void circuitModel(const Reflection& p, double& q1, double& q2) {
    if (p.open) {
        q1 = q2 = kNotDefined;
        return;
    }
    model(p, q1, q2);
}

using Quantities = void (*)(const Reflection& p, double& q1, double& q2);

void magnitudeArg(const Reflection& p, double& q1, double& q2) {
    q1 = std::sqrt(p.r * p.r + p.x * p.x);
    q2 = std::atan2(p.x, p.r) * 180.0 / kPi;
}
void realImaginary(const Reflection& p, double& q1, double& q2) {
    q1 = p.r;
    q2 = p.x;
}
void seriesCQ(const Reflection& p, double& q1, double& q2) {
    q1 = kPicofarad / (p.omega * p.x);
    q2 = std::fabs(p.x / p.r);
}
void seriesLQ(const Reflection& p, double& q1, double& q2) {
    q1 = kNanohenry * p.x / p.omega;
    q2 = std::fabs(p.x / p.r);
}
void reflectionDbArg(const Reflection& p, double& q1, double& q2) {
    q1 = p.db;
    q2 = p.deg;
}
void parallelCQ(const Reflection& p, double& q1, double& q2) {
    q1 = kPicofarad * p.x / (p.omega * (p.r * p.r + p.x * p.x));
    q2 = std::fabs(p.x / p.r);
}
void parallelLQ(const Reflection& p, double& q1, double& q2) {
    q1 = kNanohenry * (p.r * p.r + p.x * p.x) / (p.omega * p.x);
    q2 = std::fabs(p.x / p.r);
}
void parallelCR(const Reflection& p, double& q1, double& q2) {
    q1 = kPicofarad * p.x / (p.omega * (p.r * p.r + p.x * p.x));
    q2 = (p.r * p.r + p.x * p.x) / p.r;
}
void parallelLR(const Reflection& p, double& q1, double& q2) {
    q1 = kNanohenry * (p.r * p.r + p.x * p.x) / (p.omega * p.x);
    q2 = (p.r * p.r + p.x * p.x) / p.r;
}
void s11RatioArg(const Reflection& p, double& q1, double& q2) {
    q1 = std::pow(10.0, static_cast<double>(p.db) / 20.0);
    q2 = p.deg;
}

// The standing-wave ratio and the return loss in dB, a positive number for a passive load.
// A reflection of magnitude 1 or more has no standing-wave ratio.
void vswrReturnLoss(const Reflection& p, double& q1, double& q2) {
    const double m = std::pow(10.0, static_cast<double>(p.db) / 20.0);
    q1 = m < 1.0 ? (1.0 + m) / (1.0 - m) : std::nan("");
    q2 = -static_cast<double>(p.db);
}

void guardZero(double& v) {
    if (v == 0.0) v = kZeroGuard;
}

}  // namespace

void computeImpedances(Trace& t) {
    const int n = t.count();
    t.r.resize(static_cast<size_t>(n));
    t.x.resize(static_cast<size_t>(n));
    impedances(t.refImpedance, t.db.data(), t.deg.data(), n, t.r.data(), t.x.data());
    t.impedanceMade = true;
}

namespace {

// Converts points first .. end - 1 of the trace with one mode's quantities.
template <Quantities q>
void convertWith(const ConvertContext&, Trace& t, int first, int end) {
    first = first < 0 ? 0 : first;
    end = end > t.count() ? t.count() : end;
    t.q2Before = t.q2After = 0;
    if (first >= end) return;
    if (!t.impedanceMade) computeImpedances(t);
    double* const r = t.r.data();
    double* const x = t.x.data();
    const float* const db = t.db.data();
    const float* const deg = t.deg.data();
    const double* const freq = t.sweep->plot.data();
    double* const c1 = t.q1.data();
    double* const c2 = t.q2.data();
    // The resistances and reactances are guarded where the quantities read them.
    for (int k = first; k < end; ++k) {
        // The open's reactance may already be guarded by an earlier conversion.
        const bool open = r[k] == kOpenResistance && (x[k] == 0.0 || x[k] == kZeroGuard);
        guardZero(x[k]);
        guardZero(r[k]);
        q(Reflection{r[k], x[k], db[k], deg[k], freq[k] * kPi * 2.0, open}, c1[k], c2[k]);
    }
}

}  // namespace

void convertImpedance(const ConvertContext& ctx, Trace& t, int first, int end) {
    convertWith<magnitudeArg>(ctx, t, first, end);
}
void convertResistanceReactance(const ConvertContext& ctx, Trace& t, int first, int end) {
    convertWith<realImaginary>(ctx, t, first, end);
}
void convertSeriesCQ(const ConvertContext& ctx, Trace& t, int first, int end) {
    convertWith<circuitModel<seriesCQ>>(ctx, t, first, end);
}
void convertSeriesLQ(const ConvertContext& ctx, Trace& t, int first, int end) {
    convertWith<circuitModel<seriesLQ>>(ctx, t, first, end);
}
void convertS11Db(const ConvertContext& ctx, Trace& t, int first, int end) {
    convertWith<reflectionDbArg>(ctx, t, first, end);
}
void convertParallelCQ(const ConvertContext& ctx, Trace& t, int first, int end) {
    convertWith<circuitModel<parallelCQ>>(ctx, t, first, end);
}
void convertParallelLQ(const ConvertContext& ctx, Trace& t, int first, int end) {
    convertWith<circuitModel<parallelLQ>>(ctx, t, first, end);
}
void convertParallelCR(const ConvertContext& ctx, Trace& t, int first, int end) {
    convertWith<circuitModel<parallelCR>>(ctx, t, first, end);
}
void convertParallelLR(const ConvertContext& ctx, Trace& t, int first, int end) {
    convertWith<circuitModel<parallelLR>>(ctx, t, first, end);
}
void convertS11Ratio(const ConvertContext& ctx, Trace& t, int first, int end) {
    convertWith<s11RatioArg>(ctx, t, first, end);
}
void convertVswrReturnLoss(const ConvertContext& ctx, Trace& t, int first, int end) {
    convertWith<vswrReturnLoss>(ctx, t, first, end);
}
