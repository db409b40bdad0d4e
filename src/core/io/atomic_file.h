#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vantorel {

// Writes `bytes` to a new file at `path` and makes them durable; on failure
// returns false with a reason in `error`. The default writes through stdio;
// tests hand in one that fails part-way.
using FileWriter =
    std::function<bool(const std::string& path, std::string_view bytes, std::string& error)>;
bool WriteFileBytes(const std::string& path, std::string_view bytes, std::string& error);

// Replaces the file at `path` by `bytes`: they go to a temporary file beside
// it first, which is renamed over `path` only once completely written, so a
// failure at any point leaves the former file as it was. A link is followed
// and kept; the new file keeps the former one's permissions. False with a
// readable reason in `error` on failure.
bool ReplaceFileContents(const std::string& path, std::string_view bytes, const FileWriter& writer,
                         std::string& error);

}  // namespace vantorel
