#pragma once

#include <string>
#include <string_view>

#include "calc/data_set_store.h"

namespace vantorel {

// The import window's three choices; the enumerators are their codes. A
// code without a name keeps its value and has no separator.
enum class LoadDelimiter : int { Space = 1, Comma = 2, Tab = 3 };

inline constexpr int kDelimiterSpace = static_cast<int>(LoadDelimiter::Space);
inline constexpr int kDelimiterComma = static_cast<int>(LoadDelimiter::Comma);
inline constexpr int kDelimiterTab = static_cast<int>(LoadDelimiter::Tab);

// The field separator of a delimiter; '\0' for a code without a name.
char LoadDelimiterChar(LoadDelimiter delimiter);
inline char LoadDelimiterChar(int code) {
    return LoadDelimiterChar(static_cast<LoadDelimiter>(code));
}

// Parses load text: every line is one load (frequency MHz, resistance ohms,
// reactance ohms). LF, CRLF and CR each end a line; a break after the last
// line adds nothing, so an empty text gives no loads. A UTF-8 byte-order mark
// at the start is skipped. A line is split at every occurrence of the
// delimiter (runs are not merged); each of the first three fields is read
// leniently, a missing field reads as 0 and later fields are ignored. A
// header, comment or empty line therefore gives a load of 0 + j0 at 0 MHz.
DataSet ParseLoadText(std::string_view text, char delimiter);

enum class LoadFileError {
    None,
    CannotOpen,  // missing, unreadable or not a regular file
    ReadFailed,  // opened, but reading stopped before the end
};

struct LoadFileResult {
    LoadFileError error = LoadFileError::None;
    std::string detail;  // the system's reason, for the message to the user
    DataSet loads;       // empty unless error is None
};

// Reads and parses a load text file. `path` is in the file system's encoding.
LoadFileResult ReadLoadFile(const std::string& path, char delimiter);

}  // namespace vantorel
