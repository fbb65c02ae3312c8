// An export never writes over the measurement it reads: an OUT that is the measurement file
// itself, under whatever name (the same name, "./" before it, a hard link, a symbolic link
// either way round), is a usage error named on one line, and nothing at all is written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "shell/program_main.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Holds what a run leaves to check: its exit status and its error text. Standard output is
// captured by the run but not kept.
struct Outcome {
    int status;
    std::string err;
};

Outcome reflview(const std::string& dir, const std::vector<std::string>& args) {
    // The working directory belongs to the whole process, so it is saved here and put back after
    // the run. Changing it lets the relative names in args, such as "./meas.csv", resolve inside
    // the scratch folder.
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    std::ostringstream out, err;
    const int status = programMain(
        reflviewProgram(), reflviewCommandLine(), args,
        [](const Console&, const char*, std::string& error) {
            // The device factory yields no device, only an error text, so a run that gets through
            // does so without a window.
            error = "no window in this test";
            return std::unique_ptr<Device>();
        },
        out, err);
    fs::current_path(old);
    return {status, err.str()};
}

// Bare entry names of one folder, not of its subfolders. They are sorted because directory
// iteration has no fixed order and the lists are compared with ==.
std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ExportOutputIsInput, EveryNameOfTheMeasurementIsRefusedAndNothingWritten) {
    const std::string source = std::string(VIEWER_SOURCE_DIR) + "/examples/series_rlc.s1p";
    const std::string measurement = support::readBytes(source);
    ASSERT_FALSE(measurement.empty());
    const struct {
        const char* what;
        std::vector<std::string> args;
        const char* out;  // the output the message names
    } cases[] = {
        {"the same name", {"--export", "meas.csv", "meas.csv"}, "meas.csv"},
        {"with ./ before it", {"--export", "./meas.csv", "meas.csv"}, "./meas.csv"},
        {"through the folder and back",
         {"--export", "sub/../meas.csv", "meas.csv"},
         "sub/../meas.csv"},
        {"a hard link of it", {"--export", "hard.csv", "meas.csv"}, "hard.csv"},
        {"a symbolic link to it", {"--export", "soft.csv", "meas.csv"}, "soft.csv"},
        {"the file a symbolic FILE names", {"--export", "meas.csv", "soft.csv"}, "meas.csv"},
        {"a picture over the measurement", {"--export", "meas.png", "meas.png"}, "meas.png"},
        {"the second output only, after one that could be written",
         {"--export", "fresh.png", "--export", "hard.csv", "--export", "fresh.csv", "meas.csv"},
         "hard.csv"},
    };
    // Each case gets its own scratch folder, so a file written or replaced in one cannot affect
    // the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        support::ScratchDir dir;
        fs::copy_file(source, dir.file("meas.csv"));
        // A separate copy under a picture's name, so that a .png output can coincide with the
        // input.
        fs::copy_file(source, dir.file("meas.png"));
        fs::create_directory(dir.file("sub"));
        fs::create_hard_link(dir.file("meas.csv"), dir.file("hard.csv"));
        // The relative target is resolved from the link's own folder, so the link leads to the
        // scratch copy.
        fs::create_symlink("meas.csv", dir.file("soft.csv"));
        const std::vector<std::string> before = namesIn(dir.path());

        const Outcome r = reflview(dir.path(), c.args);
        EXPECT_EQ(r.status, 2);
        // One line, the program's name first, the output as given.
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.err.back(), '\n');
        EXPECT_EQ(r.err.rfind("reflview: ", 0), 0u) << r.err;
        // The quotes make the match exact: 'meas.csv' in the message would not pass for
        // './meas.csv'.
        EXPECT_NE(r.err.find(std::string("'") + c.out + "'"), std::string::npos) << r.err;

        // In the last case this also shows that fresh.png, listed before the clashing hard.csv,
        // was not written.
        EXPECT_EQ(namesIn(dir.path()), before);
        EXPECT_EQ(namesIn(dir.file("sub")), std::vector<std::string>{});
        EXPECT_EQ(support::readBytes(dir.file("meas.csv")), measurement);
        EXPECT_EQ(support::readBytes(dir.file("meas.png")), measurement);
        // Names and bytes alone would not reveal a link replaced by a regular file with the same
        // content. This check covers the symbolic link, and the count of 2 shows that meas.csv and
        // hard.csv still share one file.
        EXPECT_TRUE(fs::is_symlink(dir.file("soft.csv")));
        EXPECT_EQ(fs::hard_link_count(dir.file("meas.csv")), 2u);
    }
}

// The counterpart of the refusals: equal bytes under a separate file do not count as the
// measurement, even though the output already exists.
TEST(ExportOutputIsInput, ACopyOfTheMeasurementIsAnotherFileAndIsWritten) {
    const std::string source = std::string(VIEWER_SOURCE_DIR) + "/examples/series_rlc.s1p";
    support::ScratchDir dir;
    fs::copy_file(source, dir.file("meas.s1p"));
    fs::copy_file(source, dir.file("copy.csv"));
    const Outcome r = reflview(dir.path(), {"--export", "copy.csv", "meas.s1p"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The copy now begins with the CSV header, so its old content was replaced.
    EXPECT_EQ(support::readBytes(dir.file("copy.csv")).rfind("freq_Hz,", 0), 0u);
    EXPECT_EQ(support::readBytes(dir.file("meas.s1p")), support::readBytes(source));
}

}  // namespace
