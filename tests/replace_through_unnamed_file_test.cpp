// Writing a picture or an export through a file without a name: a program killed in the middle
// of the write leaves no hidden temporary file behind, names up to the longest a folder takes
// can be written, and where the file system has no unnamed files the write still works the
// older way, through a hidden temporary name.
//
// The kill and the file system without unnamed files are made in a child process by a seccomp
// filter: it ends the child at a chosen system call, or makes one fail with a chosen errno.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

#if defined(__x86_64__)
constexpr uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
constexpr uint32_t kArch = 0;
#endif

// One system call, perhaps only when an argument has all the bits of `mask`, and what the
// filter does to it.
struct Trap {
    long nr;
    int arg;  // -1: whatever the arguments
    uint32_t mask;
    uint32_t action;  // SECCOMP_RET_KILL_PROCESS or SECCOMP_RET_ERRNO | errno
};

bool installTrap(const Trap& t) {
    std::vector<sock_filter> p;
    std::vector<size_t> toAllow;  // conditional jumps whose false branch allows the call
    const auto load = [&](uint32_t offset) {
        p.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offset));
    };
    const auto unless = [&](uint32_t value) {
        toAllow.push_back(p.size());
        p.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, value, 0, 0));
    };
    load(offsetof(seccomp_data, arch));
    unless(kArch);
    load(offsetof(seccomp_data, nr));
    unless(static_cast<uint32_t>(t.nr));
    if (t.arg >= 0) {
        // The low word of the argument (little-endian).
        load(static_cast<uint32_t>(offsetof(seccomp_data, args) + 8 * t.arg));
        p.push_back(BPF_STMT(BPF_ALU | BPF_AND | BPF_K, t.mask));
        unless(t.mask);
    }
    p.push_back(BPF_STMT(BPF_RET | BPF_K, t.action));
    p.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const size_t allow = p.size() - 1;
    for (size_t j : toAllow) p[j].jf = static_cast<uint8_t>(allow - j - 1);
    sock_fprog prog = {static_cast<unsigned short>(p.size()), p.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) == 0;
}

// Runs `body` in a child process under the traps (one filter each: a call any of them traps
// is trapped); the child's wait status. The child exits with 0 when `body` returns true, 1 when
// it returns false, 99 when a trap could not be set.
int inTrappedChild(const std::vector<Trap>& traps, const std::function<bool()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const struct rlimit noCore = {0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        for (const Trap& t : traps)
            if (!installTrap(t)) ::_exit(99);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

const std::vector<uint8_t> kData(200000, 0x5a);

// Whether the file holds exactly kData (a comparison that fails prints no 200 kB).
bool holdsData(const std::string& path) {
    return support::readBytes(path) == std::string(kData.begin(), kData.end());
}

TEST(UnnamedTemporaryFile, AKilledWriteLeavesNoHiddenFileBehind) {
    if (kArch == 0) GTEST_SKIP() << "no seccomp filter for this machine";
    const struct {
        const char* what;
        bool throughPath;  // writePathReplacing from outside the folder, else writeFileReplacing
        bool targetExists;
        long killedAt;
    } cases[] = {
        {"a save, killed while writing", false, false, SYS_write},
        {"a save over an old picture, killed while writing", false, true, SYS_write},
        {"a save, killed at the flush", false, false, SYS_fsync},
        {"an export, killed while writing", true, false, SYS_write},
        {"an export over an old output, killed at the flush", true, true, SYS_fsync},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        support::ScratchDir dir;
        if (c.targetExists) std::ofstream(dir.file("out.bmp")) << "old";
        const int status = inTrappedChild({{c.killedAt, -1, 0, SECCOMP_RET_KILL_PROCESS}}, [&] {
            if (c.throughPath) {
                return writePathReplacing(dir.file("out.bmp"), kData) == WriteResult::Ok;
            }
            return ::chdir(dir.path().c_str()) == 0 &&
                   writeFileReplacing("out.bmp", kData) == WriteResult::Ok;
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), SIGSYS);
        EXPECT_EQ(namesIn(dir.path()), c.targetExists ? std::vector<std::string>{"out.bmp"}
                                                      : std::vector<std::string>{});
        if (c.targetExists) {
            EXPECT_EQ(support::readBytes(dir.file("out.bmp")), "old");
        }
    }
}

// Names of 248 to 255 bytes leave no room for a temporary name made longer than the name.
TEST(UnnamedTemporaryFile, TheLongestNamesAFolderTakesAreWritten) {
    support::ScratchDir dir;
    const mode_t mask = ::umask(022);
    for (size_t length : {248u, 250u, 254u, 255u}) {
        for (bool exists : {false, true}) {
            for (bool throughPath : {false, true}) {
                SCOPED_TRACE(std::to_string(length) + (exists ? " over an old file" : " new") +
                             (throughPath ? " by path" : " by name"));
                const std::string name = std::string(length - 4, 'n') + ".bmp";
                const std::string path = dir.file(name);
                if (exists) {
                    std::ofstream(path) << "old";
                    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write |
                                              fs::perms::group_read);
                }
                const fs::path old = fs::current_path();
                fs::current_path(dir.path());
                int error = 0;
                const WriteResult r = throughPath ? writePathReplacing(path, kData, &error)
                                                  : writeFileReplacing(name, kData);
                fs::current_path(old);
                EXPECT_EQ(r, WriteResult::Ok) << (error ? std::strerror(error) : "");
                EXPECT_TRUE(holdsData(path));
                struct stat st = {};
                ASSERT_EQ(::stat(path.c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 07777, exists ? 0640u : 0644u);
                EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{name});
                fs::remove(path);
            }
        }
    }
    // One byte more is no name of this folder, and nothing is left of the try.
    int error = 0;
    EXPECT_NE(writePathReplacing(dir.file(std::string(252, 'n') + ".bmp"), kData, &error),
              WriteResult::Ok);
    EXPECT_EQ(error, ENAMETOOLONG);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{});
    ::umask(mask);
}

// Where unnamed files are refused, or linking one in by its descriptor is, the write goes on
// another way and still replaces the file whole, long names included.
TEST(UnnamedTemporaryFile, WithoutUnnamedFilesTheWriteGoesTheOlderWay) {
    if (kArch == 0) GTEST_SKIP() << "no seccomp filter for this machine";
    const struct {
        const char* what;
        std::vector<Trap> traps;
    } cases[] = {
        {"O_TMPFILE not supported", {{SYS_openat, 2, __O_TMPFILE, SECCOMP_RET_ERRNO | EOPNOTSUPP}}},
        {"O_TMPFILE unknown to an old kernel",
         {{SYS_openat, 2, __O_TMPFILE, SECCOMP_RET_ERRNO | EISDIR}}},
        {"O_TMPFILE refused as invalid",
         {{SYS_openat, 2, __O_TMPFILE, SECCOMP_RET_ERRNO | EINVAL}}},
        // The hidden name made at once (O_EXCL) refused too: the unnamed file must be linked
        // in through /proc.
        {"no linking by descriptor, as for a user without the right",
         {{SYS_linkat, 4, AT_EMPTY_PATH, SECCOMP_RET_ERRNO | ENOENT},
          {SYS_openat, 2, O_EXCL, SECCOMP_RET_ERRNO | EPERM}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        support::ScratchDir dir;
        std::ofstream(dir.file("old.csv")) << "old";
        ::chmod(dir.file("old.csv").c_str(), 0640);
        const std::string longName = std::string(251, 'l') + ".csv";
        std::ofstream(dir.file(longName)) << "old";
        const int status = inTrappedChild(c.traps, [&] {
            ::umask(022);
            for (const std::string& name : {std::string("new.csv"), std::string("old.csv"),
                                            std::string(250, 'n') + ".csv", longName})
                if (writePathReplacing(dir.file(name), kData) != WriteResult::Ok) return false;
            return true;
        });
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        std::vector<std::string> want = {std::string(250, 'n') + ".csv", longName, "new.csv",
                                         "old.csv"};
        std::sort(want.begin(), want.end());
        EXPECT_EQ(namesIn(dir.path()), want);
        for (const std::string& name : want) EXPECT_TRUE(holdsData(dir.file(name))) << name;
        struct stat st = {};
        EXPECT_TRUE(::stat(dir.file("old.csv").c_str(), &st) == 0 && (st.st_mode & 07777) == 0640);
        EXPECT_TRUE(::stat(dir.file("new.csv").c_str(), &st) == 0 && (st.st_mode & 07777) == 0644);
    }
}

}  // namespace
