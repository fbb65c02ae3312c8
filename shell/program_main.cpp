// Either program's main() (see program_main.h).
#include "shell/program_main.h"

#include "core/viewer.h"
#include "platform/console.h"
#include "platform/files.h"
#include "shell/export.h"
#include "shell/limits_file.h"
#include "shell/run_viewer.h"
#include "shell/settings_file.h"

// Parses the arguments once and lets the resulting action choose the way out. Help, version and a
// usage error print and return without calling the settings lambda; an export reads the settings
// and returns runExport's status; the interactive action leaves the switch to open a window. On
// that last path the limits file is read first, then the settings, then the device is opened, so a
// bad limits file ends the run before a window exists.
int programMain(const Program& prog, const CommandLineProgram& cl,
                const std::vector<std::string>& args, const WindowOpener& openWindow,
                std::ostream& out, std::ostream& err, const std::string& settingsPath) {
    const CommandLine cmd = parseCommandLine(cl, args, pathKindOnDisk);
    // Read before anything is drawn, its problems named once, whatever the run shows.
    auto settings = [&]() {
        std::string problems;
        const Preferences prefs =
            cmd.readSettings ? loadSettingsFile(settingsPath, problems) : Preferences();
        err << problems;
        return prefs;
    };
    switch (cmd.action) {
        case CommandAction::Help:
            out << usageText(cl);
            return 0;
        case CommandAction::Version:
            out << versionText(cl);
            return 0;
        case CommandAction::UsageError:
            err << cmd.message << "\n";
            return cmd.exitStatus;
        case CommandAction::Export: {
            // Called before runExport so that the settings' problems come ahead of the export's
            // own messages in err.
            const Preferences prefs = settings();
            std::string errors;
            std::string summary;
            const int status = runExport(prog, cl, cmd, errors, prefs, &summary);
            out << summary;
            err << errors;
            return status;
        }
        case CommandAction::Interactive:
            break;
    }
    // Limit lines the window draws over the curves, read before it opens.
    LimitLines limits;
    if (!cmd.settings.limitsPath.empty()) {
        std::string problem;
        if (!readLimitsFile(cmd.settings.limitsPath, limits, problem)) {
            err << prog.name << ": --limits '" << cmd.settings.limitsPath << "': " << problem
                << "\n";
            return kUsageExitStatus;
        }
    }
    const Preferences prefs = settings();
    Console con;
    std::string error;
    std::unique_ptr<Device> dev = openWindow(con, prog.name, error);
    if (!dev) {
        err << prog.name << ": " << error << "\n";
        return 1;
    }
    // Built on con and *dev and declared after both, so it is destroyed before them on return.
    auto viewer = std::make_unique<Viewer>(prog, con, *dev);
    // Has to be set before runViewer, because start-up takes the axis labels from v.prefs.
    viewer->prefs = prefs;
    viewer->limits = limits;
    return runViewer(*viewer, StartRequest{cmd.path, cmd.morePaths});
}
