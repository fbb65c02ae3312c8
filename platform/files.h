// File access for the viewers: the wildcard listing of the current directory and byte access.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

// Wildcard match ignoring letter case: '*' any run of characters, '?' one character.
bool wildcardMatch(const std::string& pattern, const std::string& name);

// The names in the current directory matching the pattern, or any of its wildcards separated
// by ";" ("*.s*p;*.ts"): plain files only (a symbolic link to a plain file counts;
// directories, FIFOs, devices, dangling links and hidden dot-files do not), sorted by name
// ignoring letter case, ties in byte order.
std::vector<std::string> listFiles(const std::string& pattern);
// The folders in the current directory (a symbolic link to a folder counts; hidden dot-folders
// do not), sorted as listFiles sorts, without "." and "..".
std::vector<std::string> listFolders();
// True when the current directory is the root, the one folder without a folder above it.
bool atRootFolder();

// True when a plain file of exactly this name exists in the current directory.
bool fileExists(const std::string& name);
// True when such a file exists and writeFileReplacing would leave it alone as read-only.
bool fileReadOnly(const std::string& name);

// Bytes a file is read into: a vector whose growth leaves the new bytes as they are instead of
// clearing them first, since the read writes every one of them.
template <typename T>
struct UnclearedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UnclearedAllocator<U>;
    };
    UnclearedAllocator() = default;
    template <typename U>
    UnclearedAllocator(const UnclearedAllocator<U>&) noexcept {}
    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using FileBytes = std::vector<char, UnclearedAllocator<char>>;

enum class ReadResult { Ok, CannotOpen, NotPlainFile, TooLarge };
// Reads the whole of a plain file into out without ever blocking (a FIFO or device is refused
// before it is read); files larger than maxBytes are refused without being read.
ReadResult readWholeFile(const std::string& name, FileBytes& out, uint64_t maxBytes);
// Reads at most the first maxBytes bytes of a plain file in the same way (never TooLarge).
ReadResult readFileStart(const std::string& name, FileBytes& out, uint64_t maxBytes);

enum class WriteResult { Ok, CannotCreate, CannotWrite, ReadOnlyTarget };
// Writes data to name in the current directory through a temporary file in the same directory,
// flushed to the disk before it takes the name, so a failed write leaves any existing file of
// that name whole. The temporary file has no name while it is written (O_TMPFILE): a new
// target is linked in under its own name, an existing one replaced by a rename from a hidden
// ".NAME.XXXXXX" the file is linked to just before; so a program ended in the middle of a write
// leaves nothing behind. Where the file system has no unnamed files the temporary file is the
// hidden name from the start. The hidden name shortens NAME where needed, so that every name a
// folder takes (up to 255 bytes) can be written. An existing target that is not writable is
// left alone and reported; a replaced one passes on its permission bits only (never
// set-user-ID, set-group-ID or sticky). A write stopped by the file-size limit fails like any
// other, and no temporary file is left behind.
WriteResult writeFileReplacing(const std::string& name, const std::vector<uint8_t>& data);

// The same for a path relative to the current directory or absolute: the temporary file is
// made in the target's own folder. When errorCode is given it receives the errno of the step
// that failed (0 when the target itself was refused).
WriteResult writePathReplacing(const std::string& path, const std::vector<uint8_t>& data,
                               int* errorCode = nullptr);

// While one of these lives on a thread, the writes above made on that thread skip their flush
// to the disk (each is still whole or not there at all to every reader); flushFoldersOf then
// makes many of them durable at once, one flush of each file system they lie on.
class FlushDeferred {
  public:
    FlushDeferred();
    ~FlushDeferred();
    FlushDeferred(const FlushDeferred&) = delete;
    FlushDeferred& operator=(const FlushDeferred&) = delete;
};
// Flushes the file systems of the folders of `paths` to the disk; false when one could not be.
bool flushFoldersOf(const std::vector<std::string>& paths);

// A path cut at its last '/': the folder ("." when there is none, "/" for a path right under
// the root) and the name after it.
struct PathParts {
    std::string folder;
    std::string name;
};
PathParts splitPath(const std::string& path);

// Makes the folder the current directory; false when it cannot be entered.
bool enterFolder(const std::string& path);
// The last component of the current directory's absolute path ("/" for the root itself),
// or empty when the current directory cannot be read.
std::string currentFolderName();
// The whole path of the current folder; empty when it cannot be told.
std::string currentFolderPath();

// What a path of the command line names, following symbolic links: a folder, anything else
// that exists (a plain file, or a FIFO or device that reading will refuse), or nothing.
enum class PathKind { Missing, File, Folder };
PathKind pathKindOnDisk(const std::string& path);

// True when both paths exist and name one file, following symbolic links: the same device and
// inode, so that a hard link, a symbolic link or a path spelt another way ("./a", "b/../a")
// is found to be the file itself.
bool sameFileOnDisk(const std::string& a, const std::string& b);

// The device and inode a path leads to (links followed), for comparing many paths at once;
// false where the path leads nowhere.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator<(const FileIdentity& o) const {
        return device != o.device ? device < o.device : inode < o.inode;
    }
};
bool fileIdentity(const std::string& path, FileIdentity& out);
