// Scripted runs: a program's real code on the scripted device, with every snap photographed
// as picture, screen text and the viewer's state.
#include "tools/replay/replay.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/viewer.h"
#include "display/graph_views.h"
#include "formats/bmp.h"
#include "platform/console.h"
#include "platform/screen_text.h"
#include "shell/run_viewer.h"
#include "ui/page_picture.h"

namespace fs = std::filesystem;

namespace {

// Back to the directory the run started in, however the run ends.
class DirectoryGuard {
  public:
    // Takes the folder to return to, not the one to enter. replayTimeline passes the result of
    // fs::current_path, an absolute path, so it still names the same folder after the change into
    // dir.
    explicit DirectoryGuard(fs::path previous) : previous_(std::move(previous)) {}
    // Not copyable, since each copy would change the directory once more when it is destroyed.
    DirectoryGuard(const DirectoryGuard&) = delete;
    DirectoryGuard& operator=(const DirectoryGuard&) = delete;
    ~DirectoryGuard() {
        // The error_code overload keeps the destructor from throwing, which would end the process
        // if an exception were already unwinding. A failed return is silently ignored.
        std::error_code ec;
        fs::current_path(previous_, ec);
    }

  private:
    fs::path previous_;
};

// Appends s with the unsafe bytes as \x and two lowercase hex digits: a newline (10) becomes \x0a,
// a backslash \x5c. Escaping the backslash keeps a literal "\x0a" in the text distinct from an
// escaped newline. Bytes above 127 pass through unless escapeBlank is set, so UTF-8 names stay
// readable.
void appendEscaped(std::string& out, const std::string& s, bool escapeBlank) {
    static const char kHex[] = "0123456789abcdef";
    for (char c : s) {
        // Where char is signed, a byte such as 0xE9 would be negative: it would pass the u < 32
        // test, and the shifts below would index outside kHex.
        const unsigned char u = static_cast<unsigned char>(c);
        const bool escape =
            u < 32 || u == 127 || c == '\\' || (escapeBlank && (u == ' ' || u > 127));
        if (escape) {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
}

// Collects "name value" lines in out. Integers must be cast to long long by the caller: a plain
// int converts equally well to long long and to double, so the call would be ambiguous.
class StateWriter {
  public:
    void put(const char* name, long long v) {
        std::snprintf(buf_, sizeof buf_, "%s %lld\n", name, v);
        out += buf_;
    }
    void put(const char* name, double v) {
        // 17 significant digits are enough to read back the same double, at the price of longer
        // text: 0.1 is written as 0.10000000000000001.
        std::snprintf(buf_, sizeof buf_, "%s %.17g\n", name, v);
        out += buf_;
    }
    void putArray(const char* name, const double* v, int count) {
        for (int i = 0; i < count; ++i) {
            std::snprintf(buf_, sizeof buf_, "%s[%d] %.17g\n", name, i, v[i]);
            out += buf_;
        }
    }
    // Goes straight to out instead of through buf_, so a string of any length fits.
    void put(const char* name, const std::string& v, bool escapeBlank = false) {
        out += name;
        out += ' ';
        appendEscaped(out, v, escapeBlank);
        out += '\n';
    }
    std::string out;

  private:
    char buf_[128];
};

// Returns true only when every byte was taken and the close succeeded. Size 0 leaves an empty file
// and counts as success.
bool writeFile(const fs::path& path, const void* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    // The close comes first in the condition so that it also happens after a short write. Its
    // result matters because buffered bytes may reach the disk only here.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

std::string dumpState(const Viewer& v) {
    const ViewerState& s = v.st;
    // Limited to 0..kMaxModes, whatever the program states, because it becomes the number of
    // entries read from each scale array below.
    int modes = v.prog.modeCount;
    if (modes < 0) modes = 0;
    if (modes > kMaxModes) modes = kMaxModes;

    StateWriter w;
    w.out.reserve(4096);
    w.put("graphOrigin", (long long)s.graphOrigin);
    w.put("graphWidth", s.graphWidth);
    w.put("graphHeight", s.graphHeight);
    w.put("panelCol", (long long)s.panelCol);
    w.put("freqMin", s.freqMin);
    w.put("freqMax", s.freqMax);
    w.put("center", s.center);
    w.put("span", s.span);
    w.put("sweepLog", (long long)s.sweepLog);
    w.put("axisLo", s.axis.lo);
    w.put("axisHi", s.axis.hi);
    w.put("axisLog", (long long)(s.axis.log ? 1 : 0));
    w.put("pointIdx", (long long)s.pointIdx);
    w.put("lastPoint", (long long)s.lastPoint);
    w.put("scanDone", (long long)s.scanDone);
    w.put("stepping", (long long)s.stepping);
    w.put("displayMode", (long long)s.displayMode);
    w.put("paramChoice", (long long)s.paramChoice);
    w.put("portCount", (long long)s.portCount);
    w.put("portChoice", (long long)s.portChoice);
    w.put("showMode", (long long)s.showMode);
    w.putArray("scale1Max", s.scale1Max, modes);
    w.putArray("scale1Min", s.scale1Min, modes);
    w.putArray("scale2Max", s.scale2Max, modes);
    w.putArray("scale2Min", s.scale2Min, modes);
    w.put("delayAperture", (long long)s.delayAperture);
    w.put("delayTrim", (long long)s.delayTrim);
    w.put("smithView", (long long)(s.graphView == kSmithView ? 1 : 0));
    w.put("axisLabels", (long long)s.axisLabels);
    w.put("marker1Offset", (long long)s.markers[0].offset);
    w.put("marker2Offset", (long long)s.markers[1].offset);
    w.put("marker1Index", (long long)s.markers[0].index);
    w.put("marker2Index", (long long)s.markers[1].index);
    w.put("markerCount", (long long)s.markerCount);
    // The first two markers are written above whatever markerCount is; this adds the others. With
    // markerCount 3 only i = 2 runs and gives marker3Offset and marker3Index.
    for (int i = 2; i < s.markerCount; ++i) {
        const std::string n = std::to_string(i + 1);
        w.put(("marker" + n + "Offset").c_str(), (long long)s.markers[i].offset);
        w.put(("marker" + n + "Index").c_str(), (long long)s.markers[i].index);
    }
    w.put("activeMarker", (long long)s.activeMarker + 1);  // counted from 1 in the dump
    w.put("markerKeysUsed", (long long)s.markerKeysUsed);
    w.put("markerNote1", s.markerNote[0]);
    w.put("markerNote2", s.markerNote[1]);
    w.put("fileName", s.fileName);
    w.put("chosenFile", s.chosenFile);
    w.put("recalc", (long long)s.recalc);
    w.put("quitRequest", (long long)s.quitRequest);
    w.put("typedStart", (long long)s.typedStart);
    w.put("bmpRequested", (long long)s.bmpRequested);
    w.put("scale1Error", (long long)s.scale1Error);
    w.put("scale2Error", (long long)s.scale2Error);
    w.put("freqError", (long long)s.freqError);
    w.put("saveFailed", (long long)s.saveFailed);
    w.put("mouseX", (long long)s.mouseX);
    w.put("mouseY", (long long)s.mouseY);
    w.put("mouseWheel", (long long)s.mouseWheel);
    w.put("mouseButtons", (long long)s.mouseButtons);
    // Blanks are escaped here so that a typed space shows as \x20 and not as an invisible end of
    // line.
    w.put("keyText", s.keyText, true);
    w.put("leftLatch", (long long)s.leftLatch);
    w.put("rightLatch", (long long)s.rightLatch);
    w.put("hoverMode", (long long)s.hoverMode);
    w.put("hoverS1Max", (long long)s.hoverS1Max);
    w.put("hoverS1Min", (long long)s.hoverS1Min);
    w.put("hoverS2Max", (long long)s.hoverS2Max);
    w.put("hoverS2Min", (long long)s.hoverS2Min);
    w.put("hoverParam", (long long)s.hoverParam);
    w.put("hoverShow", (long long)s.hoverShow);
    w.put("hoverCopy", (long long)s.hoverCopy);
    w.put("hoverHelp", (long long)s.hoverHelp);
    w.put("hoverFileAccess", (long long)s.hoverFileAccess);
    w.put("hoverExit", (long long)s.hoverExit);
    w.put("hoverAperture", (long long)s.hoverAperture);
    w.put("wheelSeenMode", (long long)s.wheelSeenMode);
    w.put("wheelSeen1Max", (long long)s.wheelSeen1Max);
    w.put("wheelSeen1Min", (long long)s.wheelSeen1Min);
    w.put("wheelSeen2Max", (long long)s.wheelSeen2Max);
    w.put("wheelSeen2Min", (long long)s.wheelSeen2Min);
    w.put("wheelStep", s.wheelStep);
    w.put("marker1Grab", (long long)s.markers[0].grab);
    w.put("marker2Grab", (long long)s.markers[1].grab);
    w.put("markerDragX", (long long)s.markerDragX);
    w.put("pressOwner", (long long)s.press.owner);
    w.put("pressButtons", (long long)s.press.buttons);
    w.put("pressActed", (long long)s.press.acted);
    w.put("pointCount", (long long)v.sd.pointCount);
    return w.out;
}

ReplayRun replayScript(const Program& prog, const std::string& dir, const std::string& script,
                       const std::string& outDir) {
    return replayScript(prog, dir, script, outDir, ReplayOptions());
}

ReplayRun replayScript(const Program& prog, const std::string& dir, const std::string& script,
                       const std::string& outDir, const ReplayOptions& options) {
    ScriptTimeline timeline;
    std::string error;
    // Parsing comes before any file system work, so a malformed script creates no output folder
    // and never changes the directory.
    if (!parseScript(script, timeline, error)) {
        ReplayRun run;
        run.exitStatus = 2;
        run.error = error;
        return run;
    }
    return replayTimeline(prog, dir, std::move(timeline), outDir, options);
}

ReplayRun replayTimeline(const Program& prog, const std::string& dir, ScriptTimeline timeline,
                         const std::string& outDir, const ReplayOptions& options) {
    ReplayRun run;
    // Fills run and returns a copy of it, so that each early exit is a single return statement.
    auto usageError = [&run](std::string message) {
        run.exitStatus = 2;
        run.error = std::move(message);
        return run;
    };

    std::error_code ec;
    // The output folder is named from where the tool was started, not from the program's
    // folder.
    fs::path out;
    if (!outDir.empty()) {
        out = fs::absolute(outDir, ec);
        if (ec) return usageError("cannot use output folder " + outDir + ": " + ec.message());
        fs::create_directories(out, ec);
        // create_directories returns false for a folder that already exists, so its result is not
        // used; the error code and the folder test decide.
        if (ec || !fs::is_directory(out))
            return usageError("cannot create output folder " + outDir +
                              (ec ? ": " + ec.message() : std::string()));
    }

    const fs::path previous = fs::current_path(ec);
    if (ec) return usageError("cannot read the current folder: " + ec.message());
    // Set up before the change into dir, and declared before con, dev and viewer: locals are
    // destroyed in reverse order, so the directory goes back only after those are gone.
    DirectoryGuard guard(previous);
    if (!dir.empty()) {
        fs::current_path(dir, ec);
        if (ec) return usageError("cannot enter folder " + dir + ": " + ec.message());
    }

    Console con;
    ScriptedDevice dev(std::move(timeline));
    // Held by pointer so that it can be destroyed at a chosen point below, while dev is still
    // there to be asked for its counters.
    auto viewer = std::make_unique<Viewer>(prog, con, dev);
    std::string writeError;

    // Captures by reference: the locals used here, viewer included, must be alive whenever dev
    // takes a snap.
    dev.setSnapHandler([&](const std::string& name) {
        // Read once, so that text, picture and pixels all come from the same page.
        const int page = con.visiblePage();
        ReplaySnap snap;
        snap.name = name;
        snap.text = screenLines(con, page);
        snap.state = dumpState(*viewer);
        snap.title = dev.title();
        if (!out.empty()) {
            std::string text;
            text.reserve(snap.text.size() * 140);
            for (const std::string& line : snap.text) {
                text += line;
                text += '\n';
            }
            const std::vector<uint8_t> bmp = encodeBmp(con, page);
            // The first file that fails skips the rest of this snap's files.
            const bool ok =
                writeFile(out / (name + ".bmp"), bmp.data(), bmp.size()) &&
                writeFile(out / (name + ".txt"), text.data(), text.size()) &&
                writeFile(out / (name + ".state"), snap.state.data(), snap.state.size());
            // Only the first failure is kept. The run goes on, and later snaps are still tried.
            if (!ok && writeError.empty())
                writeError = "cannot write snap " + name + " into " + out.string();
        }
        // Must precede the block below, which moves snap away and leaves it without its contents.
        if (options.onSnap) options.onSnap(snap);
        if (options.keepSnaps) {
            const uint8_t* pixels = con.page(page);
            // Copied, since the console's page can change after the snap. At one byte per pixel,
            // 1024 x 768 makes 786,432 bytes for each snap kept.
            snap.pixels.assign(pixels, pixels + Console::kPageBytes);
            run.snaps.push_back(std::move(snap));
        }
    });

    try {
        run.exitStatus = runViewer(*viewer, options.start);
    } catch (const ScriptedDeviceStop& stop) {
        run.exitStatus = 3;
        run.error = stop.message;
    }
    // From here on dev must not take another snap, because the handler dereferences viewer.
    viewer.reset();
    run.mousePolls = dev.mousePolls();
    run.clockMs = dev.clockMs();

    // A write failure outranks the program's own exit code and a stop with status 3, replacing the
    // message too; snaps and counters stay in run.
    if (!writeError.empty()) {
        run.exitStatus = 2;
        run.error = writeError;
    }
    return run;
}
