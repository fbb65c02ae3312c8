// A file's pairs in the stores' dB and degrees: the conversion takes quicker functions where
// they decide the float, so every float it stores is checked bit for bit against the plain
// formula (hypot, log10, atan2, then rounding to single precision), kept here as the oracle:
// edge cases, values placed half-way between two floats where the quick path must give way,
// and a long pseudo-random sweep of every format.
#include "shell/pair_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "formats/touchstone.h"

namespace {

constexpr double kViewerPi = 3.1415926;

double oracleDb(double m) {
    return m == 0.0 ? -400.0 : 20.0 * std::log10(m);
}

// The plain formula of each format.
bool oracle(PairFormat f, double a, double b, float& db, float& deg) {
    double d = a;
    double g = b;
    if (f == PairFormat::MA) {
        if (a < 0.0) {
            a = -a;
            b += 180.0;
            if (b > 180.0) b -= 360.0;
        }
        d = oracleDb(a);
        g = b;
    } else if (f == PairFormat::RI) {
        d = oracleDb(std::hypot(a, b));
        g = std::atan2(b, a) * 180.0 / kViewerPi;
    }
    db = static_cast<float>(d);
    deg = static_cast<float>(g);
    return std::isfinite(db) && std::isfinite(deg);
}

uint32_t bitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

const char* formatName(PairFormat f) {
    return f == PairFormat::DB ? "DB" : (f == PairFormat::MA ? "MA" : "RI");
}

// Counts the pairs whose stored floats (or fit) differ from the oracle's, converting them one
// by one and, four at a time, in runs with the widest and with the narrower instructions; the
// first few are reported.
int mismatches(PairFormat f, const std::vector<ParameterPair>& pairs) {
    const int n = static_cast<int>(pairs.size());
    std::vector<float> runDb(pairs.size()), runDeg(pairs.size());
    std::vector<char> runOk(pairs.size(), 1);
    int bad = 0;
    for (int way = 0; way < 3; ++way) {
        // A run stops at a pair the stores cannot hold; the next starts after it.
        for (int from = 0; way > 0 && from < n;) {
            const int k = pairsToDbDeg(f, pairs.data() + from, 1, n - from, runDb.data() + from,
                                       runDeg.data() + from, way == 1);
            if (k < 0) break;
            runOk[static_cast<size_t>(from + k)] = 0;
            from += k + 1;
        }
        for (size_t i = 0; i < pairs.size(); ++i) {
            const ParameterPair& p = pairs[i];
            float db = 0.0f, deg = 0.0f, wantDb = 0.0f, wantDeg = 0.0f;
            bool ok = way == 0 ? pairToDbDeg(f, p, db, deg) : runOk[i] != 0;
            if (way > 0) {
                db = runDb[i];
                deg = runDeg[i];
            }
            const bool want = oracle(f, p.a, p.b, wantDb, wantDeg);
            if (ok != want ||
                (want && (bitsOf(db) != bitsOf(wantDb) || bitsOf(deg) != bitsOf(wantDeg)))) {
                if (++bad <= 5)
                    ADD_FAILURE() << formatName(f) << " way " << way << " " << std::hexfloat << p.a
                                  << " " << p.b << ": " << db << " " << deg << ", the formula "
                                  << wantDb << " " << wantDeg;
            }
        }
        std::fill(runOk.begin(), runOk.end(), 1);
    }
    return bad;
}

// A double half-way between float x and the next one above it.
double halfWayAbove(float x) {
    return (static_cast<double>(x) +
            static_cast<double>(std::nextafter(x, std::numeric_limits<float>::infinity()))) /
           2.0;
}

TEST(PairConversion, EdgeCasesAsThePlainFormula) {
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double huge = std::numeric_limits<double>::max();
    const double values[] = {
        0.0,    -0.0,      tiny,  -tiny,  1e-310,    -3e-320, 0x1p-1022,   1e-300,      1e-160,
        1e-150, 1e-20,     1e-9,  0.5,    1.0,       -1.0,    1.0 + 1e-15, 1.0 - 1e-16, 0.999999,
        2.0,    10.0,      1e150, 1e160,  1e300,     1.7e308, huge,        -huge,       3.4e38,
        3.5e38, 179.99999, 180.0, -180.0, 180.00001, 359.9,   -1e39,       1e39};
    std::vector<ParameterPair> pairs;
    for (double a : values)
        for (double b : values) pairs.push_back({a, b});
    // Angles close to a half turn either way, and reflections of almost exactly one.
    for (double e : {1e-7, 1e-9, 1e-12, 1e-17, 1e-30, 0.0}) {
        for (double s : {1.0, -1.0}) {
            pairs.push_back({-1.0, s * e});
            pairs.push_back({-0.3, s * e});
            pairs.push_back({1.0, s * e});
            pairs.push_back({s * e, 1.0});
            pairs.push_back({s * e, -1.0});
        }
    }
    for (PairFormat f : {PairFormat::DB, PairFormat::MA, PairFormat::RI})
        EXPECT_EQ(mismatches(f, pairs), 0) << formatName(f);
}

// Pairs whose exact dB or angle lies on a half-way point between two floats, or a hair from
// it: only the plain formula can tell which way they round.
TEST(PairConversion, ValuesHalfWayBetweenTwoFloats) {
    std::vector<ParameterPair> ma, ri;
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<float> dbs(-120.0f, 40.0f);
    std::uniform_real_distribution<float> degs(-180.0f, 180.0f);
    for (int i = 0; i < 20000; ++i) {
        const double dbMid = halfWayAbove(dbs(rng));
        const double degMid = halfWayAbove(degs(rng));
        for (double hair : {0.0, 1e-13, -1e-13, 1e-11, -1e-11}) {
            const double m = std::pow(10.0, (dbMid + hair) / 20.0);
            const double angle = (degMid + hair) * kViewerPi / 180.0;
            ma.push_back({m, degMid});
            ri.push_back({m * std::cos(angle), m * std::sin(angle)});
        }
    }
    EXPECT_EQ(mismatches(PairFormat::MA, ma), 0);
    EXPECT_EQ(mismatches(PairFormat::RI, ri), 0);
}

TEST(PairConversion, ARandomSweepOfEveryFormat) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> decades(-12.0, 12.0);
    std::uniform_int_distribution<uint64_t> anyBits;
    std::vector<ParameterPair> pairs;
    for (int i = 0; i < 400000; ++i) {
        pairs.push_back({unit(rng), unit(rng)});  // reflections and gains as files hold them
        pairs.push_back(
            {unit(rng) * std::pow(10.0, decades(rng)), unit(rng) * std::pow(10.0, decades(rng))});
        // Any finite doubles at all.
        double a, b;
        const uint64_t ua = anyBits(rng), ub = anyBits(rng);
        std::memcpy(&a, &ua, sizeof a);
        std::memcpy(&b, &ub, sizeof b);
        if (std::isfinite(a) && std::isfinite(b)) pairs.push_back({a, b});
    }
    for (PairFormat f : {PairFormat::DB, PairFormat::MA, PairFormat::RI})
        EXPECT_EQ(mismatches(f, pairs), 0) << formatName(f);
}

// A run over one parameter of a many-port file takes every stride-th pair and nothing between.
TEST(PairConversion, ARunTakesEveryStridethPair) {
    constexpr size_t kStride = 3;
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (PairFormat f : {PairFormat::MA, PairFormat::RI}) {
        std::vector<ParameterPair> pairs(4001 * kStride, ParameterPair{0.25, -0.5});
        for (size_t i = 0; i < pairs.size(); i += kStride) pairs[i] = {unit(rng), unit(rng)};
        for (bool widest : {true, false}) {
            std::vector<float> db(4001), deg(4001);
            ASSERT_EQ(pairsToDbDeg(f, pairs.data(), kStride, 4001, db.data(), deg.data(), widest),
                      -1);
            int bad = 0;
            for (size_t k = 0; k < db.size(); ++k) {
                float wantDb = 0.0f, wantDeg = 0.0f;
                oracle(f, pairs[k * kStride].a, pairs[k * kStride].b, wantDb, wantDeg);
                bad += bitsOf(db[k]) != bitsOf(wantDb) || bitsOf(deg[k]) != bitsOf(wantDeg);
            }
            EXPECT_EQ(bad, 0) << formatName(f) << (widest ? " widest" : " narrower");
        }
    }
}

}  // namespace
