// Scripted runs of the real programs: exit statuses, the files of a snap, and the folder the
// program runs in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "apps/programs.h"
#include "core/program.h"
#include "tools/replay/replay.h"

namespace fs = std::filesystem;

namespace {

// A fresh empty folder under the system's temporary folder, removed afterwards.
class TempDir {
  public:
    // The name joins the tag, the process id and a counter, so test processes running side by
    // side, and two folders with one tag in the same process, get different paths.
    explicit TempDir(const std::string& tag) {
        path_ =
            fs::temp_directory_path() / ("viewer-replay-" + tag + "-" + std::to_string(::getpid()) +
                                         "-" + std::to_string(counter_++));
        // Process ids come round again, so a folder left by an earlier process may already have
        // this name. Its files would otherwise pass for output of the current run.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        // With an error code the removal reports failure without throwing. An exception leaving a
        // destructor would end the whole test process.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    static inline int counter_ = 0;
    fs::path path_;
};

// A file that is missing or can't be opened gives an empty vector, so callers check the size
// before they index.
std::vector<uint8_t> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Splits at the newline and drops it. A newline at the end of the file adds no empty line:
// "a\nb\n" gives two lines.
std::vector<std::string> readLines(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct Colour {
    int r, g, b;
};

// The palette both programs set at start-up, entries 0 to 16.
const Colour kPalette[17] = {
    {0, 0, 0},     {144, 144, 0},  {0, 168, 0},    {0, 168, 168},   {0, 0, 0},       {0, 0, 0},
    {168, 84, 0},  {0, 76, 76},    {84, 84, 84},   {112, 112, 112}, {84, 252, 84},   {0, 0, 0},
    {252, 84, 84}, {252, 84, 252}, {252, 252, 84}, {252, 228, 184}, {160, 160, 160},
};

// The snap comes before Escape because the key ends the program. The last wait keeps the script
// going while the program leaves; a script that runs out first gives status 3 instead of 0.
const char kEscapeScript[] = "wait 100\nsnap a\nkey Escape\nwait 50\n";

}  // namespace

TEST(ReplayTool, EscapeOnTheStartScreenEndsWithZeroAndASnapInThePalette) {
    for (const Program* prog : {&reflviewProgram(), &transviewProgram()}) {
        // Both folders are new for each program, so the second can't pass on files the first
        // wrote. The subfolder "O" isn't made here: the run has to create it.
        TempDir dir("dir"), out("out");
        const ReplayRun run =
            replayScript(*prog, dir.path().string(), kEscapeScript, (out.path() / "O").string());
        EXPECT_EQ(run.exitStatus, 0) << prog->name << ": " << run.error;

        const std::vector<uint8_t> bmp = readBytes(out.path() / "O" / "a.bmp");
        // 54 bytes of headers, 256 colour entries of 4 bytes and 1024 x 768 pixels of one byte: 54
        // + 1024 + 786432 = 787510. A wrong size ends the test here, before the indexing below
        // could read past the end.
        ASSERT_EQ(bmp.size(), 787510u) << prog->name;
        EXPECT_EQ(bmp[0], 'B');
        EXPECT_EQ(bmp[1], 'M');
        // The colour table follows the 14-byte file header and the 40-byte info header, each
        // entry stored blue, green, red, 0.
        for (int i = 0; i < 17; ++i) {
            // Entry 1 starts at byte 58 and should read 0, 144, 144, 0.
            const uint8_t* e = &bmp[54 + 4 * i];
            EXPECT_EQ(e[2], kPalette[i].r) << prog->name << " entry " << i;
            EXPECT_EQ(e[1], kPalette[i].g) << prog->name << " entry " << i;
            EXPECT_EQ(e[0], kPalette[i].b) << prog->name << " entry " << i;
            EXPECT_EQ(e[3], 0) << prog->name << " entry " << i;
        }

        const std::vector<std::string> text = readLines(out.path() / "O" / "a.txt");
        EXPECT_EQ(text.size(), 48u);
        ASSERT_EQ(run.snaps.size(), 1u);
        EXPECT_EQ(run.snaps[0].name, "a");
        EXPECT_EQ(run.snaps[0].pixels.size(), 1024u * 768u);
        EXPECT_EQ(run.snaps[0].text, text);

        const std::vector<std::string> state = readLines(out.path() / "O" / "a.state");
        std::ifstream stateFile(out.path() / "O" / "a.state", std::ios::binary);
        const std::string stateText((std::istreambuf_iterator<char>(stateFile)), {});
        EXPECT_EQ(run.snaps[0].state, stateText);
        // Compares whole lines, so "panelCol 101" is not satisfied by "panelCol 1010".
        auto has = [&](const std::string& line) {
            for (const std::string& l : state)
                if (l == line) return true;
            return false;
        };
        EXPECT_TRUE(has("fileName noname")) << prog->name;
        EXPECT_TRUE(has("panelCol 101")) << prog->name;
        EXPECT_TRUE(has("marker1Offset 100")) << prog->name;
        EXPECT_TRUE(has("marker2Offset 200")) << prog->name;
        EXPECT_TRUE(has("paramChoice 1")) << prog->name;
        // Every mode's scales, and no entry past the program's modes.
        const std::string lastMode = std::to_string(prog->modeCount - 1);
        EXPECT_TRUE(has("scale1Max[" + lastMode + "] " +
                        (isRefl(*prog) ? std::string("10") : std::string("40"))))
            << prog->name;
        // rfind with position 0 matches only at the start of the line and gives 0 there. The
        // closing bracket in the prefix keeps an index such as 4 from matching 40.
        for (const std::string& l : state)
            EXPECT_NE(l.rfind("scale1Max[" + std::to_string(prog->modeCount) + "]", 0), 0u) << l;
    }
}

TEST(ReplayTool, ScriptEndingWhileTheProgramRunsStopsItWithThree) {
    TempDir dir("dir"), out("out");
    const fs::path before = fs::current_path();
    const ReplayRun run = replayScript(reflviewProgram(), dir.path().string(), "wait 100\nsnap a\n",
                                       out.path().string());
    EXPECT_EQ(run.exitStatus, 3);
    // The snap taken before the stop is kept, both in the result and on disk.
    EXPECT_EQ(run.snaps.size(), 1u);
    EXPECT_TRUE(fs::exists(out.path() / "a.bmp"));
    EXPECT_EQ(fs::current_path(), before);
}

TEST(ReplayTool, MalformedScriptGivesTwoAndRunsNothing) {
    TempDir dir("dir"), out("out");
    const ReplayRun run = replayScript(transviewProgram(), dir.path().string(),
                                       "snap first\nwait 10\nfrobnicate 3\n", out.path().string());
    EXPECT_EQ(run.exitStatus, 2);
    // Script lines are counted from 1. The two lines before the bad one are valid, so the absence
    // of a snap shows that the script is checked whole before the program starts.
    EXPECT_NE(run.error.find("line 3"), std::string::npos) << run.error;
    EXPECT_TRUE(run.snaps.empty());
    EXPECT_FALSE(fs::exists(out.path() / "first.bmp"));
}

TEST(ReplayTool, ProgramRunsInItsFolderAndTheFolderIsRestored) {
    TempDir dir("dir"), out("out");
    // A listed measurement file shows that the program looked into dir.
    std::ofstream(dir.path() / "probe.s1p") << "# MHz S MA R 50\n1 0.5 0\n2 0.5 0\n";
    const fs::path before = fs::current_path();
    // The output folder is named relative to where the run starts.
    const fs::path relOut = fs::relative(out.path() / "rel", before);
    // The run changes into dir, so the relative output path has to be resolved against the
    // starting folder; resolved later it would lead somewhere else.
    const ReplayRun run =
        replayScript(reflviewProgram(), dir.path().string(), kEscapeScript, relOut.string());
    EXPECT_EQ(run.exitStatus, 0) << run.error;
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_TRUE(fs::exists(out.path() / "rel" / "a.txt"));
    ASSERT_EQ(run.snaps.size(), 1u);
    bool listed = false;
    for (const std::string& line : run.snaps[0].text)
        if (line.find("probe.s1p") != std::string::npos) listed = true;
    EXPECT_TRUE(listed) << "the start screen of dir lists probe.s1p";
    // Output goes to the output folder alone, not to the folder the program works in.
    EXPECT_FALSE(fs::exists(dir.path() / "a.bmp"));
}

TEST(ReplayTool, MissingFolderIsAUsageError) {
    TempDir out("out");
    const fs::path before = fs::current_path();
    // Only the last part of the path is missing, since its parent was just created. The script
    // itself is valid, so status 2 can come only from the folder.
    const ReplayRun run = replayScript(reflviewProgram(), (out.path() / "no-such").string(),
                                       kEscapeScript, out.path().string());
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_FALSE(run.error.empty());
    EXPECT_EQ(fs::current_path(), before);
}
