// examplegen: computes the bundled example Touchstone files from circuit models.
//
// Run by hand after changing a model, from the top of the source tree:
//     cmake --build build --target examplegen && build/examplegen examples
// and commit what it writes. It writes five files into the given folder:
//   series_rlc.s1p        R 5 ohm, L 1 uH, C 1 nF in series; 1..10 MHz linear, 401 points,
//                         HZ, DB
//   capacitor_esr.s1p     C 10 nF with ESR 0.1 ohm and ESL 1 nH; 0.1..1000 MHz log, 801
//                         points, MHZ, MA
//   inductor_srf.s1p      L 100 nH with 0.5 ohm in series, 0.5 pF across; 1..3000 MHz log,
//                         1601 points, GHZ, RI
//   bandpass_filter.s2p   three-resonator band-pass, 100 MHz, 20 MHz wide; 50..150 MHz
//                         linear, 801 points, MHZ, RI
//   amplifier.s2p         transistor stage (admittance model with a transit delay);
//                         0.5..6 GHz linear, 401 points, GHZ, DB
// All against 50 ohms. Numbers are printed with 12 significant digits.
//
// Into the folder's more/ it writes the files beyond one- and two-port S-parameters:
//   quarter_wave_50_75.s2p  a 61.24 ohm line, a quarter wave at 1 GHz, between a 50 ohm and a
//                         75 ohm port (version 2, [Two-Port Data Order] 12_21, [Reference]
//                         50 75); 0.2..1.8 GHz linear, 401 points, GHZ, MA
//   tank_circuit.ts       L 1 uH || C 100 pF || R 1 kohm, as Z in ohms (version 2);
//                         5..30 MHz linear, 501 points, MHZ, RI
//   coil_z.s1p            L 2.2 uH with 1.5 ohm series loss and 2 pF across, as Z normalised
//                         to 50 ohm (version 1); 1..100 MHz log, 401 points, MHZ, MA
//   coupler_10db.s4p      coupled lines a quarter wave long at 1 GHz, even and odd mode
//                         impedances 72 and 36 ohm (a 10 dB coupler, nearly matched); port 1
//                         in, 2 through, 3 coupled, 4 isolated; 0.2..2 GHz linear, 401
//                         points, GHZ, DB
#include <cmath>
#include <complex>
#include <cstdio>
#include <string>

namespace {

using cd = std::complex<double>;
constexpr double kZ0 = 50.0;
const double kPi = std::acos(-1.0);

double sweepPoint(double f0, double f1, int n, int i, bool log) {
    const double t = static_cast<double>(i) / (n - 1);
    return log ? f0 * std::pow(f1 / f0, t) : f0 + (f1 - f0) * t;
}

// ---- the circuit models ----

cd seriesRlc(double f) {
    const double w = 2 * kPi * f;
    return cd(5.0, w * 1e-6 - 1.0 / (w * 1e-9));
}

cd capacitorEsr(double f) {
    const double w = 2 * kPi * f;
    return cd(0.1, w * 1e-9 - 1.0 / (w * 10e-9));
}

cd inductorSrf(double f) {
    const double w = 2 * kPi * f;
    const cd branch(0.5, w * 100e-9);
    const cd shunt(0.0, -1.0 / (w * 0.5e-12));
    return branch * shunt / (branch + shunt);
}

struct TwoPort {
    cd s11, s21, s12, s22;
};

// A cascade of ABCD matrices into S-parameters against kZ0.
struct Abcd {
    cd a, b, c, d;
};
Abcd operator*(const Abcd& x, const Abcd& y) {
    return {x.a * y.a + x.b * y.c, x.a * y.b + x.b * y.d, x.c * y.a + x.d * y.c,
            x.c * y.b + x.d * y.d};
}
TwoPort fromAbcd(const Abcd& m) {
    const cd den = m.a + m.b / kZ0 + m.c * kZ0 + m.d;
    return {(m.a + m.b / kZ0 - m.c * kZ0 - m.d) / den, 2.0 / den,
            2.0 * (m.a * m.d - m.b * m.c) / den, (-m.a + m.b / kZ0 - m.c * kZ0 + m.d) / den};
}

// Series resonators of 398 nH + 6.37 pF (1 ohm loss) at both ends, a shunt resonator of
// 7.96 nH || 318 pF in the middle: a third-order Butterworth band-pass at 100 MHz.
TwoPort bandpassFilter(double f) {
    const double w = 2 * kPi * f;
    const double ls = 397.887e-9, cs = 6.36620e-12, lp = 7.95775e-9, cp = 318.310e-12;
    const cd zs(1.0, w * ls - 1.0 / (w * cs));
    const cd yp(0.0, w * cp - 1.0 / (w * lp));
    const Abcd series{1.0, zs, 0.0, 1.0};
    const Abcd shunt{1.0, 0.0, yp, 1.0};
    return fromAbcd(series * shunt * series);
}

// A transistor stage as admittances: input 40 ohm || 0.3 pF, feedback 0.02 pF,
// transconductance 0.2 S delayed by 20 ps, output 200 ohm || 0.2 pF.
TwoPort amplifier(double f) {
    const double w = 2 * kPi * f;
    const double cf = 0.02e-12;
    const cd j(0.0, 1.0);
    const cd y11 = 1.0 / 40.0 + j * w * (0.3e-12 + cf);
    const cd y12 = -j * w * cf;
    const cd y21 = 0.2 * std::exp(-j * w * 20e-12) - j * w * cf;
    const cd y22 = 1.0 / 200.0 + j * w * (0.2e-12 + cf);
    const cd n11 = y11 * kZ0, n12 = y12 * kZ0, n21 = y21 * kZ0, n22 = y22 * kZ0;
    const cd den = (1.0 + n11) * (1.0 + n22) - n12 * n21;
    return {((1.0 - n11) * (1.0 + n22) + n12 * n21) / den, -2.0 * n21 / den, -2.0 * n12 / den,
            ((1.0 + n11) * (1.0 - n22) + n12 * n21) / den};
}

cd reflection(cd z) {
    return (z - kZ0) / (z + kZ0);
}

// ---- the models of more/ ----

// A lossless line of zc ohm, a quarter wave at 1 GHz, between ports of z1 and z2 ohm: its
// ABCD matrix into S-parameters with each port's own reference.
TwoPort quarterWave(double f) {
    const double zc = std::sqrt(50.0 * 75.0), z1 = 50.0, z2 = 75.0;
    const double theta = kPi / 2 * f / 1e9;
    const cd j(0.0, 1.0);
    const cd a = std::cos(theta), b = j * zc * std::sin(theta), c = j * std::sin(theta) / zc;
    const cd d = a;
    const cd den = a * z2 + b + c * z1 * z2 + d * z1;
    const double root = std::sqrt(z1 * z2);
    return {(a * z2 + b - c * z1 * z2 - d * z1) / den, 2.0 * root / den,
            2.0 * (a * d - b * c) * root / den, (-a * z2 + b - c * z1 * z2 + d * z1) / den};
}

cd tankCircuit(double f) {
    const double w = 2 * kPi * f;
    const cd y = 1.0 / 1000.0 + cd(0.0, w * 100e-12) + 1.0 / cd(0.0, w * 1e-6);
    return 1.0 / y;
}

cd coilZ(double f) {
    const double w = 2 * kPi * f;
    const cd branch(1.5, w * 2.2e-6);
    const cd shunt(0.0, -1.0 / (w * 2e-12));
    return branch * shunt / (branch + shunt);
}

// A coupled-line section by its even and odd modes, each a line of its own impedance between
// 50 ohm ports: reflection and transmission of each mode.
struct Coupler {
    cd match, through, coupled, isolated;
};
Coupler coupler(double f) {
    const double theta = kPi / 2 * f / 1e9;
    auto mode = [&](double zm, cd& gamma, cd& t) {
        const cd j(0.0, 1.0);
        const double r = zm / kZ0;
        const cd den = 2.0 * std::cos(theta) + j * (r + 1.0 / r) * std::sin(theta);
        gamma = j * (r - 1.0 / r) * std::sin(theta) / den;
        t = 2.0 / den;
    };
    cd ge, te, go, to;
    mode(72.0, ge, te);
    mode(36.0, go, to);
    return {(ge + go) / 2.0, (te + to) / 2.0, (ge - go) / 2.0, (te - to) / 2.0};
}

// ---- writing ----

enum class Fmt { DB, MA, RI };

void pair(std::FILE* out, cd s, Fmt fmt) {
    if (fmt == Fmt::RI) {
        std::fprintf(out, " %.12g %.12g", s.real(), s.imag());
    } else {
        const double deg = std::arg(s) * 180.0 / kPi;
        const double mag = fmt == Fmt::DB ? 20.0 * std::log10(std::abs(s)) : std::abs(s);
        std::fprintf(out, " %.12g %.12g", mag, deg);
    }
}

struct FileSpec {
    const char* name;
    const char* what;
    const char* unit;
    double unitHz;
    Fmt fmt;
    double f0, f1;  // hertz
    int points;
    bool log;
    // The lines between the comments and the data: by default the version 1 option line.
    std::string header = "";
};

const char* fmtName(Fmt f) {
    return f == Fmt::DB ? "DB" : f == Fmt::MA ? "MA" : "RI";
}

template <typename Model>
bool writeFile(const std::string& dir, const FileSpec& recipe, Model model) {
    const std::string path = dir + "/" + recipe.name;
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    std::fprintf(out, "! %s\n", recipe.what);
    std::fprintf(out, "! computed from the circuit model, %d points, %s sweep\n", recipe.points,
                 recipe.log ? "logarithmic" : "linear");
    if (recipe.header.empty())
        std::fprintf(out, "# %s S %s R 50\n", recipe.unit, fmtName(recipe.fmt));
    else
        std::fputs(recipe.header.c_str(), out);
    for (int i = 0; i < recipe.points; ++i) {
        const double f = sweepPoint(recipe.f0, recipe.f1, recipe.points, i, recipe.log);
        std::fprintf(out, "%.12g", f / recipe.unitHz);
        model(out, f, recipe.fmt);
        std::fprintf(out, "\n");
    }
    if (!recipe.header.empty() && recipe.header[0] == '[') std::fprintf(out, "[End]\n");
    std::fclose(out);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    auto onePort = [](cd (*z)(double)) {
        return [z](std::FILE* out, double f, Fmt fmt) { pair(out, reflection(z(f)), fmt); };
    };
    auto twoPort = [](TwoPort (*m)(double)) {
        return [m](std::FILE* out, double f, Fmt fmt) {
            const TwoPort s = m(f);
            pair(out, s.s11, fmt);
            pair(out, s.s21, fmt);
            pair(out, s.s12, fmt);
            pair(out, s.s22, fmt);
        };
    };
    bool ok = true;
    ok &= writeFile(dir,
                    {"series_rlc.s1p", "series RLC: R 5 ohm, L 1 uH, C 1 nF", "HZ", 1.0, Fmt::DB,
                     1e6, 10e6, 401, false},
                    onePort(seriesRlc));
    ok &= writeFile(dir,
                    {"capacitor_esr.s1p", "capacitor 10 nF with ESR 0.1 ohm and ESL 1 nH", "MHZ",
                     1e6, Fmt::MA, 0.1e6, 1000e6, 801, true},
                    onePort(capacitorEsr));
    ok &= writeFile(dir,
                    {"inductor_srf.s1p",
                     "inductor 100 nH, 0.5 ohm series loss, 0.5 pF across (self-resonance 712 MHz)",
                     "GHZ", 1e9, Fmt::RI, 1e6, 3000e6, 1601, true},
                    onePort(inductorSrf));
    ok &= writeFile(
        dir,
        {"bandpass_filter.s2p", "band-pass filter, three resonators, 100 MHz centre, 20 MHz wide",
         "MHZ", 1e6, Fmt::RI, 50e6, 150e6, 801, false},
        twoPort(bandpassFilter));
    ok &= writeFile(dir,
                    {"amplifier.s2p", "amplifier stage, 0.2 S with 20 ps transit delay", "GHZ", 1e9,
                     Fmt::DB, 0.5e9, 6e9, 401, false},
                    twoPort(amplifier));

    const std::string more = dir + "/more";
    ok &= writeFile(more,
                    {"quarter_wave_50_75.s2p",
                     "a 61.24 ohm line, a quarter wave at 1 GHz, from a 50 ohm to a 75 ohm port",
                     "GHZ", 1e9, Fmt::MA, 0.2e9, 1.8e9, 401, false,
                     "[Version] 2.0\n# GHZ S MA R 50\n[Number of Ports] 2\n"
                     "[Two-Port Data Order] 12_21\n[Number of Frequencies] 401\n"
                     "[Reference] 50 75\n[Network Data]\n"},
                    [](std::FILE* out, double f, Fmt fmt) {
                        const TwoPort s = quarterWave(f);
                        pair(out, s.s11, fmt);
                        pair(out, s.s12, fmt);
                        pair(out, s.s21, fmt);
                        pair(out, s.s22, fmt);
                    });
    ok &= writeFile(more,
                    {"tank_circuit.ts", "tank circuit: L 1 uH || C 100 pF || R 1 kohm, Z in ohms",
                     "MHZ", 1e6, Fmt::RI, 5e6, 30e6, 501, false,
                     "[Version] 2.0\n# MHZ Z RI R 50\n[Number of Ports] 1\n"
                     "[Number of Frequencies] 501\n[Network Data]\n"},
                    [](std::FILE* out, double f, Fmt fmt) { pair(out, tankCircuit(f), fmt); });
    ok &= writeFile(
        more,
        {"coil_z.s1p", "coil 2.2 uH, 1.5 ohm series loss, 2 pF across; Z normalised to 50 ohm",
         "MHZ", 1e6, Fmt::MA, 1e6, 100e6, 401, true, "# MHZ Z MA R 50\n"},
        [](std::FILE* out, double f, Fmt fmt) { pair(out, coilZ(f) / kZ0, fmt); });
    ok &= writeFile(more,
                    {"coupler_10db.s4p",
                     "coupled-line coupler, 10 dB, quarter wave at 1 GHz; even 72 ohm, odd 36 ohm",
                     "GHZ", 1e9, Fmt::DB, 0.2e9, 2e9, 401, false},
                    [](std::FILE* out, double f, Fmt fmt) {
                        const Coupler c = coupler(f);
                        // Row by row: each port's match, through, coupled and isolated partner.
                        const cd rows[4][4] = {{c.match, c.through, c.coupled, c.isolated},
                                               {c.through, c.match, c.isolated, c.coupled},
                                               {c.coupled, c.isolated, c.match, c.through},
                                               {c.isolated, c.coupled, c.through, c.match}};
                        for (int r = 0; r < 4; ++r) {
                            if (r > 0) std::fprintf(out, "\n");
                            for (int k = 0; k < 4; ++k) pair(out, rows[r][k], fmt);
                        }
                    });
    return ok ? 0 : 1;
}
