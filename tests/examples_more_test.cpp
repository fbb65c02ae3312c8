// The example files of examples/more/ in both programs: each shows, at its markers, the values
// of the circuit it was computed from (worked out here again from the circuit, independently
// of the example generator and of the viewers' arithmetic); the "Parameter:" field of a
// four-port file steps through its choices and names them in the title and the readout; and a
// version 2 copy of each bundled two-port example shows the pixels of the version 1 file.
#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "tests/shell_replay.h"
#include "tests/support/load.h"

namespace {

using namespace shelltest;
using cd = std::complex<double>;

const double kTwoPi = 2.0 * std::acos(-1.0);
constexpr int kParamY = 376;  // the "Parameter:" row
constexpr int kPanelX = 900;

// The folder of the more/ examples, copied so that the chooser lists them alone.
struct MoreFiles {
    MoreFiles() {
        for (const char* n :
             {"coil_z.s1p", "coupler_10db.s4p", "quarter_wave_50_75.s2p", "tank_circuit.ts"})
            std::ofstream(dir.file(n), std::ios::binary)
                << support::exampleBytes(std::string("more/") + n);
    }
    TempDir dir;
};

// The chooser rows of the files, in the order both programs list them.
std::string pickRow(int row) {
    return "wait 100\n" + click(520, 16 * row + 8) + "wait 60\n" + moveTo(500, 400);
}
std::string pressParameter(int button = 1) {
    return click(kPanelX, kParamY, button) + moveTo(500, 400);
}
std::string finish() {
    return "key Escape\nwait 50\n";
}

// A readout row as numbers: the marker's frequency and its two values.
struct Readout {
    double hz = 0, left = 0, right = 0;
};
Readout readout(const ReplaySnap& s, int row) {
    Readout r;
    std::string text = cells(s, row, 13, 56);
    for (char& c : text)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-')) c = ' ';
    std::istringstream in(text);
    in >> r.hz >> r.left >> r.right;
    return r;
}

void expectClose(double got, double want, double absolute, const char* what) {
    EXPECT_NEAR(got, want, absolute + 1e-4 * std::fabs(want)) << what;
}

double argDeg(cd z) {
    return std::arg(z) * 360.0 / kTwoPi;
}
double dB(cd s) {
    return 20.0 * std::log10(std::abs(s));
}

// ---- the circuits ----

cd tank(double f) {
    const double w = kTwoPi * f;
    return 1.0 / (cd(1e-3, w * 100e-12) + 1.0 / cd(0.0, w * 1e-6));
}
cd coil(double f) {
    const double w = kTwoPi * f;
    const cd branch(1.5, w * 2.2e-6), shunt(0.0, -1.0 / (w * 2e-12));
    return 1.0 / (1.0 / branch + 1.0 / shunt);
}
// The impedance into one end of a lossless line of zc ohm and the given electrical length,
// its other end loaded by zl.
cd lineInput(double zc, double theta, double zl) {
    const cd t(0.0, std::tan(theta));
    return zc * (zl + zc * t) / (zc + zl * t);
}
double quarterTheta(double f) {
    return kTwoPi / 4 * f / 1e9;
}
// The transmission of that line from a 50 ohm port to a 75 ohm one: the voltage across the
// load over the incident wave, in power waves.
cd quarterS21(double f) {
    const double zc = std::sqrt(50.0 * 75.0), theta = quarterTheta(f);
    const cd zin = lineInput(zc, theta, 75.0);
    const cd v1 = zin / (zin + 50.0);  // per volt of the source, behind 50 ohm
    // Along the line: V(x) = V+ (e^-jbx + G e^jbx), G the load's reflection on zc.
    const double g = (75.0 - zc) / (75.0 + zc);
    const cd j(0.0, 1.0);
    const cd v2 = v1 * (1.0 + g) / (std::exp(j * theta) + g * std::exp(-j * theta));
    return v2 / std::sqrt(75.0) / (1.0 / (2.0 * std::sqrt(50.0)));
}
// Each even and odd mode of the coupled lines, a line of its own impedance between 50 ohm
// ports: S21 of the through port and S31 of the coupled one are the modes' half sum and
// difference; so are S41 of the isolated port (of the transmissions) and each port's own
// reflection (of the reflections).
void coupler(double f, cd& through, cd& coupled, cd* reflected = nullptr, cd* isolated = nullptr) {
    const double theta = quarterTheta(f);
    auto mode = [&](double zm, cd& g, cd& t) {
        // A line of zm between 50 ohm ends: input impedance, then its reflection; its
        // transmission from the voltage at the far end.
        const cd zin = lineInput(zm, theta, 50.0);
        g = (zin - 50.0) / (zin + 50.0);
        const double gl = (50.0 - zm) / (50.0 + zm);
        const cd j(0.0, 1.0);
        const cd v1 = zin / (zin + 50.0);
        const cd v2 = v1 * (1.0 + gl) / (std::exp(j * theta) + gl * std::exp(-j * theta));
        t = 2.0 * v2;
    };
    cd ge, te, go, to;
    mode(72.0, ge, te);
    mode(36.0, go, to);
    through = (te + to) / 2.0;
    coupled = (ge - go) / 2.0;
    if (reflected) *reflected = (ge + go) / 2.0;
    if (isolated) *isolated = (te - to) / 2.0;
}

// ---- the values at the markers ----

TEST(MoreExamples, ImpedanceFilesShowTheirCircuitsImpedanceInReflview) {
    // Rows 1 and 4: coil_z.s1p (normalised to 50 ohm, version 1), tank_circuit.ts (ohms,
    // version 2). Mode 0 shows |z| and arg(z), mode 1 R and X.
    MoreFiles m;
    struct Case {
        int row;
        cd (*z)(double);
    };
    for (const Case& c : {Case{1, coil}, Case{4, tank}}) {
        SCOPED_TRACE(c.row);
        const ReplayRun r = run(reflviewProgram(), m.dir,
                                pickRow(c.row) + snapAs("z") + click(kPanelX, 20) +
                                    moveTo(500, 400) + snapAs("rx") + finish());
        ASSERT_TRUE(snap(r, "z") && snap(r, "rx"));
        for (int row : {45, 46}) {
            const Readout z = readout(*snap(r, "z"), row);
            const Readout rx = readout(*snap(r, "rx"), row);
            ASSERT_GT(z.hz, 0);
            const cd want = c.z(z.hz);
            expectClose(z.left, std::abs(want), 0.002, "|z|");
            expectClose(z.right, argDeg(want), 0.002, "arg z");
            expectClose(rx.left, want.real(), 0.002, "R");
            expectClose(rx.right, want.imag(), 0.002, "X");
        }
    }
}

TEST(MoreExamples, EachPortsReflectionTakesItsOwnReference) {
    // quarter_wave_50_75.s2p (row 3): s11 is the line loaded by 75 ohm seen from the 50 ohm
    // port, s22 the line loaded by 50 ohm seen from the 75 ohm port; each impedance comes
    // from its port's own reference.
    MoreFiles m;
    const ReplayRun r =
        run(reflviewProgram(), m.dir,
            pickRow(3) + snapAs("s11") + pressParameter() + snapAs("s22") + finish());
    ASSERT_TRUE(snap(r, "s11") && snap(r, "s22"));
    EXPECT_EQ(cells(*snap(r, "s22"), 24, 113, 14), " s22 (output) ");
    const double zc = std::sqrt(50.0 * 75.0);
    for (int row : {45, 46}) {
        const Readout a = readout(*snap(r, "s11"), row);
        const cd z1 = lineInput(zc, quarterTheta(a.hz), 75.0);
        expectClose(a.left, std::abs(z1), 0.002, "|z| at port 1");
        expectClose(a.right, argDeg(z1), 0.002, "arg z at port 1");
        const Readout b = readout(*snap(r, "s22"), row);
        const cd z2 = lineInput(zc, quarterTheta(b.hz), 50.0);
        expectClose(b.left, std::abs(z2), 0.002, "|z| at port 2");
        expectClose(b.right, argDeg(z2), 0.002, "arg z at port 2");
    }
}

TEST(MoreExamples, TransmissionOfTheLineAndTheCouplerInTransview) {
    MoreFiles m;
    {
        // The quarter-wave line: s21 as the file gives it (between its ports' references).
        // transview does not list the one-port files: the line is its second row.
        const ReplayRun r = run(transviewProgram(), m.dir, pickRow(2) + snapAs("s21") + finish());
        ASSERT_TRUE(snap(r, "s21"));
        for (int row : {45, 46}) {
            const Readout a = readout(*snap(r, "s21"), row);
            const cd s21 = quarterS21(a.hz);
            expectClose(a.left, dB(s21), 2e-5, "gain dB");
            expectClose(a.right, argDeg(s21), 2e-5, "phase");
        }
    }
    {
        // The coupler: s21 through, two choices on s31 coupled.
        const ReplayRun r = run(transviewProgram(), m.dir,
                                pickRow(1) + snapAs("s21") + pressParameter() + pressParameter() +
                                    snapAs("s31") + finish());
        ASSERT_TRUE(snap(r, "s21") && snap(r, "s31"));
        EXPECT_EQ(cells(*snap(r, "s31"), 24, 113, 14), " s31          ");
        for (int row : {45, 46}) {
            const Readout a = readout(*snap(r, "s21"), row);
            const Readout b = readout(*snap(r, "s31"), row);
            cd through, coupled;
            coupler(a.hz, through, coupled);
            expectClose(a.left, dB(through), 2e-5, "through dB");
            expectClose(a.right, argDeg(through), 2e-5, "through phase");
            coupler(b.hz, through, coupled);
            expectClose(b.left, dB(coupled), 2e-5, "coupled dB");
            expectClose(b.right, argDeg(coupled), 2e-5, "coupled phase");
        }
    }
}

TEST(MoreExamples, TheCouplersReflectionsInReflviewAndTheRestOfItsTransmissions) {
    MoreFiles m;
    {
        // Every port of the symmetric coupler sees the same impedance, its 50 ohm reference
        // ended by the reflection of the two modes.
        const ReplayRun r = run(reflviewProgram(), m.dir,
                                pickRow(2) + snapAs("s11") + pressParameter() + pressParameter() +
                                    snapAs("s33") + finish());
        ASSERT_TRUE(snap(r, "s11") && snap(r, "s33"));
        EXPECT_EQ(cells(*snap(r, "s33"), 24, 113, 14), " s33          ");
        for (const char* name : {"s11", "s33"}) {
            SCOPED_TRACE(name);
            for (int row : {45, 46}) {
                const Readout a = readout(*snap(r, name), row);
                ASSERT_GT(a.hz, 0);
                cd through, coupled, reflected;
                coupler(a.hz, through, coupled, &reflected);
                const cd z = 50.0 * (1.0 + reflected) / (1.0 - reflected);
                expectClose(a.left, std::abs(z), 0.002, "|z|");
                expectClose(a.right, argDeg(z), 0.002, "arg z");
            }
        }
    }
    {
        // transview: s12 the through path back, s41 and s14 the isolated port; the
        // quarter-wave line's reverse s12 is its forward s21.
        // Rows of transview, which does not list the one-port files: coupler 1, line 2.
        std::string script = pickRow(1) + pressParameter() + snapAs("s12");
        for (int k = 0; k < 5; ++k) script += pressParameter();
        script += snapAs("s41") + pressParameter() + snapAs("s14") + click(kPanelX, 632) +
                  "wait 100\n" + pickRow(2) + pressParameter() + snapAs("lineS12") + finish();
        const ReplayRun r = run(transviewProgram(), m.dir, script);
        for (const char* name : {"s12", "s41", "s14", "lineS12"}) ASSERT_TRUE(snap(r, name));
        EXPECT_EQ(cells(*snap(r, "s12"), 24, 113, 14), " s12          ");
        EXPECT_EQ(cells(*snap(r, "s41"), 24, 113, 14), " s41          ");
        EXPECT_EQ(cells(*snap(r, "s14"), 24, 113, 14), " s14          ");
        for (int row : {45, 46}) {
            const Readout back = readout(*snap(r, "s12"), row);
            cd through, coupled, reflected, isolated;
            coupler(back.hz, through, coupled, &reflected, &isolated);
            expectClose(back.left, dB(through), 2e-5, "through back dB");
            expectClose(back.right, argDeg(through), 2e-5, "through back phase");
            for (const char* name : {"s41", "s14"}) {
                const Readout a = readout(*snap(r, name), row);
                coupler(a.hz, through, coupled, &reflected, &isolated);
                expectClose(a.left, dB(isolated), 2e-5, "isolation dB");
                expectClose(a.right, argDeg(isolated), 2e-5, "isolation phase");
            }
            const Readout line = readout(*snap(r, "lineS12"), row);
            const cd s12 = quarterS21(line.hz);
            expectClose(line.left, dB(s12), 2e-5, "line's reverse gain dB");
            expectClose(line.right, argDeg(s12), 2e-5, "line's reverse phase");
        }
    }
}

// ---- the field of a four-port file ----

TEST(MoreExamples, TheParameterFieldOfAFourPortFile) {
    MoreFiles m;
    const std::vector<std::string> refl = {"s11", "s22", "s33", "s44", "s11 & s22", "s33 & s44"};
    const std::vector<std::string> trans = {
        "s21",       "s12",       "s31",       "s13",       "s32",       "s23",
        "s41",       "s14",       "s42",       "s24",       "s43",       "s34",
        "s21 & s12", "s31 & s13", "s32 & s23", "s41 & s14", "s42 & s24", "s43 & s34"};
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        SCOPED_TRACE(p->name);
        const bool isRefl = p == &reflviewProgram();
        const int count = isRefl ? 6 : 18;
        // The coupler's row and the line's: transview does not list the one-port coil.
        const int coupler = isRefl ? 2 : 1;
        // Every choice forward, once round and one more; then back past the first.
        std::string script = pickRow(coupler);
        for (int i = 0; i <= count; ++i) {
            script += moveTo(kPanelX, kParamY) + snapAs("f" + std::to_string(i)) + pressParameter();
        }
        script += pressParameter(2) + pressParameter(2) + pressParameter(2) + snapAs("back");
        // Another file and this one again: the four-port file starts at its first choice.
        script += click(kPanelX, 632) + "wait 100\n" + pickRow(coupler + 1) + snapAs("two") +
                  click(kPanelX, 632) + "wait 100\n" + pickRow(coupler) + snapAs("again") +
                  finish();
        const ReplayRun r = run(*p, m.dir, script);
        EXPECT_EQ(r.exitStatus, 0) << r.error;
        for (int i = 0; i <= count; ++i) {
            const ReplaySnap* s = snap(r, "f" + std::to_string(i));
            ASSERT_TRUE(s) << i;
            const int k = i % count;
            const std::string shown = isRefl ? refl[k] : trans[k];
            // The field's 14 cells; the title's 25, centred; the readout the first name.
            std::string field = " " + shown;
            field.resize(14, ' ');
            const std::string t = shown + " of 4 ports";
            std::string title = std::string((25 - t.size()) / 2, ' ') + t;
            title.resize(25, ' ');
            const std::string name = shown.substr(0, 3);
            EXPECT_EQ(cells(*s, 24, 113, 14), field) << i;
            EXPECT_EQ(cells(*s, 1, 103, 25), title) << i;
            for (int row = 45; row <= 47; ++row) EXPECT_EQ(cells(*s, row, 67, 3), name) << i;
            EXPECT_EQ(state(*s, "portChoice"), k + 1);
            EXPECT_EQ(state(*s, "paramChoice"), k >= count - (isRefl ? 2 : 6) ? 3 : 1);
        }
        // Back from choice 2 three times: 1, the last, the one before it.
        ASSERT_TRUE(snap(r, "back"));
        EXPECT_EQ(state(*snap(r, "back"), "portChoice"), count - 1);
        // A two-port file has its own three choices and titles again, and no names.
        ASSERT_TRUE(snap(r, "two") && snap(r, "again"));
        EXPECT_EQ(state(*snap(r, "two"), "portCount"), 2);
        EXPECT_EQ(cells(*snap(r, "two"), 45, 67, 3), "   ");
        EXPECT_EQ(cells(*snap(r, "two"), 1, 103, 25).find("ports"), std::string::npos);
        EXPECT_EQ(state(*snap(r, "again"), "portChoice"), 1);
        EXPECT_EQ(state(*snap(r, "again"), "paramChoice"), 1);
    }
}

TEST(MoreExamples, TransviewRefusesAOnePortFileWithItsReason) {
    // The version 1 .s1p file and the version 2 .ts one: not on transview's list, but given on
    // the command line (or dropped on the window) they are refused with the reason.
    MoreFiles m;
    for (const char* name : {"coil_z.s1p", "tank_circuit.ts"}) {
        SCOPED_TRACE(name);
        ReplayOptions options;
        options.start.path = name;
        const ReplayRun r = replayScript(
            transviewProgram(), m.dir.path(),
            "wait 900\n" + snapAs("refused") + "key Escape\nwait 200\nkey Escape\nwait 200\n", "",
            options);
        ASSERT_TRUE(snap(r, "refused"));
        EXPECT_EQ(cells(*snap(r, "refused"), 5, 5, 37), " error : the file is not compatible  ");
        EXPECT_EQ(cells(*snap(r, "refused"), 6, 5, 46),
                  " a one-port file has no transmission to show  ");
    }
}

// ---- version 2 copies of the bundled two-port examples ----

// The data lines of a version 1 two-port file as their words: f S11 S21 S12 S22.
std::vector<std::vector<std::string>> dataWords(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '!' || line[0] == '#') continue;
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string x; words >> x;) w.push_back(x);
        if (w.size() == 9) rows.push_back(w);
    }
    return rows;
}

// The same numbers, word for word, as a version 2 file of the given matrix format; the Full
// copy wraps each point after its first two pairs.
std::string version2Copy(const std::string& v1, const std::string& matrix) {
    std::istringstream in(v1);
    std::string option;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] == '#') option = line;
    const auto rows = dataWords(v1);
    std::string t = "! a version 2 copy\n[Version] 2.0\n" + option +
                    "\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n[Number of Frequencies] " +
                    std::to_string(rows.size()) + "\n[Matrix Format] " + matrix +
                    "\n[Network Data]\n";
    for (const auto& w : rows) {
        const std::string s11 = w[1] + " " + w[2], s21 = w[3] + " " + w[4];
        const std::string s12 = w[5] + " " + w[6], s22 = w[7] + " " + w[8];
        if (matrix == "Full") t += w[0] + " " + s11 + " " + s12 + "\n  " + s21 + " " + s22 + "\n";
        if (matrix == "Lower") t += w[0] + " " + s11 + " " + s21 + " " + s22 + "\n";
        if (matrix == "Upper") t += w[0] + " " + s11 + " " + s12 + " " + s22 + "\n";
    }
    return t + "[End]\n";
}

TEST(MoreExamples, VersionTwoCopiesOfTheTwoPortExamplesShowTheSamePixels) {
    // Every display mode and parameter choice; the reciprocal filter also as its lower and
    // upper half.
    struct Case {
        const char* example;
        std::vector<std::string> matrices;
    };
    const Case cases[] = {{"amplifier.s2p", {"Full"}},
                          {"bandpass_filter.s2p", {"Full", "Lower", "Upper"}}};
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        std::string script = "wait 100\n" + click(520, 24) + "wait 60\n" + moveTo(500, 400);
        for (int mode = 0; mode < p->modeCount; ++mode) {
            for (int choice = 1; choice <= 3; ++choice)
                script += snapAs("m" + std::to_string(mode) + "c" + std::to_string(choice)) +
                          pressParameter();
            script += click(kPanelX, 20) + moveTo(500, 400);
        }
        script += finish();
        for (const Case& c : cases) {
            const std::string v1 = support::exampleBytes(c.example);
            TempDir original;
            std::ofstream(original.file(c.example), std::ios::binary) << v1;
            const ReplayRun want = run(*p, original, script);
            ASSERT_FALSE(want.snaps.empty());
            for (const std::string& matrix : c.matrices) {
                SCOPED_TRACE(std::string(p->name) + " " + c.example + " " + matrix);
                TempDir copy;
                std::ofstream(copy.file(c.example), std::ios::binary) << version2Copy(v1, matrix);
                const ReplayRun got = run(*p, copy, script);
                ASSERT_EQ(got.snaps.size(), want.snaps.size());
                for (size_t i = 0; i < want.snaps.size(); ++i)
                    EXPECT_TRUE(got.snaps[i].pixels == want.snaps[i].pixels) << want.snaps[i].name;
            }
        }
    }
}

}  // namespace
