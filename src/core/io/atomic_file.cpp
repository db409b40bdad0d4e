#include "io/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#if __has_include(<unistd.h>)
#include <unistd.h>
#define VANTOREL_HAVE_FSYNC 1
#endif

namespace vantorel {

bool WriteFileBytes(const std::string& path, std::string_view bytes, std::string& error) {
    // "x": never write into a file that happens to exist already.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = ok && std::fflush(file) == 0;
#ifdef VANTOREL_HAVE_FSYNC
    ok = ok && fsync(fileno(file)) == 0;
#endif
    if (!ok) error = std::strerror(errno);
    if (std::fclose(file) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    return ok;
}

bool ReplaceFileContents(const std::string& path, std::string_view bytes, const FileWriter& writer,
                         std::string& error) {
    // The temporary file sits beside the target so the rename stays on one
    // file system and replaces the former file in one step.
    namespace fs = std::filesystem;
    std::error_code ec;
    // Saving through a link updates the file it points to and keeps the link.
    fs::path target(path);
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::canonical(target, ec);
        if (!ec) target = resolved;
    }
    std::string temp;
    for (int k = 0; k < 1000; ++k) {
        fs::path candidate = target;
        candidate += ".saving-" + std::to_string(k);
        if (!fs::exists(candidate, ec)) {
            temp = candidate.string();
            break;
        }
    }
    if (temp.empty()) {
        error = "no free temporary file name beside it";
        return false;
    }

    std::string reason;
    if (!writer(temp, bytes, reason)) {
        fs::remove(temp, ec);
        error = "cannot write " + temp + ": " + reason;
        return false;
    }
    const fs::file_status former = fs::status(target, ec);
    if (!ec && fs::exists(former)) fs::permissions(temp, former.permissions(), ec);
    fs::rename(temp, target, ec);
    if (ec) {
        error = "cannot replace the file: " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace vantorel
