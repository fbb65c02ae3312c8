// The scripted device and the replay script: the virtual clock, when each command acts, the
// mouse press holding rule, the stop rules, and the script's key names and malformed lines.
#include "platform/scripted_device.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tools/replay/replay.h"

namespace {

// Parses short replay scripts into timelines, gives them to a ScriptedDevice and makes the calls a
// running program would make: key polls, mouse polls and pauses. A command falls due at the sum of
// the waits before it, and the clock is virtual, so the tests can demand exact milliseconds. The
// order of calls matters, since a key poll takes a key out of the queue and a mouse poll lets held
// mouse commands go on. When the script is over or the program makes no progress, the device
// throws ScriptedDeviceStop. The last tests check the parser itself.
ScriptTimeline parsed(const std::string& script) {
    ScriptTimeline tl;
    std::string error;
    EXPECT_TRUE(parseScript(script, tl, error)) << error;
    return tl;
}

// A special key's text is a NUL followed by its code. The string is built from a character list
// because a plain C string would end at the NUL; the cast is needed for codes above 127, such as
// 133 for F11.
std::string scan(int code) {
    return std::string{'\0', static_cast<char>(code)};
}

void expectPos(const MouseState& m, int x, int y, int buttons) {
    EXPECT_EQ(m.x, x);
    EXPECT_EQ(m.y, y);
    EXPECT_EQ(m.buttons, buttons);
}

}  // namespace

TEST(ScriptedDevice, KeyPollsMoveTheClockOneMillisecondOtherCallsDoNot) {
    ScriptedDevice dev(parsed("wait 5000\n"));
    dev.pollMouse();
    dev.placeMouse(3, 4);
    EXPECT_EQ(dev.seconds(), 0.0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dev.pollKey(), "");
    EXPECT_EQ(dev.clockMs(), 3);
    dev.sleepMs(10);
    EXPECT_EQ(dev.clockMs(), 13);
    dev.sleepMs(3000);
    // Three key polls and pauses of 10 and 3000 ms add up to 3013 ms.
    EXPECT_DOUBLE_EQ(dev.seconds(), 3.013);
}

TEST(ScriptedDevice, KeyIsReadOnlyOnceItsWaitHasPassed) {
    ScriptedDevice dev(parsed("wait 50\nkey a\nwait 10\n"));
    // Key polls at 0, 1, ..., 49 find nothing; the one at 50 finds the key.
    int polls = 0;
    std::string k;
    // The limit of 1000 polls makes a key that never comes a failed check instead of an endless
    // loop.
    while (k.empty() && polls < 1000) {
        k = dev.pollKey();
        ++polls;
    }
    EXPECT_EQ(k, "a");
    EXPECT_EQ(polls, 51);
    EXPECT_EQ(dev.pollKey(), "");
}

TEST(ScriptedDevice, KeysWaitInTheirQueueOnePerPoll) {
    ScriptedDevice dev(parsed("type ab\nkey Enter\nwait 10\n"));
    dev.sleepMs(10);  // a short pause leaves the keys waiting
    EXPECT_EQ(dev.keysWaiting(), 3u);
    EXPECT_EQ(dev.pollKey(), "a");
    EXPECT_EQ(dev.pollKey(), "b");
    EXPECT_EQ(dev.pollKey(), "\r");
    EXPECT_EQ(dev.pollKey(), "");
}

TEST(ScriptedDevice, KeyEndsOnlyAPauseOfAHundredMillisecondsOrMore) {
    struct Case {
        int sleep;
        int64_t clockAfter;
    };
    // The key is due at 30 ms, inside each of these pauses starting at 0.
    const Case cases[] = {{100, 30}, {3000, 30}, {99, 99}, {50, 50}, {30, 30}};
    // Pauses of 100 and 3000 ms are cut at 30, while those of 99 and 50 ms run their full length.
    // The 30 ms pause ends just as the key falls due, and the key must be waiting by then.
    for (const Case& c : cases) {
        ScriptedDevice dev(parsed("wait 30\nkey x\nwait 10\n"));
        dev.sleepMs(c.sleep);
        EXPECT_EQ(dev.clockMs(), c.clockAfter) << "sleep " << c.sleep;
        EXPECT_EQ(dev.pollKey(), "x") << "the key stays waiting, sleep " << c.sleep;
    }
}

TEST(ScriptedDevice, KeyAlreadyWaitingEndsALongPauseAtOnce) {
    ScriptedDevice dev(parsed("key x\nwait 10\n"));
    // A mouse poll takes no time, so the long pause still begins at 0.
    dev.pollMouse();
    dev.sleepMs(500);
    EXPECT_EQ(dev.clockMs(), 0);
    dev.sleepMs(10);  // a short pause is not cut short
    EXPECT_EQ(dev.clockMs(), 10);
    EXPECT_EQ(dev.pollKey(), "x");
}

TEST(ScriptedDevice, SnapsInsideAPauseAreTakenAtTheirDueTime) {
    ScriptedDevice dev(parsed("wait 40\nsnap a\nwait 30\nsnap b\nwait 1000\n"));
    std::vector<std::pair<std::string, int64_t>> taken;
    // The handler reads the clock during the pause, so the clock must already stand at the snap's
    // due time, not at the pause's end.
    dev.setSnapHandler([&](const std::string& name) { taken.emplace_back(name, dev.clockMs()); });
    dev.sleepMs(1000);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0], std::make_pair(std::string("a"), int64_t{40}));
    EXPECT_EQ(taken[1], std::make_pair(std::string("b"), int64_t{70}));
    EXPECT_EQ(dev.clockMs(), 1000);  // a snap does not end the pause
}

TEST(ScriptedDevice, SnapSeesWhatWasDrawnBeforeItsDueTime) {
    // A loop that "draws" (counts) every 10 ms; the snap at 25 ms sees the state after the
    // passes at 0, 10 and 20 ms.
    ScriptedDevice dev(parsed("wait 25\nsnap a\nwait 100\n"));
    int drawn = 0, seen = -1;
    dev.setSnapHandler([&](const std::string&) { seen = drawn; });
    for (int i = 0; i < 5; ++i) {
        ++drawn;
        dev.sleepMs(10);
    }
    EXPECT_EQ(seen, 3);
}

TEST(ScriptedDevice, PressIsReportedBeforeTheNextMouseCommandReplacesIt) {
    // Both commands are due at 0. Without the holding rule the first poll would see only the
    // release, and the click would be lost.
    ScriptedDevice dev(parsed("mouse 10 20 1\nmouse 30 40 0\nwait 100\n"));
    expectPos(dev.pollMouse(), 10, 20, 1);
    expectPos(dev.pollMouse(), 30, 40, 0);
}

TEST(ScriptedDevice, PointerMovesWithoutButtonsAreNotHeld) {
    ScriptedDevice dev(parsed("mouse 1 1 0\nmouse 2 2 0\nwait 100\n"));
    expectPos(dev.pollMouse(), 2, 2, 0);
}

TEST(ScriptedDevice, LaterMouseCommandsWaitForAnUnreadPressButKeysDoNot) {
    ScriptedDevice dev(parsed("mouse 5 5 1\nwait 10\nmouse 6 6 0\nkey a\nwait 10\n"));
    // The release waits until the press has been reported; the key goes on at its own time,
    // so a screen that reads only the keyboard still gets it, and it ends this pause.
    dev.sleepMs(200);
    EXPECT_EQ(dev.clockMs(), 10);
    EXPECT_EQ(dev.pollKey(), "a");
    expectPos(dev.pollMouse(), 5, 5, 1);
    expectPos(dev.pollMouse(), 6, 6, 0);
}

TEST(ScriptedDevice, KeysReachAScreenThatNeverReadsTheMouse) {
    ScriptedDevice dev(
        parsed("mouse 100 728 1\nwait 20\nmouse 100 728 0\nwait 20\nkey Escape\nwait 50\n"));
    std::string key;
    // A pass takes 16 ms, 1 for the poll and 15 for the pause. The polls fall at 0, 16, 32 and 48,
    // and the last of these finds the Escape due at 40.
    for (int i = 0; i < 100 && key.empty(); ++i) {
        key = dev.pollKey();
        dev.sleepMs(15);
    }
    EXPECT_EQ(key, "\x1b");
}

TEST(ScriptedDevice, PressStaysWhileNoLaterMouseCommandCame) {
    ScriptedDevice dev(parsed("mouse 5 5 2\nwait 100\n"));
    expectPos(dev.pollMouse(), 5, 5, 2);
    dev.sleepMs(10);
    // Reporting a press does not clear it: the button stays down until another mouse command
    // changes it.
    expectPos(dev.pollMouse(), 5, 5, 2);
}

TEST(ScriptedDevice, WheelIsARunningCountNotHeldByAPress) {
    ScriptedDevice dev(parsed("mouse 1 1 1\nwheel 3\nwheel -1\nmouse 2 2 0\nwait 100\n"));
    dev.pollKey();
    MouseState m = dev.pollMouse();
    expectPos(m, 1, 1, 1);
    // 3 - 1 = 2 is already counted while the release is still held back, and reading the count
    // does not reset it.
    EXPECT_EQ(m.wheel, 2);
    m = dev.pollMouse();
    expectPos(m, 2, 2, 0);
    EXPECT_EQ(m.wheel, 2);
}

TEST(ScriptedDevice, PlaceMouseMovesThePointerUntilTheNextMouseCommand) {
    ScriptedDevice dev(parsed("mouse 5 5 0\nwait 100\nmouse 7 8 0\nwait 100\n"));
    expectPos(dev.pollMouse(), 5, 5, 0);
    dev.placeMouse(300, 400);
    expectPos(dev.pollMouse(), 300, 400, 0);
    dev.sleepMs(100);
    expectPos(dev.pollMouse(), 7, 8, 0);
}

TEST(ScriptedDevice, StopsOnceTheScriptEndedAndTheGraceTimeHasPassed) {
    ScriptedDevice dev(parsed("wait 100\n"));
    // Pauses of 10 ms start at 0, 10, ..., 1100 (not yet more than 1000 ms past the end at
    // 100); the call at 1110 ms stops the program.
    int calls = 0;
    try {
        for (; calls < 100000; ++calls) dev.sleepMs(10);
        FAIL() << "never stopped";
    } catch (const ScriptedDeviceStop& stop) {
        EXPECT_EQ(stop.why, ScriptedDeviceStop::Why::ScriptEnded);
    }
    // The count covers finished pauses only, as the call that throws skips the increment; 111
    // pauses of 10 ms give the 1110 ms below.
    EXPECT_EQ(calls, 111);
    EXPECT_EQ(dev.clockMs(), 1110);
}

TEST(ScriptedDevice, UnreadKeyKeepsTheProgramRunningUntilItIsRead) {
    ScriptedDevice dev(parsed("key a\nwait 10\n"));
    for (int i = 0; i < 500; ++i) dev.sleepMs(10);  // 5 s, far past the end, key unread
    EXPECT_EQ(dev.pollKey(), "a");
    // With the key read nothing holds the program any longer, and the clock is far past the end at
    // 10 ms plus the grace time, so the next pause throws.
    EXPECT_THROW(dev.sleepMs(10), ScriptedDeviceStop);
}

TEST(ScriptedDevice, InputNeverReadStopsTheProgramInTheEnd) {
    // The program never polls the mouse, so the release on line 2 stays held.
    ScriptedDevice dev(parsed("mouse 1 1 1\nmouse 2 2 0\n"));
    try {
        for (int i = 0; i < 10000; ++i) dev.sleepMs(1000);
        FAIL() << "never stopped";
    } catch (const ScriptedDeviceStop& stop) {
        EXPECT_EQ(stop.why, ScriptedDeviceStop::Why::InputUnread);
        // The message must name the script line of the input that was left unread.
        EXPECT_NE(stop.message.find("line 2"), std::string::npos) << stop.message;
    }
    EXPECT_GT(dev.clockMs(), ScriptedDevice::kGraceMs + ScriptedDevice::kStallMs);
}

TEST(ScriptedDevice, ProgramSpinningWithoutTimeIsStopped) {
    ScriptedDevice dev(parsed("wait 100\n"));
    try {
        // Mouse polls leave the clock at 0, so no rule based on time could end this loop; only the
        // exception does.
        for (;;) dev.pollMouse();
    } catch (const ScriptedDeviceStop& stop) {
        EXPECT_EQ(stop.why, ScriptedDeviceStop::Why::Spinning);
    }
    EXPECT_EQ(dev.clockMs(), 0);
}

// F1 to F10 have consecutive codes from 59 to 68, but F11 and F12 continue at 133 and 134. Each
// name is also run through the device, where one poll must return the whole text, both bytes of a
// special key included. An unknown name gives an empty text.
TEST(ReplayScript, KeyNamesGiveTheConsoleKeyTexts) {
    const std::pair<const char*, std::string> cases[] = {
        {"Enter", "\r"},    {"Escape", "\x1b"}, {"Backspace", "\b"}, {"Space", " "},
        {"Tab", "\t"},      {"F1", scan(59)},   {"F2", scan(60)},    {"F10", scan(68)},
        {"F11", scan(133)}, {"F12", scan(134)}, {"Home", scan(71)},  {"Up", scan(72)},
        {"PgUp", scan(73)}, {"Left", scan(75)}, {"Right", scan(77)}, {"End", scan(79)},
        {"Down", scan(80)}, {"PgDn", scan(81)}, {"Ins", scan(82)},   {"Del", scan(83)},
        {"a", "a"},         {"Z", "Z"},         {"#", "#"},          {"5", "5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keyTextForName(c.first), c.second) << c.first;
        ScriptedDevice dev(parsed(std::string("key ") + c.first + "\nwait 10\n"));
        EXPECT_EQ(dev.pollKey(), c.second) << c.first;
    }
    EXPECT_EQ(keyTextForName("Foo"), "");
    EXPECT_EQ(keyTextForName("F13"), "");
}

TEST(ReplayScript, TypeQueuesEveryCharacterBlanksIncluded) {
    // Only the one blank after the command separates it from its text; the second blank and the
    // trailing one are typed.
    ScriptedDevice dev(parsed("type  a b \nwait 10\n"));
    std::string got;
    for (std::string k = dev.pollKey(); !k.empty(); k = dev.pollKey()) got += k;
    EXPECT_EQ(got, " a b ");
}

TEST(ReplayScript, CommentsBlankLinesAndWindowsLineEndsAreIgnored) {
    const ScriptTimeline tl =
        parsed("# first\r\n\r\n   # indented\n\t\nkey q\r\nwait 7\r\nsnap x\r\n");
    ASSERT_EQ(tl.events.size(), 2u);
    EXPECT_EQ(tl.events[0].text, "q");
    EXPECT_EQ(tl.events[0].line, 5);
    EXPECT_EQ(tl.events[1].text, "x");
    EXPECT_EQ(tl.events[1].due, 7);
    EXPECT_EQ(tl.endMs, 7);
}

TEST(ReplayScript, CommandsAreDueAtTheSumOfTheWaitsBeforeThem) {
    const ScriptTimeline tl = parsed("mouse 1 2\nwait 10\nwheel -2\nwait 5\nwait 20\nkey a\n");
    ASSERT_EQ(tl.events.size(), 3u);
    EXPECT_EQ(tl.events[0].due, 0);
    EXPECT_EQ(tl.events[0].buttons, 0);
    EXPECT_EQ(tl.events[1].due, 10);
    EXPECT_EQ(tl.events[1].wheel, -2);
    // 10 + 5 + 20 = 35.
    EXPECT_EQ(tl.events[2].due, 35);
    EXPECT_EQ(tl.endMs, 35);
}

TEST(ReplayScript, PointerStaysOnTheScreen) {
    ScriptedDevice dev(parsed("mouse 5000 -3 4\nwait 10\n"));
    // Coordinates off the screen are moved to the nearest edge, 5000 to 1023 and -3 to 0, and the
    // buttons are kept.
    expectPos(dev.pollMouse(), 1023, 0, 4);
}

TEST(ReplayScript, MalformedLinesAreRefusedNamingTheLine) {
    const std::pair<const char*, int> cases[] = {
        {"wait 10\nmouse 1\n", 2},
        {"# comment\n\nkey Foo\n", 3},
        {"wait -5\n", 1},
        {"wait 1.5\n", 1},
        {"wait 10 20\n", 1},
        {"wait 99999999999\n", 1},
        {"snap ../x\n", 1},
        {"snap a/b\n", 1},
        {"snap\n", 1},
        {"snap a b\n", 1},
        {"wheel x\n", 1},
        {"wheel\n", 1},
        {"bogus 1\n", 1},
        {"mouse 1 2 8\n", 1},
        {"mouse 1 2 3 4\n", 1},
        {"mouse a b\n", 1},
        {"key\n", 1},
        {"key a b\n", 1},
        {"key \x01\n", 1},
        {"type\n", 1},
        {"type \n", 1},
        {"wait 5\nwait 5\ntype caf\xC3\xA9\n", 3},
        {"Wait 10\n", 1},
        {"key a\nkey Enter\nkey Esc\n", 3},
    };
    for (const auto& c : cases) {
        ScriptTimeline tl;
        std::string error;
        EXPECT_FALSE(parseScript(c.first, tl, error)) << c.first;
        EXPECT_NE(error.find("line " + std::to_string(c.second) + ":"), std::string::npos)
            << c.first << " -> " << error;
    }
}
