// The random-input soak. Each run number gives one script, so a failing run can be replayed
// exactly with viewer-replay (the soak tool writes the script of a failing run beside its
// report).
#include "tools/soak/soak.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <system_error>

#include "apps/programs.h"
#include "tools/replay/replay.h"

namespace fs = std::filesystem;

namespace {

// Both corners belong to the rectangle: pointAt draws x from x1 to x2 and y from y1 to y2 with the
// ends included.
struct Rect {
    int x1, y1, x2, y2;
};

// Where a user's pointer goes, weighted towards the places that react: the panel fields, the
// menu items (but not the two exit items, which would end the run early), the graph and its
// markers, the chooser's names and scroll bar, and the dialogs' items.
const Rect kPanelFields = {817, 0, 1015, 400};
const Rect kMenuCopy = {825, 432, 1007, 447};
const Rect kMenuHelp = {825, 592, 967, 607};
const Rect kMenuFileAccess = {825, 624, 967, 639};
const Rect kGraph = {3, 3, 803, 693};
const Rect kChooserNames = {481, 17, 879, 740};
const Rect kScrollBar = {450, 20, 465, 740};
const Rect kSaveName = {25, 113, 503, 128};
const Rect kSaveItem = {25, 177, 263, 192};
// Lies inside the help page's exit area (x 25 to 151, y 705 to 720), so a click here can leave
// that page. Its last row, y 720, also touches the area that avoided refuses for x 56 to 119.
const Rect kDialogExit = {25, 705, 119, 720};
const Rect kWholeScreen = {0, 0, 1023, 767};

// Builds one script as text. Each random choice draws from the one generator in turn, so adding,
// removing or reordering a draw changes the rest of the script for every run number.
class ScriptMaker {
  public:
    // The multiplier is odd, so multiplying modulo 2^64 maps different run numbers to different
    // seeds. Neighbouring runs therefore don't start from neighbouring seeds.
    explicit ScriptMaker(uint64_t runNumber) : rng_(runNumber * 0x9E3779B97F4A7C15ull + 12345) {}

    // Called once per object, since out_ and snaps_ are not reset. The count is of gestures, and a
    // gesture writes at least two script lines.
    std::string make(int events) {
        out_ << "# soak run script\n";
        wait(200);
        for (int i = 0; i < events; ++i) {
            gesture();
            // The first snap follows the 25th gesture (i = 24). With 1500 gestures the loop takes
            // 60 snaps, s0 to s59, and the one after the loop is s60.
            if (i % 25 == 24) snap();
        }
        snap();
        // Every screen leaves by Escape: number entry and the main loop end the program, Help
        // and Save As close first, the not-compatible pause ends early and the start screen
        // reads the key next.
        for (int i = 0; i < 6; ++i) {
            out_ << "key Escape\n";
            wait(400);
        }
        return out_.str();
    }

  private:
    // Both ends are included. The standard leaves the distribution's algorithm to the library, so
    // the same run number may give another script with another standard library.
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(int percent) { return uniform(1, 100) <= percent; }

    void wait(int ms) { out_ << "wait " << ms << "\n"; }
    void snap() { out_ << "snap s" << snaps_++ << "\n"; }

    void pointAt(const Rect& r, int& x, int& y) {
        x = uniform(r.x1, r.x2);
        y = uniform(r.y1, r.y2);
    }

    // Picks a target by its share of the table, then a point in it. The panel fields fill 3 of the
    // 15 places, so they get a fifth of the draws. A refused point redraws the target too. No
    // target lies wholly inside an avoided area, so the loop can always find a point.
    void randomPoint(int& x, int& y) {
        static const Rect* kTargets[] = {
            &kPanelFields,    &kPanelFields, &kPanelFields, &kMenuCopy,     &kMenuHelp,
            &kMenuFileAccess, &kGraph,       &kGraph,       &kChooserNames, &kChooserNames,
            &kScrollBar,      &kSaveName,    &kSaveItem,    &kDialogExit,   &kWholeScreen};
        const int n = sizeof kTargets / sizeof kTargets[0];
        do {
            pointAt(*kTargets[uniform(0, n - 1)], x, y);
        } while (avoided(x, y));
    }

    // The programs' own exit items end a run at once; the soak keeps away from them.
    static bool avoided(int x, int y) {
        // Strict comparisons here cover x 825 to 967 and y 656 to 671, while the chooser's test
        // below includes its limits. The whole screen and the chooser's names both overlap this
        // area, which is why the points are filtered.
        const bool menuExit = x > 824 && x < 968 && y > 655 && y < 672;
        const bool chooserExit = x >= 56 && x <= 152 && y >= 720 && y <= 737;
        return menuExit || chooserExit;
    }

    void key(const std::string& name) { out_ << "key " << name << "\n"; }

    // Mixes number characters, letters, editing keys and terminators, so entries can be completed,
    // corrected or refused. Backspace and Enter stand twice to come up more often. Escape is left
    // out because it ends the program from number entry and would cut the run short.
    void randomKey() {
        static const char* kKeys[] = {
            "0",         "1",         "2",     "3",     "4",     "5",  "6",  "7",   "8", "9", ".",
            "-",         "k",         "m",     "M",     "n",     "u",  "p",  "a",   "b", "_", "Z",
            "Backspace", "Backspace", "Enter", "Enter", "Space", "F1", "Up", "Tab", "/", "e"};
        key(kKeys[uniform(0, sizeof kKeys / sizeof kKeys[0] - 1)]);
    }

    // The limits are cumulative: 30 % moves, 25 % clicks, 10 % drags, 15 % wheel turns and 20 %
    // typing. Each branch that presses a button also releases it, so no gesture starts with a
    // button left down.
    void gesture() {
        int x, y;
        const int kind = uniform(1, 100);
        if (kind <= 30) {  // move and pause
            randomPoint(x, y);
            out_ << "mouse " << x << " " << y << "\n";
            wait(uniform(5, 60));
        } else if (kind <= 55) {  // a click of one button where the pointer is or elsewhere
            randomPoint(x, y);
            const int button = chance(70) ? 1 : 2;
            // The pointer first arrives with no button down, so the program has time to notice
            // what is under it before the press. The press and the release are then written at
            // this same point.
            out_ << "mouse " << x << " " << y << "\n";
            wait(uniform(12, 40));
            out_ << "mouse " << x << " " << y << " " << button << "\n";
            wait(uniform(5, 60));
            out_ << "mouse " << x << " " << y << "\n";
            wait(uniform(5, 40));
        } else if (kind <= 65) {  // a marker drag along the graph
            x = chance(50) ? 103 : 203;
            // This overrides the start chosen above in 40 % of the drags, leaving 30 % at x 103,
            // 30 % at x 203 and the rest anywhere across the graph.
            if (chance(40)) x = uniform(3, 803);
            y = uniform(3, 693);
            out_ << "mouse " << x << " " << y << "\n";
            wait(20);
            const int steps = uniform(1, 8);
            for (int s = 0; s < steps; ++s) {
                x += uniform(-120, 120);
                if (chance(10)) x = uniform(-50, 1100);
                // The jump may draw a value off the screen; 1100 becomes 1023 and -50 becomes 0.
                x = std::max(0, std::min(1023, x));
                // Stops before a line with the button held is written on an exit item. The closing
                // line still moves the pointer there, but with no button down.
                if (avoided(x, y)) break;
                out_ << "mouse " << x << " " << y << " 1\n";
                wait(uniform(11, 30));
            }
            out_ << "mouse " << x << " " << y << "\n";
            wait(20);
        } else if (kind <= 80) {  // the wheel over a field
            randomPoint(x, y);
            out_ << "mouse " << x << " " << y << "\n";
            wait(uniform(12, 30));
            out_ << "wheel " << (chance(50) ? 1 : -1) * uniform(1, 3) << "\n";
            // The wait falls on either side of the 100 ms pause that wheelStepField makes after an
            // accepted step, so the next gesture can come during that pause or after it.
            wait(uniform(15, 150));
        } else {  // typed keys, sometimes a whole number with its terminator
            const int n = uniform(1, 5);
            for (int i = 0; i < n; ++i) {
                randomKey();
                wait(uniform(3, 30));
            }
        }
    }

    std::mt19937_64 rng_;
    std::ostringstream out_;
    int snaps_ = 0;
};

// Splits each line at its first blank, so a value may itself hold blanks. Lines without a blank
// are skipped, and a repeated name keeps its last value.
std::map<std::string, std::string> parseState(const std::string& state) {
    std::map<std::string, std::string> fields;
    std::istringstream in(state);
    std::string line;
    while (std::getline(in, line)) {
        const size_t blank = line.find(' ');
        if (blank == std::string::npos) continue;
        fields[line.substr(0, blank)] = line.substr(blank + 1);
    }
    return fields;
}

// Copies the regular files directly in the folder and does not descend into subfolders. Existing
// files of the same name are overwritten. The first failed copy ends the work and leaves the
// earlier copies in place.
bool copyFolder(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::is_directory(from, ec)) return false;
    fs::create_directories(to, ec);
    if (ec) return false;
    for (const auto& entry : fs::directory_iterator(from, ec)) {
        if (!entry.is_regular_file(ec)) continue;  // special files are made by their own tests
        fs::copy_file(entry.path(), to / entry.path().filename(),
                      fs::copy_options::overwrite_existing, ec);
        if (ec) return false;
    }
    return true;
}

bool writeText(const fs::path& file, const std::string& text) {
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The file is closed first, so it is closed even after a short write. The result of fclose
    // counts because buffered bytes may only reach the file then. Empty text succeeds, since 0 of
    // 0 bytes were written.
    return std::fclose(f) == 0 && ok;
}

// n two-port data lines from f0 in steps of st hertz.
std::string dataLines(int n, double f0, double st) {
    std::string s;
    char line[160];
    for (int k = 0; k < n; ++k) {
        // With 17 significant digits the printed frequency reads back as the same double. The
        // third number runs 0, -1 to -359 and starts again at 0 when k is 360.
        std::snprintf(line, sizeof line, "%.17g -1.5 %d -3 -45 -40 10 -2 30\n", f0 + st * k,
                      -(k % 360));
        s += line;
    }
    return s;
}

}  // namespace

bool writeAwkwardFolder(const std::string& dir) {
    std::error_code ec;
    // The error code is not looked at here: if the folder does not exist, the first writeText
    // fails and the function returns false.
    fs::create_directories(dir, ec);
    const fs::path d(dir);
    const std::string hz = "# HZ S DB R 50\n";
    std::string oneport, logSweep, ri, garbage;
    char line[160];
    for (int k = 0; k < 49; ++k) {
        std::snprintf(line, sizeof line, "%d -1 -45\n", 1000000 + k);
        oneport += line;
    }
    // 100 points per decade over two decades: k = 0 gives 0.001 GHz, k = 100 gives 0.01 and k =
    // 200 gives 0.1.
    for (int k = 0; k < 201; ++k) {
        std::snprintf(line, sizeof line, "%.17g 0.9 %d\n", 0.001 * std::pow(10.0, k / 100.0),
                      k % 360 - 180);
        logSweep += line;
    }
    // The last line, k = 32766, stands at 33.766 MHz. Six decimals keep the steps of 0.001
    // distinct.
    for (int k = 0; k < 32767; ++k) {
        std::snprintf(line, sizeof line, "%.6f 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8\n", 1.0 + k * 0.001);
        ri += line;
    }
    // A xorshift generator with a fixed start, so the garbage is the same bytes each time. The
    // start must not be zero, because zero would stay zero.
    uint32_t x = 2463534242u;
    for (int i = 0; i < 20000; ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        garbage += static_cast<char>(x & 0xFF);
    }
    // The chain stops at the first file that cannot be written. Zero runs from 0 Hz to 4 MHz,
    // falling from 9 MHz down to 8 MHz, and 1e400 is beyond the range of a double.
    return writeText(d / "zero.s2p", hz + dataLines(401, 0.0, 1e4)) &&
           writeText(d / "equal.s2p", hz + dataLines(80, 5e6, 0.0)) &&
           writeText(d / "falling.S2P", hz + dataLines(101, 9e6, -1e4)) &&
           writeText(d / "largest.s2p", "# MHZ S RI R 75\n" + ri) &&
           writeText(d / "too_many.s2p", hz + dataLines(40000, 1e6, 1e3)) &&
           writeText(d / "garbage.s2p", garbage) &&
           writeText(d / "infinite.s2p",
                     hz + dataLines(60, 1e6, 1e4) + "1e400 0 0 0 0 0 0 0 0\n") &&
           writeText(d / "short.s1p", hz + oneport) &&
           writeText(d / "log.s1p", "# GHZ S MA R 50\n" + logSweep) &&
           writeText(d / "empty.s1p", "");
}

std::string soakScript(uint64_t runNumber, int events) {
    return ScriptMaker(runNumber).make(events);
}

std::string checkInvariants(const Program& prog, const std::string& state) {
    const auto f = parseState(state);
    // Clears ok for a missing field and leaves it alone otherwise, so one flag can gather the
    // result of all the lookups.
    auto num = [&f](const char* name, bool& ok) -> long long {
        auto it = f.find(name);
        if (it == f.end()) {
            ok = false;
            return 0;
        }
        return std::strtoll(it->second.c_str(), nullptr, 10);
    };
    bool ok = true;
    const long long mode = num("displayMode", ok);
    const long long param = num("paramChoice", ok);
    const long long ports = num("portCount", ok);
    const long long points = num("pointCount", ok);
    const long long m1 = num("marker1Index", ok);
    const long long m2 = num("marker2Index", ok);
    const long long g1 = num("marker1Grab", ok);
    const long long g2 = num("marker2Grab", ok);
    // Must come before the range tests, because a missing field reads as 0 and would be reported
    // as a wrong value or pass unnoticed.
    if (!ok) return "state lacks a field";
    std::ostringstream why;
    if (mode < 0 || mode >= prog.modeCount) why << "displayMode " << mode << " out of range; ";
    if (param < 1 || param > 3) why << "paramChoice " << param << " out of range; ";
    if (isRefl(prog) && ports == 1 && param != 1)
        why << "paramChoice " << param << " with one port; ";
    // With 401 points the index may be 0 to 400. With no points the upper limit is -1, so any
    // index is reported.
    if (m1 < 0 || m1 > points - 1)
        why << "marker1Index " << m1 << " outside " << points << " points; ";
    if (m2 < 0 || m2 > points - 1)
        why << "marker2Index " << m2 << " outside " << points << " points; ";
    if (g1 && g2) why << "both markers caught; ";
    return why.str();
}

SoakReport runSoak(const Program& prog, const SoakOptions& options) {
    SoakReport report;
    std::error_code ec;
    // The process number keeps soaks that run at the same time out of each other's folders.
    const fs::path base =
        fs::temp_directory_path(ec) / ("viewer-soak-" + std::to_string(::getpid()));
    for (int r = 0; r < options.runs; ++r) {
        const uint64_t runNumber = options.firstRun + r;
        const std::string script = soakScript(runNumber, options.eventsPerRun);
        const fs::path dir = base / ("run" + std::to_string(runNumber));
        // Clears what an earlier process with the same number may have left, so the run sees only
        // the files copied below.
        fs::remove_all(dir, ec);
        // The conditional yields a temporary string in either case, and binding it to a const
        // reference keeps it alive to the end of this pass. With three folders, runs go to folders
        // 0, 1, 2, 0 and so on.
        const std::string& folder = options.folders.empty()
                                        ? std::string(".")
                                        : options.folders[r % options.folders.size()];
        // A failed copy becomes a failure line, but the run is not counted in report.runs.
        if (!copyFolder(folder, dir)) {
            report.failures.push_back("run " + std::to_string(runNumber) + ": cannot copy " +
                                      folder);
            continue;
        }
        ReplayOptions ro;
        ro.keepSnaps = false;
        std::vector<std::string> broken;
        // The callback refers to locals of this pass, so it must not be called after the pass
        // ends. Broken invariants are gathered aside because they also decide whether the run's
        // folder is kept.
        ro.onSnap = [&](const ReplaySnap& snap) {
            ++report.snaps;
            const std::string why = checkInvariants(prog, snap.state);
            if (!why.empty()) broken.push_back("snap " + snap.name + ": " + why);
        };
        const ReplayRun run = replayScript(prog, dir.string(), script, "", ro);
        ++report.runs;
        report.mainLoopPasses += run.mousePolls;
        report.virtualMs += run.clockMs;
        std::string prefix =
            std::string(prog.name) + " run " + std::to_string(runNumber) + " (" + folder + ")";
        for (const std::string& b : broken) report.failures.push_back(prefix + ": " + b);
        if (run.exitStatus != 0)
            report.failures.push_back(prefix + ": exit status " + std::to_string(run.exitStatus) +
                                      " " + run.error);
        if (options.verbose)
            std::fprintf(stderr, "%s: status %d, %llu polls, %lld ms\n", prefix.c_str(),
                         run.exitStatus, static_cast<unsigned long long>(run.mousePolls),
                         static_cast<long long>(run.clockMs));
        // A failed run keeps its folder, with the files as the run left them.
        if (broken.empty() && run.exitStatus == 0) fs::remove_all(dir, ec);
    }
    // Removes the base folder only if it is empty. If failed runs left folders in it, the call
    // fails, and the error code keeps it from throwing.
    fs::remove(base, ec);
    return report;
}
