// A file's pairs in the stores' dB and degrees (see pair_conversion.h).
#include "shell/pair_conversion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

// Every function below taking or giving vectors of doubles is inlined into the converting
// loops, so no vector crosses a call whose convention the instruction set might change.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

constexpr double kPi = 3.1415926;  // the viewers' own value of pi, everywhere
constexpr double kZeroMagnitudeDb = -400.0;

// A magnitude in dB from a linear magnitude; an exact zero gives -400 dB.
double magnitudeToDb(double m) {
    if (m == 0.0) return kZeroMagnitudeDb;
    return 20.0 * std::log10(m);
}

// ---- single precision without the slow functions ----
//
// The stores hold single precision, 29 bits fewer than the double each value is first
// computed in. A quicker approximation v of that double d, known to lie within e of it, gives
// the same float wherever every double within e of v rounds to one float: then d does too.
// Where that is not certain (v too close to half-way between two floats, a zero or a
// subnormal float) the value is computed as before.

// The float every double within e of v rounds to, into out; false when there is none.
inline bool decidedFloat(double v, double e, float& out) {
    const float f = static_cast<float>(v);
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    const uint32_t biased = (bits >> 23) & 0xffu;
    if (biased == 0 || biased == 0xffu) return false;
    // The nearer of the two half-way points around f: half a unit in its last place,
    // 2^(biased - 151), or half that towards zero from a power of two, where the spacing of
    // the floats halves.
    const uint64_t half = static_cast<uint64_t>(biased - 151 + 1023) << 52;
    double room;
    std::memcpy(&room, &half, sizeof room);
    if ((bits & 0x7fffffu) == 0 && biased > 1) room *= 0.5;
    const double r = v - static_cast<double>(f);  // exact: v and f are this close
    if (std::fabs(r) + e >= room) return false;
    out = f;
    return true;
}

constexpr double kDbPerNeper2 = 4.3429448190325182765;  // 10 / ln 10: dB of a squared magnitude
constexpr double kDbPerNeper = 8.6858896380650365530;   // 20 / ln 10

// 20 log10 |m| through the natural logarithm, within 2^-45 (1 + |dB|) of 20 * log10(m) as the
// exact path computes it (its error at most a few units in the last place, as is this one's).
inline bool quickMagnitudeDb(double m, float& db) {
    const double x = std::fabs(m);
    if (!(x > 0x1p-1000 && x < 0x1p1000)) return false;
    const double v = std::log(x) * kDbPerNeper;
    return decidedFloat(v, 0x1p-45 * (1.0 + std::fabs(v)), db);
}

// 20 log10 hypot(a, b) from the squared magnitude: the same bound, the rounding of the square
// adding a few units of 2^-53 dB.
inline bool quickPairDb(double a, double b, float& db) {
    const double s = a * a + b * b;
    if (!(s > 0x1p-1000 && s < 0x1p1000)) return false;
    const double v = std::log(s) * kDbPerNeper2;
    return decidedFloat(v, 0x1p-45 * (1.0 + std::fabs(v)), db);
}

// atan x for |x| <= tan(pi/16) by its alternating series up to x^19: the first term left
// out, x^21 / 21 < 0.1990^21 / 21 < 2^-53, bounds the error. The terms are summed in a tree of
// pairs, each rounding adding a few units of 2^-53 |x|. T is a double, or a vector of them
// (each lane its own x).
template <typename T>
inline __attribute__((always_inline)) T atanSeries(T x) {
    const T z = x * x;
    const T z2 = z * z;
    const T z4 = z2 * z2;
    // atan x = x + x z (c0 + c1 z + ... + c8 z^8), ck = (-1)^(k + 1) / (2k + 3)
    const T p01 = -1.0 / 3 + z * (1.0 / 5);
    const T p23 = -1.0 / 7 + z * (1.0 / 9);
    const T p45 = -1.0 / 11 + z * (1.0 / 13);
    const T p67 = -1.0 / 15 + z * (1.0 / 17);
    const T p0to3 = p01 + z2 * p23;
    const T p4to7 = p45 + z2 * p67;
    const T p = p0to3 + z4 * (p4to7 + z4 * (-1.0 / 19));
    return x + x * (z * p);
}

constexpr double kDegreesPerRadian = 180.0 / kPi;

// The angles and tangents the arctangent is reduced by.
constexpr double kPiOver4 = 0.78539816339744830962;
constexpr double kPiOver2 = 1.57079632679489661923;
constexpr double kFullPi = 3.14159265358979323846;
constexpr double kPiOver8 = 0.39269908169872415481;
constexpr double kTanPiOver16 = 0.19891236737965800691;
constexpr double kTanPiOver8 = 0.41421356237309504880;
constexpr double kTan3PiOver16 = 0.66817863791929891999;

// atan2(b, a) * 180 / kPi as the exact path computes it, for a and b not zero, within
// 2^-40 + 2^-46 |degrees| of it (the series' bound and the roundings of the reduction, and
// the library's atan2 within a few units in the last place).
inline bool quickPairDeg(double a, double b, float& deg) {
    if (a == 0.0 || b == 0.0) return false;
    // The quadrant and octant of a point's angle change from point to point: each is taken
    // by a choice of values, not of paths.
    const double ax = std::fabs(a);
    const double ay = std::fabs(b);
    const bool steep = ay > ax;
    const double x = std::max(ax, ay);
    const double y = std::min(ax, ay);
    if (!(x > 0x1p-900 && x < 0x1p1000)) return false;  // t x and t y stay normal numbers
    // atan(y / x) for y <= x: the angle of the nearest c of 0, tan(pi/8) and 1, and the
    // series of the rest, atan((y - c x) / (x + c y)), whose argument is within tan(pi/16).
    const bool second = y > kTanPiOver16 * x;
    const bool third = y > kTan3PiOver16 * x;
    const double c = third ? 1.0 : (second ? kTanPiOver8 : 0.0);
    const double base = third ? kPiOver4 : (second ? kPiOver8 : 0.0);
    double r = base + atanSeries((y - c * x) / (x + c * y));
    r = (steep ? kPiOver2 : 0.0) + (steep ? -r : r);
    r = (a < 0.0 ? kFullPi : 0.0) + (a < 0.0 ? -r : r);
    const double v = std::copysign(r, b) * kDegreesPerRadian;
    return decidedFloat(v, 0x1p-40 + 0x1p-46 * std::fabs(v), deg);
}

// One pair of format F in dB and degrees (see pairToDbDeg): each value from its quick
// approximation where that decides its float, else as the formula gives it.
template <PairFormat F>
inline bool toDbDeg(const ParameterPair& pair, float& db, float& deg) {
    double a = pair.a;
    double b = pair.b;
    if (F == PairFormat::DB) {
        db = static_cast<float>(a);
        deg = static_cast<float>(b);
    } else if (F == PairFormat::MA) {
        if (a < 0.0) {  // a negative magnitude is the same number turned by 180 degrees
            a = -a;
            b += 180.0;
            if (b > 180.0) b -= 360.0;
        }
        if (!quickMagnitudeDb(a, db)) db = static_cast<float>(magnitudeToDb(a));
        deg = static_cast<float>(b);
    } else {
        if (!quickPairDb(a, b, db)) db = static_cast<float>(magnitudeToDb(std::hypot(a, b)));
        if (!quickPairDeg(a, b, deg)) deg = static_cast<float>(std::atan2(b, a) * 180.0 / kPi);
    }
    return std::isfinite(db) && std::isfinite(deg);
}

// ---- four pairs at a time ----
//
// The same approximations in vectors of four lanes, one pair in each, where the library's
// logarithm gives way to a series of the program's own with a bound of its own (vectorLog):
// times the dB per neper (at most 8.69) it stays below 2^-46.9 (1 + |dB|), within the bound
// that decides each dB value above. A group of four whose every value is decided is stored at
// once; any other group is converted pair by pair as above.

using V4d = double __attribute__((vector_size(32)));
using V4u = uint64_t __attribute__((vector_size(32)));
using V4l = int64_t __attribute__((vector_size(32)));
using V4f = float __attribute__((vector_size(16)));
using V4i = int32_t __attribute__((vector_size(16)));

#define VIEWER_VECTOR_INLINE inline __attribute__((always_inline))

VIEWER_VECTOR_INLINE V4d splat(double x) {
    return V4d{x, x, x, x};
}

VIEWER_VECTOR_INLINE V4d absOf(V4d x) {
    return reinterpret_cast<V4d>(reinterpret_cast<V4u>(x) & 0x7fffffffffffffffull);
}

// ln s for s within (2^-1000, 2^1000), within 2^-50 (1 + |ln s|) of it. s = 2^e m with m in
// [sqrt(1/2), sqrt(2)); ln m = 2 atanh t for t = (m - 1) / (m + 1), |t| <= 0.17158, summed
// up to t^17: the rest, 2 t^19 / 19 / (1 - t^2) < 2^-51.5, bounds the series' error. The
// quotient t is within two roundings of its value, moving ln m by at most 2^-53.5; e ln 2,
// the sum and the series' own roundings add a few units of 2^-53 (1 + |ln s|).
VIEWER_VECTOR_INLINE V4d vectorLog(V4d s) {
    constexpr double kSqrt2 = 1.41421356237309504880;
    constexpr double kLn2 = 0.69314718055994530942;
    const V4u bits = reinterpret_cast<V4u>(s);
    // The exponent e as a double: the integer e + 2^51 + 2^52 in a double's low bits is
    // exact, less the offset.
    const V4l e = reinterpret_cast<V4l>(bits >> 52) - 1023;
    V4d m = reinterpret_cast<V4d>((bits & 0x000fffffffffffffull) | 0x3ff0000000000000ull);
    const V4l upper = m > kSqrt2;  // all ones where m halves and e counts one more
    m = upper ? m * 0.5 : m;
    const V4l exponent = e - upper;
    const V4d ed = reinterpret_cast<V4d>(exponent + 0x4338000000000000ll) - 6755399441055744.0;
    const V4d t = (m - 1.0) / (m + 1.0);
    const V4d z = t * t;
    const V4d z2 = z * z;
    const V4d z4 = z2 * z2;
    // atanh t / t = 1 + z / 3 + z^2 / 5 + ... + z^8 / 17
    const V4d p01 = 1.0 + z * (1.0 / 3);
    const V4d p23 = 1.0 / 5 + z * (1.0 / 7);
    const V4d p45 = 1.0 / 9 + z * (1.0 / 11);
    const V4d p67 = 1.0 / 13 + z * (1.0 / 15);
    const V4d p0to3 = p01 + z2 * p23;
    const V4d p4to7 = p45 + z2 * p67;
    const V4d p = p0to3 + z4 * (p4to7 + z4 * (1.0 / 17));
    return ed * kLn2 + (t + t) * p;
}

// decidedFloat of each lane: the floats into out, and all ones in the lanes they decide.
VIEWER_VECTOR_INLINE V4l vectorDecided(V4d v, V4d e, V4f& out) {
    const V4f f = __builtin_convertvector(v, V4f);
    const V4i bits = reinterpret_cast<V4i>(f);
    const V4i biased = (bits >> 23) & 0xff;
    const V4l biased64 = __builtin_convertvector(biased, V4l);
    V4d room = reinterpret_cast<V4d>((biased64 + (1023 - 151)) << 52);
    const V4l halves = __builtin_convertvector(((bits & 0x7fffff) == 0) & (biased > 1), V4l);
    room = halves ? room * 0.5 : room;
    const V4d r = v - __builtin_convertvector(f, V4d);
    const V4l normal = __builtin_convertvector((biased != 0) & (biased != 0xff), V4l);
    out = f;
    return normal & (absOf(r) + e < room);
}

// quickPairDeg of each lane, its floats into deg and all ones where they are decided.
VIEWER_VECTOR_INLINE V4l vectorPairDeg(V4d a, V4d b, V4f& deg) {
    const V4d ax = absOf(a);
    const V4d ay = absOf(b);
    const V4l steep = ay > ax;
    const V4d x = steep ? ay : ax;
    const V4d y = steep ? ax : ay;
    const V4l inRange = (a != 0.0) & (b != 0.0) & (x > 0x1p-900) & (x < 0x1p1000);
    const V4l second = y > kTanPiOver16 * x;
    const V4l third = y > kTan3PiOver16 * x;
    const V4d c = third ? splat(1.0) : (second ? splat(kTanPiOver8) : splat(0.0));
    const V4d base = third ? splat(kPiOver4) : (second ? splat(kPiOver8) : splat(0.0));
    V4d r = base + atanSeries((y - c * x) / (x + c * y));
    r = (steep ? splat(kPiOver2) : splat(0.0)) + (steep ? -r : r);
    const V4l left = a < 0.0;
    r = (left ? splat(kFullPi) : splat(0.0)) + (left ? -r : r);
    constexpr uint64_t kSign = 0x8000000000000000ull;
    const V4d v = reinterpret_cast<V4d>((reinterpret_cast<V4u>(r) & ~kSign) |
                                        (reinterpret_cast<V4u>(b) & kSign)) *
                  kDegreesPerRadian;
    return inRange & vectorDecided(v, 0x1p-40 + 0x1p-46 * absOf(v), deg);
}

// Four pairs of format F (MA or RI) from p on, stride apart, into db[0..3] and deg[0..3];
// false, with nothing stored, unless every value is decided and finite.
template <PairFormat F>
VIEWER_VECTOR_INLINE bool fourPairs(const ParameterPair* p, size_t stride, float* db, float* deg) {
    V4d a = {p[0].a, p[stride].a, p[2 * stride].a, p[3 * stride].a};
    V4d b = {p[0].b, p[stride].b, p[2 * stride].b, p[3 * stride].b};
    V4f fdb;
    V4f fdeg;
    V4l ok;
    if (F == PairFormat::MA) {
        const V4l turned = a < 0.0;
        a = turned ? -a : a;
        b = turned ? b + 180.0 : b;
        b = (turned & (b > 180.0)) ? b - 360.0 : b;
        const V4l inRange = (a > 0x1p-1000) & (a < 0x1p1000);
        const V4d v = vectorLog(inRange ? a : splat(1.0)) * kDbPerNeper;
        ok = inRange & vectorDecided(v, 0x1p-45 * (1.0 + absOf(v)), fdb);
        fdeg = __builtin_convertvector(b, V4f);
        const V4i degBits = reinterpret_cast<V4i>(fdeg);
        ok &= __builtin_convertvector((degBits & 0x7f800000) != 0x7f800000, V4l);
    } else {
        const V4d s = a * a + b * b;
        const V4l inRange = (s > 0x1p-1000) & (s < 0x1p1000);
        const V4d v = vectorLog(inRange ? s : splat(1.0)) * kDbPerNeper2;
        ok = inRange & vectorDecided(v, 0x1p-45 * (1.0 + absOf(v)), fdb);
        ok &= vectorPairDeg(a, b, fdeg);
    }
    if ((ok[0] & ok[1] & ok[2] & ok[3]) == 0) return false;
    std::memcpy(db, &fdb, sizeof fdb);
    std::memcpy(deg, &fdeg, sizeof fdeg);
    return true;
}

template <PairFormat F>
VIEWER_VECTOR_INLINE int convertPairs(const ParameterPair* pairs, size_t stride, int n, float* db,
                                      float* deg) {
    int k = 0;
    if (F != PairFormat::DB) {
        for (; k + 4 <= n; k += 4) {
            if (fourPairs<F>(pairs + static_cast<size_t>(k) * stride, stride, db + k, deg + k))
                continue;
            for (int j = k; j < k + 4; ++j)
                if (!toDbDeg<F>(pairs[static_cast<size_t>(j) * stride], db[j], deg[j])) return j;
        }
    }
    for (; k < n; ++k)
        if (!toDbDeg<F>(pairs[static_cast<size_t>(k) * stride], db[k], deg[k])) return k;
    return -1;
}

template <PairFormat F>
__attribute__((target("avx2"))) int convertPairsAvx2(const ParameterPair* pairs, size_t stride,
                                                     int n, float* db, float* deg) {
    return convertPairs<F>(pairs, stride, n, db, deg);
}

template <PairFormat F>
int convertPairsPlain(const ParameterPair* pairs, size_t stride, int n, float* db, float* deg) {
    return convertPairs<F>(pairs, stride, n, db, deg);
}

template <PairFormat F>
int convertPairsOf(const ParameterPair* pairs, size_t stride, int n, float* db, float* deg,
                   bool widest) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (widest && avx2) return convertPairsAvx2<F>(pairs, stride, n, db, deg);
    return convertPairsPlain<F>(pairs, stride, n, db, deg);
}

}  // namespace

bool pairToDbDeg(PairFormat format, const ParameterPair& pair, float& db, float& deg) {
    switch (format) {
        case PairFormat::DB:
            return toDbDeg<PairFormat::DB>(pair, db, deg);
        case PairFormat::MA:
            return toDbDeg<PairFormat::MA>(pair, db, deg);
        case PairFormat::RI:
            break;
    }
    return toDbDeg<PairFormat::RI>(pair, db, deg);
}

int pairsToDbDeg(PairFormat format, const ParameterPair* pairs, size_t stride, int n, float* db,
                 float* deg, bool widest) {
    switch (format) {
        case PairFormat::DB:
            return convertPairsOf<PairFormat::DB>(pairs, stride, n, db, deg, widest);
        case PairFormat::MA:
            return convertPairsOf<PairFormat::MA>(pairs, stride, n, db, deg, widest);
        case PairFormat::RI:
            break;
    }
    return convertPairsOf<PairFormat::RI>(pairs, stride, n, db, deg, widest);
}
