#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vantorel {

// Writes `bytes` into the open, empty file `fd` and makes them durable; on
// failure returns false with a reason in `error`. The default writes them
// all and syncs; tests hand in one that fails part-way.
using FileWriter = std::function<bool(int fd, std::string_view bytes, std::string& error)>;
bool WriteFileBytes(int fd, std::string_view bytes, std::string& error);

// Replaces the file at `path` by `bytes`, the one way every file of the
// system is written (documents, preferences, exported pictures):
// - a link is followed to the file it names, which is replaced while the
//   link stays; a link to a missing file creates that file;
// - only a regular file is ever replaced: a folder, named pipe, device or
//   socket at the target is refused and left alone, and so is a file the
//   user may not write or that has no write permission at all ("the file is
//   read-only");
// - the bytes go first to a new file with a short unique name beside the
//   target, created exclusively with the target's permissions (so a
//   private document is never readable by others, not even for a moment),
//   and renamed over the target once completely written: a failure at any
//   point leaves the former file as it was;
// - nothing but that temporary file is ever deleted.
// False with a readable reason in `error` on failure; the reason never names
// the temporary file, which the user has never heard of.
bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string& error,
                         const FileWriter& writer = WriteFileBytes);

}  // namespace vantorel
