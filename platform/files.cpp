// File access: the wildcard listing of the current directory and of its folders, the existence test
// of Save As, and whole-file reading and replacing. Nothing here blocks on a FIFO or a device:
// kinds are decided with stat before anything is opened, and reads open with O_NONBLOCK. A file is
// replaced through a file without a name (O_TMPFILE) that gets its name once it is whole, or,
// where the file system has none, through a hidden temporary name.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>

namespace {

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// A name the viewers may create or test: one component of the current directory.
bool isPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

bool isRegularFile(const std::string& name) {
    struct stat st;
    return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool lessIgnoringCase(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char ca = lowerAscii(a[i]), cb = lowerAscii(b[i]);
        if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;  // same letters: byte order decides, so the order never depends on the disk
}

// Writing past the file-size limit raises SIGXFSZ, which would end the program in the middle
// of a save. While the signal is ignored the write fails with EFBIG instead, and the save
// fails like any other.
class FileSizeSignalIgnored {
  public:
    FileSizeSignalIgnored() {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        saved_ = ::sigaction(SIGXFSZ, &ignore, &old_) == 0;
    }
    ~FileSizeSignalIgnored() {
        if (saved_) ::sigaction(SIGXFSZ, &old_, nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

  private:
    struct sigaction old_ = {};
    bool saved_ = false;
};

bool writeAll(int fd, const uint8_t* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// The mode bits decide for root too, who passes every access() test.
bool isReadOnly(const std::string& name, const struct stat& st) {
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(name.c_str(), W_OK) != 0;
}

}  // namespace

bool wildcardMatch(const std::string& pattern, const std::string& name) {
    // Greedy match with one back-track point: the last '*' seen.
    size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || lowerAscii(pattern[p]) == lowerAscii(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::vector<std::string> listFiles(const std::string& pattern) {
    std::vector<std::string> wildcards;
    for (size_t start = 0;;) {
        const size_t semicolon = pattern.find(';', start);
        wildcards.push_back(pattern.substr(start, semicolon - start));
        if (semicolon == std::string::npos) break;
        start = semicolon + 1;
    }
    std::vector<std::string> names;
    DIR* dir = ::opendir(".");
    if (!dir) return names;
    while (const dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name.empty() || name[0] == '.') continue;
        bool matches = false;
        for (const std::string& w : wildcards) matches = matches || wildcardMatch(w, name);
        if (!matches) continue;
        if (isRegularFile(name)) names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), lessIgnoringCase);
    return names;
}

std::vector<std::string> listFolders() {
    std::vector<std::string> names;
    DIR* dir = ::opendir(".");
    if (!dir) return names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.empty() || name[0] == '.') continue;
        struct stat st;
        if (::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), lessIgnoringCase);
    return names;
}

bool atRootFolder() {
    // At the root ".." is the folder itself.
    return sameFileOnDisk(".", "..");
}

bool fileExists(const std::string& name) {
    return isPlainName(name) && isRegularFile(name);
}

bool fileReadOnly(const std::string& name) {
    struct stat st;
    return isPlainName(name) && ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           isReadOnly(name, st);
}

namespace {

// The read of both: at most maxBytes of a plain file, or (wholeOnly) all of it or nothing.
ReadResult readPlainFile(const std::string& name, FileBytes& out, uint64_t maxBytes,
                         bool wholeOnly) {
    out.clear();
    int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return ReadResult::CannotOpen;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return ReadResult::CannotOpen;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadResult::NotPlainFile;
    }
    if (st.st_size < 0 || (wholeOnly && static_cast<uint64_t>(st.st_size) > maxBytes)) {
        ::close(fd);
        return ReadResult::TooLarge;
    }
    // The length at opening is what is read; a file that shrinks meanwhile gives what is left.
    out.resize(
        static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(st.st_size), maxBytes)));
    size_t got = 0;
    while (got < out.size()) {
        ssize_t r = ::read(fd, out.data() + got, out.size() - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            out.clear();
            return ReadResult::CannotOpen;
        }
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    ::close(fd);
    out.resize(got);  // shrank while being read
    return ReadResult::Ok;
}

}  // namespace

ReadResult readWholeFile(const std::string& name, FileBytes& out, uint64_t maxBytes) {
    return readPlainFile(name, out, maxBytes, true);
}

ReadResult readFileStart(const std::string& name, FileBytes& out, uint64_t maxBytes) {
    return readPlainFile(name, out, maxBytes, false);
}

namespace {

// The longest name of one folder entry on the file systems of Linux.
constexpr size_t kNameMax = 255;

// The hidden temporary name ".NAME.XXXXXX" in the folder `prefix` names, for mkostemp or for
// linking an unnamed file in. NAME is cut where the whole would pass kNameMax, at the start of
// a UTF-8 character, so that the longest names a folder takes can still be written.
std::string hiddenName(const std::string& prefix, const std::string& name) {
    constexpr size_t kAround = 8;  // the two points and XXXXXX
    std::string stem = name;
    if (stem.size() + kAround > kNameMax) {
        size_t n = kNameMax - kAround;
        while (n > 0 && (static_cast<unsigned char>(stem[n]) & 0xC0) == 0x80) --n;
        stem.resize(n);
    }
    return prefix + "." + stem + ".XXXXXX";
}

// Puts six random letters and digits in place of the XXXXXX that end `tmpl`.
void fillRandomly(std::string& tmpl) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::atomic<unsigned> counter{0};
    unsigned char bytes[6];
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        // No entropy yet: the time, the process and a count still make a name unlikely taken.
        struct timespec t = {};
        ::clock_gettime(CLOCK_REALTIME, &t);
        uint64_t x = static_cast<uint64_t>(t.tv_nsec) ^ (static_cast<uint64_t>(::getpid()) << 32) ^
                     (static_cast<uint64_t>(++counter) * 0x9E3779B97F4A7C15ull);
        for (unsigned char& b : bytes) {
            b = static_cast<unsigned char>(x);
            x = (x >> 8) | (x << 56);
        }
    }
    const size_t at = tmpl.size() - sizeof bytes;
    for (size_t i = 0; i < sizeof bytes; ++i) tmpl[at + i] = kLetters[bytes[i] % 62];
}

thread_local int tFlushDeferred = 0;

// Writes the data to fd, gives it `mode` and flushes it to the disk (unless deferred). On failure
// `error` holds the errno of the first step that failed.
bool fillFile(int fd, const std::vector<uint8_t>& data, mode_t mode, int& error) {
    bool ok;
    {
        const FileSizeSignalIgnored ignored;
        ok = writeAll(fd, data.data(), data.size());
    }
    if (!ok) error = errno;
    // Each step runs only when the ones before it worked; the first failure's errno is kept.
    auto step = [&ok, &error](auto&& call) {
        if (!ok) return;
        ok = call();
        if (!ok) error = errno;
    };
    step([&] { return ::fchmod(fd, mode) == 0; });
    if (tFlushDeferred == 0) step([&] { return ::fsync(fd) == 0; });
    return ok;
}

// Gives the unnamed file open on fd the name `path`; fails with EEXIST when the name is taken.
// Linking by the descriptor itself needs a capability that a user seldom has; the
// descriptor's entry under /proc names the same file for everyone.
bool linkUnnamed(int fd, const std::string& path) {
    if (::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno == EEXIST) return false;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

enum class Unnamed { Done, NotOffered };

// The write through a file without a name: it gets its name only once it is whole and on the
// disk, so a program ended at any moment before leaves nothing in the folder. A new target is
// linked in under its own name; an existing one is replaced by a rename from a hidden name
// the file is linked to just before. NotOffered where the file system has no unnamed files or
// they cannot be linked in (no /proc): then nothing was made and the caller writes another way.
Unnamed replaceThroughUnnamed(const std::string& prefix, const std::string& name, bool exists,
                              const std::vector<uint8_t>& data, mode_t mode, WriteResult& result,
                              int& error) {
    const std::string folder = prefix.empty() ? "." : prefix;
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        // EISDIR: a kernel that does not know O_TMPFILE; EOPNOTSUPP, EINVAL: a file system or
        // an open that does not take it.
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return Unnamed::NotOffered;
        error = errno;
        result = WriteResult::CannotCreate;
        return Unnamed::Done;
    }
    const auto fail = [&](WriteResult r) {
        error = errno;
        ::close(fd);
        result = r;
        return Unnamed::Done;
    };
    if (!fillFile(fd, data, mode, error)) {
        ::close(fd);
        result = WriteResult::CannotWrite;
        return Unnamed::Done;
    }
    const std::string target = prefix + name;
    // A target that appeared since it was looked at is replaced like any other.
    const bool linked = !exists && linkUnnamed(fd, target);
    if (!linked) {
        if (!exists && errno != EEXIST) {
            if (errno == ENOENT) {
                ::close(fd);
                return Unnamed::NotOffered;
            }
            return fail(WriteResult::CannotCreate);
        }
        std::string tmp = hiddenName(prefix, name);
        for (int tries = 0;; ++tries) {
            fillRandomly(tmp);
            if (linkUnnamed(fd, tmp)) break;
            if (errno == ENOENT) {
                ::close(fd);
                return Unnamed::NotOffered;
            }
            if (errno != EEXIST || tries == 100) return fail(WriteResult::CannotCreate);
        }
        if (::rename(tmp.c_str(), target.c_str()) != 0) {
            error = errno;
            ::unlink(tmp.c_str());
            ::close(fd);
            result = WriteResult::CannotWrite;
            return Unnamed::Done;
        }
    }
    // The data were flushed before the file got its name; closing loses nothing now.
    ::close(fd);
    result = WriteResult::Ok;
    return Unnamed::Done;
}

// The write through a hidden temporary name, where there are no unnamed files: the name exists
// from the start, and a program ended before the rename leaves it behind.
WriteResult replaceThroughHiddenName(const std::string& prefix, const std::string& name,
                                     const std::vector<uint8_t>& data, mode_t mode, int& error) {
    std::string tmp = hiddenName(prefix, name);
    int fd = ::mkostemp(&tmp[0], O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return WriteResult::CannotCreate;
    }
    bool ok = fillFile(fd, data, mode, error);
    const bool closed = ::close(fd) == 0;
    if (ok && !closed) {
        error = errno;
        ok = false;
    }
    if (ok && ::rename(tmp.c_str(), (prefix + name).c_str()) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return WriteResult::CannotWrite;
    }
    return WriteResult::Ok;
}

// Writes `name` in the folder that `prefix` names: "" for the current directory, else the
// folder's path with its '/'.
WriteResult replaceInFolder(const std::string& prefix, const std::string& name,
                            const std::vector<uint8_t>& data, int& error) {
    error = 0;
    if (!isPlainName(name)) return WriteResult::CannotCreate;
    const std::string target = prefix + name;

    mode_t mode;
    struct stat st;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists) {
        if (!S_ISREG(st.st_mode)) return WriteResult::CannotCreate;
        if (isReadOnly(target, st)) return WriteResult::ReadOnlyTarget;
        // The permissions only: a picture is never made set-user-ID, set-group-ID or sticky.
        mode = st.st_mode & 0777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    WriteResult result = WriteResult::CannotCreate;
    if (replaceThroughUnnamed(prefix, name, exists, data, mode, result, error) == Unnamed::Done)
        return result;
    error = 0;
    return replaceThroughHiddenName(prefix, name, data, mode, error);
}

}  // namespace

WriteResult writeFileReplacing(const std::string& name, const std::vector<uint8_t>& data) {
    int error = 0;
    return replaceInFolder("", name, data, error);
}

WriteResult writePathReplacing(const std::string& path, const std::vector<uint8_t>& data,
                               int* errorCode) {
    const size_t slash = path.rfind('/');
    const std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    int error = 0;
    const WriteResult r = replaceInFolder(prefix, name, data, error);
    if (errorCode) *errorCode = error;
    return r;
}

PathParts splitPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

bool enterFolder(const std::string& path) {
    return !path.empty() && ::chdir(path.c_str()) == 0;
}

std::string currentFolderPath() {
    std::vector<char> buf(4096);
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE || buf.size() > (1u << 20)) return {};
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

std::string currentFolderName() {
    const std::string cwd = currentFolderPath();
    if (cwd.empty()) return {};
    const size_t slash = cwd.rfind('/');
    if (slash == std::string::npos || cwd.size() == 1) return cwd;
    return cwd.substr(slash + 1);
}

PathKind pathKindOnDisk(const std::string& path) {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return PathKind::Missing;
    return S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::File;
}

FlushDeferred::FlushDeferred() {
    ++tFlushDeferred;
}

FlushDeferred::~FlushDeferred() {
    --tFlushDeferred;
}

bool flushFoldersOf(const std::vector<std::string>& paths) {
    std::vector<std::string> folders;
    for (const std::string& p : paths) folders.push_back(splitPath(p).folder);
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    std::vector<dev_t> done;
    bool ok = true;
    for (const std::string& folder : folders) {
        struct stat st;
        if (::stat(folder.c_str(), &st) != 0) continue;
        if (std::find(done.begin(), done.end(), st.st_dev) != done.end()) continue;
        done.push_back(st.st_dev);
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || ::syncfs(fd) != 0) ok = false;
        if (fd >= 0) ::close(fd);
    }
    return ok;
}

bool fileIdentity(const std::string& path, FileIdentity& out) {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
    out.device = static_cast<uint64_t>(st.st_dev);
    out.inode = static_cast<uint64_t>(st.st_ino);
    return true;
}

bool sameFileOnDisk(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    if (a.empty() || b.empty() || ::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
