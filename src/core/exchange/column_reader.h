#pragma once

#include <string_view>

#include "exchange/imported_loads.h"

namespace vantorel {

// How column text is read: the frequency unit and which columns (0-based)
// hold frequency, resistance (ohms) and reactance (ohms).
struct ColumnOptions {
    double unitHz = 1e6;  // Hz 1, kHz 1e3, MHz 1e6, GHz 1e9
    int freqColumn = 0;
    int resistanceColumn = 1;
    int reactanceColumn = 2;
};

// The separator column text uses, found from its first lines: a semicolon
// if any of them has one, else a comma, else runs of spaces and tabs (tabs
// and aligning spaces are often mixed in one file).
enum class ColumnSeparator { Semicolon, Comma, Blanks };
ColumnSeparator DetectColumnSeparator(std::string_view text);

// Reads CSV or aligned columns. Rules:
// - The separator is detected once for the whole text (above). With blanks,
//   runs of spaces and tabs are one separator; otherwise every separator
//   starts a field, and blanks around a field and surrounding double quotes
//   are dropped. With semicolons a decimal comma is read as a point.
// - Lines before the first one whose frequency column is a number are a
//   header and skipped; blank lines are skipped anywhere.
// - After that every line must hold numbers in the chosen columns; other
//   columns are ignored. Order and sign of frequencies are not checked (the
//   document sorts its loads).
// - Text without any data line is refused.
// `data.columns` of the result is the number of fields of the first data line.
ImportResult ParseColumnText(std::string_view text, const ColumnOptions& options);

}  // namespace vantorel
