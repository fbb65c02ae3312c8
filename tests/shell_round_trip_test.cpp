// Leaving the graph screen and coming back: "File Access" resets what belongs to a file and
// keeps the viewing choices, a thousand round trips leave the call stack where it was, and a
// point reached in a long file does not run stepping off the end of a shorter one.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "apps/programs.h"
#include "core/viewer.h"
#include "platform/console.h"
#include "platform/scripted_device.h"
#include "shell/run_viewer.h"
#include "tests/shell_replay.h"

namespace {

using namespace shelltest;

constexpr int kPanelX = 900;
const std::string kFileAccess = click(kPanelX, 632);

TEST(RoundTrip, FileAccessAndTheSameFileGiveDefaultsButKeepTheChoices) {
    TempDir dir;
    writeTouchstone(dir, "b.s2p", 401, true);
    const std::string changes =
        click(kPanelX, 20) + click(kPanelX, 20) +  // mode 2
        moveTo(kPanelX, cellY(6)) + "type 47\nkey Enter\nwait 100\n" + moveTo(103, 300) +
        "mouse 103 300 1\nwait 40\nmouse 303 300 1\nwait 40\nmouse 303 300\nwait 40\n" +
        click(kPanelX, cellY(25)) + snapAs("changed");
    const std::string back = kFileAccess + "wait 100\n" + snapAs("list") + pickFirst() +
                             snapAs("again") + "key Escape\nwait 50\n";
    {
        const ReplayRun r = run(reflviewProgram(), dir, pickFirst() + changes + back);
        EXPECT_EQ(r.exitStatus, 0);
        ASSERT_TRUE(snap(r, "changed") && snap(r, "list") && snap(r, "again"));
        const ReplaySnap& c = *snap(r, "changed");
        EXPECT_EQ(state(c, "displayMode"), 2);
        EXPECT_EQ(state(c, "scale1Max[2]"), 47);
        EXPECT_EQ(state(c, "marker1Offset"), 300);
        EXPECT_EQ(state(c, "showMode"), 1);
        EXPECT_EQ(cells(*snap(r, "list"), 2, 63, 5), "b.s2p");
        const ReplaySnap& a = *snap(r, "again");
        EXPECT_EQ(state(a, "displayMode"), 0);
        EXPECT_EQ(state(a, "scale1Max[2]"), 100);
        EXPECT_EQ(state(a, "marker1Offset"), 100);
        EXPECT_EQ(state(a, "marker2Offset"), 200);
        EXPECT_EQ(state(a, "marker1Index"), 50);
        EXPECT_EQ(state(a, "marker2Index"), 100);
        EXPECT_EQ(state(a, "showMode"), 1);
        EXPECT_EQ(state(a, "scanDone"), 1);
    }
    {
        // transview keeps the aperture as well.
        const std::string aperture =
            click(kPanelX, 20) + click(kPanelX, 20) + click(kPanelX, cellY(22)) + snapAs("changed");
        const ReplayRun r = run(transviewProgram(), dir, pickFirst() + aperture + back);
        ASSERT_TRUE(snap(r, "changed") && snap(r, "again"));
        EXPECT_EQ(state(*snap(r, "changed"), "delayAperture"), 4);
        EXPECT_EQ(state(*snap(r, "again"), "delayAperture"), 4);
        EXPECT_EQ(state(*snap(r, "again"), "displayMode"), 0);
        EXPECT_EQ(state(*snap(r, "again"), "paramChoice"), 1);
    }
}

TEST(RoundTrip, StaleLastPointStartsSteppingAtTheFirstPoint) {
    TempDir dir;
    writeTouchstone(dir, "a.s1p", 401, false);
    writeTouchstone(dir, "big.s1p", 801, false);
    const std::string script =
        "wait 100\n" + click(520, 40) + "wait 60\nkey Space\nwait 2400\nkey Space\nwait 60\n" +
        snapAs("long") + kFileAccess + pickFirst() + "key Space\nwait 100\nsnap stepping\n" +
        "key Space\nwait 60\n" + snapAs("short") + "key Escape\nwait 50\n";
    const ReplayRun r = run(reflviewProgram(), dir, script);
    EXPECT_EQ(r.exitStatus, 0);
    ASSERT_TRUE(snap(r, "long") && snap(r, "stepping") && snap(r, "short"));
    EXPECT_EQ(state(*snap(r, "long"), "pointCount"), 801);
    EXPECT_GT(state(*snap(r, "long"), "lastPoint"), 600);
    EXPECT_EQ(state(*snap(r, "short"), "pointCount"), 401);
    EXPECT_LT(state(*snap(r, "stepping"), "lastPoint"), 401);
    EXPECT_GE(state(*snap(r, "stepping"), "pointIdx"), 0);
    EXPECT_LT(state(*snap(r, "stepping"), "pointIdx"), 401);
    EXPECT_LT(state(*snap(r, "short"), "lastPoint"), 200);
    EXPECT_EQ(state(*snap(r, "short"), "stepping"), 0);
}

// A device that notes how deep the stack is whenever the program polls the mouse.
class StackProbe : public Device {
  public:
    explicit StackProbe(ScriptTimeline t) : inner_(std::move(t)) {}
    MouseState pollMouse() override {
        volatile char here = 0;
        const auto at = reinterpret_cast<uintptr_t>(&here);
        if (lowest_ == 0 || at < lowest_) lowest_ = at;
        if (at > highest_) highest_ = at;
        ++polls_;
        return inner_.pollMouse();
    }
    void placeMouse(int x, int y) override {
        ++placed_;  // once per start screen after start-up
        inner_.placeMouse(x, y);
    }
    std::string pollKey() override { return inner_.pollKey(); }
    void sleepMs(int ms) override { inner_.sleepMs(ms); }
    double seconds() override { return inner_.seconds(); }
    uintptr_t spread() const { return highest_ - lowest_; }
    uint64_t polls() const { return polls_; }
    int placed() const { return placed_; }

  private:
    ScriptedDevice inner_;
    uintptr_t lowest_ = 0;
    uintptr_t highest_ = 0;
    uint64_t polls_ = 0;
    int placed_ = 0;
};

TEST(RoundTrip, AThousandRoundTripsLeaveTheStackWhereItWas) {
    TempDir dir;
    writeTouchstone(dir, "a.s1p", 60, false);
    // A refused file as well: it, too, goes back to the start screen through the top loop.
    writeTouchstone(dir, "b.s1p", 1, false);
    ScriptTimeline t;
    auto clickAt = [&t](int x, int y) {
        t.mouse(x, y).wait(40).mouse(x, y, 1).wait(40).mouse(x, y).wait(40);
    };
    t.wait(100);
    for (int i = 0; i < 1000; ++i) {
        clickAt(520, 24);  // a.s1p
        t.wait(40);
        clickAt(kPanelX, 632);  // File Access
        t.wait(60);
        if (i % 100 == 0) {
            clickAt(520, 40);  // b.s1p, refused: three seconds of message, then the list
            t.wait(3100);
        }
    }
    t.key("\x1b").wait(50);

    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    Console con;
    StackProbe probe(std::move(t));
    auto v = std::make_unique<Viewer>(reflviewProgram(), con, probe);
    int code = -1;
    try {
        code = runViewer(*v);
    } catch (const ScriptedDeviceStop& stop) {
        ADD_FAILURE() << "the program outlived its script: " << stop.message;
    }
    std::filesystem::current_path(before);
    EXPECT_EQ(code, 0);
    // Start-up, then the first list and one list after each of the 1000 trips and 10 refusals.
    EXPECT_EQ(probe.placed(), 1 + 1 + 1000 + 10);
    // Start screen and main loop poll from frames a few hundred bytes apart; nesting a new
    // screen per trip would spread them over tens of kilobytes or more.
    EXPECT_LT(probe.spread(), 4096u);
}

}  // namespace
