// The reader beyond one- and two-port version 1 S-parameter files: version 2 keywords and data
// layouts, per-port reference impedances, Y- and Z-parameters converted to S, files of up to 16
// ports in both versions, and the reasons of their refusals. Expected values are worked by hand
// from the circuits the files describe.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "formats/touchstone.h"
#include "tests/touchstone_refusals.h"

namespace {

using cd = std::complex<double>;

struct Read {
    bool ok = false;
    std::string reason;
    Network net;
};

Read read(const std::string& text, int ports = 1) {
    Read r;
    r.ok = readTouchstone(text.data(), text.size(), ports, r.net, r.reason);
    return r;
}

void expectNear(cd got, cd want, double tolerance = 1e-12) {
    EXPECT_NEAR(got.real(), want.real(), tolerance) << got << " " << want;
    EXPECT_NEAR(got.imag(), want.imag(), tolerance) << got << " " << want;
}

// The number of a port's pair in a matrix written "s<row><col>" as RI: row * 10 + col, with
// the imaginary part its negative, so every pair says where it belongs.
std::string pairText(int row, int col) {
    const int v = row * 100 + col;
    return " " + std::to_string(v) + " " + std::to_string(-v);
}
cd pairValue(int row, int col) {
    const double v = row * 100 + col;
    return {v, -v};
}

// A version 2 file of n ports and the given points of that layout, each point's matrix from
// pairText; header lines may be added before [Network Data].
std::string version2(int n, int points, const std::string& matrix, const std::string& extra = "",
                     int perLine = 1000) {
    std::string t = "[Version] 2.0\n# HZ S RI R 50\n[Number of Ports] " + std::to_string(n) + "\n";
    if (n == 2) t += "[Two-Port Data Order] 12_21\n";
    t += "[Number of Frequencies] " + std::to_string(points) + "\n";
    if (!matrix.empty()) t += "[Matrix Format] " + matrix + "\n";
    t += extra + "[Network Data]\n";
    for (int k = 0; k < points; ++k) {
        std::string values = std::to_string(1000 + k);
        int onLine = 1;
        for (int r = 1; r <= n; ++r) {
            for (int c = 1; c <= n; ++c) {
                if (matrix == "Lower" && c > r) continue;
                if (matrix == "Upper" && c < r) continue;
                values += pairText(r, c);
                if (++onLine % perLine == 0) values += "\n";
            }
        }
        t += values + "\n";
    }
    return t + "[End]\n";
}

// ---- Version 2 ----

TEST(TouchstoneVersion2, EveryMatrixFormatGivesTheWholeMatrix) {
    for (int n : {1, 2, 3, 4, 16}) {
        for (const char* matrix : {"", "Full", "Lower", "Upper"}) {
            SCOPED_TRACE(std::to_string(n) + " ports " + matrix);
            const Read r = read(version2(n, 3, matrix));
            ASSERT_TRUE(r.ok) << r.reason;
            EXPECT_EQ(r.net.version, 2);
            EXPECT_EQ(r.net.portCount, n);
            ASSERT_EQ(r.net.points(), 3);
            EXPECT_EQ(r.net.frequencies[2], 1002.0);
            const std::string m = matrix;
            for (int row = 1; row <= n; ++row) {
                for (int col = 1; col <= n; ++col) {
                    // The half not written is the mirror of the one written.
                    const bool mirrored =
                        (m == "Lower" && col > row) || (m == "Upper" && col < row);
                    const cd want = mirrored ? pairValue(col, row) : pairValue(row, col);
                    EXPECT_EQ(r.net.complexParameter(2, row, col), want) << row << col;
                }
            }
        }
    }
}

TEST(TouchstoneVersion2, BothTwoPortDataOrders) {
    const std::string head =
        "[Version] 2.1\n# GHz S MA R 50\n[Number of Ports] 2\n[Number of Frequencies] 1\n";
    const std::string data = "[Network Data]\n1 0.11 0 0.22 0 0.33 0 0.44 0\n[End]\n";
    const Read r1221 = read(head + "[Two-Port Data Order] 12_21\n" + data);
    const Read r2112 = read(head + "[Two-Port Data Order] 21_12\n" + data);
    ASSERT_TRUE(r1221.ok) << r1221.reason;
    ASSERT_TRUE(r2112.ok) << r2112.reason;
    // 12_21: S11 S12 S21 S22; 21_12: S11 S21 S12 S22.
    EXPECT_EQ(r1221.net.pair(0, 1, 2).a, 0.22);
    EXPECT_EQ(r1221.net.pair(0, 2, 1).a, 0.33);
    EXPECT_EQ(r2112.net.pair(0, 1, 2).a, 0.33);
    EXPECT_EQ(r2112.net.pair(0, 2, 1).a, 0.22);
    EXPECT_EQ(r2112.net.pair(0, 2, 2).a, 0.44);
    EXPECT_EQ(r1221.net.frequencies[0], 1e9);
}

TEST(TouchstoneVersion2, ValuesWrapOverAnyNumberOfLines) {
    const Read whole = read(version2(4, 5, "Full"));
    ASSERT_TRUE(whole.ok) << whole.reason;
    for (int perLine : {1, 2, 3, 7}) {
        SCOPED_TRACE(perLine);
        const Read wrapped = read(version2(4, 5, "Full", "", perLine));
        ASSERT_TRUE(wrapped.ok) << wrapped.reason;
        EXPECT_EQ(wrapped.net.frequencies, whole.net.frequencies);
        ASSERT_EQ(wrapped.net.pairs.size(), whole.net.pairs.size());
        for (size_t i = 0; i < whole.net.pairs.size(); ++i) {
            EXPECT_EQ(wrapped.net.pairs[i].a, whole.net.pairs[i].a);
            EXPECT_EQ(wrapped.net.pairs[i].b, whole.net.pairs[i].b);
        }
    }
    // Comments and blank lines may stand between the lines of a point; each point keeps the
    // line it starts on.
    const Read commented = read(
        "[Version] 2.0\n# HZ S RI\n[Number of Ports] 1\n[Number of Frequencies] 2\n"
        "[Network Data]\n1000\n! between\n\n  1 2\n1001 3 ! after\n 4\n[End]\n");
    ASSERT_TRUE(commented.ok) << commented.reason;
    EXPECT_EQ(commented.net.complexParameter(1, 1, 1), cd(3, 4));
    EXPECT_EQ(commented.net.lines, (std::vector<int>{6, 10}));
}

TEST(TouchstoneVersion2, KeywordsInAnyCaseAndTheLinesPassedOver) {
    const std::string text =
        "\xEF\xBB\xBF! a simulator's export\n"
        "[VERSION] 2.0\n"
        "# mhz s db r 50\n"
        "[number of ports] 1\n"
        "[Begin Information]\n"
        "free text 1 2 3 [Reference] 7\n"
        "[End Information]\n"
        "[Number  of Frequencies]   2\n"
        "[Number of Noise Frequencies] 1\n"
        "[network data]\n"
        "1 -3 45\n"
        "2 -4 50\n"
        "[Noise Data]\n"
        "1 0.5 0.3 10 0.2\n"
        "[end]\n"
        "anything after the end\n";
    const Read r = read(text);
    ASSERT_TRUE(r.ok) << r.reason;
    ASSERT_EQ(r.net.points(), 2);
    EXPECT_EQ(r.net.format, PairFormat::DB);
    EXPECT_EQ(r.net.frequencies[1], 2e6);
    EXPECT_EQ(r.net.pair(1, 1, 1).a, -4.0);
    EXPECT_EQ(r.net.referenceImpedances, std::vector<double>{50.0});
}

TEST(TouchstoneVersion2, ReferencePerPortOnItsLineOrTheLinesAfter) {
    const std::string data = "[Network Data]\n" + std::to_string(1) +
                             std::string(" 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n[End]\n");
    const std::string head =
        "[Version] 2.0\n# HZ S RI R 75\n[Number of Ports] 3\n"
        "[Number of Frequencies] 1\n";
    const Read same = read(head + "[Reference] 50 60.5 75\n" + data);
    ASSERT_TRUE(same.ok) << same.reason;
    EXPECT_EQ(same.net.referenceImpedances, (std::vector<double>{50, 60.5, 75}));
    const Read next = read(head + "[Reference]\n  50 ! first\n\n60.5 75\n" + data);
    ASSERT_TRUE(next.ok) << next.reason;
    EXPECT_EQ(next.net.referenceImpedances, (std::vector<double>{50, 60.5, 75}));
    // Without [Reference] every port has the option line's R.
    const Read option = read(head + data);
    ASSERT_TRUE(option.ok) << option.reason;
    EXPECT_EQ(option.net.referenceImpedances, (std::vector<double>{75, 75, 75}));
}

TEST(TouchstoneVersion1, OptionLineWithAReferenceForEachPort) {
    std::string text = "# HZ S RI R 50 75 60 25\n1";
    for (int i = 0; i < 4; ++i) text += " 0 0 0 0 0 0 0 0\n";
    const Read r = read(text, 4);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.net.referenceImpedances, (std::vector<double>{50, 75, 60, 25}));
    EXPECT_EQ(read("# HZ S RI R 50 75 60\n1 0 0\n", 4).reason, "R gives 3 values for 4 ports");
}

// ---- Version 1 matrices of three ports and more ----

// A version 1 file of n ports: each row on new lines, four pairs a line.
std::string version1(int n, int points) {
    std::string t = "# HZ S RI R 50\n";
    for (int k = 0; k < points; ++k) {
        t += std::to_string(1000 + k);
        for (int r = 1; r <= n; ++r) {
            for (int c = 1; c <= n; ++c) {
                t += pairText(r, c);
                if (c % 4 == 0 || c == n) t += "\n";
            }
        }
    }
    return t;
}

TEST(TouchstoneVersion1, ManyPortMatricesRowByRowFourPairsALine) {
    for (int n : {3, 4, 5, 9, 16}) {
        SCOPED_TRACE(n);
        const Read r = read(version1(n, 3), n);
        ASSERT_TRUE(r.ok) << r.reason;
        ASSERT_EQ(r.net.points(), 3);
        for (int row = 1; row <= n; ++row)
            for (int col = 1; col <= n; ++col)
                EXPECT_EQ(r.net.complexParameter(1, row, col), pairValue(row, col));
        // Each point starts on the line after the last one's rows.
        const int linesPerPoint = n * ((n + 3) / 4);
        EXPECT_EQ(r.net.lines[1], 2 + linesPerPoint);
    }
}

// ---- Y and Z ----

TEST(TouchstoneParameters, ZAndYOfAResistorInBothVersions) {
    // A 100 ohm resistor against 50 ohm: S11 = (100 - 50) / (100 + 50) = 1/3, in ohms and
    // siemens in version 2, normalised to R in version 1 (z = 2, y = 0.5).
    const std::string v2head =
        "[Version] 2.0\n# HZ %s RI R 50\n[Number of Ports] 1\n"
        "[Number of Frequencies] 1\n[Network Data]\n";
    struct Case {
        const char* what;
        std::string text;
    };
    auto v2 = [&](const char* kind, const char* value) {
        std::string h = v2head;
        h.replace(h.find("%s"), 2, kind);
        return h + "1e6 " + value + " 0\n[End]\n";
    };
    const Case cases[] = {
        {"Z in ohms", v2("Z", "100")},
        {"Y in siemens", v2("Y", "0.01")},
        {"Z normalised", "# HZ Z RI R 50\n1e6 2 0\n"},
        {"Y normalised", "# HZ Y RI R 50\n1e6 0.5 0\n"},
        {"Z normalised, MA", "# HZ Z MA R 50\n1e6 2 0\n"},
        {"Z in ohms, DB", v2("Z", "40")},  // 20 log10(100) = 40
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = c.text;
        if (std::string(c.what) == "Z in ohms, DB") text.replace(text.find("RI"), 2, "DB");
        const Read r = read(text);
        ASSERT_TRUE(r.ok) << r.reason;
        EXPECT_NE(r.net.kind, ParameterKind::S);
        EXPECT_EQ(r.net.format, PairFormat::RI);
        expectNear(r.net.complexParameter(0, 1, 1), cd(1.0 / 3.0, 0.0));
    }
}

TEST(TouchstoneParameters, ZOfATwoPortWithEachPortsReference) {
    // A 30 ohm resistor from the line to ground between port 1 (50 ohm) and port 2 (75 ohm):
    // Z = [[30, 30], [30, 30]]. Port 1 sees 30 || 75 = 21.43 ohm: S11 = (21.43 - 50) / (21.43 +
    // 50) = -0.4; S21 = 2 sqrt(50 / 75) 21.43 / 71.43 = 0.4899; port 2 sees 30 || 50 = 18.75:
    // S22 = (18.75 - 75) / 93.75 = -0.6.
    const std::string text =
        "[Version] 2.0\n# HZ Z RI\n[Number of Ports] 2\n[Two-Port Data Order] 21_12\n"
        "[Number of Frequencies] 1\n[Reference] 50 75\n[Matrix Format] Lower\n[Network Data]\n"
        "1e6 30 0 30 0 30 0\n[End]\n";
    const Read r = read(text);
    ASSERT_TRUE(r.ok) << r.reason;
    const double zin1 = 30.0 * 75.0 / 105.0;
    expectNear(r.net.complexParameter(0, 1, 1), cd((zin1 - 50) / (zin1 + 50), 0));
    expectNear(r.net.complexParameter(0, 2, 1),
               cd(2 * std::sqrt(50.0 / 75.0) * zin1 / (zin1 + 50), 0));
    expectNear(r.net.complexParameter(0, 1, 2), r.net.complexParameter(0, 2, 1));
    expectNear(r.net.complexParameter(0, 2, 2), cd(-0.6, 0));
    expectNear(r.net.complexParameter(0, 1, 1), cd(-0.4, 0));
}

TEST(TouchstoneParameters, YOfASeriesResistorNormalised) {
    // A 100 ohm resistor in series between two 50 ohm ports: Y = [[1, -1], [-1, 1]] / 100,
    // normalised y = Y 50 = [[0.5, -0.5], [-0.5, 0.5]]; S11 = 100 / 200 = 0.5, S21 = 100 / 200.
    const Read r = read("# HZ Y RI R 50\n1e6 0.5 0 -0.5 0 -0.5 0 0.5 0\n", 2);
    ASSERT_TRUE(r.ok) << r.reason;
    expectNear(r.net.complexParameter(0, 1, 1), cd(0.5, 0));
    expectNear(r.net.complexParameter(0, 2, 1), cd(0.5, 0));
    expectNear(r.net.complexParameter(0, 1, 2), cd(0.5, 0));
    expectNear(r.net.complexParameter(0, 2, 2), cd(0.5, 0));
}

// ---- Refusals ----

TEST(TouchstoneVersion2, RefusalsWithTheirReasons) {
    for (const touchstone_cases::Refusal& c : touchstone_cases::refusals()) {
        SCOPED_TRACE(c.what);
        // The port count of a version 1 file from its name, as a load takes it.
        const int named = touchstonePortCount(c.name);
        const Read r = read(c.text, named > 0 ? named : 1);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_LE(r.reason.size(), 60u);
    }
}

}  // namespace
