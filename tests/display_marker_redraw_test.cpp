// The marker redraw sets only what a move changes when the pages still hold the last redraw's
// picture; whatever happened in between, its pages must end as the marker redraw that draws
// everything again leaves them (the background copied, the readout, the marker lines and the
// curves). Two viewers go through the same events, one redrawing markers with markerRedraw,
// the other with those steps; after every marker redraw all their pages must be equal.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "core/markers.h"
#include "core/viewer.h"
#include "display/graph_views.h"
#include "display/redraw.h"
#include "display/smith.h"
#include "platform/console.h"
#include "quantities/derive_sweep.h"
#include "tests/support/loaded_viewer.h"
#include "tests/support/sweep_files.h"

namespace {

// The marker redraw drawn in full, as it was before it kept anything.
void markerRedrawInFull(Viewer& v) {
    if (v.st.graphView == kSmithView) {
        smithMarkerRedraw(v);
        return;
    }
    v.con.copyPage(2, 1);
    drawMarkerReadout(v);
    drawCurves(v);
}

void moveMarkers(Viewer& v, int o1, int o2) {
    v.st.markers[0].offset = o1;
    v.st.markers[1].offset = o2;
    v.st.markers[0].index = markerIndex(v.st, v.sd, o1);
    v.st.markers[1].index = markerIndex(v.st, v.sd, o2);
}

// One event between marker redraws, done to a viewer.
using Event = std::function<void(Viewer&)>;

struct Step {
    const char* what;
    Event event;
};

void expectSamePages(const Console& a, const Console& b, const std::string& what) {
    for (int p = 0; p < Console::kPages; ++p) {
        int differ = 0;
        for (int i = 0; i < Console::kPageBytes; ++i) differ += a.page(p)[i] != b.page(p)[i];
        EXPECT_EQ(differ, 0) << what << ": page " << p;
    }
}

// Both viewers load the file; then every step's event, then a marker redraw each.
void run(const Program& prog, const std::string& file, const std::vector<Step>& steps) {
    support::LoadedViewer kept(prog), full(prog);
    ASSERT_TRUE(kept.loadBytes(file, "sweep.s2p"));
    ASSERT_TRUE(full.loadBytes(file, "sweep.s2p"));
    for (const Step& s : steps) {
        s.event(kept.v);
        s.event(full.v);
        markerRedraw(kept.v);
        markerRedrawInFull(full.v);
        expectSamePages(kept.con, full.con, std::string(prog.name) + ", " + s.what);
    }
}

// The events of a session with the graph screen, each followed by a marker redraw.
std::vector<Step> session() {
    auto move = [](int o1, int o2) { return [=](Viewer& v) { moveMarkers(v, o1, o2); }; };
    return {
        {"the first marker redraw after the load", move(101, 200)},
        {"a drag step", move(102, 200)},
        {"a step back", move(101, 200)},
        {"both markers at once", move(300, 299)},
        {"the markers on each other", move(300, 300)},
        {"the markers on the graph's edges", move(0, 800)},
        {"the markers apart again", move(400, 410)},
        {"the readout's point moved, not the line",
         [](Viewer& v) { v.st.markers[0].index = v.st.markers[0].index + 1; }},
        {"a highlight drawn on the shown page",
         [](Viewer& v) {
             v.con.setPages(0, 0);
             v.con.fillBox(350, 300, 450, 400, 13);
             moveMarkers(v, 401, 410);
         }},
        {"the layer page drawn on",
         [](Viewer& v) {
             v.con.setPages(Console::kLayerPage, 0);
             v.con.fillBox(0, 0, 1023, 767, 6);
             moveMarkers(v, 404, 410);
         }},
        {"the composition page drawn on",
         [](Viewer& v) {
             v.con.setPages(1, 0);
             v.con.drawLine(3, 3, 803, 693, 4);
             moveMarkers(v, 402, 410);
         }},
        {"the background drawn on",
         [](Viewer& v) {
             v.con.setPages(2, 0);
             v.con.fillBox(500, 100, 600, 200, 3);
             moveMarkers(v, 403, 410);
         }},
        {"a scale typed without a full redraw",
         [](Viewer& v) {
             v.st.scale2Max[v.st.displayMode] = 90;
             moveMarkers(v, 405, 410);
         }},
        {"both parameters shown and converted without a full redraw",
         [](Viewer& v) {
             v.st.paramChoice = kParamBoth;
             recomputeAllPoints(v.prog, v.st, v.sd);
         }},
        {"a full redraw with both", [](Viewer& v) { fullRedraw(v); }},
        {"a drag step with both", move(406, 410)},
        {"stepping begins",
         [](Viewer& v) {
             v.st.stepping = 1;
             v.st.scanDone = 0;
             v.st.lastPoint = 10;
         }},
        {"a point stepped",
         [](Viewer& v) {
             v.st.lastPoint = 11;
             v.st.pointIdx = 12;
             v.prog.convertPoint(v.st, v.sd);
         }},
        {"the stepped points' values changed, nothing else",
         [](Viewer& v) {
             for (int k = 0; k < 12; ++k) v.sd.shown(0).q2[k] = 20.0 * k;
         }},
        {"a point stepped, the sweep's values changed meanwhile",
         [](Viewer& v) {
             for (int k = 0; k < 40; ++k) v.sd.shown(0).q1[k] = -5.0 * k;
             v.st.lastPoint = 30;
         }},
        {"stepping ends with a full redraw",
         [](Viewer& v) {
             v.st.stepping = 0;
             v.st.scanDone = 1;
             fullRedraw(v);
         }},
        {"a drag step on the changed values", move(407, 410)},
        {"another display mode, recomputed and redrawn",
         [](Viewer& v) {
             v.st.displayMode = 1;
             recomputeAllPoints(v.prog, v.st, v.sd);
             fullRedraw(v);
         }},
        {"a drag step in it", move(408, 410)},
        {"the Smith chart",
         [](Viewer& v) {
             if (!v.prog.hasSmithView) return;
             v.st.graphView = kSmithView;
             fullRedraw(v);
             moveMarkers(v, 409, 410);
         }},
        {"the curves again",
         [](Viewer& v) {
             v.st.graphView = kCurvesView;
             fullRedraw(v);
             moveMarkers(v, 410, 411);
         }},
        {"a last drag step", move(411, 411)},
    };
}

}  // namespace

TEST(MarkerRedraw, EndsAsTheMarkerRedrawDrawnInFull) {
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        run(*p, support::stressSweepFile(801), session());
        run(*p, support::circuitModelFile(false, 4001), session());
    }
}

// A full redraw leaves every page as it would on a black background page, whatever that page
// held: each pixel of it is drawn again, in the curves' view and in the Smith chart, with the
// graph area where it is by default and moved (partly off the page).
TEST(FullRedraw, EveryPageWhateverTheBackgroundPageHeld) {
    struct Case {
        bool reflview;
        const char* file;
        int smith;
        int32_t origin;
        double width, height;
    };
    const Case cases[] = {
        {true, "series_rlc.s1p", 0, 3, 800, 690},    {true, "series_rlc.s1p", 1, 3, 800, 690},
        {true, "inductor_srf.s1p", 1, 3, 800, 690},  {false, "amplifier.s2p", 0, 3, 800, 690},
        {true, "series_rlc.s1p", 0, 40, 500.5, 300}, {true, "series_rlc.s1p", 1, 40, 500.5, 300},
        {true, "series_rlc.s1p", 0, 0, 1030, 700},
    };
    for (const Case& c : cases) {
        const Program& p = c.reflview ? reflviewProgram() : transviewProgram();
        support::LoadedViewer blank(p), held(p);
        ASSERT_TRUE(blank.loadExample(c.file) && held.loadExample(c.file)) << c.file;
        for (support::LoadedViewer* lv : {&blank, &held}) {
            ViewerState& st = lv->v.st;
            st.graphView = c.smith;
            st.graphOrigin = c.origin;
            st.graphWidth = c.width;
            st.graphHeight = c.height;
            lv->con.setPages(2, 0);
            if (lv == &blank) {
                lv->con.clearScreen();
            } else {
                for (int y = 0; y < Console::kHeight; ++y)
                    lv->con.drawLine(0, y, Console::kWidth - 1, y, 40 + y % 50);
            }
            fullRedraw(lv->v);
        }
        for (int page = 0; page < Console::kPages; ++page)
            EXPECT_EQ(std::memcmp(blank.con.page(page), held.con.page(page), Console::kPageBytes),
                      0)
                << c.file << " Smith " << c.smith << " origin " << c.origin << ", page " << page;
    }
}
