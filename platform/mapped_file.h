// A plain file's bytes mapped into memory, read-only, for reading a large file without a copy
// of it: the bytes are read from the file as they are first looked at, and the pages already
// passed can be given back as the reading goes on (release), so that a file of any size costs
// only the part of it being read. The same file may be opened by a pipe or a device name:
// those are refused before anything is read, as readWholeFile refuses them.
//
// A file that shrinks while it is mapped reads as what is left, followed by zero bytes up to
// the length it had when it was opened: the pages past its new end are filled with zeros when
// they are first looked at, where they would otherwise end the program (while one file is
// mapped, the fault that reports them is caught).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files.h"

class MappedFile {
  public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps the named file, or refuses it as readWholeFile would (larger than maxBytes, not a
    // plain file, not to be opened). Where a file cannot be mapped its bytes are read whole.
    ReadResult open(const std::string& name, uint64_t maxBytes);

    const char* data() const { return data_; }
    size_t size() const { return size_; }

    // The bytes before `offset`, less a margin of kReleaseMargin behind it, are not looked at
    // for now: their pages are given back (read again from the file should they be).
    void release(size_t offset);
    static constexpr size_t kReleaseMargin = size_t{1} << 20;
    // Files up to this size are read into memory rather than mapped.
    static constexpr size_t kReadWholeBelow = size_t{1} << 20;

  private:
    void close();

    const char* data_ = nullptr;
    size_t size_ = 0;
    void* map_ = nullptr;  // the mapping, when the bytes are mapped
    size_t mapLength_ = 0;
    size_t released_ = 0;  // the bytes already given back
    FileBytes copy_;       // the bytes, when they were read instead
};
