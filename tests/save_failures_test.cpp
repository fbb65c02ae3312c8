// Saving a picture where the system stops the write: the program shows its failure note and
// goes on, and leaves no temporary file in the folder.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "core/program.h"
#include "tools/replay/replay.h"
#include "viewer_run.h"

namespace {

using namespace viewer_run;

std::vector<std::string> entries() {
    std::vector<std::string> names;
    DIR* d = ::opendir(".");
    while (const dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// With a file-size limit of 100 KiB (below the 787 510 bytes of a picture) the save fails: the
// note shows, the program ends through Escape with exit code 0, nothing is written.
TEST(SaveFailures, AFileSizeLimitShowsTheFailureNote) {
    for (const Program* prog : {&reflviewProgram(), &transviewProgram()}) {
        TempDir dir;
        putMeasurement(*prog);
        const std::vector<std::string> before = entries();
        const std::string script = std::string(kOpen) + click(900, 440, 1) + click(150, 185, 1) +
                                   "wait 300\nsnap after\nkey Escape\n";
        EXPECT_EXIT(
            {
                struct rlimit lim;
                ::getrlimit(RLIMIT_FSIZE, &lim);
                lim.rlim_cur = 100 * 1024;
                if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) std::_Exit(3);
                const ReplayRun r = replayScript(*prog, dir.path(), script, "");
                if (r.exitStatus != 0) std::_Exit(4);
                for (const ReplaySnap& s : r.snaps)
                    if (s.name == "after")
                        std::_Exit(cellText(s, 34, 103, 23) == "     Save failed       " ? 0 : 5);
                std::_Exit(6);
            },
            ::testing::ExitedWithCode(0), "")
            << prog->name;
        EXPECT_EQ(entries(), before) << prog->name;
    }
}
