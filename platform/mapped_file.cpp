// A file mapped for reading (see mapped_file.h).
#include "platform/mapped_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace {

// The mappings a fault past the end of a shrunk file may fall in (several files may be read
// at once, each on its own thread), and the handler there was before the first.
struct MapSlot {
    std::atomic<char*> start{nullptr};
    std::atomic<size_t> length{0};
};
constexpr int kMapSlots = 256;
MapSlot gMaps[kMapSlots];
struct sigaction gPrevious = {};
std::mutex gHandlerLock;  // the install and the removal of the handler
int gMapped = 0;          // under gHandlerLock

size_t pageSize() {
    static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

// A page of the mapping past the file's end: zero pages are put in place of the rest of the
// mapping from it on, and the read goes on there. Any other fault is the previous handler's.
void onBusError(int sig, siginfo_t* info, void* context) {
    char* const at = static_cast<char*>(info->si_addr);
    for (MapSlot& slot : gMaps) {
        char* const start = slot.start.load();
        const size_t length = slot.length.load();
        if (start == nullptr || at < start || at >= start + length) continue;
        const size_t page = pageSize();
        char* const from = start + (static_cast<size_t>(at - start) / page) * page;
        if (::mmap(from, static_cast<size_t>(start + length - from), PROT_READ,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED)
            return;
        break;
    }
    if (gPrevious.sa_flags & SA_SIGINFO) {
        if (gPrevious.sa_sigaction != nullptr) gPrevious.sa_sigaction(sig, info, context);
        return;
    }
    if (gPrevious.sa_handler == SIG_IGN) return;
    if (gPrevious.sa_handler != SIG_DFL && gPrevious.sa_handler != nullptr) {
        gPrevious.sa_handler(sig);
        return;
    }
    // The fault is no mapping's: it ends the program as it would have.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// Slots are taken and given back under gHandlerLock; the handler takes no lock and reads a
// slot's start before its length, which is stored before the start.
void catchFaultsIn(void* map, size_t length) {
    const std::lock_guard<std::mutex> lock(gHandlerLock);
    if (gMapped++ == 0) {
        struct sigaction action = {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &gPrevious);
    }
    for (MapSlot& slot : gMaps) {
        if (slot.start.load() != nullptr) continue;
        slot.length.store(length);
        slot.start.store(static_cast<char*>(map));
        return;
    }
}

void stopCatching(void* map) {
    const std::lock_guard<std::mutex> lock(gHandlerLock);
    for (MapSlot& slot : gMaps)
        if (slot.start.load() == map) {
            slot.start.store(nullptr);
            break;
        }
    if (--gMapped == 0) ::sigaction(SIGBUS, &gPrevious, nullptr);
}

}  // namespace

MappedFile::~MappedFile() {
    close();
}

void MappedFile::close() {
    if (map_ != nullptr) {
        stopCatching(map_);
        ::munmap(map_, mapLength_);
    }
    map_ = nullptr;
    mapLength_ = 0;
    data_ = nullptr;
    size_ = 0;
    released_ = 0;
    copy_.clear();
    copy_.shrink_to_fit();
}

ReadResult MappedFile::open(const std::string& name, uint64_t maxBytes) {
    close();
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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
    const size_t length = static_cast<size_t>(st.st_size);
    // A small file is read whole: a mapping's set-up and its removal cost more than the copy,
    // and a removal stops every thread of the program for a moment.
    void* map = length <= kReadWholeBelow ? MAP_FAILED
                                          : ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED) {
        // A small or empty file, or one of a file system that maps nothing: read as it is.
        const ReadResult r = readWholeFile(name, copy_, maxBytes);
        data_ = copy_.data();
        size_ = copy_.size();
        return r;
    }
    ::madvise(map, length, MADV_SEQUENTIAL);
    map_ = map;
    mapLength_ = length;
    data_ = static_cast<const char*>(map);
    size_ = length;
    catchFaultsIn(map, length);
    return ReadResult::Ok;
}

void MappedFile::release(size_t offset) {
    if (map_ == nullptr || offset <= kReleaseMargin) return;
    const size_t page = pageSize();
    const size_t upTo = ((offset - kReleaseMargin) / page) * page;
    if (upTo <= released_) return;
    ::madvise(static_cast<char*>(map_) + released_, upTo - released_, MADV_DONTNEED);
    released_ = upTo;
}
