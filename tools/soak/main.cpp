// viewer-soak: random-input soak of either program (see soak.h).
//
//   viewer-soak --program reflview|transview --folder DIR [--folder DIR ...]
//               [--first N] [--runs N] [--events N] [--passes N] [--verbose]
//   viewer-soak --write-awkward-folder DIR
//
// --passes keeps adding runs until at least that many main-loop passes have been made.
// Exit status 0 when every invariant held and every run ended with code 0 on Escape.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "apps/programs.h"
#include "core/program.h"
#include "tools/soak/soak.h"

// Options are read first, then runSoak is called in batches whose reports are added up into one
// total. The exit code is 0 without failures, 1 with them, and 2 for a usage error.
int main(int argc, char** argv) {
    const Program* prog = nullptr;
    SoakOptions options;
    unsigned long long passes = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i on to the value, so the loop does not read it again as an option. With nothing
        // left it ends the process with status 2, and the callers need no check.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "viewer-soak: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--program") {
            const std::string p = value();
            // An unknown name leaves prog null, which the check after the loop reports in the same
            // way as a missing --program.
            prog = p == "reflview"    ? &reflviewProgram()
                   : p == "transview" ? &transviewProgram()
                                      : nullptr;
        } else if (a == "--write-awkward-folder") {
            // Acts at once and ends the tool, so it needs neither --program nor --folder, and
            // arguments after the folder are not read.
            return writeAwkwardFolder(value()) ? 0 : 1;
        } else if (a == "--folder") {
            options.folders.push_back(value());
        } else if (a == "--first") {
            options.firstRun = std::strtoull(value(), nullptr, 10);
        } else if (a == "--runs") {
            options.runs = std::atoi(value());
        } else if (a == "--events") {
            options.eventsPerRun = std::atoi(value());
        } else if (a == "--passes") {
            passes = std::strtoull(value(), nullptr, 10);
        } else if (a == "--verbose") {
            options.verbose = true;
        } else {
            std::fprintf(stderr,
                         "usage: viewer-soak --program reflview|transview --folder DIR ... "
                         "[--first N] [--runs N] [--events N] [--passes N] [--verbose]\n");
            return 2;
        }
    }
    if (!prog || options.folders.empty()) {
        std::fprintf(stderr, "viewer-soak: --program and at least one --folder are needed\n");
        return 2;
    }
    SoakReport total;
    // At least one batch runs, and with passes left at 0 exactly one. Further batches follow until
    // the total reaches --passes, but a batch with failures is the last.
    do {
        const SoakReport r = runSoak(*prog, options);
        total.runs += r.runs;
        total.mainLoopPasses += r.mainLoopPasses;
        total.snaps += r.snaps;
        total.virtualMs += r.virtualMs;
        total.failures.insert(total.failures.end(), r.failures.begin(), r.failures.end());
        // Moves on to run numbers not used yet, so the next batch does not repeat this one:
        // --first 100 --runs 50 starts its batches at 100, 150, 200.
        options.firstRun += options.runs;
    } while (total.mainLoopPasses < passes && total.failures.empty());
    // Failures are listed ahead of the summary and on stdout like it, so the totals come last
    // however many there are.
    for (const std::string& f : total.failures) std::printf("FAIL %s\n", f.c_str());
    std::printf(
        "%s: %d runs, %llu main-loop passes, %llu snaps checked, %.1f s of virtual time, %zu "
        "failures\n",
        prog->name, total.runs, static_cast<unsigned long long>(total.mainLoopPasses),
        static_cast<unsigned long long>(total.snaps), total.virtualMs / 1000.0,
        total.failures.size());
    return total.failures.empty() ? 0 : 1;
}
