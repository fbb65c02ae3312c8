// Entry point of transview.
#include <cstdio>
#include <memory>
#include <string>

#include "apps/programs.h"
#include "core/viewer.h"
#include "platform/console.h"
#include "platform/window/window_device.h"
#include "shell/run_viewer.h"

// Opens the window before building the viewer and returns 1, with the reason on stderr, when that
// fails. The console and device are declared first, so they outlive the viewer that uses them.
int main() {
    Console con;
    std::string error;
    std::unique_ptr<Device> dev = openWindowDevice(con, "transview", error);
    if (!dev) {
        std::fprintf(stderr, "transview: %s\n", error.c_str());
        return 1;
    }
    auto viewer = std::make_unique<Viewer>(transviewProgram(), con, *dev);
    return runViewer(*viewer);
}
