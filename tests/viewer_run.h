// Support for tests that run a whole program: a scratch current directory, a measurement
// file to open, script pieces, and reading snaps and written pictures.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "core/program.h"
#include "formats/bmp.h"
#include "platform/console.h"
#include "tests/support/snaps.h"
#include "tools/replay/replay.h"

namespace viewer_run {

// A fresh directory made the current one for the life of the object; the previous current
// directory comes back afterwards.
class TempDir {
  public:
    TempDir() {
        char buf[] = "/tmp/viewer_run_XXXXXX";
        path_ = ::mkdtemp(buf);
        char cwd[4096];
        old_ = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
        EXPECT_EQ(::chdir(path_.c_str()), 0);
    }
    ~TempDir() {
        if (::chdir(old_.c_str()) != 0) std::perror("chdir");
        std::string cmd = "chmod -R u+w '" + path_ + "' && rm -rf '" + path_ + "'";
        if (std::system(cmd.c_str()) != 0) std::perror("rm");
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::string old_;
};

// Another directory made the current one for the life of the object.
class InDir {
  public:
    explicit InDir(const std::string& dir) {
        char cwd[4096];
        old_ = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
        EXPECT_EQ(::chdir(dir.c_str()), 0);
    }
    ~InDir() {
        if (::chdir(old_.c_str()) != 0) std::perror("chdir");
    }

  private:
    std::string old_;
};

inline void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

inline std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One measurement file in the current directory for the program: a copy of the first
// fitting example, or, while the examples are missing, a small sweep made here.
inline void putMeasurement(const Program& prog) {
    const std::string ext = isRefl(prog) ? ".s1p" : ".s2p";
    const std::string examples = std::string(VIEWER_SOURCE_DIR) + "/examples";
    std::string cmd = "ls '" + examples + "'/*" + ext + " 2>/dev/null | sort | head -1";
    std::string found;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        if (std::fgets(buf, sizeof buf, p)) found = buf;
        ::pclose(p);
    }
    while (!found.empty() && (found.back() == '\n' || found.back() == '\r')) found.pop_back();
    if (!found.empty()) {
        writeFile("meas" + ext, readFile(found));
        return;
    }
    std::string text = "! made by the test\n";
    if (isRefl(prog)) {
        text += "# MHZ S RI R 50\n";
        for (int i = 0; i < 401; ++i) {
            // A 25 ohm resistor in series with 10 pF.
            const double f = 1e6 * (1 + i), w = 2 * 3.14159265358979 * f;
            const double r = 25, x = -1 / (w * 10e-12);
            const double den = (r + 50) * (r + 50) + x * x;
            const double re = ((r - 50) * (r + 50) + x * x) / den,
                         im = (x * (r + 50) - (r - 50) * x) / den;
            char line[128];
            std::snprintf(line, sizeof line, "%.1f %.9f %.9f\n", 1.0 + i, re, im);
            text += line;
        }
    } else {
        text += "# MHZ S DB R 50\n";
        for (int i = 0; i < 401; ++i) {
            char line[160];
            const double f = 1.0 + i;
            std::snprintf(line, sizeof line, "%.1f -20 0 %.4f %.4f %.4f %.4f -20 0\n", f,
                          -3 - f / 100, -f, -40 - f / 50, -f / 2);
            text += line;
        }
    }
    writeFile("meas" + ext, text);
}

// Script pieces. Pick the only file of the list; then the graph screen is up.
inline const char* const kOpen =
    "wait 100\nmouse 520 24 1\nwait 100\nmouse 520 24 0\nwait 300\nsnap graph\n";

// The pointer reaches (x, y), the button goes down there and comes up again.
inline std::string click(int x, int y, int buttons) {
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    return "mouse " + at + "\nwait 50\nmouse " + at + " " + std::to_string(buttons) +
           "\nwait 50\nmouse " + at + "\nwait 50\n";
}

inline const ReplaySnap& snapNamed(const ReplayRun& run, const std::string& name) {
    if (const ReplaySnap* s = support::findSnap(run, name)) return *s;
    static ReplaySnap none;
    ADD_FAILURE() << "no snap " << name;
    return none;
}

inline std::string stateValue(const ReplaySnap& s, const std::string& field) {
    return support::stateText(s, field);
}

using support::cellsOf;

// n cells of a snap's row from column col.
inline std::string cellText(const ReplaySnap& s, int row, int col, int n) {
    return support::snapCells(s, row, col, n);
}

// The pixels of a written picture, top screen row first.
inline std::vector<uint8_t> bmpPixels(const std::string& bytes) {
    std::vector<uint8_t> px(Console::kPageBytes);
    if (bytes.size() != static_cast<size_t>(kBmpFileSize)) return {};
    for (int y = 0; y < 768; ++y)
        std::memcpy(px.data() + y * 1024, bytes.data() + 1078 + (767 - y) * 1024, 1024);
    return px;
}

}  // namespace viewer_run
