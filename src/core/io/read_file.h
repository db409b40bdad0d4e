#pragma once

#include <cstddef>
#include <string>

namespace vantorel {

enum class ReadFileStatus {
    Read,        // `bytes` holds the file's first bytes (all of them unless `more`)
    Missing,     // no such file
    NotRegular,  // a folder, named pipe, device or socket: never read
    Failed,      // cannot be opened or read; `detail` says why
};

struct FileBytes {
    ReadFileStatus status = ReadFileStatus::Failed;
    std::string bytes;
    // The file holds more than the bytes asked for.
    bool more = false;
    // Why it was not read ("is a named pipe", "Permission denied").
    std::string detail;
    bool ok() const { return status == ReadFileStatus::Read; }
};

// What an entry of the given st_mode is when it is not a regular file, as
// the end of a sentence about it: "is a named pipe", "is a directory".
const char* NotRegularText(unsigned mode);

// Reads at most `maxBytes` from the regular file at `path` (links followed).
// The file is opened without waiting and checked before a single byte is
// read, so a named pipe or a device in its place is refused at once instead
// of blocking or streaming forever. `path` is in the file system's encoding.
FileBytes ReadRegularFile(const std::string& path, size_t maxBytes);

}  // namespace vantorel
