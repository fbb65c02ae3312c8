// File access: the wildcard listing of the current directory, the existence test of Save As,
// and whole-file reading and replacing. Nothing here blocks on a FIFO or a device: kinds are
// decided with stat before anything is opened, and reads open with O_NONBLOCK.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>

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

bool fileExists(const std::string& name) {
    return isPlainName(name) && isRegularFile(name);
}

bool fileReadOnly(const std::string& name) {
    struct stat st;
    return isPlainName(name) && ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           isReadOnly(name, st);
}

ReadResult readWholeFile(const std::string& name, FileBytes& out, uint64_t maxBytes) {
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
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return ReadResult::TooLarge;
    }
    // The length at opening is what is read; a file that shrinks meanwhile gives what is left.
    out.resize(static_cast<size_t>(st.st_size));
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

namespace {

// Writes `name` in the folder that `prefix` names: "" for the current directory, else the
// folder's path with its '/'.
WriteResult replaceInFolder(const std::string& prefix, const std::string& name,
                            const std::vector<uint8_t>& data, int& error) {
    error = 0;
    if (!isPlainName(name)) return WriteResult::CannotCreate;
    const std::string target = prefix + name;

    mode_t mode;
    struct stat st;
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return WriteResult::CannotCreate;
        if (isReadOnly(target, st)) return WriteResult::ReadOnlyTarget;
        // The permissions only: a picture is never made set-user-ID, set-group-ID or sticky.
        mode = st.st_mode & 0777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    std::string tmp = prefix + "." + name + ".XXXXXX";
    int fd = ::mkostemp(&tmp[0], O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return WriteResult::CannotCreate;
    }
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
    step([&] { return ::fsync(fd) == 0; });
    const bool closed = ::close(fd) == 0;
    if (ok && !closed) {
        error = errno;
        ok = false;
    }
    step([&] { return ::rename(tmp.c_str(), target.c_str()) == 0; });
    if (!ok) {
        ::unlink(tmp.c_str());
        return WriteResult::CannotWrite;
    }
    return WriteResult::Ok;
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

std::string currentFolderName() {
    std::vector<char> buf(4096);
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE || buf.size() > (1u << 20)) return {};
        buf.resize(buf.size() * 2);
    }
    const std::string cwd = buf.data();
    const size_t slash = cwd.rfind('/');
    if (slash == std::string::npos || cwd.size() == 1) return cwd;
    return cwd.substr(slash + 1);
}

PathKind pathKindOnDisk(const std::string& path) {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return PathKind::Missing;
    return S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::File;
}

bool sameFileOnDisk(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    if (a.empty() || b.empty() || ::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
