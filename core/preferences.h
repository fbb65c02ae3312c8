// Preferences: what the user's settings file (shell/settings_file.h) asks of a run. Every
// field's default is what a run without the file does, so a run that reads none (the tests,
// the replay tool, `--no-settings`) draws the program's own defaults.
#pragma once

struct Preferences {
    // The key `a` after every load: both scales of the display mode to round limits.
    bool autoscale = false;
    // The axis labels of the curves (the key L) on from the start.
    bool labels = false;
    // The time view's velocity factor and Kaiser window beta.
    double velocity = 1.0;
    double window = 6.0;
};
