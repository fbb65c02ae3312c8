// The -3 dB band read between the points: after b the note gives the bandwidth found where the
// gain crosses 3 dB under its peak, taken linearly between the points around each crossing,
// and the Q of the band. Checked on series resonators between two 50 ohm ports, whose exact
// band the circuit gives: s21 = 2 Z0 / (2 Z0 + R + j (w L - 1 / (w C))) falls to half power
// where the reactance equals the loop's resistance 2 Z0 + R, so the crossings' difference is
// (2 Z0 + R) / (2 pi L), their geometric mean the resonance 1 / (2 pi sqrt(L C)).
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "apps/programs.h"
#include "tests/shell_replay.h"

namespace {

using namespace shelltest;

constexpr double kPi = 3.14159265358979323846;
constexpr double kZ0 = 50.0;

struct Resonator {
    double f0, q;  // resonance and loaded Q
    double inductance() const { return q * 2 * kZ0 / (2 * kPi * f0); }
    double capacitance() const {
        const double w = 2 * kPi * f0;
        return 1 / (w * w * inductance());
    }
    double bandwidth() const { return 2 * kZ0 / (2 * kPi * inductance()); }
    std::complex<double> s21(double f) const {
        const double w = 2 * kPi * f;
        const std::complex<double> z(0.0, w * inductance() - 1 / (w * capacitance()));
        return 2 * kZ0 / (2 * kZ0 + z);
    }
};

// The resonator's sweep over three of its bandwidths around the resonance, s21 in dB and
// degrees.
void writeResonator(const TempDir& dir, const Resonator& r, int points) {
    std::ofstream out(dir.file("resonator.s2p"), std::ios::binary);
    out << "# HZ S DB R 50\n";
    const double lo = r.f0 - 1.5 * r.bandwidth(), hi = r.f0 + 1.5 * r.bandwidth();
    char line[256];
    for (int k = 0; k < points; ++k) {
        const double f = lo + (hi - lo) * k / (points - 1);
        const std::complex<double> s = r.s21(f);
        std::snprintf(line, sizeof line, "%.6f -20 0 %.9f %.6f -40 0 -20 0\n", f,
                      20 * std::log10(std::abs(s)), std::arg(s) * 180 / kPi);
        out << line;
    }
}

double numberAfter(const std::string& text, const char* head) {
    if (text.rfind(head, 0) != 0) return NAN;
    return std::strtod(text.c_str() + std::string(head).size(), nullptr);
}

TEST(BandInterpolation, ResonatorsOfKnownBandwidth) {
    for (const double q : {5.0, 50.0, 500.0}) {
        for (const int points : {201, 1601}) {
            const Resonator res{100e6, q};
            TempDir dir;
            writeResonator(dir, res, points);
            const std::string script = "wait 100\n" + click(520, 24) + "wait 60\n" +
                                       moveTo(400, 400) + "key b\nwait 60\n" + snapAs("band") +
                                       "key Escape\nwait 50\n";
            const ReplayRun r = run(transviewProgram(), dir, script);
            EXPECT_EQ(r.exitStatus, 0) << r.error;
            const ReplaySnap* s = snap(r, "band");
            ASSERT_TRUE(s);
            const std::string bw = stateText(*s, "markerNote1");
            const std::string qText = stateText(*s, "markerNote2");
            const std::string what = "Q " + std::to_string(q) + ", " + std::to_string(points);
            EXPECT_NEAR(numberAfter(bw, "BW "), res.bandwidth(), 0.005 * res.bandwidth())
                << what << ": " << bw;
            EXPECT_NE(bw.find(" Hz"), std::string::npos) << bw;
            EXPECT_NEAR(numberAfter(qText, "Q "), q, 0.005 * q) << what << ": " << qText;
            // Four significant digits.
            const size_t point = qText.find('.');
            ASSERT_NE(point, std::string::npos) << qText;
            EXPECT_EQ(qText.size() - 2 - 1, 4u) << qText;
            // The markers still stand on the points: the first ones 3 dB under the peak.
            const int lower = static_cast<int>(state(*s, "marker1Index"));
            const int upper = static_cast<int>(state(*s, "marker2Index"));
            EXPECT_LT(lower, (points - 1) / 2) << what;
            EXPECT_GT(upper, (points - 1) / 2) << what;
        }
    }
}

}  // namespace
