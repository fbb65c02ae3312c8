// The bundled example files, read through the viewers' own reader and sweep derivation, show
// the values of the circuits they were computed from. The circuit formulas are worked here
// again, independently of the generator.
//
// Tolerances: the files print 12 significant digits, but the viewers keep each magnitude (in
// dB) and angle (in degrees) in single precision, rounded to 2^-24 of the value, and take pi
// as 3.1415926 (1.7e-8 below pi). impedanceError() carries that uncertainty of Gamma through
// Z = 50 (1 + Gamma) / (1 - Gamma), |dZ / dGamma| = 100 / |1 - Gamma|^2, with a factor of 4 to
// spare; every quantity derived from R and X gets the error that follows from it.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <string>

#include "apps/programs.h"
#include "core/program.h"
#include "quantities/derive_sweep.h"
#include "tests/display_fixture.h"
#include "tests/support/load.h"
#include "tests/support/null_device.h"

namespace {

using cd = std::complex<double>;
const double kPi = std::acos(-1.0);
constexpr double kPi7 = 3.1415926;

// One example loaded as a picked file is.
struct LoadedExample {
    Console con;
    support::NullDevice dev;
    Viewer v;
    ViewerState& st;
    SweepData& sd;
    const Program* prog;
    bool ok = false;
    int n = 0;
    LoadedExample(const Program& p, const char* name)
        : v(p, con, dev), st(v.st), sd(v.sd), prog(&p) {
        ok = support::loadExample(v, name).ok;
        if (ok) n = sd.pointCount;
    }
    void show(int mode, int choice = 1, int aperture = 2) {
        st.displayMode = mode;
        st.paramChoice = choice;
        st.delayAperture = aperture;
        recomputeAllPoints(*prog, st, sd);
    }
};

double omega(double f) {
    return 2 * kPi * f;
}

cd seriesRlc(double f) {
    return cd(5.0, omega(f) * 1e-6 - 1.0 / (omega(f) * 1e-9));
}
cd capacitorEsr(double f) {
    return cd(0.1, omega(f) * 1e-9 - 1.0 / (omega(f) * 10e-9));
}
cd inductorSrf(double f) {
    const cd a(0.5, omega(f) * 100e-9);
    const cd b(0.0, -1.0 / (omega(f) * 0.5e-12));
    return 1.0 / (1.0 / a + 1.0 / b);
}

// Three resonators, series - shunt - series, as a chain of two-port matrices.
struct Chain {
    cd a, b, c, d;
};
Chain then(const Chain& x, const Chain& y) {
    return {x.a * y.a + x.b * y.c, x.a * y.b + x.b * y.d, x.c * y.a + x.d * y.c,
            x.c * y.b + x.d * y.d};
}
cd filterS21(double f) {
    const double w = omega(f);
    const cd zs(1.0, w * 397.887e-9 - 1.0 / (w * 6.36620e-12));
    const cd yp(0.0, w * 318.310e-12 - 1.0 / (w * 7.95775e-9));
    const Chain series{1.0, zs, 0.0, 1.0};
    const Chain m = then(then(series, Chain{1.0, 0.0, yp, 1.0}), series);
    return 2.0 / (m.a + m.b / 50.0 + m.c * 50.0 + m.d);
}
cd filterS11(double f) {
    const double w = omega(f);
    const cd zs(1.0, w * 397.887e-9 - 1.0 / (w * 6.36620e-12));
    const cd yp(0.0, w * 318.310e-12 - 1.0 / (w * 7.95775e-9));
    // Input impedance: zs + (yp + 1 / (zs + 50))^-1.
    const cd zin = zs + 1.0 / (yp + 1.0 / (zs + 50.0));
    return (zin - 50.0) / (zin + 50.0);
}

// The amplifier stage's S-parameters from its admittances normalised to 50 ohms.
void amplifierS(double f, cd& s11, cd& s21, cd& s12) {
    const double w = omega(f);
    const cd j(0.0, 1.0);
    const cd y11 = 50.0 * (1.0 / 40.0 + j * w * 0.32e-12);
    const cd y12 = 50.0 * (-j * w * 0.02e-12);
    const cd y21 = 50.0 * (0.2 * std::exp(-j * w * 20e-12) - j * w * 0.02e-12);
    const cd y22 = 50.0 * (1.0 / 200.0 + j * w * 0.22e-12);
    const cd den = (1.0 + y11) * (1.0 + y22) - y12 * y21;
    s11 = ((1.0 - y11) * (1.0 + y22) + y12 * y21) / den;
    s21 = -2.0 * y21 / den;
    s12 = -2.0 * y12 / den;
}

double degrees(cd s) {
    return std::arg(s) * 180.0 / kPi;
}

// The largest error of Z that the stores' precision allows, with a factor of 4 to spare.
double impedanceError(cd z) {
    const cd g = (z - 50.0) / (z + 50.0);
    const double u = std::ldexp(1.0, -24);
    const double db = std::fabs(20.0 * std::log10(std::abs(g)));
    const double deg = std::fabs(degrees(g));
    const double relGamma =
        std::log(10.0) / 20.0 * u * db + kPi / 180.0 * (u * deg + 1.7e-8 * deg) + 1e-11;
    return 4.0 * 100.0 / std::norm(1.0 - g) * std::abs(g) * relGamma + 1e-12;
}
double wrap(double deg) {
    return std::remainder(deg, 360.0);
}

// |Z|, arg Z, R, X, series C or L and Q of a one-port example at chosen points.
void checkImpedances(const char* file, cd (*model)(double), int points, bool log,
                     std::initializer_list<int> at) {
    SCOPED_TRACE(file);
    LoadedExample ex(reflviewProgram(), file);
    ASSERT_TRUE(ex.ok);
    ASSERT_EQ(ex.n, points);
    EXPECT_EQ(ex.st.portCount, 1);
    EXPECT_EQ(ex.st.sweepLog, log ? 1 : 0);
    SweepData& sd = ex.sd;
    for (int k : at) {
        SCOPED_TRACE(testing::Message() << "point " << k);
        const double f = sd.sweep.plot[k];
        EXPECT_NEAR(f / sd.sweep.read[k], 1.0, 1e-11);
        const cd z = model(f);
        const double mag = std::abs(z);
        const double r = z.real();
        const double x = z.imag();
        const double dz = impedanceError(z);
        ex.show(0);
        EXPECT_NEAR(sd.shown(0).q1[k], mag, dz);
        EXPECT_NEAR(sd.shown(0).q2[k], degrees(z), dz / mag * 180 / kPi + 1e-6);
        ex.show(1);
        EXPECT_NEAR(sd.shown(0).q1[k], r, dz);
        EXPECT_NEAR(sd.shown(0).q2[k], x, dz);
        const double q = std::fabs(x / r);
        const double qTol = q * (dz / std::fabs(x) + dz / r);
        if (x < 0) {
            ex.show(2);
            const double c = -1e12 / (omega(f) * x);  // series pF
            EXPECT_NEAR(sd.shown(0).q1[k], c, c * dz / std::fabs(x));
            EXPECT_NEAR(sd.shown(0).q2[k], q, qTol);
            ex.show(5);
            const double cp = -1e12 * x / (omega(f) * mag * mag);  // parallel pF
            EXPECT_NEAR(sd.shown(0).q1[k], cp, cp * (dz / std::fabs(x) + 2 * dz / mag));
        } else {
            ex.show(3);
            const double l = 1e9 * x / omega(f);  // series nH
            EXPECT_NEAR(sd.shown(0).q1[k], l, l * dz / x);
            EXPECT_NEAR(sd.shown(0).q2[k], q, qTol);
            ex.show(8);
            const double rp = mag * mag / r;  // parallel R
            EXPECT_NEAR(sd.shown(0).q2[k], rp, rp * (2 * dz / mag + dz / r));
        }
    }
}

TEST(Examples, SeriesRlc) {
    // Capacitive below the 5.03 MHz resonance, inductive above it, 5 ohms at it.
    checkImpedances("series_rlc.s1p", seriesRlc, 401, false, {0, 100, 180, 250, 400});
    LoadedExample ex(reflviewProgram(), "series_rlc.s1p");
    ex.show(1);
    int best = 0;
    for (int k = 1; k < ex.n; ++k)
        if (std::fabs(ex.sd.shown(0).q2[k]) < std::fabs(ex.sd.shown(0).q2[best])) best = k;
    EXPECT_NEAR(ex.sd.sweep.plot[best], 1.0 / (2 * kPi * std::sqrt(1e-6 * 1e-9)), 22.5e3);
    EXPECT_NEAR(ex.sd.shown(0).q1[best], 5.0, 1e-3);
}

TEST(Examples, CapacitorWithEsrAndEsl) {
    checkImpedances("capacitor_esr.s1p", capacitorEsr, 801, true, {0, 200, 400, 700, 800});
}

TEST(Examples, InductorWithSelfResonance) {
    checkImpedances("inductor_srf.s1p", inductorSrf, 1601, true, {0, 400, 800, 1000, 1600});
}

TEST(Examples, BandPassFilterInTransview) {
    LoadedExample ex(transviewProgram(), "bandpass_filter.s2p");
    ASSERT_TRUE(ex.ok);
    ASSERT_EQ(ex.n, 801);
    EXPECT_EQ(ex.st.sweepLog, 0);
    SweepData& sd = ex.sd;
    for (int k : {10, 300, 400, 500, 790}) {
        SCOPED_TRACE(testing::Message() << "point " << k);
        const cd s21 = filterS21(sd.sweep.read[k]);
        ex.show(0);
        EXPECT_NEAR(sd.shown(0).q1[k], 20 * std::log10(std::abs(s21)), 1e-5);
        EXPECT_NEAR(sd.shown(0).q2[k], degrees(s21), 1e-4);
        ex.show(1);
        EXPECT_NEAR(sd.shown(0).q1[k], std::abs(s21), 1e-6);
        // Group delay over two points, placed at the middle one, against the model's phase
        // slope there (a derivative by a tiny central difference).
        ex.show(2);
        const double fm = sd.sweep.read[k - 1];
        const double h = 1.0;
        const double slope =
            wrap(degrees(filterS21(fm + h)) - degrees(filterS21(fm - h))) / (2 * h);
        const double tauModel = -slope / 360.0 * 1e6;  // microseconds
        EXPECT_NEAR(sd.shown(0).q2[k - 1], tauModel, 2e-3 * std::fabs(tauModel) + 2e-5);
    }
    // Passband centre: nearly lossless, the peak of the group delay near the band edges.
    ex.show(0);
    EXPECT_GT(sd.shown(0).q1[400], -0.5);
    EXPECT_LT(sd.shown(0).q1[0], -20);
}

TEST(Examples, BandPassFilterDelayAtEveryAperture) {
    // At 99.75 MHz (point 398) over every aperture the field offers on 801 points, up to 16 %
    // (128 points, 16 MHz, where the phase turns by more than half a turn): the delay is the
    // model's phase turn between the aperture's end points over their frequency distance. The
    // turn is followed on a grid a hundred times finer than the file's, where no step comes
    // near half a turn.
    LoadedExample ex(transviewProgram(), "bandpass_filter.s2p");
    ASSERT_TRUE(ex.ok);
    ASSERT_EQ(ex.n, 801);
    const SweepData& sd = ex.sd;
    constexpr int kMiddle = 398;
    ASSERT_DOUBLE_EQ(sd.sweep.read[kMiddle], 99.75e6);
    for (int a : {2, 4, 8, 16, 32, 64, 128}) {
        SCOPED_TRACE(testing::Message() << "aperture " << a);
        ex.show(2, 1, a);
        const double f0 = sd.sweep.read[kMiddle - a / 2];
        const double f1 = sd.sweep.read[kMiddle + a / 2];
        const int steps = 100 * a;
        double turn = 0;
        for (int i = 0; i < steps; ++i) {
            const double fa = f0 + (f1 - f0) * i / steps;
            const double fb = f0 + (f1 - f0) * (i + 1) / steps;
            turn += wrap(degrees(filterS21(fb)) - degrees(filterS21(fa)));
        }
        const double tauModel = -turn / 360.0 / (f1 - f0) * 1e6;  // microseconds
        EXPECT_GT(tauModel, 0.03);
        EXPECT_NEAR(sd.shown(0).q2[kMiddle], tauModel, 1e-4 * tauModel);
    }
}

TEST(Examples, BandPassFilterInputInReflview) {
    LoadedExample ex(reflviewProgram(), "bandpass_filter.s2p");
    ASSERT_TRUE(ex.ok);
    EXPECT_EQ(ex.st.portCount, 2);
    for (int k : {100, 400, 700}) {
        const cd g = filterS11(ex.sd.sweep.plot[k]);
        const cd z = 50.0 * (1.0 + g) / (1.0 - g);
        const double dz = impedanceError(z);
        ex.show(1);
        EXPECT_NEAR(ex.sd.shown(0).q1[k], z.real(), dz);
        EXPECT_NEAR(ex.sd.shown(0).q2[k], z.imag(), dz);
        ex.show(1, 2);  // the filter is symmetric: s22 shows the same
        EXPECT_NEAR(ex.sd.shown(0).q1[k], z.real(), dz);
    }
}

TEST(Examples, AmplifierInTransview) {
    LoadedExample ex(transviewProgram(), "amplifier.s2p");
    ASSERT_TRUE(ex.ok);
    ASSERT_EQ(ex.n, 401);
    SweepData& sd = ex.sd;
    for (int k : {1, 100, 200, 399}) {
        SCOPED_TRACE(testing::Message() << "point " << k);
        cd s11, s21, s12;
        amplifierS(sd.sweep.read[k], s11, s21, s12);
        ex.show(0, 3);
        EXPECT_NEAR(sd.shown(0).q1[k], 20 * std::log10(std::abs(s21)), 1e-5);
        EXPECT_NEAR(sd.shown(0).q2[k], degrees(s21), 1e-4);
        EXPECT_NEAR(sd.shown(1).q1[k], 20 * std::log10(std::abs(s12)), 1e-5);
        EXPECT_NEAR(sd.shown(1).q2[k], degrees(s12), 1e-4);
        ex.show(2);
        const double fm = sd.sweep.read[k];
        const double h = 1e3;
        cd a11, a21, a12, b11, b21, b12;
        amplifierS(fm + h, a11, a21, a12);
        amplifierS(fm - h, b11, b21, b12);
        const double tauModel = -wrap(degrees(a21) - degrees(b21)) / (2 * h) / 360.0 * 1e6;
        EXPECT_NEAR(sd.shown(0).q2[k], tauModel, 1e-2 * std::fabs(tauModel));
    }
}

TEST(Examples, AmplifierInputInReflview) {
    LoadedExample ex(reflviewProgram(), "amplifier.s2p");
    ASSERT_TRUE(ex.ok);
    for (int k : {0, 200, 400}) {
        cd s11, s21, s12;
        amplifierS(ex.sd.sweep.plot[k], s11, s21, s12);
        const cd z = 50.0 * (1.0 + s11) / (1.0 - s11);
        const double dz = impedanceError(z);
        ex.show(0);
        EXPECT_NEAR(ex.sd.shown(0).q1[k], std::abs(z), dz);
        EXPECT_NEAR(ex.sd.shown(0).q2[k], degrees(z), dz / std::abs(z) * 180 / kPi + 1e-6);
    }
}

}  // namespace
