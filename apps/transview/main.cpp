// Entry point of transview.
#include <cstdio>

#include "core/program.h"
#include "platform/console.h"
#include "platform/window/window_device.h"
#include "shell/run_viewer.h"

int main() {
    Console con;
    std::string error;
    auto dev = openWindowDevice(con, "transview", error);
    if (!dev) {
        std::fprintf(stderr, "transview: %s\n", error.c_str());
        return 1;
    }
    return runViewer(transviewProgram(), con, *dev);
}
