#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "calc/data_set.h"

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

// Most loads one import gives: a document holds at most 32767.
inline constexpr size_t kMaxImportedLoads = 32767;
// Largest load file read: 32767 lines of up to 512 bytes each, far more than
// three numbers need even in UTF-16.
inline constexpr size_t kMaxLoadFileBytes = size_t{16} << 20;

enum class LoadFileError {
    None,
    CannotOpen,    // missing, unreadable, not a regular file or a read error
    TooLarge,      // more than kMaxLoadFileBytes
    NotText,       // binary data, or UTF-16 that does not decode
    TooManyLines,  // more lines than kMaxImportedLoads
};

struct LoadFileResult {
    LoadFileError error = LoadFileError::None;
    std::string detail;  // the reason, one phrase for the message to the user
    DataSet loads;       // empty unless error is None
};

// Turns a load file's bytes into loads, or refuses them without building a
// single row: text in UTF-8 (or any ASCII-compatible encoding; the numbers
// are ASCII) or UTF-16 with its byte-order mark, which is decoded first.
// Bytes that are not text (a NUL or another control character than tab,
// line breaks, form feed and a final Ctrl-Z) refuse the file, and so do more
// than kMaxImportedLoads lines: the editor's rows are never replaced by
// garbage.
LoadFileResult ParseLoadFile(std::string_view bytes, char delimiter);

// Reads a regular file of at most kMaxLoadFileBytes and parses it with
// ParseLoadFile. `path` is in the file system's encoding.
LoadFileResult ReadLoadFile(const std::string& path, char delimiter);

}  // namespace vantorel
