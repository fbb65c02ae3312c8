// reflview's arithmetic: the series impedance of the device from its reflection coefficient,
// and the two displayed quantities of every display mode.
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

// The two quantities of one parameter in the given mode; false for a mode that shows nothing.
bool quantities(int mode, double r, double x, float db, float deg, double omega, double& q1,
                double& q2) {
    switch (mode) {
        case 0:
        case 10:
            q1 = std::sqrt(r * r + x * x);
            q2 = std::atan2(x, r) * 180.0 / kPi;
            return true;
        case 1:
            q1 = r;
            q2 = x;
            return true;
        case 2:
            q1 = kPicofarad / (omega * x);
            q2 = std::fabs(x / r);
            return true;
        case 3:
            q1 = kNanohenry * x / omega;
            q2 = std::fabs(x / r);
            return true;
        case 4:
            q1 = db;
            q2 = deg;
            return true;
        case 5:
            q1 = kPicofarad * x / (omega * (r * r + x * x));
            q2 = std::fabs(x / r);
            return true;
        case 6:
            q1 = kNanohenry * (r * r + x * x) / (omega * x);
            q2 = std::fabs(x / r);
            return true;
        case 7:
            q1 = kPicofarad * x / (omega * (r * r + x * x));
            q2 = (r * r + x * x) / r;
            return true;
        case 8:
            q1 = kNanohenry * (r * r + x * x) / (omega * x);
            q2 = (r * r + x * x) / r;
            return true;
        case 9:
            q1 = std::pow(10.0, static_cast<double>(db) / 20.0);
            q2 = deg;
            return true;
        default:
            return false;
    }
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
    if (st.portCount == 2) {
        for (int i = 0; i < n && i < kStoreSize; ++i)
            impedance(sd.refImpedance2, sd.s22Db[i], sd.s22Deg[i], sd.r22[i], sd.x22[i]);
    }
}

void prepareSweepRefl(ViewerState& st, SweepData& sd) {
    st.paramChoice = kParamFirst;
    computeImpedances(st, sd);
}

void convertPointRefl(ViewerState& st, SweepData& sd) {
    const int k = st.pointIdx;
    if (k < 0 || k >= kStoreSize) return;
    guardZero(sd.x11[k]);
    guardZero(sd.r11[k]);
    guardZero(sd.r22[k]);
    guardZero(sd.x22[k]);
    const double omega = sd.freqPlot[k] * kPi * 2.0;
    const int mode = st.displayMode;
    double a1, a2, b1, b2;
    switch (st.paramChoice) {
        case kParamFirst:
            if (!quantities(mode, sd.r11[k], sd.x11[k], sd.s11Db[k], sd.s11Deg[k], omega, a1, a2))
                return;
            sd.curve1[k] = a1;
            sd.curve2[k] = a2;
            break;
        case kParamSecond:
            if (!quantities(mode, sd.r22[k], sd.x22[k], sd.s22Db[k], sd.s22Deg[k], omega, a1, a2))
                return;
            sd.curve1[k] = a1;
            sd.curve2[k] = a2;
            break;
        case kParamBoth:
            if (!quantities(mode, sd.r11[k], sd.x11[k], sd.s11Db[k], sd.s11Deg[k], omega, a1, a2))
                return;
            quantities(mode, sd.r22[k], sd.x22[k], sd.s22Db[k], sd.s22Deg[k], omega, b1, b2);
            sd.curve1[k] = a1;
            sd.curve2[k] = a2;
            sd.curve1B[k] = b1;
            sd.curve2B[k] = b2;
            break;
        default:
            break;
    }
}
