// transview's group delay, taken from turns summed once per sweep, against the delay worked
// the long way at every point (tests/support/delay_by_steps.h): the same bits at every point
// and aperture, for the bundled examples and for sweeps made to be hard, in a full recompute,
// in points converted one at a time, and after one load follows another.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "core/program.h"
#include "quantities/derive_sweep.h"
#include "quantities/transmission.h"
#include "tests/display_fixture.h"
#include "tests/support/delay_by_steps.h"
#include "tests/support/load.h"
#include "tests/support/null_device.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kHuge = std::numeric_limits<float>::max();

uint64_t bitsOf(double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Every delay the program wrote for aperture a (both parameters shown) is, bit for bit, the
// one worked step by step from the same stores, and the points whose aperture would pass an
// end of the sweep (the first ceil(a / 2), the last floor(a / 2)) have none. Returns the number
// of delays compared.
int expectDelaysBySteps(const SweepData& sd, int a) {
    const int n = sd.pointCount;
    const Trace& s21 = sd.param[0];
    const Trace& s12 = sd.param[1];
    for (const Trace* t : {&s21, &s12}) {
        if (t->q2.size() != static_cast<size_t>(n)) {
            ADD_FAILURE() << t->label << ": " << t->q2.size() << " delays for " << n << " points";
            return 0;
        }
        for (int j = 0; j < n; ++j) {
            if ((j < a - a / 2 || j > n - 1 - a / 2) && !std::isnan(t->q2[j])) {
                ADD_FAILURE() << "aperture " << a << ", point " << j << " of " << t->label
                              << " passes an end of the sweep, yet holds " << t->q2[j];
                return 0;
            }
        }
    }
    int compared = 0;
    for (int k = a; k < n; ++k) {
        const int m = k - a / 2;
        const double d21 = support::delayBySteps(s21.deg, sd.sweep.read, k, a);
        const double d12 = support::delayBySteps(s12.deg, sd.sweep.read, k, a);
        if (bitsOf(s21.q2[m]) != bitsOf(d21) || bitsOf(s12.q2[m]) != bitsOf(d12)) {
            ADD_FAILURE() << "aperture " << a << ", point " << k << ": s21 " << s21.q2[m]
                          << " against " << d21 << ", s12 " << s12.q2[m] << " against " << d12;
            return compared;
        }
        ++compared;
    }
    return compared;
}

void showDelays(ViewerState& st, SweepData& sd, int a) {
    st.displayMode = 2;
    st.paramChoice = kParamBoth;
    st.delayAperture = a;
    recomputeAllPoints(transviewProgram(), st, sd);
}

// As a load leaves the record: the stores written and taken as new values (so the turns of
// the phases before are dropped, as a load's fill of a trace does), then the sweep derived.
void load(ViewerState& st, SweepData& sd, int n) {
    const int keep = st.delayAperture;
    for (Trace& t : sd.param) t.valuesChanged();
    deriveSweep(transviewProgram(), st, sd, n);
    st.delayAperture = keep;
}

// A small generator of its own, so that every run sees the same sweeps.
struct Lcg {
    uint64_t s;
    double unit() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(s >> 11) / 9007199254740992.0;
    }
    int below(int n) { return static_cast<int>(unit() * n); }
};

// Sweeps made to be hard, as an analyser or a file may give them: n points from 1 MHz to
// 3 GHz with the phases of S21 and S12, written into the stores of the sweep and of both
// parameters' traces (nothing more: a load or a writer of the phases marks them new).
enum class Phases {
    WrappedChirp,   // a delay growing across the sweep, wrapped into one turn: steps from
                    // nothing to nearly half a turn, crossing the wrap ever more often
    Unwrapped,      // a long line's phase as a file may hold it, down to millions of degrees
    HalfTurnSteps,  // steps of exactly half a turn, just under and just over, and of several
                    // turns, each way
    Wild,           // all of that, with phases far beyond any turn (up to the largest single
                    // precision value), phases that are not finite, and repeated frequencies
};

void makeSweep(SweepData& sd, int n, Phases kind, uint64_t salt) {
    std::vector<double>& freq = sd.sweep.read;
    Trace& s21 = sd.param[0];
    Trace& s12 = sd.param[1];
    s21.row = s12.col = 2;
    s21.col = s12.row = 1;
    s21.label = "s21";
    s12.label = "s12";
    freq.resize(static_cast<size_t>(n));
    for (Trace* t : {&s21, &s12}) {
        t->db.resize(static_cast<size_t>(n));
        t->deg.resize(static_cast<size_t>(n));
        t->filled = true;
    }
    Lcg r{salt};
    double p21 = 0.0, p12 = 0.0;
    const double halfTurnSteps[] = {180.0, -180.0, 179.99, -179.99, 180.01, -180.01,
                                    540.0, -900.0, 719.9,  0.0,     360.0,  -360.0};
    for (int k = 0; k < n; ++k) {
        double f = 1e6 + (3e9 - 1e6) * k / (n - 1);
        float d21 = 0.0f, d12 = 0.0f;
        const double t = static_cast<double>(k) / (n - 1);
        switch (kind) {
            case Phases::WrappedChirp:
                p21 -= 180.0 * t * t;
                p12 += 175.0 * t;
                d21 = static_cast<float>(std::remainder(p21, 360.0));
                d12 = static_cast<float>(std::remainder(p12, 360.0));
                break;
            case Phases::Unwrapped:
                p21 -= 179.0 * r.unit();
                p12 -= 350.0 * r.unit() * 2e5 / n;
                d21 = static_cast<float>(p21 * 2e5 / n);
                d12 = static_cast<float>(p12);
                break;
            case Phases::HalfTurnSteps:
            case Phases::Wild:
                p21 += halfTurnSteps[r.below(12)];
                p12 += (r.unit() - 0.5) * 1440.0;
                d21 = static_cast<float>(std::remainder(p21, 360.0));
                d12 = static_cast<float>(r.below(2) ? p12 : std::remainder(p12, 360.0));
                break;
        }
        if (kind == Phases::Wild) {
            const int pick = r.below(1000);
            const float odd[] = {kHuge, -kHuge, 1e30f, -3e20f, 4e9f, kNaN, kInf, -kInf};
            if (pick < 8) d21 = odd[pick];
            if (pick >= 8 && pick < 16) d12 = odd[pick - 8];
            if (pick == 16 && k > 0) f = freq[k - 1];
        }
        freq[k] = f;
        s21.db[k] = static_cast<float>(-3.0 * t);
        s12.db[k] = static_cast<float>(-40.0 + t);
        s21.deg[k] = d21;
        s12.deg[k] = d12;
    }
}

const char* kindName(Phases kind) {
    switch (kind) {
        case Phases::WrappedChirp:
            return "wrapped chirp";
        case Phases::Unwrapped:
            return "unwrapped";
        case Phases::HalfTurnSteps:
            return "half-turn steps";
        case Phases::Wild:
            return "wild";
    }
    return "";
}

TEST(GroupDelay, ExamplesMatchTheStepByStepDelayAtEveryAperture) {
    for (const char* name : {"amplifier.s2p", "bandpass_filter.s2p"}) {
        SCOPED_TRACE(name);
        Console con;
        support::NullDevice dev;
        Viewer v(transviewProgram(), con, dev);
        ASSERT_TRUE(support::loadExample(v, name).ok);
        ViewerState& st = v.st;
        SweepData& sd = v.sd;
        const int n = sd.pointCount;
        // Every aperture the panel reaches, one past the sweep's 16 %, and the longest ones.
        const int limit = (8 * n - 8) / 50;
        std::vector<int> apertures;
        for (int a = 1; a <= limit + 1; ++a) apertures.push_back(a);
        for (int a : {n - 2, n - 1, n}) apertures.push_back(a);
        for (int a : apertures) {
            showDelays(st, sd, a);
            EXPECT_EQ(expectDelaysBySteps(sd, a), a < n ? n - a : 0) << a;
        }
    }
}

struct HardCase {
    Phases kind;
    int n;
    std::vector<int> apertures;  // empty: every aperture up to 16 % of the sweep
};

void expectHardSweepsBySteps(const std::vector<HardCase>& cases) {
    for (const HardCase& c : cases) {
        SCOPED_TRACE(testing::Message() << kindName(c.kind) << ", " << c.n << " points");
        ViewerState st;
        SweepData sd;
        makeSweep(sd, c.n, c.kind, 17 + c.n);
        load(st, sd, c.n);
        std::vector<int> apertures = c.apertures;
        if (apertures.empty())
            for (int a = 1; a <= (8 * c.n - 8) / 50; ++a) apertures.push_back(a);
        for (int a : apertures) {
            showDelays(st, sd, a);
            EXPECT_EQ(expectDelaysBySteps(sd, a), c.n - a) << a;
        }
    }
}

TEST(GroupDelay, HardSweepsMatchTheStepByStepDelayAtEveryAperture) {
    expectHardSweepsBySteps({{Phases::WrappedChirp, 1201, {}},
                             {Phases::Unwrapped, 1201, {}},
                             {Phases::HalfTurnSteps, 1201, {}},
                             {Phases::Wild, 1201, {}}});
}

TEST(GroupDelay, HardSweepsOfTheMostPointsMatchTheStepByStepDelay) {
    // The panel's least aperture, the odd ones next to it, 64, and the largest (16 % of the
    // sweep, 5243 points). Nearly every aperture of 5243 points holds one of the wild sweep's
    // phases that are not finite or far beyond a turn, so it is left out there.
    expectHardSweepsBySteps({{Phases::WrappedChirp, kMaxPoints, {1, 2, 3, 64, 5243}},
                             {Phases::HalfTurnSteps, kMaxPoints, {2, 5243}},
                             {Phases::Wild, kMaxPoints, {1, 2, 3, 64}}});
}

TEST(GroupDelay, WildSweepHoldsEveryKindOfHardStep) {
    // The comparison above means something only if the wild sweep holds what it is meant to:
    // delays that are not finite, finite ones over apertures holding a phase far beyond a
    // turn, and finite ones over plain phases.
    ViewerState st;
    SweepData sd;
    const int n = 1201, a = 64;
    makeSweep(sd, n, Phases::Wild, 17 + n);
    load(st, sd, n);
    showDelays(st, sd, a);
    int notFinite = 0, finiteOverHuge = 0, plain = 0;
    for (int k = a; k < n; ++k) {
        bool huge = false;
        for (int i = k - a; i <= k; ++i) huge = huge || std::fabs(sd.param[0].deg[i]) > 1e9f;
        const double v = sd.param[0].q2[k - a / 2];
        if (!std::isfinite(v)) {
            ++notFinite;
        } else if (huge) {
            ++finiteOverHuge;
        } else {
            ++plain;
        }
    }
    EXPECT_GT(notFinite, 50);
    EXPECT_GT(finiteOverHuge, 50);
    EXPECT_GT(plain, 50);
}

TEST(GroupDelay, PointsConvertedOneAtATimeMatchTheStepByStepDelay) {
    // Point stepping converts one point after another from wherever it stopped, round the
    // sweep; any order must give every point its own delay.
    ViewerState st;
    SweepData sd;
    const int n = 1201;
    makeSweep(sd, n, Phases::Wild, 5);
    load(st, sd, n);
    for (int a : {1, 2, 7, 192}) {
        SCOPED_TRACE(testing::Message() << "aperture " << a);
        st.displayMode = 2;
        st.paramChoice = kParamBoth;
        st.delayAperture = a;
        Lcg r{static_cast<uint64_t>(a)};
        const int start = r.below(n);
        for (int i = 0; i < n; ++i) {
            st.pointIdx = static_cast<int16_t>((start + i) % n);
            transviewProgram().convertPoint(st, sd);
        }
        EXPECT_EQ(expectDelaysBySteps(sd, a), n - a);
        for (int i = 0; i < 3 * n; ++i) {
            st.pointIdx = static_cast<int16_t>(r.below(n));
            transviewProgram().convertPoint(st, sd);
        }
        EXPECT_EQ(expectDelaysBySteps(sd, a), n - a);
    }
}

TEST(GroupDelay, EachLoadFollowsItsOwnPhases) {
    // A second sweep of as many points, and then a shorter one, loaded into the same record:
    // their delays come from their own phases, not from the turns of the sweep before.
    ViewerState st;
    SweepData sd;
    st.delayAperture = 16;
    struct Load {
        Phases kind;
        int n;
        uint64_t salt;
    };
    const Load loads[] = {{Phases::WrappedChirp, 801, 1},
                          {Phases::HalfTurnSteps, 801, 2},
                          {Phases::Wild, 801, 3},
                          {Phases::Unwrapped, 401, 4},
                          {Phases::WrappedChirp, 801, 5}};
    for (const Load& l : loads) {
        SCOPED_TRACE(testing::Message() << kindName(l.kind) << ", " << l.n << " points");
        makeSweep(sd, l.n, l.kind, l.salt);
        load(st, sd, l.n);
        showDelays(st, sd, 16);
        EXPECT_EQ(expectDelaysBySteps(sd, 16), l.n - 16);
    }
}

TEST(GroupDelay, PhasesWrittenAfterTheTurnsWereFollowedAreFollowedAgainWhenForgotten) {
    // A trace's turns describe the phases they were made from; a writer of the phases outside
    // a load tells the trace its values changed, and the next delay follows the new phases.
    ViewerState st;
    SweepData sd;
    makeSweep(sd, 401, Phases::WrappedChirp, 1);
    load(st, sd, 401);
    showDelays(st, sd, 8);
    makeSweep(sd, 401, Phases::HalfTurnSteps, 2);
    for (Trace& t : sd.param) t.valuesChanged();
    showDelays(st, sd, 8);
    EXPECT_EQ(expectDelaysBySteps(sd, 8), 401 - 8);
}

}  // namespace
