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

// Z = R0 (1 + G) / (1 - G) for the reflection coefficient G given in dB and degrees.
void impedance(double r0, float db, float deg, double& r, double& x) {
    const double m = std::pow(10.0, static_cast<double>(db) / 20.0);
    const double a = kPi * static_cast<double>(deg) / 180.0;
    const double re = m * std::cos(a);
    const double im = m * std::sin(a);
    const double d = 1.0 - 2.0 * re + re * re + im * im;
    if (d == 0.0) {
        // |1 - G| is exactly zero only for an open: show a very large resistance, not the 0/0
        // that would read as a short.
        r = kOpenResistance;
        x = 0.0;
        return;
    }
    r = r0 * (1.0 - re * re - im * im) / d;
    x = 2.0 * r0 * im / d;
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
    const int n = sd.pointCount;
    const double r0 = sd.refImpedance;
    for (int i = 0; i < n && i < kStoreSize; ++i)
        impedance(r0, sd.s11Db[i], sd.s11Deg[i], sd.r11[i], sd.x11[i]);
    sd.s11ImpedancePending = false;
    sd.s22ImpedancePending = st.portCount >= 2;
}

namespace {

// Converts point st.pointIdx with one mode's quantities, for the parameters shown.
template <Quantities q>
void convertWith(ViewerState& st, SweepData& sd) {
    const int k = st.pointIdx;
    if (k < 0 || k >= kStoreSize) return;
    if (sd.s11ImpedancePending) {
        for (int i = 0; i < sd.pointCount && i < kStoreSize; ++i)
            impedance(sd.refImpedance, sd.s11Db[i], sd.s11Deg[i], sd.r11[i], sd.x11[i]);
        sd.s11ImpedancePending = false;
    }
    if (sd.s22ImpedancePending && st.paramChoice != kParamFirst) {
        for (int i = 0; i < sd.pointCount && i < kStoreSize; ++i)
            impedance(sd.refImpedance2, sd.s22Db[i], sd.s22Deg[i], sd.r22[i], sd.x22[i]);
        sd.s22ImpedancePending = false;
    }
    guardZero(sd.x11[k]);
    guardZero(sd.r11[k]);
    guardZero(sd.r22[k]);
    guardZero(sd.x22[k]);
    const double omega = sd.freqPlot[k] * kPi * 2.0;
    const auto s11 = [&] {
        return Reflection{sd.r11[k], sd.x11[k], sd.s11Db[k], sd.s11Deg[k], omega};
    };
    const auto s22 = [&] {
        return Reflection{sd.r22[k], sd.x22[k], sd.s22Db[k], sd.s22Deg[k], omega};
    };
    switch (st.paramChoice) {
        case kParamFirst:
            q(s11(), sd.curve1[k], sd.curve2[k]);
            break;
        case kParamSecond:
            q(s22(), sd.curve1[k], sd.curve2[k]);
            break;
        case kParamBoth:
            q(s11(), sd.curve1[k], sd.curve2[k]);
            q(s22(), sd.curve1B[k], sd.curve2B[k]);
            break;
        default:
            break;
    }
}

}  // namespace

void convertImpedance(ViewerState& st, SweepData& sd) {
    convertWith<magnitudeArg>(st, sd);
}
void convertResistanceReactance(ViewerState& st, SweepData& sd) {
    convertWith<realImaginary>(st, sd);
}
void convertSeriesCQ(ViewerState& st, SweepData& sd) {
    convertWith<seriesCQ>(st, sd);
}
void convertSeriesLQ(ViewerState& st, SweepData& sd) {
    convertWith<seriesLQ>(st, sd);
}
void convertS11Db(ViewerState& st, SweepData& sd) {
    convertWith<s11DbArg>(st, sd);
}
void convertParallelCQ(ViewerState& st, SweepData& sd) {
    convertWith<parallelCQ>(st, sd);
}
void convertParallelLQ(ViewerState& st, SweepData& sd) {
    convertWith<parallelLQ>(st, sd);
}
void convertParallelCR(ViewerState& st, SweepData& sd) {
    convertWith<parallelCR>(st, sd);
}
void convertParallelLR(ViewerState& st, SweepData& sd) {
    convertWith<parallelLR>(st, sd);
}
void convertS11Ratio(ViewerState& st, SweepData& sd) {
    convertWith<s11RatioArg>(st, sd);
}
