// The program records as a newcomer fills them in: every display mode's texts cover the cells
// the highlight paints, so a row drawn plain and then lit (or lit and then plain) never leaves
// a fragment of the other drawing, and every mode converts its points.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "display/display_tables.h"
#include "ui/field_tables.h"

namespace {

int cellsOf(const char* text) {
    return text ? static_cast<int>(std::strlen(text)) : -1;
}

TEST(ProgramTables, EveryModeFillsItsRows) {
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        SCOPED_TRACE(p->name);
        ASSERT_GE(p->modeCount, 1);
        ASSERT_LE(p->modeCount, kMaxModes);
        for (int m = 0; m < p->modeCount; ++m) {
            SCOPED_TRACE("mode " + std::to_string(m));
            const DisplayMode& md = p->modes[m];
            // The title runs from column 103 to the screen's last column, 25 cells.
            int titleRows = 0;
            for (const char* line : md.title) {
                if (!line) continue;
                ++titleRows;
                EXPECT_EQ(cellsOf(line), 25) << "'" << line << "'";
            }
            EXPECT_GE(titleRows, 1);
            // The display value covers the 14 cells the lit row paints from column 113.
            EXPECT_EQ(cellsOf(md.showBoth), 14);
            EXPECT_EQ(cellsOf(md.showFirst), 14);
            EXPECT_NE(md.convert, nullptr);
            EXPECT_EQ(cellsOf(md.reason1), 23);
            EXPECT_EQ(cellsOf(md.reason2), 23);
            for (const char* name : {md.leftName, md.leftUnit, md.rightName, md.rightUnit})
                EXPECT_LE(cellsOf(name), 5);
        }
        const ParamRow& row = displayTables(*p).param;
        for (const char* choice : row.choice) EXPECT_EQ(cellsOf(choice), 14);
        EXPECT_EQ(cellsOf(displayTables(*p).freqReason), 23);
    }
}

// Only a group-delay mode has an aperture row, and a program clamps the aperture exactly when
// it has one.
TEST(ProgramTables, ApertureClampGoesWithADelayMode) {
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        bool delay = false;
        for (int m = 0; m < p->modeCount; ++m) delay = delay || p->modes[m].delayCurve;
        EXPECT_EQ(fieldTables(*p).clampAperture, delay) << p->name;
    }
}

// An out-of-range display mode reads the first mode's entry and converts nothing.
TEST(ProgramTables, ModeOutsideTheTableConvertsNothing) {
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        EXPECT_EQ(&p->mode(p->modeCount), &p->modes[0]) << p->name;
        EXPECT_EQ(&p->mode(-1), &p->modes[0]) << p->name;
        ViewerState st;
        SweepData sd;
        // One point of each parameter, values any mode would turn into other numbers than 7.
        sd.pointCount = 1;
        sd.sweep.read = sd.sweep.plot = {1e6};
        for (Trace& t : sd.param) {
            t.db = {-3.0f};
            t.deg = {45.0f};
            t.filled = true;
            t.valuesChanged();
            t.q1 = t.q2 = {7.0};
        }
        st.paramChoice = kParamBoth;
        st.displayMode = p->modeCount;
        st.pointIdx = 0;
        p->convertPoint(st, sd);
        for (const Trace& t : sd.param) {
            EXPECT_EQ(t.q1, std::vector<double>{7.0}) << p->name;
            EXPECT_EQ(t.q2, std::vector<double>{7.0}) << p->name;
        }
    }
}

}  // namespace
