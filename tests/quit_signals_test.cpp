// The signals a windowed program is sent by its surroundings, once they are set up: SIGHUP and
// SIGUSR1 are only noted (the window then ends the program through its own exit path, as for
// SIGTERM), SIGPIPE is ignored, and a signal the program was started with ignored (nohup)
// stays ignored. Each case runs in a child process of its own, since a signal's disposition
// and the note belong to the whole process.
#include "platform/quit_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace {

// The child's exit codes: the signal was noted, or the child lived on without a note.
constexpr int kNoted = 3;
constexpr int kNotNoted = 4;

[[noreturn]] void raiseAndReport(int sig, bool ignoredAtStart) {
    if (ignoredAtStart) std::signal(sig, SIG_IGN);
    catchQuitSignals();
    std::raise(sig);
    std::_Exit(quitSignalled() ? kNoted : kNotNoted);
}

TEST(QuitSignalsDeathTest, EachSignalAsTheWindowProgramTakesIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* what;
        int sig;
        bool ignoredAtStart;
        int exitCode;
    } cases[] = {
        {"SIGHUP is noted", SIGHUP, false, kNoted},
        {"SIGUSR1 is noted", SIGUSR1, false, kNoted},
        {"SIGPIPE is ignored", SIGPIPE, false, kNotNoted},
        {"SIGHUP ignored from the start (nohup) stays ignored", SIGHUP, true, kNotNoted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(raiseAndReport(c.sig, c.ignoredAtStart), testing::ExitedWithCode(c.exitCode),
                    "");
    }
}

TEST(QuitSignalsDeathTest, NothingIsNotedWithoutASignal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            catchQuitSignals();
            std::_Exit(quitSignalled() ? kNoted : kNotNoted);
        },
        testing::ExitedWithCode(kNotNoted), "");
}

}  // namespace
