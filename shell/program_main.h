// The whole of either program's main(): its command line read, then --help, --version, a usage
// error, the export without a window, or the window on the FILE or FOLDER given.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/program.h"
#include "platform/device.h"
#include "shell/command_line.h"

class Console;

// Opens the program's window on the console; nullptr and a message in `error` when it cannot.
using WindowOpener = std::function<std::unique_ptr<Device>(const Console& con, const char* title,
                                                           std::string& error)>;

// `args` are the arguments after the program's own name. Nothing is opened for --help,
// --version, a usage error or an export; the usage text and the version go to `out`, every
// message to `err`. The window and the export take the settings of the file at
// `settingsPath` (shell/settings_file.h; the programs pass the user's, userSettingsPath),
// unless --no-settings is given; with none (the tests) they read no settings at all.
// Returns the exit status.
int programMain(const Program& prog, const CommandLineProgram& cl,
                const std::vector<std::string>& args, const WindowOpener& openWindow,
                std::ostream& out, std::ostream& err,
                const std::string& settingsPath = std::string());
