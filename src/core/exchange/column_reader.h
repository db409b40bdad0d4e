#pragma once

#include <cstddef>
#include <stop_token>
#include <string_view>

#include "exchange/imported_loads.h"

namespace vantorel {

// The load editor's import choices; the enumerators are their codes.
enum class LoadDelimiter : int { Space = 1, Comma = 2, Tab = 3 };

// The field separator of a delimiter; '\0' for a code without a name.
char LoadDelimiterChar(LoadDelimiter delimiter);

// The two ways column text is read.
// - Strict (File > Import Loads, the command-line tool): the separator is
//   detected, every field must be a whole number, a bad line refuses the
//   file and names its line.
// - Lenient (the load editor's Import): the fields are split at every
//   occurrence of the separator the user chose (runs are not merged, so two
//   spaces enclose an empty field); each field gives the number its leading
//   characters form, a field that does not begin with one or is missing
//   reads as 0, and fields after the third are ignored.
// In both, a line that holds no load (a header, a comment, an option line:
// its frequency field does not begin with a number) is skipped and counted,
// never turned into a row; blank lines are passed over uncounted.
enum class ColumnMode { Strict, Lenient };

// How column text is read: the mode, the frequency unit and which columns
// (0-based) hold frequency, resistance (ohms) and reactance (ohms).
struct ColumnOptions {
    ColumnMode mode = ColumnMode::Strict;
    double unitHz = 1e6;  // Hz 1, kHz 1e3, MHz 1e6, GHz 1e9
    int freqColumn = 0;
    int resistanceColumn = 1;
    int reactanceColumn = 2;
    // Lenient only: the separator chosen (' ', ',' or '\t').
    char delimiter = ' ';
};

// The load editor's reading with the separator of `delimiter`: lenient,
// frequencies in MHz, the first three fields.
ColumnOptions LenientColumns(LoadDelimiter delimiter);

// Most loads a lenient reading takes: a document holds at most 32767, and a
// longer list is refused before it is built.
inline constexpr size_t kMaxImportedLoads = 32767;

// The separator strict column text uses, found from its first lines: a
// semicolon if any of them has one, else a comma, else runs of spaces and
// tabs (tabs and aligning spaces are often mixed in one file).
enum class ColumnSeparator { Semicolon, Comma, Blanks };
ColumnSeparator DetectColumnSeparator(std::string_view text);

// Reads CSV, aligned columns or the load editor's delimited text.
// Strict rules:
// - The separator is detected once for the whole text (above). With blanks,
//   runs of spaces and tabs are one separator; otherwise every separator
//   starts a field, and blanks around a field and surrounding double quotes
//   are dropped. With semicolons a decimal comma is read as a point.
// - Lines before the first one whose frequency column is a number are a
//   header: skipped and counted. Blank lines are skipped anywhere.
// - After that every line must hold numbers in the chosen columns; other
//   columns are ignored. Order and sign of frequencies are not checked (the
//   document sorts its loads).
// - Text without any data line is refused.
// Lenient rules (see ColumnMode): never refused for a line; text whose only
// lines are not loads is refused (the editor keeps its rows), an empty text
// gives no loads, and more than kMaxImportedLoads loads are refused.
// `data.columns` of the result is the number of fields of the first data
// line, `data.skippedLines` the lines that held no load. Every point is
// read; those `keep` selects are stored, at most `limit` (see
// PointCollector). Once `stop` fires, the reading ends, refused with
// kReadingStopped.
ImportResult ParseColumnText(std::string_view text, const ColumnOptions& options,
                             const PointSelection& keep = {}, size_t limit = kStoreAllPoints,
                             std::stop_token stop = {});

}  // namespace vantorel
