// One export per file (--each): the bundled two-port examples copied 200 times into a lot,
// each file exported as a PNG and a CSV, as the user waits for `transview --each -j N
// --export 'out/{name}.png' --export 'out/{name}.csv' lot/*.s2p` (the real loads of the real
// files, the pictures drawn and written), with one job and with four; beside a page copy.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "bench/page_copy.h"
#include "shell/command_line.h"
#include "shell/export.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr int kCopies = 200;

struct Lot {
    support::ScratchDir dir;
    std::vector<std::string> files;
    Lot() {
        namespace fs = std::filesystem;
        fs::create_directories(dir.file("out"));
        const std::string examples = VIEWER_SOURCE_DIR "/examples/";
        for (int k = 0; k < kCopies; ++k)
            for (const char* name : {"amplifier", "bandpass_filter"}) {
                const std::string to = dir.file(name + std::to_string(k) + ".s2p");
                fs::copy_file(examples + name + ".s2p", to, fs::copy_options::overwrite_existing);
                files.push_back(to);
            }
    }
};

const Lot& lot() {
    static const Lot l;
    return l;
}

void EachExport(benchmark::State& state) {
    const Lot& l = lot();
    std::vector<std::string> args = {"--each",
                                     "-j",
                                     std::to_string(state.range(0)),
                                     "--export",
                                     l.dir.file("out/{name}.png"),
                                     "--export",
                                     l.dir.file("out/{name}.csv")};
    args.insert(args.end(), l.files.begin(), l.files.end());
    const CommandLine cmd = parseCommandLine(transviewCommandLine(), args, pathKindOnDisk);
    if (cmd.action != CommandAction::Export) {
        state.SkipWithError(cmd.message.c_str());
        return;
    }
    for (auto _ : state) {
        std::string errors, summary;
        const int status =
            runExport(transviewProgram(), transviewCommandLine(), cmd, errors, {}, &summary);
        if (status != 0) state.SkipWithError(errors.c_str());
        benchmark::DoNotOptimize(summary.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(l.files.size()));
}
BENCHMARK(EachExport)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(pageCopies)->Name("EachExport_PageCopy");

}  // namespace
