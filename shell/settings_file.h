// The user's settings file, read once at the start of a run:
//
//     $XDG_CONFIG_HOME/vna-viewers/settings   (by default ~/.config/vna-viewers/settings)
//
// One setting a line, `key = value`; blanks round the key and the value, blank lines and
// comments (from `#` to the end of the line) are ignored. The settings are one table
// (settings_file.cpp), each key one entry:
//
//     autoscale = on | off   the key a after every load (default off)
//     labels = on | off      the axis labels of the curves on from the start (default off)
//
// A line the table does not know (an unknown key, a value the key does not take, a line with
// no `=`) is named once on standard error, as FILE:LINE: what, and passed over; the lines
// before and after it still count, a later line of a key over an earlier one. A file that is
// not there is no error: the defaults hold.
#pragma once

#include <functional>
#include <string>

#include "core/preferences.h"
#include "core/viewer.h"

// The settings file's path from the environment (`env` as std::getenv): under
// $XDG_CONFIG_HOME when that is an absolute path, else under $HOME/.config; empty when
// neither is set.
std::string userSettingsPath(const std::function<const char*(const char*)>& env);

// Reads the text of a settings file named `fileName` (for the messages) into prefs: each line
// that is passed over is one line appended to `problems`.
void readSettings(const std::string& text, const std::string& fileName, Preferences& prefs,
                  std::string& problems);

// The settings of the file at path: the defaults when it does not exist; a file that is there
// but cannot be read is one line of `problems`.
Preferences loadSettingsFile(const std::string& path, std::string& problems);

// The key a as the setting `autoscale` asks for it once a file is loaded: both scales of the
// mode to round limits, checked as a typed entry would be, in a view with scales. Unlike the
// key it leaves no note and does not make the readout mark the active marker; the caller
// draws the picture.
void autoscaleAfterLoad(Viewer& v);
