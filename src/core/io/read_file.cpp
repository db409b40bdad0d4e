#include "io/read_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantorel {

const char* NotRegularText(unsigned mode) {
    if (S_ISDIR(mode)) return "is a directory";
    if (S_ISFIFO(mode)) return "is a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
    if (S_ISSOCK(mode)) return "is a socket";
    return "is not a regular file";
}

namespace {

FileBytes Refused(ReadFileStatus status, std::string detail) {
    FileBytes result;
    result.status = status;
    result.detail = std::move(detail);
    return result;
}

}  // namespace

FileBytes ReadRegularFile(const std::string& path, size_t maxBytes) {
    // O_NONBLOCK: opening a named pipe must not wait for a writer. It has no
    // effect on the reads of a regular file, the only kind read below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        return Refused(error == ENOENT ? ReadFileStatus::Missing : ReadFileStatus::Failed,
                       std::strerror(error));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return Refused(ReadFileStatus::Failed, std::strerror(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return Refused(ReadFileStatus::NotRegular, NotRegularText(info.st_mode));
    }

    FileBytes result;
    // One byte beyond the limit tells whether the file holds more.
    const size_t want = maxBytes + 1;
    const auto size = static_cast<size_t>(info.st_size > 0 ? info.st_size : 0);
    result.bytes.resize(size < want ? size + 1 : want);
    size_t got = 0;
    for (;;) {
        if (got == result.bytes.size()) {
            if (got >= want) break;
            // The file grew while it was read.
            result.bytes.resize(std::min(want, got * 2 + 4096));
        }
        const ssize_t n = ::read(fd, result.bytes.data() + got, result.bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return Refused(ReadFileStatus::Failed,
                           std::string("read error: ") + std::strerror(error));
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    result.more = got > maxBytes;
    result.bytes.resize(result.more ? maxBytes : got);
    result.status = ReadFileStatus::Read;
    return result;
}

}  // namespace vantorel
