// Entry point of reflview.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "platform/window/window_device.h"
#include "shell/command_line.h"
#include "shell/program_main.h"
#include "shell/settings_file.h"

// Hands programMain the arguments after the program's name, both output streams and the settings
// path, looked up through getenv. With an argc of 0 both ends of the range are argv, giving an
// empty list.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    return programMain(reflviewProgram(), reflviewCommandLine(), args, openWindowDevice, std::cout,
                       std::cerr,
                       userSettingsPath([](const char* name) { return std::getenv(name); }));
}
