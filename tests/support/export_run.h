// An export as a user runs it: a program's main() with the arguments, in a folder of the test's,
// never opening a window; its exit status, what it wrote on its two streams, and the rows of a
// CSV it wrote there (a line ending in a comma has an empty last cell).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "shell/program_main.h"

namespace support {

struct ExportRun {
    int status = 0;
    std::string out, err;
    std::vector<std::vector<std::string>> rows;  // of the CSV, the header first
};

inline ExportRun exportInFolder(const std::string& folder, const Program& prog,
                                const CommandLineProgram& cl, const std::vector<std::string>& args,
                                const std::string& csv = "out.csv") {
    ExportRun e;
    std::ostringstream out, err;
    const std::string here = std::filesystem::current_path();
    EXPECT_EQ(chdir(folder.c_str()), 0);
    e.status = programMain(
        prog, cl, args,
        [](const Console&, const char*, std::string& error) {
            ADD_FAILURE() << "an export opened a window";
            error = "no window in this test";
            return std::unique_ptr<Device>();
        },
        out, err);
    EXPECT_EQ(chdir(here.c_str()), 0);
    e.out = out.str();
    e.err = err.str();
    std::ifstream in(folder + "/" + csv);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::istringstream s(line);
        for (std::string cell; std::getline(s, cell, ',');) cells.push_back(cell);
        if (!line.empty() && line.back() == ',') cells.push_back("");
        e.rows.push_back(cells);
    }
    return e;
}

}  // namespace support
