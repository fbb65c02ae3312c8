// The refusal of a file holds the window for three seconds with its message and " Wait ",
// unless the user goes on sooner: a key or a click ends the wait at once and the chooser comes
// back. The key is then read by the chooser (Escape there ends the program); the click is not
// taken as a pick in the chooser. The button still held from the pick that opened the file
// does not end the wait.
#include <string>

#include "apps/programs.h"
#include "tests/shell_replay.h"

namespace {

using namespace shelltest;

// The only file of the folder, three points: refused. The pick presses at 140 ms (the refusal
// starts then) and lets go at 180 ms; the script then waits until 600 ms.
std::string pickedAndWaiting() {
    return "wait 100\nmouse 520 24\nwait 40\nmouse 520 24 1\nwait 40\nmouse 520 24\nwait 420\n";
}

bool showsRefusal(const ReplaySnap& s) {
    return cells(s, 5, 5, 37) == " error : the file is not compatible  " &&
           cells(s, 7, 5, 6) == " Wait ";
}

bool showsChooser(const ReplaySnap& s) {
    return cells(s, 2, 63, 7) == "few.s1p" &&
           cells(s, 5, 5, 37) != " error : the file is not compatible  ";
}

TEST(RefusalWait, AKeyOrAClickEndsItAtOnce) {
    const struct {
        const char* what;
        const char* at600;  // what the user does at 600 ms
    } cases[] = {
        {"a left click", "mouse 520 24 1\nwait 40\nmouse 520 24\n"},
        {"a right click", "mouse 700 500 2\nwait 40\nmouse 700 500\n"},
        {"a left click held down", "mouse 300 300 1\nwait 40\n"},
        {"a key", "key x\nwait 40\n"},
        {"Enter", "key Enter\nwait 40\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeTouchstone(dir, "few.s1p", 1, false);
        const std::string script = pickedAndWaiting() + snapAs("refused") + c.at600 + "wait 60\n" +
                                   snapAs("soon") + "wait 500\n" + snapAs("later") +
                                   "key Escape\nwait 50\n";
        const ReplayRun r = run(reflviewProgram(), dir, script);
        EXPECT_EQ(r.exitStatus, 0) << r.error;
        const ReplaySnap* refused = snap(r, "refused");
        const ReplaySnap* soon = snap(r, "soon");
        const ReplaySnap* later = snap(r, "later");
        if (!refused || !soon || !later) {
            ADD_FAILURE() << "a snap is missing";
            continue;
        }
        EXPECT_TRUE(showsRefusal(*refused));
        EXPECT_TRUE(showsChooser(*soon)) << "the wait went on after the user's key or click";
        // Nothing was picked by the click that ended the wait (that would refuse the file
        // again).
        EXPECT_TRUE(showsChooser(*later));
    }
}

TEST(RefusalWait, EscapeEndsTheWaitAndThenTheProgram) {
    TempDir dir;
    writeTouchstone(dir, "few.s1p", 1, false);
    const ReplayRun r = run(reflviewProgram(), dir, pickedAndWaiting() + "key Escape\nwait 3000\n");
    EXPECT_EQ(r.exitStatus, 0) << r.error;
    EXPECT_LT(r.clockMs, 700);
}

// Left alone, with the pointer only moved, or with the pick's button held down, the message
// stays for its three seconds.
TEST(RefusalWait, OtherwiseItLastsThreeSeconds) {
    const struct {
        const char* what;
        std::string upTo700;  // the script's first 700 ms
    } cases[] = {
        {"left alone", pickedAndWaiting() + "wait 100\n"},
        {"the pointer moved",
         pickedAndWaiting() + "mouse 300 300\nwait 50\nmouse 900 700\nwait 50\n"},
        {"the pick's button held down",
         "wait 100\nmouse 520 24\nwait 40\nmouse 520 24 1\nwait 460\nmouse 600 300 1\nwait 100\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeTouchstone(dir, "few.s1p", 1, false);
        // The refusal began at the first look after 140 ms: still shown at 3100 ms, over by
        // 3200 ms.
        const ReplayRun r = run(reflviewProgram(), dir,
                                c.upTo700 + "wait 2400\n" + snapAs("still") + "wait 100\n" +
                                    snapAs("over") + "mouse 10 10\nwait 50\nkey Escape\nwait 50\n");
        EXPECT_EQ(r.exitStatus, 0) << r.error;
        const ReplaySnap* still = snap(r, "still");
        const ReplaySnap* over = snap(r, "over");
        if (!still || !over) {
            ADD_FAILURE() << "a snap is missing";
            continue;
        }
        EXPECT_TRUE(showsRefusal(*still));
        EXPECT_TRUE(showsChooser(*over));
    }
}

}  // namespace
