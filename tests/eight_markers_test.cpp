// Up to eight markers: n adds one on the active marker's point in the next colour and makes it
// active, N removes the active one (one always stays), Tab goes round all of them, the readout
// shows the active marker and the one before it, the panel's table lists every marker, and g
// puts the active marker on the point nearest a typed frequency.
#include <cstdio>
#include <fstream>
#include <string>

#include "apps/programs.h"
#include "tests/shell_replay.h"

namespace {

using namespace shelltest;

const ReplaySnap& snapOf(const ReplayRun& r, const std::string& name) {
    static const ReplaySnap none;
    const ReplaySnap* s = snap(r, name);
    if (!s) ADD_FAILURE() << "no snap " << name;
    return s ? *s : none;
}

// 201 points of 10 kHz from 1 MHz, the gain -0.05 dB a point.
void writeSweep(const TempDir& dir) {
    std::ofstream out(dir.file("sweep.s2p"), std::ios::binary);
    out << "# HZ S DB R 50\n";
    char line[256];
    for (int k = 0; k < 201; ++k) {
        std::snprintf(line, sizeof line, "%.3f -20 0 %.6f 0 -40 0 -20 0\n", 1e6 + 1e4 * k,
                      -0.05 * k);
        out << line;
    }
}

std::string keys(std::initializer_list<const char*> names) {
    std::string s;
    for (const char* n : names) s += std::string("key ") + n + "\nwait 40\n";
    return s;
}

std::string hertz(double f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%12.2f", f);
    return buf;
}

// Whether a pixel of the colour lies in the cell.
bool cellHas(const ReplaySnap& s, int row, int col, int colour) {
    for (int y = 16 * (row - 1); y < 16 * row; ++y)
        for (int x = 8 * (col - 1); x < 8 * col; ++x)
            if (pixel(s, x, y) == colour) return true;
    return false;
}

TEST(EightMarkers, AddRemoveTabAndTheTable) {
    TempDir dir;
    writeSweep(dir);
    // Marker 1 on point 25, marker 2 on 50. Each n adds a marker on the active one's point;
    // Right moves the new one a point on, so markers 3 .. 8 stand on 26 .. 31.
    std::string add;
    for (int i = 0; i < 6; ++i) add += keys({"n", "Right"});
    const std::string script =
        "wait 100\n" + click(520, 24) + "wait 60\n" + moveTo(400, 400) + snapAs("two") + add +
        snapAs("eight") + keys({"n"}) + snapAs("ninth") + keys({"Tab"}) + snapAs("tab") +
        keys({"Tab", "Tab", "Tab"}) + snapAs("tab4") + keys({"N"}) + snapAs("removed") +
        keys({"N", "N", "N", "N", "N", "N"}) + snapAs("one") + keys({"N"}) + snapAs("stillOne") +
        "key Escape\nwait 50\n";
    const ReplayRun r = run(transviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0) << r.error;

    const ReplaySnap& two = snapOf(r, "two");
    EXPECT_EQ(state(two, "markerCount"), 2);
    EXPECT_EQ(cells(two, 29, 102, 1), " ");  // no table for two markers

    const ReplaySnap& eight = snapOf(r, "eight");
    EXPECT_EQ(state(eight, "markerCount"), 8);
    EXPECT_EQ(state(eight, "activeMarker"), 8);
    for (int i = 3; i <= 8; ++i)
        EXPECT_EQ(state(eight, "marker" + std::to_string(i) + "Index"), 1 + i + 22) << i;
    // Markers 7 and 8 in the readout, the mark on 8's row, their difference one point.
    EXPECT_EQ(cells(eight, 45, 2, 10), "marker   7");
    EXPECT_EQ(cells(eight, 46, 2, 10), "marker   8");
    EXPECT_EQ(cells(eight, 47, 2, 10), "marker 8-7");
    EXPECT_EQ(cells(eight, 46, 1, 1), ">");
    EXPECT_EQ(cells(eight, 45, 13, 12), hertz(1e6 + 1e4 * 30));
    EXPECT_EQ(cells(eight, 46, 13, 12), hertz(1e6 + 1e4 * 31));
    EXPECT_EQ(cells(eight, 47, 13, 12), hertz(1e4));
    // The table: a row a marker, its number, frequency and gain in its colour.
    const int colours[8] = {12, 13, 33, 34, 35, 36, 37, 38};
    const int points[8] = {25, 50, 26, 27, 28, 29, 30, 31};
    for (int i = 0; i < 8; ++i) {
        const int row = 29 + i;
        EXPECT_EQ(cells(eight, row, 102, 1), std::to_string(i + 1)) << i;
        char want[64];
        std::snprintf(want, sizeof want, "%12.1f", 1e6 + 1e4 * points[i]);
        EXPECT_EQ(cells(eight, row, 104, 12), want) << i;
        std::snprintf(want, sizeof want, "%7.2f", -0.05 * points[i]);
        EXPECT_EQ(cells(eight, row, 118, 7), want) << i;
        EXPECT_TRUE(cellHas(eight, row, 102, colours[i])) << i;
    }
    // Eight at most: a note.
    EXPECT_EQ(state(snapOf(r, "ninth"), "markerCount"), 8);
    EXPECT_EQ(stateText(snapOf(r, "ninth"), "markerNote1"), "8 markers at most");
    // Tab after the last marker: the first, shown with the second.
    const ReplaySnap& tab = snapOf(r, "tab");
    EXPECT_EQ(state(tab, "activeMarker"), 1);
    EXPECT_EQ(cells(tab, 45, 2, 10), "marker   1");
    EXPECT_EQ(cells(tab, 45, 1, 1), ">");
    EXPECT_EQ(state(snapOf(r, "tab4"), "activeMarker"), 4);
    EXPECT_EQ(cells(snapOf(r, "tab4"), 45, 2, 10), "marker   3");
    // N takes marker 4 away: 5 moves into its place and is the active one.
    const ReplaySnap& removed = snapOf(r, "removed");
    EXPECT_EQ(state(removed, "markerCount"), 7);
    EXPECT_EQ(state(removed, "activeMarker"), 4);
    EXPECT_EQ(state(removed, "marker4Index"), 28);
    EXPECT_EQ(cells(removed, 36, 102, 1), " ");
    for (const char* name : {"one", "stillOne"}) {
        EXPECT_EQ(state(snapOf(r, name), "markerCount"), 1) << name;
        EXPECT_EQ(cells(snapOf(r, name), 29, 102, 1), " ") << name;
    }
}

// g: the typed frequency's nearest point, in hertz or with a unit letter; Escape leaves the
// marker where it was.
TEST(EightMarkers, GPutsTheActiveMarkerOnTheNearestPoint) {
    struct Case {
        const char* typed;
        const char* end;  // the key that ends the entry
        int point;
    } cases[] = {
        {"1504000", "Enter", 50},  // 1.504 MHz: point 50 (1.50) is nearer than 51 (1.51)
        {"1.506", "M", 51},       {"1.506", "m", 51}, {"1506", "k", 51},    {"0.002", "G", 100},
        {"0.002", "g", 100},      {"9", "G", 200},    {"1.5", "Escape", 0},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeSweep(dir);
        const std::string script = "wait 100\n" + click(520, 24) + "wait 60\n" + moveTo(400, 400) +
                                   keys({"Home", "g"}) + "type " + c.typed + "\nwait 40\n" +
                                   keys({c.end}) + snapAs("went") + "key Escape\nwait 50\n";
        const ReplayRun r = run(transviewProgram(), dir, script);
        EXPECT_EQ(r.exitStatus, 0) << r.error;
        EXPECT_EQ(state(snapOf(r, "went"), "marker1Index"), c.point) << c.typed << c.end;
        EXPECT_EQ(stateText(snapOf(r, "went"), "markerNote1"), "") << c.typed;
    }
}

}  // namespace
