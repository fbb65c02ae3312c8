// Start-up of either program: the palette, the pointer's first place, the first values of
// the state, and the exit code of the one way out.
#include <filesystem>
#include <memory>
#include <vector>

#include "apps/programs.h"
#include "core/viewer.h"
#include "platform/console.h"
#include "platform/scripted_device.h"
#include "shell/run_viewer.h"
#include "tests/shell_replay.h"

namespace {

using namespace shelltest;

// Notes where the program puts the pointer.
class PlacementLog : public Device {
  public:
    // The timeline is taken by value and moved into the inner device, so the caller hands over its
    // script and should not reuse it.
    explicit PlacementLog(ScriptTimeline t) : inner_(std::move(t)) {}
    MouseState pollMouse() override { return inner_.pollMouse(); }
    void placeMouse(int x, int y) override {
        // Noted before it is passed on, so the log keeps call order and repeats, while the
        // scripted pointer still moves as the program asked.
        places.push_back({x, y});
        inner_.placeMouse(x, y);
    }
    std::string pollKey() override { return inner_.pollKey(); }
    void sleepMs(int ms) override { inner_.sleepMs(ms); }
    double seconds() override { return inner_.seconds(); }
    std::vector<std::pair<int, int>> places;

  private:
    ScriptedDevice inner_;
};

TEST(StartUp, PaletteStateAndPointerThenEscapeEndsWithZero) {
    // Row i is the expected red, green and blue of palette entry i; the loop bound below must
    // change with the row count.
    const int palette[17][3] = {
        {0, 0, 0},     {144, 144, 0},  {0, 168, 0},    {0, 168, 168},   {0, 0, 0},       {0, 0, 0},
        {168, 84, 0},  {0, 76, 76},    {84, 84, 84},   {112, 112, 112}, {84, 252, 84},   {0, 0, 0},
        {252, 84, 84}, {252, 84, 252}, {252, 252, 84}, {252, 228, 184}, {160, 160, 160},
    };
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        TempDir dir;
        writeTouchstone(dir, "a.s2p", 60, true);
        ScriptTimeline t;
        t.wait(100).key("\x1b").wait(50);
        // The working directory belongs to the whole process, so it is saved here and put back
        // before the checks, since a failing ASSERT returns from the test at once.
        const std::filesystem::path before = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        Console con;
        PlacementLog dev(std::move(t));
        // Created after the console and the device it is given, so it is destroyed before them.
        auto v = std::make_unique<Viewer>(*p, con, dev);
        // Stays -1 if the run is stopped by the device instead of returning, so the exit code
        // check fails as well.
        int code = -1;
        try {
            code = runViewer(*v);
        } catch (const ScriptedDeviceStop& stop) {
            // The failure is recorded without leaving the test, so the directory is still
            // restored.
            ADD_FAILURE() << stop.message;
        }
        std::filesystem::current_path(before);
        EXPECT_EQ(code, 0) << p->name;
        for (int i = 0; i < 17; ++i) {
            const Rgb c = con.getPaletteEntry(i);
            EXPECT_EQ(c.r, palette[i][0]) << p->name << " entry " << i;
            EXPECT_EQ(c.g, palette[i][1]) << p->name << " entry " << i;
            EXPECT_EQ(c.b, palette[i][2]) << p->name << " entry " << i;
        }
        // First to (1, 1) at start-up, then to (10, 10) when the list is shown.
        ASSERT_EQ(dev.places.size(), 2u) << p->name;
        EXPECT_EQ(dev.places[0], std::make_pair(1, 1));
        EXPECT_EQ(dev.places[1], std::make_pair(10, 10));
        EXPECT_EQ(v->st.fileName, "noname");
        EXPECT_EQ(v->st.panelCol, 101);
        ASSERT_EQ(v->st.markerCount, 2);
        EXPECT_EQ(v->st.markers[0].offset, 100);
        EXPECT_EQ(v->st.markers[1].offset, 200);
        // Before any load pointCount is 401: markers on points 50 and 100.
        EXPECT_EQ(v->st.markers[0].index, 50);
        // Two offset units make one point here: 100 / 2 = 50 and 200 / 2 = 100.
        EXPECT_EQ(v->st.markers[1].index, 100);
        EXPECT_EQ(v->st.activeMarker, 0);
        EXPECT_EQ(v->st.paramChoice, 1);
        // Compared with the program's own mode records, so changed defaults there need no edit
        // here.
        for (int m = 0; m < p->modeCount; ++m) {
            EXPECT_EQ(v->st.scale1Max[m], p->modes[m].scale1Max);
            EXPECT_EQ(v->st.scale2Min[m], p->modes[m].scale2Min);
        }
    }
}

}  // namespace
