// Sweep derivation (range, markers, sweep law, grid) and the displayed quantities of both
// viewers, against values worked out by hand from the circuit formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include "apps/programs.h"
#include "core/program.h"
#include "quantities/derive_sweep.h"
#include "quantities/reflection.h"
#include "quantities/transmission.h"

namespace {

constexpr double kPi7 = 3.1415926;
constexpr double kUntouched = 12345.0;

// Both quantities of every point of both traces set to a value no conversion writes.
void fillCurves(SweepData& sd) {
    for (Trace& t : sd.param) {
        t.q1.assign(t.db.size(), kUntouched);
        t.q2.assign(t.db.size(), kUntouched);
    }
}

// A sweep of n points from f0 to f1, linear or logarithmic, set straight into the stores, as a
// file of `params` parameters whose values are all zero (0 dB at 0 degrees) leaves them; a
// parameter beyond those has no values.
void setSweep(SweepData& sd, int n, double f0, double f1, bool log, int params = 2) {
    sd.sweep.read.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / (n - 1);
        sd.sweep.read[i] = log ? f0 * std::pow(f1 / f0, t) : f0 + (f1 - f0) * t;
    }
    for (int i = 0; i < 2; ++i) {
        Trace& t = sd.param[i];
        const size_t values = i < params ? static_cast<size_t>(n) : 0;
        t.db.assign(values, 0.0f);
        t.deg.assign(values, 0.0f);
        t.filled = true;
        t.valuesChanged();
    }
}

// The reflection coefficient of impedance z against r0, in dB and degrees (full-precision pi).
void storeGamma(std::complex<double> z, double r0, float& db, float& deg) {
    const std::complex<double> g = (z - r0) / (z + r0);
    db = static_cast<float>(20.0 * std::log10(std::abs(g)));
    deg = static_cast<float>(std::arg(g) * 180.0 / M_PI);
}

// ---- deriveSweep ----

TEST(DeriveSweep, LinearSweepOf401Points) {
    const Program& prog = transviewProgram();
    ViewerState st;
    SweepData sd;
    setSweep(sd, 401, 1e6, 5e6, false);
    deriveSweep(prog, st, sd, 401);
    EXPECT_EQ(sd.pointCount, 401);
    EXPECT_EQ(st.sweepLog, 0);
    EXPECT_DOUBLE_EQ(sd.sweep.plot[200], 3e6);
    EXPECT_DOUBLE_EQ(st.center, 3e6);
    EXPECT_DOUBLE_EQ(st.span, 4e6);
    EXPECT_DOUBLE_EQ(st.freqMin, 1e6);
    EXPECT_DOUBLE_EQ(st.freqMax, 5e6);
    EXPECT_DOUBLE_EQ(sd.sweep.plot[0], 1e6);
    EXPECT_DOUBLE_EQ(sd.sweep.plot[400], 5e6);
}

TEST(DeriveSweep, LogarithmicSweepOf401Points) {
    const Program& prog = reflviewProgram();
    ViewerState st;
    SweepData sd;
    setSweep(sd, 401, 1e6, 100e6, true);
    deriveSweep(prog, st, sd, 401);
    EXPECT_EQ(st.sweepLog, 1);
    EXPECT_NEAR(sd.sweep.plot[200], 10e6, 1e-3);
    EXPECT_NEAR(sd.sweep.plot[400], 100e6, 1e-3);
    EXPECT_DOUBLE_EQ(sd.sweep.plot[0], 1e6);
}

TEST(DeriveSweep, ShortSweepsGetTheirOwnLaw) {
    // The law is decided at the file's own middle point, whatever an earlier, longer file
    // held at index 200.
    struct Case {
        const char* what;
        int points;
        bool log;
        double stale200;
    };
    const Case cases[] = {
        {"linear 51 points after start-up", 51, false, 0.0},
        {"logarithmic 51 points after start-up", 51, true, 0.0},
        {"linear 51 points after a longer file", 51, false, 1e7},
        {"logarithmic 51 points after a longer file", 51, true, 1e12},
        {"logarithmic 50 points", 50, true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewerState st;
        SweepData sd;
        if (c.stale200 != 0.0) {
            setSweep(sd, 401, 1e6, 1e9, false);
            sd.sweep.read[200] = c.stale200;
            deriveSweep(transviewProgram(), st, sd, 401);
        }
        setSweep(sd, c.points, 1e6, 1e9, c.log);
        deriveSweep(transviewProgram(), st, sd, c.points);
        EXPECT_EQ(st.sweepLog, c.log ? 1 : 0);
        ASSERT_EQ(sd.sweep.plot.size(), static_cast<size_t>(c.points));
        for (int k = 0; k < c.points; ++k)
            EXPECT_NEAR(sd.sweep.plot[k] / sd.sweep.read[k], 1.0, 1e-12);
    }
}

TEST(DeriveSweep, UndefinedLogarithmicPredictionGivesLinear) {
    ViewerState st;
    SweepData sd;
    setSweep(sd, 101, 0.0, 1e6, false);  // starts at 0 Hz
    st.sweepLog = 1;
    deriveSweep(reflviewProgram(), st, sd, 101);
    EXPECT_EQ(st.sweepLog, 0);
}

TEST(DeriveSweep, SweepOfOneFrequencyIsATieAndAGridOfEqualFrequencies) {
    // Both predictions equal the middle point's frequency: the tie goes to the logarithmic law.
    ViewerState st;
    SweepData sd;
    setSweep(sd, 60, 7.5e6, 7.5e6, false);
    deriveSweep(transviewProgram(), st, sd, 60);
    EXPECT_EQ(st.span, 0.0);
    EXPECT_EQ(st.center, 7.5e6);
    EXPECT_EQ(st.sweepLog, 1);
    for (int k = 0; k < 60; ++k) EXPECT_EQ(sd.sweep.plot[k], 7.5e6) << k;
}

TEST(DeriveSweep, MarkerStartPoints) {
    struct Case {
        int points;
        int m1;
        int m2;
    };
    for (const Case& c : {Case{401, 50, 100}, Case{51, 6, 12}, Case{801, 100, 200}}) {
        SCOPED_TRACE(c.points);
        ViewerState st;
        SweepData sd;
        setSweep(sd, c.points, 1e6, 2e6, false);
        deriveSweep(transviewProgram(), st, sd, c.points);
        EXPECT_EQ(st.markers[0].index, c.m1);
        EXPECT_EQ(st.markers[1].index, c.m2);
    }
}

TEST(DeriveSweep, ResetsTheViewAndConvertsEveryPoint) {
    const Program& prog = reflviewProgram();
    ViewerState st;
    st.displayMode = 7;
    st.paramChoice = 3;
    st.stepping = 1;
    st.scanDone = 0;
    st.portCount = 1;
    SweepData sd;
    setSweep(sd, 60, 1e6, 2e6, false, 1);
    fillCurves(sd);
    sd.param[1].q1 = sd.param[1].q2 = {kUntouched};  // what the trace held before
    deriveSweep(prog, st, sd, 60);
    EXPECT_EQ(st.displayMode, 0);
    EXPECT_EQ(st.paramChoice, 1);
    EXPECT_EQ(st.stepping, 0);
    EXPECT_EQ(st.scanDone, 1);
    EXPECT_EQ(st.pointIdx, 0);
    // Values of zero: Gamma = 1 at 0 degrees, an exact open, at every point, and no more.
    ASSERT_EQ(sd.param[0].q1.size(), 60u);
    for (int k = 0; k < 60; ++k) EXPECT_EQ(sd.param[0].q1[k], 1e30);
    // A one-port file shows only s11: the second trace is neither shown nor converted.
    EXPECT_EQ(sd.shownCount, 1);
    EXPECT_EQ(&sd.shown(0), &sd.param[0]);
    EXPECT_EQ(sd.param[1].q1, std::vector<double>{kUntouched});
    EXPECT_EQ(sd.param[1].q2, std::vector<double>{kUntouched});
}

TEST(DeriveSweep, RecomputeConvertsEveryPointAndLeavesIndexZero) {
    const Program& prog = transviewProgram();
    ViewerState st;
    SweepData sd;
    setSweep(sd, 80, 1e6, 2e6, false);
    for (int k = 0; k < 80; ++k) sd.param[0].db[k] = static_cast<float>(-k);
    deriveSweep(prog, st, sd, 80);
    fillCurves(sd);
    st.displayMode = 1;
    st.pointIdx = 33;
    recomputeAllPoints(prog, st, sd);
    EXPECT_EQ(st.pointIdx, 0);
    const Trace& s21 = sd.param[0];
    ASSERT_EQ(s21.q1.size(), 80u);
    EXPECT_DOUBLE_EQ(s21.q1[0], 1.0);
    for (int k = 0; k < 80; ++k)
        EXPECT_NEAR(s21.q1[k], std::pow(10.0, -k / 20.0), 1e-15 * std::pow(10.0, -k / 20.0)) << k;
}

// ---- reflview ----

// One point of a two-port file: s11 and s22, their impedances made.
struct ReflPoint {
    ViewerState st;
    SweepData sd;
    ReflPoint(float db, float deg, double hz, float db22 = 0, float deg22 = 0, double r0 = 50) {
        sd.pointCount = 1;
        sd.sweep.read = sd.sweep.plot = {hz};
        const float values[2][2] = {{db, deg}, {db22, deg22}};
        for (int i = 0; i < 2; ++i) {
            Trace& t = sd.param[i];
            t.row = t.col = i + 1;
            t.db = {values[i][0]};
            t.deg = {values[i][1]};
            t.refImpedance = r0;
            t.filled = true;
            t.valuesChanged();
            computeImpedances(t);
        }
        st.portCount = 2;
    }
    const Trace& s11() const { return sd.param[0]; }
    const Trace& s22() const { return sd.param[1]; }
    void convert(int mode, int choice = 1) {
        st.displayMode = mode;
        st.paramChoice = choice;
        st.pointIdx = 0;
        reflviewProgram().convertPoint(st, sd);
    }
};

TEST(Reflection, MatchedLoadIsFiftyOhms) {
    for (float deg : {0.0f, 45.0f, -170.0f}) {
        ReflPoint p(-100.0f, deg, 1e6);
        p.convert(0);
        // |Gamma| = 1e-5 moves Z by at most 50 * 2e-5 ohms and 2e-5 radians.
        EXPECT_NEAR(p.s11().q1[0], 50.0, 1.1e-3);
        EXPECT_NEAR(p.s11().q2[0], 0.0, 1.2e-3);
    }
}

TEST(Reflection, ShortIsNearlyButNotExactlyZero) {
    ReflPoint p(0.0f, 180.0f, 1e6);
    EXPECT_LT(std::fabs(p.s11().r[0]), 1e-5);
    EXPECT_LT(std::fabs(p.s11().x[0]), 1e-5);
    EXPECT_NE(p.s11().x[0], 0.0);
    p.convert(1);
    EXPECT_NE(p.s11().q2[0], 1e-32);
}

TEST(Reflection, ReactancesAtOneMegahertz) {
    ReflPoint c(0.0f, -90.0f, 1e6);  // about -j50 ohms
    c.convert(2);
    EXPECT_NEAR(c.s11().q1[0], 1e12 / (2 * kPi7 * 1e6 * 50), 0.01);
    EXPECT_GT(c.s11().q2[0], 1e5);
    ReflPoint l(0.0f, 90.0f, 1e6);  // about +j50 ohms
    l.convert(3);
    EXPECT_NEAR(l.s11().q1[0], 1e9 * 50 / (2 * kPi7 * 1e6), 0.01);
    EXPECT_GT(l.s11().q2[0], 1e5);
}

TEST(Reflection, LinearMagnitude) {
    ReflPoint p(-6.02f, 33.0f, 1e6);
    p.convert(9);
    EXPECT_NEAR(p.s11().q1[0], 0.5, 1e-3);
    EXPECT_EQ(p.s11().q2[0], 33.0);
    p.convert(4);
    EXPECT_EQ(p.s11().q1[0], static_cast<double>(-6.02f));
    EXPECT_EQ(p.s11().q2[0], 33.0);
}

TEST(Reflection, EveryModeOfOneImpedance) {
    // Z = 30 + j40 at 10 MHz: |Z| = 50; series L = 40 / w; parallel: G = 30/2500, B = -40/2500.
    const double f = 10e6;
    const double w = 2 * kPi7 * f;
    const double r = 30, x = 40, z2 = r * r + x * x;
    float db, deg;
    storeGamma({r, x}, 50, db, deg);
    struct Case {
        int mode;
        double q1;
        double q2;
    };
    const Case cases[] = {
        {0, 50.0, std::atan2(x, r) * 180 / kPi7},
        {10, 50.0, std::atan2(x, r) * 180 / kPi7},
        {1, r, x},
        {2, -1e12 / (w * x), x / r},
        {3, 1e9 * x / w, x / r},
        {5, -1e12 * x / (w * z2), x / r},
        {6, 1e9 * z2 / (w * x), x / r},
        {7, -1e12 * x / (w * z2), z2 / r},
        {8, 1e9 * z2 / (w * x), z2 / r},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ReflPoint p(db, deg, f);
        p.convert(c.mode);
        EXPECT_NEAR(p.s11().q1[0] / c.q1, 1.0, 2e-6);
        EXPECT_NEAR(p.s11().q2[0] / c.q2, 1.0, 2e-6);
    }
}

TEST(Reflection, ReferenceImpedanceOfTheFile) {
    // Gamma = 0.2 against 75 ohms is 75 * 1.2 / 0.8 = 112.5 ohms.
    ReflPoint p(static_cast<float>(20 * std::log10(0.2)), 0.0f, 1e6, 0, 0, 75.0);
    p.convert(1);
    EXPECT_NEAR(p.s11().q1[0], 112.5, 1e-4);
    // And a matched 75-ohm load is 75 ohms.
    ReflPoint m(-400.0f, 0.0f, 1e6, 0, 0, 75.0);
    m.convert(0);
    EXPECT_NEAR(m.s11().q1[0], 75.0, 1e-9);
}

TEST(Reflection, ExactOpenIsAVeryLargeResistance) {
    ReflPoint p(0.0f, 0.0f, 1e6);
    EXPECT_EQ(p.s11().r[0], 1e30);
    EXPECT_EQ(p.s11().x[0], 0.0);
    p.convert(1);
    EXPECT_EQ(p.s11().q1[0], 1e30);
    EXPECT_EQ(p.s11().q2[0], 1e-32);  // the zero guard
    p.convert(0);
    EXPECT_EQ(p.s11().q1[0], 1e30);
}

TEST(Reflection, BothParametersGoToTheirOwnCurves) {
    // s11 gives Z = 30 + j40, s22 gives Z = 100 - j20; mode 7 shows parallel R = |Z|^2 / R.
    float db11, deg11, db22, deg22;
    storeGamma({30, 40}, 50, db11, deg11);
    storeGamma({100, -20}, 50, db22, deg22);
    ReflPoint p(db11, deg11, 1e6, db22, deg22);
    fillCurves(p.sd);
    p.convert(7, 3);
    ASSERT_EQ(p.sd.shownCount, 2);
    EXPECT_EQ(&p.sd.shown(0), &p.s11());
    EXPECT_EQ(&p.sd.shown(1), &p.s22());
    EXPECT_NEAR(p.s11().q2[0], 2500.0 / 30, 1e-3);
    EXPECT_NEAR(p.s22().q2[0], 10400.0 / 100, 1e-3);
    p.convert(1, 2);
    ASSERT_EQ(p.sd.shownCount, 1);
    EXPECT_EQ(&p.sd.shown(0), &p.s22());
    EXPECT_NEAR(p.s22().q1[0], 100, 1e-3);
    EXPECT_NEAR(p.s22().q2[0], -20, 1e-3);
}

TEST(Reflection, ModeOutsideTheTableWritesNothing) {
    ReflPoint p(-3.0f, 10.0f, 1e6);
    fillCurves(p.sd);
    for (int mode : {-1, 12, 99}) {
        p.convert(mode, 3);
        for (const Trace* t : {&p.s11(), &p.s22()}) {
            EXPECT_EQ(t->q1, std::vector<double>{kUntouched}) << mode;
            EXPECT_EQ(t->q2, std::vector<double>{kUntouched}) << mode;
        }
    }
}

TEST(Reflection, ZeroHertzGivesNonFiniteReactanceQuantitiesWithoutHarm) {
    ReflPoint p(0.0f, -90.0f, 0.0);
    p.convert(2);
    EXPECT_FALSE(std::isfinite(p.s11().q1[0]));
    EXPECT_TRUE(std::isfinite(p.s11().q2[0]));
}

// ---- transview ----

// A sweep of n points at 0 Hz whose s21 and s12 are 0 dB at 0 degrees, for the tests to write
// into; each recompute takes the values written as new ones.
struct TransSweep {
    ViewerState st;
    SweepData sd;
    std::vector<double>& freq = sd.sweep.read;
    Trace& s21 = sd.param[0];
    Trace& s12 = sd.param[1];
    explicit TransSweep(int n) {
        sd.pointCount = static_cast<int16_t>(n);
        sd.sweep.read.assign(static_cast<size_t>(n), 0.0);
        sd.sweep.plot = sd.sweep.read;
        s21.row = s12.col = 2;
        s21.col = s12.row = 1;
        for (Trace* t : {&s21, &s12}) {
            t->db.assign(static_cast<size_t>(n), 0.0f);
            t->deg.assign(static_cast<size_t>(n), 0.0f);
            t->filled = true;
        }
        fillCurves(sd);
    }
    void recompute(int mode, int a, int choice = 1) {
        st.displayMode = mode;
        st.delayAperture = a;
        st.paramChoice = choice;
        for (Trace& t : sd.param) t.valuesChanged();
        recomputeAllPoints(transviewProgram(), st, sd);
    }
};

TEST(Transmission, GainAndPhase) {
    TransSweep t(50);
    t.s21.db[3] = -6.02f;
    t.s21.deg[3] = -45.0f;
    t.recompute(1, 2);
    EXPECT_NEAR(t.s21.q1[3], 0.5, 1e-3);
    EXPECT_EQ(t.s21.q2[3], -45.0);
    t.recompute(0, 2);
    EXPECT_EQ(t.s21.q1[3], static_cast<double>(-6.02f));
    EXPECT_EQ(t.s21.q2[3], -45.0);
}

TEST(Transmission, LinearPhaseGivesConstantDelay) {
    // 36 degrees less per point, points 1 MHz apart, aperture 2: 0.1 us everywhere written.
    TransSweep t(401);
    for (int k = 0; k < 401; ++k) {
        t.freq[k] = 1e6 * (k + 1);
        t.s21.deg[k] = static_cast<float>(std::remainder(-36.0 * k, 360.0));
    }
    t.recompute(2, 2);
    EXPECT_TRUE(std::isnan(t.s21.q2[0]));
    EXPECT_TRUE(std::isnan(t.s21.q2[400]));
    for (int k = 1; k <= 399; ++k) ASSERT_NEAR(t.s21.q2[k], 0.1, 1e-6) << k;
}

TEST(Transmission, PhaseStepTakenTheShortWay) {
    TransSweep t(3);
    // The phase crosses the wrap at the middle point: 10 degrees each step.
    t.freq[0] = 1e6;
    t.freq[1] = 1.5e6;
    t.freq[2] = 2e6;
    t.s21.deg[0] = -170.0f;
    t.s21.deg[1] = 180.0f;
    t.s21.deg[2] = 170.0f;  // -20 degrees the short way: a positive delay
    t.s12.deg[0] = 170.0f;
    t.s12.deg[1] = -180.0f;
    t.s12.deg[2] = -170.0f;  // +20 degrees: a negative delay
    t.recompute(2, 2, 3);
    EXPECT_NEAR(t.s21.q2[1], 1e6 * 20.0 / 360.0 / 1e6, 1e-6);
    EXPECT_NEAR(t.s12.q2[1], -1e6 * 20.0 / 360.0 / 1e6, 1e-6);
}

TEST(Transmission, DelayStretchOfEveryAperture) {
    // The delay of the points k - a and k lands at k - floor(a / 2): every index from
    // ceil(a / 2) to n - 1 - floor(a / 2) holds one, the ends are undefined (not a number).
    struct Case {
        int n;
        int a;
        int first;
        int last;
    };
    const Case cases[] = {{401, 2, 1, 399},  {57, 9, 5, 52},     {301, 3, 2, 299},
                          {111, 17, 9, 102}, {401, 64, 32, 368}, {50, 1, 1, 49}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " points, aperture " << c.a);
        TransSweep t(c.n);
        for (int k = 0; k < c.n; ++k) {
            t.freq[k] = 1e6 + 5e4 * k;
            t.s21.deg[k] = static_cast<float>(std::remainder(-1.8 * k, 360.0));
        }
        t.recompute(2, c.a);
        for (int k = 0; k < c.n; ++k) {
            if (k < c.first || k > c.last) {
                EXPECT_TRUE(std::isnan(t.s21.q2[k])) << k;
            } else {
                // 1.8 degrees per 0.05 MHz is 0.1 us.
                EXPECT_NEAR(t.s21.q2[k], 0.1, 1e-5) << k;
            }
        }
    }
}

TEST(Transmission, DelayLineReadsItsDelayAtEveryAperture) {
    // A 0.25 us line, 401 points over 10 - 50 MHz: its phase -360 f tau degrees turns 9 degrees
    // per point, 288 and 576 degrees across the widest apertures. The phase is stored as an
    // analyser writes it (wrapped into one turn) and as a file may hold it (unwrapped, -4500
    // degrees at the top); both must read tau wherever a delay is written.
    constexpr double kTau = 0.25e-6;
    for (bool wrapped : {true, false}) {
        for (int a : {2, 3, 4, 8, 16, 21, 32, 64}) {
            SCOPED_TRACE(testing::Message()
                         << (wrapped ? "wrapped" : "unwrapped") << " phase, aperture " << a);
            TransSweep t(401);
            for (int k = 0; k < 401; ++k) {
                const double f = 10e6 + 0.1e6 * k;
                const double deg = -360.0 * f * kTau;
                t.freq[k] = f;
                t.s21.deg[k] = static_cast<float>(wrapped ? std::remainder(deg, 360.0) : deg);
            }
            t.recompute(2, a);
            for (int k = (a + 1) / 2; k <= 400 - a / 2; ++k)
                ASSERT_NEAR(t.s21.q2[k], kTau * 1e6, 1e-5) << k;
        }
    }
}

TEST(Transmission, PhaseNotFiniteWithinTheApertureLeavesTheDelayNotFinite) {
    // One point of 20 holds a phase that is not a number or infinite; every delay whose
    // aperture reaches that point, at either end or inside, is not finite, every other one is.
    const float kBad[] = {std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
    for (float bad : kBad) {
        for (int at : {0, 1, 9, 18, 19}) {
            for (int a : {1, 2, 4, 5}) {
                SCOPED_TRACE(testing::Message() << bad << " at " << at << ", aperture " << a);
                TransSweep t(20);
                for (int k = 0; k < 20; ++k) {
                    t.freq[k] = 1e6 + 1e5 * k;
                    t.s21.deg[k] = static_cast<float>(std::remainder(-100.0 * k, 360.0));
                }
                t.s21.deg[at] = bad;
                t.recompute(2, a);
                for (int k = a; k < 20; ++k) {
                    const bool reached = k - a <= at && at <= k;
                    EXPECT_EQ(std::isfinite(t.s21.q2[k - a / 2]), !reached) << k;
                }
            }
        }
    }
}

TEST(Transmission, ApertureBeyondTheSweepDefinesNoDelay) {
    TransSweep t(50);
    t.recompute(2, 50);
    for (int k = 0; k < 50; ++k) EXPECT_TRUE(std::isnan(t.s21.q2[k])) << k;
    EXPECT_EQ(t.s21.q1[49], 0.0);  // the gain is still written
}

TEST(Transmission, ModeOutsideTheTableWritesNothing) {
    TransSweep t(50);
    for (int k = 0; k < 50; ++k) t.freq[k] = 1e6 * (k + 1);
    for (int mode : {-1, 5, 10}) {
        t.recompute(mode, 2, 3);
        for (int k = 0; k < 50; ++k) {
            ASSERT_EQ(t.s21.q1[k], kUntouched) << mode << " " << k;
            ASSERT_EQ(t.s21.q2[k], kUntouched) << mode << " " << k;
            ASSERT_EQ(t.s12.q1[k], kUntouched) << mode << " " << k;
            ASSERT_EQ(t.s12.q2[k], kUntouched) << mode << " " << k;
        }
    }
}

TEST(Transmission, EqualFrequenciesLeaveANonFiniteDelay) {
    TransSweep t(3);
    t.freq[0] = 5e6;
    t.freq[2] = 5e6;
    t.s21.deg[2] = -10.0f;
    t.recompute(2, 2);
    EXPECT_TRUE(std::isinf(t.s21.q2[1]));
}

TEST(Transmission, ParameterChoiceRoutesS21AndS12) {
    TransSweep t(50);
    t.s21.db[0] = -1.0f;
    t.s12.db[0] = -30.0f;
    t.recompute(0, 2, 2);
    ASSERT_EQ(t.sd.shownCount, 1);
    EXPECT_EQ(&t.sd.shown(0), &t.s12);
    EXPECT_EQ(t.s12.q1[0], -30.0);
    EXPECT_EQ(t.s21.q1[0], kUntouched);  // s21 is not shown
    t.recompute(0, 2, 3);
    ASSERT_EQ(t.sd.shownCount, 2);
    EXPECT_EQ(&t.sd.shown(0), &t.s21);
    EXPECT_EQ(&t.sd.shown(1), &t.s12);
    EXPECT_EQ(t.s21.q1[0], -1.0);
    EXPECT_EQ(t.s12.q1[0], -30.0);
}

}  // namespace
