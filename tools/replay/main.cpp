// viewer-replay: runs reflview or transview on a script of input on a virtual clock and writes
// snapshots of the screen.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "apps/programs.h"
#include "platform/screen_text.h"
#include "tools/replay/replay.h"

namespace {

// The two arguments after the text fill its conversions in order: kUnknownCell goes into the
// quoted %s of the NAME.txt paragraph, and 1000 into the %d of the exit status paragraph. A
// conversion added to the text needs its argument at the same place in the list.
void printHelp(std::FILE* to) {
    std::fprintf(
        to,
        "usage: viewer-replay --program reflview|transview --dir DIR --script FILE --out OUTDIR\n"
        "\n"
        "Runs the program with DIR as its current folder on the input of the script, on a\n"
        "virtual clock, and writes every snap into OUTDIR (created if missing).\n"
        "\n"
        "Script, one command per line; blank lines and lines starting with # are ignored:\n"
        "  mouse X Y [B]   pointer at pixel (X, Y), buttons B (1 left, 2 right, 4 middle; 0)\n"
        "  wheel N         add N (may be negative) to the running wheel count\n"
        "  key NAME        queue one key: a printable character, or Enter, Escape, Backspace,\n"
        "                  Space, Tab, F1 .. F12, Up, Down, Left, Right, Home, End, PgUp,\n"
        "                  PgDn, Ins, Del\n"
        "  type TEXT       queue each character of the rest of the line, blanks included\n"
        "  wait MS         let MS milliseconds of the program's time pass\n"
        "  snap NAME       write OUTDIR/NAME.bmp, NAME.txt and NAME.state\n"
        "\n"
        "A command is due at the sum of the waits before it. The clock moves on with every\n"
        "pause of the program and by 1 ms at every key poll. A mouse press is seen by the\n"
        "program before a later mouse command replaces it; keys wait until they are read.\n"
        "\n"
        "NAME.txt holds the 48 text rows of 128 cells decoded from the pixels; a cell that is\n"
        "neither blank nor a character of the font (grid, curves, symbols) is written as\n"
        "\"%s\" (U+00B7). NAME.state holds one \"name value\" line per field of the viewer's\n"
        "state, then pointCount.\n"
        "\n"
        "Exit status: the program's own exit code when it ended; 3 when the script ran out\n"
        "while the program was still running (stopped %d ms after the last command's time);\n"
        "2 for a usage or script error.\n",
        kUnknownCell, 1000);
}

// Returns 2, the exit status for usage errors, so that main can report and leave in one statement.
// Everything goes to stderr, which keeps stdout for the text of --help.
int usage(const std::string& why) {
    std::fprintf(stderr, "viewer-replay: %s\n", why.c_str());
    std::fprintf(stderr,
                 "usage: viewer-replay --program reflview|transview --dir DIR "
                 "--script FILE --out OUTDIR (--help for more)\n");
    return 2;
}

}  // namespace

// Arguments are collected first and checked as a whole afterwards, then the script is read and
// handed to replayScript, whose exitStatus becomes the exit code of the tool. --help acts as soon
// as it is met, so arguments after it are not looked at.
int main(int argc, char** argv) {
    std::string program, dir, scriptFile, outDir;
    bool haveProgram = false, haveDir = false, haveScript = false, haveOut = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            printHelp(stdout);
            return 0;
        }
        // Each branch only picks where the value goes and which flag records it; the shared lines
        // after the chain do the checks and take the value.
        std::string* target = nullptr;
        bool* seen = nullptr;
        if (arg == "--program") {
            target = &program;
            seen = &haveProgram;
        } else if (arg == "--dir") {
            target = &dir;
            seen = &haveDir;
        } else if (arg == "--script") {
            target = &scriptFile;
            seen = &haveScript;
        } else if (arg == "--out") {
            target = &outDir;
            seen = &haveOut;
        } else {
            return usage("unknown argument '" + arg + "'");
        }
        // The next argument is taken as the value whatever it looks like: "--dir --out x" sets the
        // folder to "--out" and then refuses "x" as unknown.
        if (i + 1 >= argc) return usage(arg + " needs a value");
        // The flag, not an empty string, tells that an option was given, so an empty value
        // followed by a second one still counts as a repeat.
        if (*seen) return usage(arg + " given twice");
        *target = argv[++i];
        *seen = true;
    }
    if (!haveProgram || !haveDir || !haveScript || !haveOut)
        return usage("--program, --dir, --script and --out are all needed");

    const Program* prog = nullptr;
    if (program == "reflview")
        prog = &reflviewProgram();
    else if (program == "transview")
        prog = &transviewProgram();
    else
        return usage("--program must be reflview or transview, not '" + program + "'");
    // replayScript takes an empty dir as the current folder and an empty outDir as "write no
    // files". Here both are refused, so a blank value cannot quietly change what the run does.
    if (dir.empty()) return usage("--dir needs a folder");
    if (outDir.empty()) return usage("--out needs a folder");

    // The script is opened before the replay changes the current folder, so a relative name counts
    // from where the tool was started. Binary mode hands over the bytes unchanged; parseScript
    // removes the '\r' of a CRLF line itself.
    std::ifstream in(scriptFile, std::ios::binary);
    if (!in) return usage("cannot read script " + scriptFile);
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return usage("cannot read script " + scriptFile);

    ReplayOptions options;
    options.keepSnaps = false;
    const ReplayRun run = replayScript(*prog, dir, text.str(), outDir, options);
    if (run.exitStatus == 2)
        std::fprintf(stderr, "viewer-replay: %s\n", run.error.c_str());
    else if (run.exitStatus == 3)
        std::fprintf(stderr, "viewer-replay: stopped: %s\n", run.error.c_str());
    return run.exitStatus;
}
