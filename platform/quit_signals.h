// The signals that a program with a window is sent by its surroundings, other than SIGINT and
// SIGTERM (which the window library turns into a quit event of its own). SIGHUP (the terminal
// or the session it was started from is gone) and SIGUSR1 ask it to end: they are only noted
// here, and the window device then ends the program through its normal exit path at its next
// look, as for a closed window. SIGPIPE is ignored: a pipe that broke (a terminal's output
// gone) is no reason to close a window the user works in. A signal that the program was
// started with ignored (as nohup starts it) stays ignored.
#pragma once

// Sets up the signals as above; called once the window is open.
void catchQuitSignals();
// True once SIGHUP or SIGUSR1 has arrived since catchQuitSignals.
bool quitSignalled();
