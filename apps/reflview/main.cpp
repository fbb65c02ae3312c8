// Entry point of reflview.
#include <cstdio>

#include "core/program.h"
#include "platform/console.h"
#include "platform/window/window_device.h"
#include "shell/run_viewer.h"

// Opens the window device on a console and runs the viewer with reflview's record; without a
// window it prints the reason and returns 1.
int main() {
    Console con;
    std::string error;
    auto dev = openWindowDevice(con, "reflview", error);
    if (!dev) {
        std::fprintf(stderr, "reflview: %s\n", error.c_str());
        return 1;
    }
    return runViewer(reflviewProgram(), con, *dev);
}
