// The time view as a user meets it: its responses against numpy's and against circuit models
// whose times are known, the key t going round the views of the graph screen (and back to the
// very same curves), the CSV of each form of --time, and what the view says of a sweep it
// cannot transform. The model files and numpy's response are made by
// tests/time_models/make_models.py.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "quantities/time_domain.h"
#include "shell/program_main.h"
#include "shell/settings_file.h"
#include "tests/shell_replay.h"
#include "tests/support/export_run.h"

namespace {

using namespace shelltest;

const std::string kModels = VIEWER_SOURCE_DIR "/tests/time_models/";

struct Export {
    int status = 0;
    std::string err;
    std::vector<std::vector<std::string>> rows;  // of the CSV, the header first
    double cell(size_t row, size_t col) const {
        return std::strtod(rows[row][col].c_str(), nullptr);
    }
};

Export exportWith(bool refl, const std::vector<std::string>& args) {
    support::ScratchDir dir;
    const support::ExportRun r =
        support::exportInFolder(dir.path(), refl ? reflviewProgram() : transviewProgram(),
                                refl ? reflviewCommandLine() : transviewCommandLine(), args);
    Export e;
    e.status = r.status;
    e.err = r.err;
    e.rows = r.rows;
    return e;
}

Export timeCsv(bool refl, const std::string& kind, const std::string& file,
               std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--no-settings", "--export", "out.csv", "--time", kind};
    args.insert(args.end(), more.begin(), more.end());
    args.push_back(kModels + file);
    return exportWith(refl, args);
}

// The row whose time is nearest t.
size_t rowAt(const Export& e, double t) {
    size_t best = 1;
    for (size_t r = 1; r < e.rows.size(); ++r)
        if (std::fabs(e.cell(r, 0) - t) < std::fabs(e.cell(best, 0) - t)) best = r;
    return best;
}

TEST(TimeView, ResponsesMatchNumpysOnTheSameGridWindowAndPadding) {
    std::ifstream in(kModels + "section_odd_numpy.csv");
    std::vector<double> t, step, impulse;
    std::string line;
    std::getline(in, line);
    for (; std::getline(in, line);) {
        double a = 0, b = 0, c = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf", &a, &b, &c), 3);
        t.push_back(a);
        step.push_back(b);
        impulse.push_back(c);
    }
    ASSERT_EQ(t.size(), 2048u);  // 301 points padded to the power of two above 4 x 301
    const Export s = timeCsv(true, "step", "section_odd.s1p");
    const Export h = timeCsv(true, "impulse", "section_odd.s1p");
    ASSERT_EQ(s.rows.size(), t.size() + 1);
    ASSERT_EQ(h.rows.size(), t.size() + 1);
    double stepMax = 0, impulseMax = 0;
    for (size_t k = 0; k < t.size(); ++k) {
        stepMax = std::max(stepMax, std::fabs(step[k]));
        impulseMax = std::max(impulseMax, std::fabs(impulse[k]));
    }
    for (size_t k = 0; k < t.size(); ++k) {
        EXPECT_NEAR(s.cell(k + 1, 0), t[k], 1e-9 * t.back()) << k;
        EXPECT_NEAR(s.cell(k + 1, 3), step[k], 1e-6 * stepMax) << k;
        EXPECT_NEAR(h.cell(k + 1, 3), impulse[k], 1e-6 * impulseMax) << k;
    }
}

// The times where the impedance first rises through `level` and last falls back through it.
void edges(const Export& e, double level, double& rise, double& fall) {
    rise = fall = -1;
    for (size_t r = 2; r < e.rows.size(); ++r) {
        const double a = e.cell(r - 1, 2), b = e.cell(r, 2);
        const double ta = e.cell(r - 1, 0), tb = e.cell(r, 0);
        const double at = ta + (level - a) / (b - a) * (tb - ta);
        if (a < level && b >= level && rise < 0) rise = at;
        if (a >= level && b < level) fall = at;
    }
}

TEST(TimeView, StepImpedanceOfA75OhmSectionReadsItsImpedanceBetweenItsRoundTripTimes) {
    // 0.5 ns of 50 ohm line, then 1 ns of 75 ohm: the section lies from 1 ns to 3 ns of round
    // trip, and reads (75 - 50) / (75 + 50) = 0.2 in between.
    const Export e = timeCsv(true, "step", "section_75.s1p");
    ASSERT_EQ(e.status, 0) << e.err;
    EXPECT_EQ(e.rows[0], (std::vector<std::string>{"time_s", "distance_m", "Z_ohm", "rho"}));
    const size_t mid = rowAt(e, 2e-9);
    EXPECT_NEAR(e.cell(mid, 2), 75.0, 0.015 * 75.0);
    EXPECT_NEAR(e.cell(mid, 3), 0.2, 0.01);
    // The distance of the round trip's middle: half of 2 ns at the speed of light.
    EXPECT_NEAR(e.cell(mid, 1), e.cell(mid, 0) * 299792458.0 / 2, 1e-9);
    double rise = 0, fall = 0;
    edges(e, 62.5, rise, fall);
    EXPECT_NEAR(rise, 1e-9, 100e-12);
    EXPECT_NEAR(fall, 3e-9, 100e-12);
    // A slower line: the same times, shorter distances.
    const Export slow = timeCsv(true, "step", "section_75.s1p", {"--velocity", "0.66"});
    ASSERT_EQ(slow.status, 0) << slow.err;
    EXPECT_NEAR(slow.cell(mid, 1), slow.cell(mid, 0) * 299792458.0 * 0.66 / 2, 1e-9);
}

TEST(TimeView, StepOfAnOpenAndAShortAfterTheirRoundTrip) {
    struct Case {
        const char* file;
        double rhoAtLeast, rhoAtMost;
        bool zShown;
    };
    const Case cases[] = {{"open_end.s1p", 0.9, 2.0, false}, {"short_end.s1p", -2.0, -0.9, true}};
    for (const Case& c : cases) {
        const Export e = timeCsv(true, "step", c.file);
        ASSERT_EQ(e.status, 0) << e.err;
        // The line's round trip is 2 ns; half a nanosecond later the end is seen whole.
        const size_t r = rowAt(e, 2.5e-9);
        EXPECT_GE(e.cell(r, 3), c.rhoAtLeast) << c.file;
        EXPECT_LE(e.cell(r, 3), c.rhoAtMost) << c.file;
        // Where rho reaches 1 there is no impedance: its cell is empty.
        if (e.cell(r, 3) >= 1) {
            EXPECT_EQ(e.rows[r][2], "") << c.file;
        }
        if (c.zShown) {
            EXPECT_LT(e.cell(r, 2), 5.0) << c.file;
        }
    }
}

TEST(TimeView, ImpulseOfADelayLinePeaksAtItsDelay) {
    const Export e = timeCsv(false, "impulse", "delay_line.s2p");
    ASSERT_EQ(e.status, 0) << e.err;
    EXPECT_EQ(e.rows[0], (std::vector<std::string>{"time_s", "distance_m", "h_dB", "h_re"}));
    size_t peak = 1;
    for (size_t r = 1; r < e.rows.size(); ++r)
        if (e.cell(r, 2) > e.cell(peak, 2)) peak = r;
    const double step = e.cell(2, 0) - e.cell(1, 0);
    EXPECT_NEAR(e.cell(peak, 0), 2.5e-9, step);
    // A through line's step ends at all of it passed.
    const Export s = timeCsv(false, "step", "delay_line.s2p");
    EXPECT_EQ(s.rows[0], (std::vector<std::string>{"time_s", "distance_m", "step"}));
    EXPECT_NEAR(s.cell(rowAt(s, 5e-9), 2), 1.0, 0.02);
    EXPECT_NEAR(s.cell(rowAt(s, 1.5e-9), 2), 0.0, 0.02);
    // Transmission distances are one way.
    EXPECT_NEAR(e.cell(peak, 1), e.cell(peak, 0) * 299792458.0, 1e-9);
}

TEST(TimeView, ValuesOutsideTheirRangesAreRefused) {
    const std::vector<std::vector<std::string>> bad = {{"--time", "later"},
                                                       {"--time", "step", "--velocity", "1.5"},
                                                       {"--time", "step", "--velocity", "0.05"},
                                                       {"--time", "step", "--window", "-1"},
                                                       {"--time", "step", "--window", "21"},
                                                       {"--time", "step", "--smith"}};
    for (const auto& more : bad) {
        std::vector<std::string> args = {"--no-settings", "--export", "out.csv"};
        args.insert(args.end(), more.begin(), more.end());
        args.push_back(kModels + "section_75.s1p");
        const Export e = exportWith(true, args);
        EXPECT_NE(e.status, 0) << more.back();
        EXPECT_FALSE(e.err.empty()) << more.back();
    }
}

TEST(TimeView, ASweepItCannotTransformIsNamed) {
    struct Case {
        std::vector<double> hz;
        const char* note;
    };
    std::vector<double> few, wild, even;
    for (int k = 1; k <= 10; ++k) few.push_back(k * 1e6);
    for (int k = 1; k <= 40; ++k) wild.push_back(k <= 20 ? k * 1e6 : 1e9 + k * 1e6);
    for (int k = 1; k <= 40; ++k) even.push_back(k * 1e6);
    const Case cases[] = {{few, "fewer than 16 points"}, {wild, "sweep too irregular"}, {even, ""}};
    for (const Case& c : cases) {
        TimeResponse r;
        makeTimeResponse(c.hz, std::vector<std::complex<double>>(c.hz.size(), 0.5), 6, r);
        EXPECT_EQ(r.note, c.note);
    }
    // On the screen, in place of the curves (a file of fewer than 16 points is refused at
    // its load): a sweep with a gap of a hundred steps in it.
    TempDir dir;
    {
        std::ofstream out(dir.file("gap.s1p"));
        out << "# HZ S DB R 50\n";
        for (int k = 1; k <= 60; ++k) out << (k <= 30 ? k : 3000 + k) * 1e6 << " -1 -20\n";
    }
    const ReplayRun run = shelltest::run(reflviewProgram(), dir,
                                         pickFirst() + moveTo(520, 400) + "key t\nwait 60\n" +
                                             snapAs("note") + "key Escape\nwait 50\n");
    const ReplaySnap* s = snap(run, "note");
    ASSERT_NE(s, nullptr);
    bool found = false;
    for (int row = 1; row <= 44; ++row)
        found = found || cells(*s, row, 1, 100).find("sweep too irregular") != std::string::npos;
    EXPECT_TRUE(found);
}

TEST(TimeView, TheKeyTGoesRoundTheViewsAndBackToTheVeryCurves) {
    TempDir dir;
    std::filesystem::copy_file(kModels + "section_75.s1p", dir.file("section_75.s1p"));
    const std::string t = "key t\nwait 60\n";
    const std::string script = pickFirst() + moveTo(520, 400) + snapAs("curves") + t +
                               snapAs("step") + t + snapAs("impulse") + t + snapAs("back") + t +
                               "key s\nwait 60\n" + snapAs("smith") + t + snapAs("from_smith") +
                               "key Escape\nwait 50\n";
    const ReplayRun run = shelltest::run(reflviewProgram(), dir, script);
    const char* order[] = {"curves", "step", "impulse", "back", "smith", "from_smith"};
    for (const char* name : order) ASSERT_NE(snap(run, name), nullptr) << name;
    EXPECT_EQ(snap(run, "back")->pixels, snap(run, "curves")->pixels);
    EXPECT_NE(snap(run, "step")->pixels, snap(run, "curves")->pixels);
    EXPECT_EQ(snap(run, "from_smith")->pixels, snap(run, "step")->pixels);
    EXPECT_NE(cells(*snap(run, "step"), 1, 103, 25).find("step response"), std::string::npos);
    EXPECT_NE(cells(*snap(run, "impulse"), 1, 103, 25).find("impulse response"), std::string::npos);
    EXPECT_NE(cells(*snap(run, "smith"), 1, 103, 25).find("step"), 0u);
    EXPECT_NE(snap(run, "smith")->pixels, snap(run, "step")->pixels);
}

}  // namespace

namespace {

// The number after `label` in a text row.
double numberAfter(const std::string& row, const std::string& label) {
    const size_t at = row.find(label);
    return at == std::string::npos ? std::nan("")
                                   : std::strtod(row.c_str() + at + label.size(), nullptr);
}

TEST(TimeView, MarkersStandOnTimePointsAndKeepTheirFrequencyPoints) {
    TempDir dir;
    std::filesystem::copy_file(kModels + "section_75.s1p", dir.file("section_75.s1p"));
    const std::string t = "key t\nwait 60\n";
    const std::string script = pickFirst() + moveTo(520, 400) + "key Right\nwait 40\n" +
                               snapAs("curves") + t + snapAs("step") + "key Right\nwait 40\n" +
                               snapAs("right") + "key p\nwait 40\n" + snapAs("peak") +
                               "key b\nwait 40\n" + snapAs("band") + t + t + snapAs("back") +
                               "key Escape\nwait 50\n";
    const ReplayRun run = shelltest::run(reflviewProgram(), dir, script);
    for (const char* name : {"curves", "step", "right", "peak", "band", "back"})
        ASSERT_NE(snap(run, name), nullptr) << name;
    // The response of 1000 points padded to 4096 over 100 ns: a point every 100 / 4096 ns.
    const double before = numberAfter(cells(*snap(run, "step"), 45, 1, 100), "t:");
    const double after = numberAfter(cells(*snap(run, "right"), 45, 1, 100), "t:");
    EXPECT_NEAR(after - before, 100.0 / 4096, 1e-3);
    // The largest impedance lies on the 75 ohm section, between its round-trip times.
    const std::string peak = cells(*snap(run, "peak"), 45, 1, 100);
    EXPECT_GT(numberAfter(peak, "t:"), 0.9) << peak;
    EXPECT_LT(numberAfter(peak, "t:"), 3.1) << peak;
    EXPECT_NEAR(numberAfter(peak, "Z:"), 75.0, 3.0) << peak;
    EXPECT_EQ(snap(run, "band")->pixels, snap(run, "peak")->pixels);
    EXPECT_EQ(snap(run, "back")->pixels, snap(run, "curves")->pixels);
}

TEST(TimeView, TheVelocityAndWindowFieldsTakeValuesInTheirRangesOnly) {
    TempDir dir;
    std::filesystem::copy_file(kModels + "section_75.s1p", dir.file("section_75.s1p"));
    const std::string velocity = click(900, cellY(17));
    const std::string window = click(900, cellY(20));
    const std::string script = pickFirst() + moveTo(520, 400) + "key t\nwait 60\n" +
                               snapAs("step") + velocity + "type 0.5\nkey Enter\nwait 60\n" +
                               moveTo(520, 400) + snapAs("half") + velocity +
                               "type 2\nkey Enter\nwait 60\n" + moveTo(520, 400) +
                               snapAs("refused") + window + "type 0\nkey Enter\nwait 60\n" +
                               moveTo(520, 400) + snapAs("rectangular") + "key Escape\nwait 50\n";
    const ReplayRun run = shelltest::run(reflviewProgram(), dir, script);
    for (const char* name : {"step", "half", "refused", "rectangular"})
        ASSERT_NE(snap(run, name), nullptr) << name;
    // 100 ns of round trip at the speed of light: 14.99 m; at half of it, half as far.
    EXPECT_NEAR(numberAfter(cells(*snap(run, "step"), 18, 103, 25), ":"), 14.99, 0.01);
    EXPECT_NEAR(numberAfter(cells(*snap(run, "half"), 17, 103, 25), ":"), 0.5, 1e-9);
    EXPECT_NEAR(numberAfter(cells(*snap(run, "half"), 18, 103, 25), ":"), 7.495, 0.01);
    const ReplaySnap& refused = *snap(run, "refused");
    EXPECT_NEAR(numberAfter(cells(refused, 17, 103, 25), ":"), 0.5, 1e-9);
    EXPECT_NE(cells(refused, 31, 103, 25).find("Error"), std::string::npos);
    EXPECT_NE(cells(refused, 32, 103, 25).find("0.1 to 1"), std::string::npos);
    const ReplaySnap& rect = *snap(run, "rectangular");
    EXPECT_EQ(cells(rect, 31, 103, 25).find("Error"), std::string::npos);
    EXPECT_NEAR(numberAfter(cells(rect, 20, 103, 25), ":"), 0.0, 1e-9);
    EXPECT_NE(rect.pixels, snap(run, "half")->pixels);  // another window, other curves
}

}  // namespace

namespace {

TEST(TimeView, TheSettingsFileTakesVelocityAndWindowInTheirRanges) {
    struct Case {
        const char* text;
        double velocity, window;
        const char* problems;
    } const cases[] = {
        {"velocity = 0.66\nwindow = 0\n", 0.66, 0.0, ""},
        {"velocity = 1.2\nwindow = 21\n", 1.0, 6.0,
         "S:1: velocity: '1.2' is not a value it takes (a number from 0.1 to 1)\n"
         "S:2: window: '21' is not a value it takes (a number from 0 to 20)\n"},
        {"velocity = fast\n", 1.0, 6.0,
         "S:1: velocity: 'fast' is not a value it takes (a number from 0.1 to 1)\n"},
    };
    for (const Case& c : cases) {
        Preferences prefs;
        std::string problems;
        readSettings(c.text, "S", prefs, problems);
        EXPECT_EQ(prefs.velocity, c.velocity) << c.text;
        EXPECT_EQ(prefs.window, c.window) << c.text;
        EXPECT_EQ(problems, c.problems) << c.text;
    }
}

}  // namespace

namespace {

TEST(TimeView, AMarkerDraggedInTheViewStandsOnTheTimePointUnderIt) {
    TempDir dir;
    std::filesystem::copy_file(kModels + "section_75.s1p", dir.file("section_75.s1p"));
    // Marker 1's line at column 100 of the 800: dragged to column 500, 5/8 of the 100 ns.
    const std::string script = pickFirst() + moveTo(520, 400) + "key t\nwait 60\n" +
                               moveTo(103, 300) + "mouse 103 300 1\nwait 40\n" +
                               "mouse 503 300 1\nwait 40\nmouse 503 300\nwait 40\n" +
                               moveTo(520, 650) + snapAs("dragged") + "key Escape\nwait 50\n";
    const ReplayRun run = shelltest::run(reflviewProgram(), dir, script);
    const ReplaySnap* s = snap(run, "dragged");
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(numberAfter(cells(*s, 45, 1, 100), "t:"), 62.5, 100.0 / 4096);
}

TEST(TimeView, ASweepFarFromDcIsSeenInBandpassMode) {
    // The 2.5 ns line of delay_line.s2p from 1.5 GHz to 10 GHz only (its start above a tenth
    // of its stop).
    support::ScratchDir dir;
    {
        std::ofstream out(dir.file("band.s2p"));
        out << "# HZ S MA R 50\n";
        for (int k = 150; k <= 1000; ++k) {
            const double f = 1e7 * k;
            const double deg = std::remainder(-360.0 * f * 2.5e-9, 360.0);
            out << f << " 0 0 1 " << deg << " 1 " << deg << " 0 0\n";
        }
    }
    const Export e = exportWith(
        false, {"--no-settings", "--export", "out.csv", "--time", "impulse", dir.file("band.s2p")});
    ASSERT_EQ(e.status, 0) << e.err;
    size_t peak = 1;
    for (size_t r = 1; r < e.rows.size(); ++r)
        if (e.cell(r, 2) > e.cell(peak, 2)) peak = r;
    EXPECT_NEAR(e.cell(peak, 0), 2.5e-9, e.cell(2, 0) - e.cell(1, 0));
    // A unit transmission reads 0 dB at its peak.
    EXPECT_NEAR(e.cell(peak, 2), 0.0, 0.5);
    // The step is not made there: the CSV holds the impulse.
    const Export s = exportWith(
        false, {"--no-settings", "--export", "out.csv", "--time", "step", dir.file("band.s2p")});
    EXPECT_EQ(s.rows[0], (std::vector<std::string>{"time_s", "distance_m", "h_dB", "h_re"}));
}

}  // namespace

namespace {

TEST(TimeView, TheKeyAFitsTheStepScalesToTheLineAndAGivesTheFixedOnesBack) {
    TempDir dir;
    std::filesystem::copy_file(kModels + "section_75.s1p", dir.file("section_75.s1p"));
    const std::string script = pickFirst() + moveTo(520, 400) + "key t\nwait 60\n" +
                               snapAs("fixed") + "key a\nwait 60\n" + snapAs("fitted") +
                               "key A\nwait 60\n" + snapAs("again") + "key Escape\nwait 50\n";
    const ReplayRun run = shelltest::run(reflviewProgram(), dir, script);
    for (const char* name : {"fixed", "fitted", "again"}) ASSERT_NE(snap(run, name), nullptr);
    const ReplaySnap& fixed = *snap(run, "fixed");
    const ReplaySnap& fitted = *snap(run, "fitted");
    // 0 .. 2 Z0 at first; fitted, round limits about the line's 50 and 75 ohms.
    EXPECT_NEAR(numberAfter(cells(fixed, 6, 103, 25), "Max:"), 100.0, 1e-9);
    EXPECT_NEAR(numberAfter(cells(fixed, 7, 103, 25), "MIN:"), 0.0, 1e-9);
    const double max = numberAfter(cells(fitted, 6, 103, 25), "Max:");
    const double min = numberAfter(cells(fitted, 7, 103, 25), "MIN:");
    EXPECT_GE(max, 75.0);
    EXPECT_LE(max, 90.0);
    EXPECT_LE(min, 50.0);
    EXPECT_GE(min, 35.0);
    // The same curves and panel again; the readout marks the active marker after a key.
    const ReplaySnap& again = *snap(run, "again");
    for (int y = 0; y < 44 * 16; ++y)
        for (int x = 0; x < 1024; ++x)
            if (pixel(again, x, y) != pixel(fixed, x, y)) {
                ADD_FAILURE() << "differs at " << x << ", " << y;
                return;
            }
}

}  // namespace
