// The modal loops of the scale fields, the help page and the Save As dialog: the order in
// which each pass reads the keyboard, pauses and reads the mouse, the length of each pause,
// and the colours the scale entry leaves when it refuses a number.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "core/program.h"
#include "core/viewer.h"
#include "platform/console.h"
#include "platform/device.h"
#include "platform/scripted_device.h"
#include "tests/support/script_run.h"
#include "ui/help.h"
#include "ui/numeric_fields.h"
#include "ui/save_as.h"

namespace {

// A scripted device that writes down every call: "K" a key poll, "M" a mouse poll, "S<n>" a
// pause of n ms.
class RecordingDevice : public Device {
  public:
    explicit RecordingDevice(ScriptTimeline t) : inner_(std::move(t)) {}
    MouseState pollMouse() override {
        calls.push_back("M");
        return inner_.pollMouse();
    }
    void placeMouse(int x, int y) override { inner_.placeMouse(x, y); }
    std::string pollKey() override {
        calls.push_back("K");
        return inner_.pollKey();
    }
    void sleepMs(int ms) override {
        calls.push_back("S" + std::to_string(ms));
        inner_.sleepMs(ms);
    }
    double seconds() override { return inner_.seconds(); }

    // The calls from the first to the last, joined by blanks.
    std::string trace(size_t first, size_t count) const {
        std::string out;
        for (size_t i = first; i < calls.size() && i < first + count; ++i)
            out += (out.empty() ? "" : " ") + calls[i];
        return out;
    }
    std::string tail(size_t count) const {
        return trace(calls.size() > count ? calls.size() - count : 0, count);
    }
    bool has(const std::string& call) const {
        for (const std::string& c : calls)
            if (c == call) return true;
        return false;
    }

    std::vector<std::string> calls;

  private:
    ScriptedDevice inner_;
};

struct ModalRun {
    ModalRun(const Program& p, ScriptTimeline t)
        : dev(std::make_unique<RecordingDevice>(std::move(t))),
          v(std::make_unique<Viewer>(p, con, *dev)) {
        resetScales(*v);
    }
    // Runs f until it returns (true) or the script runs out with the loop still open (false).
    template <typename F>
    bool run(F f) {
        return support::returnsBeforeScriptEnds([&] { f(*v); });
    }
    Console con;
    std::unique_ptr<RecordingDevice> dev;
    std::unique_ptr<Viewer> v;
};

const std::string kEsc = "\x1b";

TEST(EntryPolling, EachKeyPollIsFollowedByATwoMillisecondPause) {
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        ScriptTimeline t;
        t.wait(10).key("7").wait(10).key("\r");
        ModalRun r(*p, std::move(t));
        r.v->st.hoverS2Max = 1;
        ASSERT_TRUE(r.run(editScale2Field));
        ASSERT_GE(r.dev->calls.size(), 4u);
        for (size_t i = 0; i < r.dev->calls.size(); ++i)
            EXPECT_EQ(r.dev->calls[i], i % 2 == 0 ? "K" : "S2") << "call " << i;
        EXPECT_FALSE(r.dev->has("M"));  // the pointer is not read during an entry
        EXPECT_DOUBLE_EQ(r.v->st.scale2Max[0], 7.0);
    }
}

TEST(EntryPolling, EscapeIsActedOnAfterThePause) {
    ScriptTimeline t;
    t.key(kEsc);
    ModalRun r(reflviewProgram(), std::move(t));
    r.v->st.hoverS1Min = 1;
    ASSERT_TRUE(r.run(editScale1Field));
    EXPECT_EQ(r.v->st.quitRequest, 0);
    EXPECT_EQ(r.dev->tail(2), "K S2");
}

TEST(WheelPolling, AnAcceptedStepPausesOneHundredMillisecondsARefusedOneDoesNot) {
    ModalRun r(reflviewProgram(), ScriptTimeline());
    ViewerState& st = r.v->st;
    st.hoverS1Max = 1;
    st.mouseX = (101 + 19 - 1) * 8 + 3;  // d = 19: the hundreds
    // Max 100 - 100 = 0 would equal MIN 0: refused, no pause.
    EXPECT_FALSE(wheelStepField(*r.v, kField1Max, -1));
    EXPECT_TRUE(r.dev->calls.empty());
    EXPECT_TRUE(wheelStepField(*r.v, kField1Max, +1));
    EXPECT_EQ(r.dev->trace(0, 10), "S100");
    EXPECT_DOUBLE_EQ(st.scale1Max[0], 200.0);
}

TEST(HelpPolling, KeyThenFourteenMillisecondsThenMouse) {
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        ScriptTimeline t;
        t.mouse(500, 300).wait(100).key(kEsc);
        ModalRun r(*p, std::move(t));
        ASSERT_TRUE(r.run(showHelp));
        const std::vector<std::string>& c = r.dev->calls;
        ASSERT_GE(c.size(), 7u);
        for (size_t i = 0; i + 1 < c.size(); ++i)
            EXPECT_EQ(c[i], i % 3 == 0 ? "K" : i % 3 == 1 ? "S14" : "M") << "call " << i;
        // Escape leaves at once: no pause after the key poll that read it.
        EXPECT_EQ(c.back(), "K");
        EXPECT_EQ(c.size() % 3, 1u);
    }
}

TEST(SaveAsPolling, DialogPassPausesPerProgramBeforeTheEscapeTest) {
    struct Case {
        const Program& prog;
        const char* pause;
    } cases[] = {{reflviewProgram(), "S12"}, {transviewProgram(), "S2"}};
    for (const Case& cs : cases) {
        ScriptTimeline t;
        t.mouse(600, 600).wait(100).key(kEsc);
        ModalRun r(cs.prog, std::move(t));
        ASSERT_TRUE(r.run(saveAsDialog));
        const std::vector<std::string>& c = r.dev->calls;
        ASSERT_GE(c.size(), 8u);
        // Every pass: key, pause, mouse; the pass that reads Escape ends after its pause.
        for (size_t i = 0; i < c.size(); ++i)
            EXPECT_EQ(c[i], i % 3 == 0 ? "K" : i % 3 == 1 ? cs.pause : "M") << "call " << i;
        EXPECT_EQ(r.dev->tail(2), std::string("K ") + cs.pause);
    }
}

TEST(SaveAsPolling, TypingPausesTenAndAnEmptyNameTwoHundred) {
    // The pointer on the name field, a name character starts typing; Backspace empties the
    // name and Enter on the empty name keeps the previous one after a pause of 200 ms.
    ScriptTimeline t;
    t.mouse(100, 120).wait(60).key("a").wait(40).key("\b").wait(40).key("\r").wait(300);
    t.key(kEsc);
    ModalRun r(reflviewProgram(), std::move(t));
    ASSERT_TRUE(r.run(saveAsDialog));
    EXPECT_EQ(r.v->st.fileName, "noname");
    const std::vector<std::string>& c = r.dev->calls;
    // Find the dialog pass that read "a": from there on only keys are read, each followed by
    // 10 ms, until Enter; then the 200 ms pause, then the dialog loop again.
    size_t enter = 0;
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i] == "S200") enter = i;
    ASSERT_GT(enter, 4u);
    size_t i = enter;
    while (i > 0 && c[i - 1] != "M") --i;  // back to the start of typing
    // The typing keys: pairs of "K S10" from i to enter.
    ASSERT_EQ((enter - i) % 2, 0u);
    ASSERT_GE(enter - i, 4u);  // at least Backspace and Enter were polled
    for (size_t k = i; k < enter; ++k) EXPECT_EQ(c[k], (k - i) % 2 == 0 ? "K" : "S10") << k;
    EXPECT_EQ(r.dev->trace(enter + 1, 3), "K S12 M");
}

// A click opens the entry: the loop has printed the prompt black on yellow and set colours
// 15 on 0. A number refused after its echo blanks the cells in the echo's colours, black on
// yellow.
TEST(EntryRefusal, BlanksInTheColoursInForce) {
    struct Case {
        const char* keys;
        int colour;
    } cases[] = {{"0.0005\r", 14}, {"0.0001\b\r", 14}};
    for (const Case& cs : cases) {
        ScriptTimeline t;
        t.type(cs.keys);
        ModalRun r(reflviewProgram(), std::move(t));
        ViewerState& st = r.v->st;
        st.displayMode = 10;  // curve-1 limits must lie above 0.0008: 0 is refused
        st.hoverS1Min = 1;
        r.con.moveTextCursor(7, 113);
        r.con.setTextColour(0, 14);
        r.con.printText("_            ");
        r.con.setTextColour(15, 0);
        EXPECT_FALSE(r.run(editScale1Field)) << "the entry stays open";
        EXPECT_DOUBLE_EQ(st.scale1Min[10], 1.0);
        // Every pixel of the fourteen echo cells of row 7 (columns 113 to 126).
        const uint8_t* page = r.con.page(0);
        bool all = true;
        for (int y = 96; y < 112; ++y)
            for (int x = 112 * 8; x < 126 * 8; ++x)
                all = all && page[y * Console::kWidth + x] == cs.colour;
        EXPECT_TRUE(all) << cs.keys;
    }
}

}  // namespace
