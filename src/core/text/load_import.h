#pragma once

#include <string>
#include <string_view>

#include "calc/data_set_store.h"

namespace vantorel {

// Delimiter codes of the import window's three choices.
enum LoadDelimiterCode : int {
    kDelimiterSpace = 1,
    kDelimiterComma = 2,
    kDelimiterTab = 3,
};

// The field separator of a delimiter code; '\0' for an unknown code.
char LoadDelimiterChar(int code);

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
