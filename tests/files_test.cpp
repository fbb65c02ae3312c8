// File access: wildcard matching, the listing of plain files, the existence test, whole-file
// reading that never blocks, and replacing a file through a temporary one.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Runs each test inside a fresh empty directory and returns to the old one afterwards.
class InTempDir : public ::testing::Test {
  protected:
    void SetUp() override {
        char cwd[4096];
        ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
        oldDir_ = cwd;
        char tmpl[] = "/tmp/viewer-files-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        ASSERT_EQ(::chdir(dir_.c_str()), 0);
    }
    void TearDown() override {
        ASSERT_EQ(::chdir(oldDir_.c_str()), 0);
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    static void write(const std::string& name, const std::string& text) {
        std::ofstream(name, std::ios::binary) << text;
    }
    static std::string read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::vector<std::string> allEntries() {
        std::vector<std::string> names;
        DIR* d = ::opendir(".");
        while (const dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        ::closedir(d);
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string oldDir_, dir_;
};

}  // namespace

TEST(Wildcard, MatchesIgnoringLetterCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"*.s*p", "DATA.S1P", true},
        {"*.s*p", "filter.s2p", true},
        {"*.s*p", "notes.txt", false},
        {"*.S2P", "amp.s2p", true},
        {"*.s1p", "a.s1px", false},
        {"?.s1p", "a.s1p", true},
        {"?.s1p", "ab.s1p", false},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"*ab", "aab", true},
        {"*a*a", "banana", true},
        {"*", "", true},
        {"", "", true},
        {"", "a", false},
        {"scan1.bmp", "SCAN1.BMP", true},
        {"scan1.bmp", "scan2.bmp", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(InTempDir, ListingHasPlainFilesOnlySortedIgnoringCase) {
    for (const char* n : {"B.s1p", "a.s1p", "c.s2p", "C.S2P", "notes.txt", ".hidden.s1p"})
        write(n, "x");
    ASSERT_EQ(::mkdir("x.s1p", 0755), 0);             // a directory
    ASSERT_EQ(::mkfifo("y.s2p", 0644), 0);            // a FIFO: must not be opened
    ASSERT_EQ(::symlink("nowhere.s1p", "z.s1p"), 0);  // dangling
    ASSERT_EQ(::symlink("a.s1p", "w.s1p"), 0);        // to a plain file: counts
    const std::vector<std::string> expected = {"a.s1p", "B.s1p", "C.S2P", "c.s2p", "w.s1p"};
    EXPECT_EQ(listFiles("*.s*p"), expected);
    EXPECT_EQ(listFiles("*.S1P"), (std::vector<std::string>{"a.s1p", "B.s1p", "w.s1p"}));
    EXPECT_TRUE(listFiles("*.bmp").empty());
    // Several wildcards, each name once.
    write("v2.ts", "x");
    write("x.TS", "x");
    EXPECT_EQ(listFiles("*.s1p;*.ts;a*"),
              (std::vector<std::string>{"a.s1p", "B.s1p", "v2.ts", "w.s1p", "x.TS"}));
}

TEST_F(InTempDir, ExistenceTestTakesTheExactNameOfAPlainFile) {
    write("scan1.bmp", "x");
    ASSERT_EQ(::mkdir("dir.bmp", 0755), 0);
    ASSERT_EQ(::mkfifo("pipe.bmp", 0644), 0);
    ASSERT_EQ(::symlink("scan1.bmp", "link.bmp"), 0);
    EXPECT_TRUE(fileExists("scan1.bmp"));
    EXPECT_TRUE(fileExists("link.bmp"));
    EXPECT_FALSE(fileExists("SCAN1.BMP"));
    EXPECT_FALSE(fileExists("scan*.bmp"));
    EXPECT_FALSE(fileExists("dir.bmp"));
    EXPECT_FALSE(fileExists("pipe.bmp"));
    EXPECT_FALSE(fileExists("scan2.bmp"));
    EXPECT_FALSE(fileExists("./scan1.bmp"));
}

// Read-only as the picture writer judges it: by the mode bits (so for root too), only for a
// plain file of exactly that name; a writable one, a missing one or a directory is not.
TEST_F(InTempDir, FileReadOnlyAsThePictureWriterJudgesIt) {
    write("rw.bmp", "x");
    write("ro.bmp", "x");
    ASSERT_EQ(::chmod("ro.bmp", 0444), 0);
    write("none.bmp", "x");
    ASSERT_EQ(::chmod("none.bmp", 0), 0);
    ASSERT_EQ(::mkdir("ro_dir.bmp", 0555), 0);
    ASSERT_EQ(::symlink("ro.bmp", "ro_link.bmp"), 0);
    EXPECT_FALSE(fileReadOnly("rw.bmp"));
    EXPECT_TRUE(fileReadOnly("ro.bmp"));
    EXPECT_TRUE(fileReadOnly("none.bmp"));
    EXPECT_TRUE(fileReadOnly("ro_link.bmp"));
    EXPECT_FALSE(fileReadOnly("ro_dir.bmp"));
    EXPECT_FALSE(fileReadOnly("missing.bmp"));
    EXPECT_FALSE(fileReadOnly("./ro.bmp"));
    EXPECT_EQ(writeFileReplacing("ro.bmp", {1, 2}), WriteResult::ReadOnlyTarget);
    EXPECT_EQ(writeFileReplacing("rw.bmp", {1, 2}), WriteResult::Ok);
}

TEST_F(InTempDir, ReadWholeFileRefusesWhatIsNotAPlainFileOrTooLarge) {
    const std::string content("line 1\n\0binary\xff\n", 16);
    write("m.s1p", content);
    FileBytes out;
    ASSERT_EQ(readWholeFile("m.s1p", out, 1000), ReadResult::Ok);
    EXPECT_EQ(std::string(out.begin(), out.end()), content);
    EXPECT_EQ(readWholeFile("m.s1p", out, content.size()), ReadResult::Ok);
    EXPECT_EQ(readWholeFile("m.s1p", out, content.size() - 1), ReadResult::TooLarge);
    // A shorter file read into the same bytes leaves nothing of the longer one.
    write("short.s1p", "! 1\n");
    ASSERT_EQ(readWholeFile("short.s1p", out, 1000), ReadResult::Ok);
    EXPECT_EQ(std::string(out.begin(), out.end()), "! 1\n");

    write("empty.s1p", "");
    EXPECT_EQ(readWholeFile("empty.s1p", out, 10), ReadResult::Ok);
    EXPECT_TRUE(out.empty());

    ASSERT_EQ(::mkfifo("fifo.s1p", 0644), 0);  // no writer: a blocking open would hang here
    EXPECT_EQ(readWholeFile("fifo.s1p", out, 1000), ReadResult::NotPlainFile);
    ASSERT_EQ(::mkdir("d.s1p", 0755), 0);
    EXPECT_EQ(readWholeFile("d.s1p", out, 1000), ReadResult::NotPlainFile);
    EXPECT_EQ(readWholeFile("/dev/zero", out, 1000), ReadResult::NotPlainFile);
    EXPECT_EQ(readWholeFile("missing.s1p", out, 1000), ReadResult::CannotOpen);
}

TEST_F(InTempDir, WriteReplacesThroughATemporaryFileAndLeavesNoTrace) {
    const std::vector<uint8_t> first = {'B', 'M', 0, 1, 2}, second = {9, 8, 7};
    EXPECT_EQ(writeFileReplacing("noname.bmp", first), WriteResult::Ok);
    EXPECT_EQ(read("noname.bmp"), std::string("BM\0\1\2", 5));
    EXPECT_EQ(writeFileReplacing("noname.bmp", second), WriteResult::Ok);
    EXPECT_EQ(read("noname.bmp"), std::string("\x09\x08\x07", 3));
    EXPECT_EQ(allEntries(), std::vector<std::string>{"noname.bmp"});
}

TEST_F(InTempDir, WriteLeavesAReadOnlyOrOddTargetAlone) {
    write("locked.bmp", "keep");
    ASSERT_EQ(::chmod("locked.bmp", 0444), 0);
    EXPECT_EQ(writeFileReplacing("locked.bmp", {1, 2, 3}), WriteResult::ReadOnlyTarget);
    EXPECT_EQ(read("locked.bmp"), "keep");

    ASSERT_EQ(::mkdir("dir.bmp", 0755), 0);
    EXPECT_EQ(writeFileReplacing("dir.bmp", {1}), WriteResult::CannotCreate);
    struct stat st;
    ASSERT_EQ(::stat("dir.bmp", &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    EXPECT_EQ(writeFileReplacing("sub/x.bmp", {1}), WriteResult::CannotCreate);
    EXPECT_EQ(writeFileReplacing("", {1}), WriteResult::CannotCreate);
    EXPECT_EQ(allEntries(), (std::vector<std::string>{"dir.bmp", "locked.bmp"}));
}

// A write that the file-size limit stops is a failed write like any other: the program lives
// on, the old picture stays and no temporary file is left behind. (The write runs in a child
// process so that the limit, and a signal that ends the process, stay there.)
TEST_F(InTempDir, AFileSizeLimitFailsTheWriteAndLeavesNoTrace) {
    write("noname.bmp", "keep");
    EXPECT_EXIT(
        {
            struct rlimit lim;
            ::getrlimit(RLIMIT_FSIZE, &lim);
            lim.rlim_cur = 100 * 1024;
            if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) std::_Exit(3);
            const WriteResult big =
                writeFileReplacing("noname.bmp", std::vector<uint8_t>(787510, 7));
            const WriteResult fresh =
                writeFileReplacing("new.bmp", std::vector<uint8_t>(200000, 7));
            const WriteResult small = writeFileReplacing("small.bmp", {1, 2, 3});
            std::_Exit(big == WriteResult::CannotWrite && fresh == WriteResult::CannotWrite &&
                               small == WriteResult::Ok
                           ? 0
                           : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(allEntries(), (std::vector<std::string>{"noname.bmp", "small.bmp"}));
    EXPECT_EQ(read("noname.bmp"), "keep");
}

// The new file takes the old one's permissions, never its set-user-ID, set-group-ID or
// sticky bit.
TEST_F(InTempDir, TheReplacedFileKeepsOnlyThePermissionBits) {
    struct Case {
        mode_t old, kept;
    };
    const Case cases[] = {{04777, 0777}, {02755, 0755}, {01666, 0666},
                          {07644, 0644}, {0640, 0640},  {0600, 0600}};
    for (const Case& c : cases) {
        write("p.bmp", "old");
        ASSERT_EQ(::chmod("p.bmp", c.old), 0);
        struct stat st;
        ASSERT_EQ(::stat("p.bmp", &st), 0);
        if ((st.st_mode & 07777) != c.old) continue;  // a set-group-ID bit the system refused
        ASSERT_EQ(writeFileReplacing("p.bmp", {1, 2}), WriteResult::Ok);
        ASSERT_EQ(::stat("p.bmp", &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.kept)
            << std::oct << "mode 0" << c.old << " became 0" << (st.st_mode & 07777);
        ::unlink("p.bmp");
    }
}
