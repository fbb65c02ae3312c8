// The signals that end a windowed program cleanly (see quit_signals.h).
#include "platform/quit_signals.h"

#include <signal.h>

#include <csignal>

namespace {

volatile std::sig_atomic_t gQuitSignalled = 0;

void noteQuit(int) {
    gQuitSignalled = 1;
}

// Gives the signal the handler, unless it was ignored when the program started.
void catchUnlessIgnored(int sig, void (*handler)(int)) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(sig, &sa, nullptr);
}

}  // namespace

void catchQuitSignals() {
    catchUnlessIgnored(SIGHUP, noteQuit);
    catchUnlessIgnored(SIGUSR1, noteQuit);
    catchUnlessIgnored(SIGPIPE, SIG_IGN);
}

bool quitSignalled() {
    return gQuitSignalled != 0;
}
