// The arithmetic of reflection measurements: the series impedance of the device from its
// reflection coefficient, and the two quantities of each reflection display mode.
#include "quantities/reflection.h"

#include <cmath>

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

int storedPoints(const SweepData& sd) {
    return sd.pointCount < kStoreSize ? sd.pointCount : kStoreSize;
}

// One reflection parameter at one point: its series resistance and reactance, the
// reflection coefficient as read, and the angular frequency of the point.
struct Reflection {
    double r;
    double x;
    float db;
    float deg;
    double omega;
};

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
void s11DbArg(const Reflection& p, double& q1, double& q2) {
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

void guardZero(double& v) {
    if (v == 0.0) v = kZeroGuard;
}

}  // namespace

void computeImpedances(const ViewerState& st, SweepData& sd) {
    impedances(sd.refImpedance, sd.s11Db.data(), sd.s11Deg.data(), storedPoints(sd), sd.r11.data(),
               sd.x11.data());
    sd.s11ImpedancePending = false;
    sd.s22ImpedancePending = st.portCount >= 2;
}

namespace {

// Converts points first .. end - 1 with one mode's quantities, for the parameters shown.
template <Quantities q>
void convertWith(ViewerState& st, SweepData& sd, int first, int end) {
    first = first < 0 ? 0 : first;
    end = end > kStoreSize ? kStoreSize : end;
    if (first >= end) return;
    if (sd.s11ImpedancePending) {
        impedances(sd.refImpedance, sd.s11Db.data(), sd.s11Deg.data(), storedPoints(sd),
                   sd.r11.data(), sd.x11.data());
        sd.s11ImpedancePending = false;
    }
    if (sd.s22ImpedancePending && st.paramChoice != kParamFirst) {
        impedances(sd.refImpedance2, sd.s22Db.data(), sd.s22Deg.data(), storedPoints(sd),
                   sd.r22.data(), sd.x22.data());
        sd.s22ImpedancePending = false;
    }
    double* const r11 = sd.r11.data();
    double* const x11 = sd.x11.data();
    double* const r22 = sd.r22.data();
    double* const x22 = sd.x22.data();
    const float* const db11 = sd.s11Db.data();
    const float* const deg11 = sd.s11Deg.data();
    const float* const db22 = sd.s22Db.data();
    const float* const deg22 = sd.s22Deg.data();
    const double* const freq = sd.freqPlot.data();
    double* const c1 = sd.curve1.data();
    double* const c2 = sd.curve2.data();
    double* const c1b = sd.curve1B.data();
    double* const c2b = sd.curve2B.data();
    const int choice = st.paramChoice;
    if (choice != kParamFirst && choice != kParamSecond && choice != kParamBoth) return;
    // Each parameter's resistances and reactances are guarded where its quantities read them.
    if (choice == kParamSecond) {
        for (int k = first; k < end; ++k) {
            guardZero(r22[k]);
            guardZero(x22[k]);
            q(Reflection{r22[k], x22[k], db22[k], deg22[k], freq[k] * kPi * 2.0}, c1[k], c2[k]);
        }
        return;
    }
    for (int k = first; k < end; ++k) {
        guardZero(x11[k]);
        guardZero(r11[k]);
        const double omega = freq[k] * kPi * 2.0;
        q(Reflection{r11[k], x11[k], db11[k], deg11[k], omega}, c1[k], c2[k]);
        if (choice == kParamBoth) {
            guardZero(r22[k]);
            guardZero(x22[k]);
            q(Reflection{r22[k], x22[k], db22[k], deg22[k], omega}, c1b[k], c2b[k]);
        }
    }
}

}  // namespace

void convertImpedance(ViewerState& st, SweepData& sd, int first, int end) {
    convertWith<magnitudeArg>(st, sd, first, end);
}
void convertResistanceReactance(ViewerState& st, SweepData& sd, int first, int end) {
    convertWith<realImaginary>(st, sd, first, end);
}
void convertSeriesCQ(ViewerState& st, SweepData& sd, int first, int end) {
    convertWith<seriesCQ>(st, sd, first, end);
}
void convertSeriesLQ(ViewerState& st, SweepData& sd, int first, int end) {
    convertWith<seriesLQ>(st, sd, first, end);
}
void convertS11Db(ViewerState& st, SweepData& sd, int first, int end) {
    convertWith<s11DbArg>(st, sd, first, end);
}
void convertParallelCQ(ViewerState& st, SweepData& sd, int first, int end) {
    convertWith<parallelCQ>(st, sd, first, end);
}
void convertParallelLQ(ViewerState& st, SweepData& sd, int first, int end) {
    convertWith<parallelLQ>(st, sd, first, end);
}
void convertParallelCR(ViewerState& st, SweepData& sd, int first, int end) {
    convertWith<parallelCR>(st, sd, first, end);
}
void convertParallelLR(ViewerState& st, SweepData& sd, int first, int end) {
    convertWith<parallelLR>(st, sd, first, end);
}
void convertS11Ratio(ViewerState& st, SweepData& sd, int first, int end) {
    convertWith<s11RatioArg>(st, sd, first, end);
}
