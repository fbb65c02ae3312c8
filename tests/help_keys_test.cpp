// Every key of the graph screen and of the list of files is named on each program's Help page
// and in the KEYS section of its manual page: the keys of the markers and scales, L, s (where
// the program has the Smith chart), Space, F1, the keys of a typed number, Escape, and the
// list's Up, Down, Enter and letters.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "core/viewer.h"
#include "platform/console.h"
#include "platform/screen_text.h"
#include "platform/scripted_device.h"
#include "tests/support/cells.h"
#include "tests/support/script_run.h"
#include "ui/help.h"

namespace {

// The help page's rows as the screen shows them (UTF-8), read from its pixels.
std::vector<std::string> helpRows(const Program& prog) {
    Console con;
    ScriptedDevice dev(ScriptTimeline().key("\x1b"));
    Viewer v(prog, con, dev);
    EXPECT_TRUE(support::returnsBeforeScriptEnds([&] { showHelp(v); }));
    std::vector<std::string> rows;
    for (int row = 1; row <= Console::kRows; ++row) rows.push_back(screenLine(con, 0, row));
    return rows;
}

std::string rstrip(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The rows of the keys, from the first that starts with "Keys", to the end of the list's row.
struct KeyRows {
    int first;
    std::vector<std::string> text;
};

KeyRows keyRowsOf(const Program& prog) {
    const std::vector<std::string> rows = helpRows(prog);
    KeyRows k{0, {}};
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].find("   Keys on the graph:") == 0) k.first = static_cast<int>(i) + 1;
    for (int r = k.first; r >= 1 && r < k.first + 10; ++r) k.text.push_back(rstrip(rows[r - 1]));
    return k;
}

TEST(HelpKeys, EveryKeyOnTheHelpPage) {
    const std::string pad(3 + 20, ' ');
    struct Case {
        const Program& prog;
        int first;
        const char* third;
    } const cases[] = {
        {reflviewProgram(), 27,
         "L grid values on/off   s Smith chart/curves   Space steps the points (again: stops)   "
         "F1 Help"},
        {transviewProgram(), 24,
         "L grid values on/off   Space steps the points (again: stops)   F1 Help"},
    };
    for (const Case& c : cases) {
        const KeyRows k = keyRowsOf(c.prog);
        EXPECT_EQ(k.first, c.first) << c.prog.name;
        const std::vector<std::string> want = {
            "   Keys on the graph:  Tab other marker   Left/Right one point   PgUp/PgDn a tenth of "
            "the sweep   Home/End first/last point",
            pad +
                "p/v max/min of the yellow curve   P/V next peak/valley   b -3 dB band   a/A "
                "scales auto/default",
            pad + c.third,
            pad +
                "digits - . over Max or MIN type a number: Enter ends it, Backspace corrects, "
                "Escape cancels",
            pad + "Escape quits the program; in Help and Save As it only closes them",
            pad +
                "o adds a file   Del removes the active one   m/M memory store/forget   d "
                "difference",
            pad +
                "x whole sweep   l log axis   wheel over the graph zooms   freq Max/Min typed: k "
                "M G end it",
            pad +
                "n/N add/remove a marker (8 at most)   g active marker to a typed frequency (Enter "
                "or k M G ends it)",
            pad +
                "t step response, impulse response, curves in turn (velocity and window "
                "beta typed on the panel)",
            "   Keys in the file list:  Up/Down move the highlight, Enter opens, a letter jumps to "
            "the next name, Escape quits",
        };
        EXPECT_EQ(k.text, want) << c.prog.name;
    }
}

// "Keys" in orange as the page's other words to look for, the rest in its near-white.
TEST(HelpKeys, TheWordKeysInOrange) {
    for (const Program* prog : {&reflviewProgram(), &transviewProgram()}) {
        Console con;
        ScriptedDevice dev(ScriptTimeline().key("\x1b"));
        Viewer v(*prog, con, dev);
        ASSERT_TRUE(support::returnsBeforeScriptEnds([&] { showHelp(v); }));
        const int first = prog == &reflviewProgram() ? 27 : 24;
        for (int row : {first, first + 9}) {
            for (int col = 4; col <= 7; ++col)
                EXPECT_EQ(support::cellColours(con, row, col), std::set<int>({0, 6}))
                    << prog->name << " row " << row << " col " << col;
            EXPECT_EQ(support::cellColours(con, row, 10), std::set<int>({0, 15}))
                << prog->name << " row " << row;
        }
    }
}

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The keys of the KEYS section's entries: the line after each .TP as it reads, its markup
// taken away (.B and .I take the rest of the line as one word; the others join their words,
// a quoted one with its blanks).
std::vector<std::string> manualKeys(const std::string& page) {
    std::vector<std::string> keys;
    const size_t start = page.find("\n.SH KEYS\n");
    const size_t end = page.find("\n.SH ", start + 1);
    if (start == std::string::npos) return keys;
    std::istringstream in(page.substr(start, end - start));
    bool next = false;
    for (std::string line; std::getline(in, line);) {
        if (line == ".TP") {
            next = true;
            continue;
        }
        if (!next) continue;
        next = false;
        std::string key;
        bool quoted = false;
        const size_t space = line.find(' ');
        const std::string macro = line.substr(0, space);
        const bool oneWord = macro == ".B" || macro == ".I";
        for (size_t i = space == std::string::npos ? line.size() : space + 1; i < line.size();
             ++i) {
            if (line[i] == '"') {
                quoted = !quoted;
                continue;
            }
            if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '-') continue;
            if (line[i] == ' ' && !quoted && !oneWord) continue;
            key += line[i];
        }
        keys.push_back(key);
    }
    return keys;
}

TEST(HelpKeys, EveryKeyInTheManualPages) {
    const std::vector<std::string> graph = {
        "Tab", "Right, Left", "PgUp, PgDn", "Home, End", "p, v", "P, V", "b", "a, A", "L"};
    const std::vector<std::string> rest = {"Space",    "F1",    "0 ... 9, -, .", "Escape",
                                           "Up, Down", "Enter", "a letter",      "Escape"};
    for (const CommandLineProgram* p : {&reflviewCommandLine(), &transviewCommandLine()}) {
        std::vector<std::string> want = graph;
        if (p->hasSmith) want.push_back("s");
        want.push_back("t");
        for (const char* k : {"o", "Delete", "m, M", "d", "x", "l", "n, N", "g"}) want.push_back(k);
        want.insert(want.end(), rest.begin(), rest.end());
        const std::string page =
            fileText(std::string(VIEWER_SOURCE_DIR "/man/") + p->name + ".1.in");
        EXPECT_EQ(manualKeys(page), want) << p->name;
    }
}

}  // namespace
