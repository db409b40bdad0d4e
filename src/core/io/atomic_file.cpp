#include "io/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/read_file.h"

namespace vantorel {

namespace {

// Far more than any sane chain of links; the system's own limit is similar.
constexpr int kMaxLinkHops = 40;
constexpr int kTempAttempts = 100;

std::string Reason(int error) {
    return std::strerror(error);
}

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

struct Target {
    std::string path;  // the entry that is replaced or created
    bool exists = false;
    struct stat info {};
};

// Follows `path` through any links to the entry a save replaces. A link
// whose file is missing resolves to that file's path.
bool ResolveTarget(std::string path, Target& target, std::string& error) {
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            if (errno != ENOENT) {
                error = Reason(errno);
                return false;
            }
            target.path = path;
            target.exists = false;
            return true;
        }
        if (!S_ISLNK(info.st_mode)) {
            target.path = path;
            target.exists = true;
            target.info = info;
            return true;
        }
        std::string link(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n < 0) {
            error = Reason(errno);
            return false;
        }
        // A link that changed length under us is read again on the next hop.
        if (static_cast<size_t>(n) == link.size()) continue;
        link.resize(static_cast<size_t>(n));
        path = !link.empty() && link[0] == '/' ? link : DirectoryOf(path) + "/" + link;
    }
    error = Reason(ELOOP);
    return false;
}

std::string RandomSuffix(std::mt19937_64& random) {
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<size_t> pick(0, sizeof kChars - 2);
    std::string suffix(8, 'x');
    for (char& c : suffix) c = kChars[pick(random)];
    return suffix;
}

// Creates a new file with a short unique name in `directory`, exclusively
// and with `mode` from the start. -1 with `error` set when none could be made.
int CreateTemporary(const std::string& directory, mode_t mode, std::string& temp,
                    std::string& error) {
    std::random_device seed;
    std::mt19937_64 random((static_cast<uint64_t>(seed()) << 32) ^ seed() ^
                           static_cast<uint64_t>(::getpid()));
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
        temp = directory + "/.vt" + RandomSuffix(random) + ".tmp";
        const int fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    error = Reason(errno);
    return -1;
}

void SyncDirectory(const std::string& directory) {
    // The rename is durable only once the folder is; a failure here changes
    // nothing about the file itself.
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    [[maybe_unused]] const int synced = ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool WriteFileBytes(int fd, std::string_view bytes, std::string& error) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Reason(errno);
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    if (::fsync(fd) != 0) {
        error = Reason(errno);
        return false;
    }
    return true;
}

bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string& error,
                         const FileWriter& writer) {
    Target target;
    if (!ResolveTarget(path, target, error)) return false;
    if (target.exists && !S_ISREG(target.info.st_mode)) {
        error = target.path == path ? std::string(NotRegularText(target.info.st_mode))
                                    : "it is a link to " + target.path + ", which " +
                                          NotRegularText(target.info.st_mode);
        error += "; only a regular file is replaced";
        return false;
    }

    // A rename would replace a file whatever its mode: a file the user
    // cannot write, or one write-protected by every bit (which even the
    // superuser may write), is refused as cp and QSaveFile do.
    if (target.exists &&
        (::access(target.path.c_str(), W_OK) != 0 || (target.info.st_mode & 0222) == 0)) {
        error = "the file is read-only";
        return false;
    }

    // A new file takes what the user's umask allows; a replaced one keeps
    // exactly the permissions it had.
    const mode_t mode = target.exists ? (target.info.st_mode & 0777) : 0666;
    const std::string directory = DirectoryOf(target.path);
    std::string temp;
    const int fd = CreateTemporary(directory, mode, temp, error);
    if (fd < 0) return false;
    if (target.exists) {
        // The umask may have taken bits the former file had; it can only have
        // made the new file more private until here. Owner and group follow
        // where the system lets us; where not, the file is ours as any new one.
        ::fchmod(fd, mode);
        if (::fchown(fd, target.info.st_uid, target.info.st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), target.info.st_gid) != 0) {
            // Neither: the new file belongs to us and our group.
        }
    }

    std::string reason;
    bool ok = writer(fd, bytes, reason);
    if (::close(fd) != 0 && ok) {
        reason = Reason(errno);
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), target.path.c_str()) != 0) {
        reason = Reason(errno);
        ok = false;
    }
    if (!ok) {
        // The one entry this save created, and nothing else.
        ::unlink(temp.c_str());
        error = reason;
        return false;
    }
    SyncDirectory(directory);
    return true;
}

}  // namespace vantorel
