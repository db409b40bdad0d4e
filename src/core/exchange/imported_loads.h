#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/data_set.h"

namespace vantorel {

// Which of many points to keep so that a document can hold them: those
// within [fromMHz, toMHz] when a range is given, then every n-th of them,
// starting with the first, in the file's order.
struct PointSelection {
    int every = 1;
    std::optional<double> fromMHz;
    std::optional<double> toMHz;
};

// How often a reader looks at its stop token, in lines, and what it says
// when it was stopped.
inline constexpr size_t kLinesBetweenStopChecks = 4096;
inline constexpr std::string_view kReadingStopped = "the reading was stopped";

// No limit on the points a reader stores.
inline constexpr size_t kStoreAllPoints = std::numeric_limits<size_t>::max();

// What a file of measured loads turned out to be.
enum class LoadFileKind {
    Touchstone1,  // version 1.x: no [Version] keyword
    Touchstone2,  // version 2.x
    ColumnText,   // CSV or aligned columns: frequency, resistance, reactance
};

// Loads read from a file, in the file's order: frequency in MHz, resistance
// and reactance in ohms, whatever the file's unit, parameter and format were.
struct ImportedLoads {
    LoadFileKind kind = LoadFileKind::ColumnText;
    DataSet loads;
    // The reference resistance the file's S data are relative to (ohms); 0
    // when the file has none (column text).
    double referenceOhms = 0;
    // The file's options as they were understood, for the import dialog
    // ("MHz", "S", "MA"); empty for column text.
    std::string unit;
    std::string parameter;
    std::string format;
    // Column text: the number of fields of the first data line.
    size_t columns = 0;
    // Column text: the lines that held no load (a header, comments) and were
    // skipped; blank lines are not counted.
    size_t skippedLines = 0;
    // Every point of the file, and the lowest and highest frequency among
    // them (MHz; NaN without points).
    size_t pointCount = 0;
    double lowMHz = std::numeric_limits<double>::quiet_NaN();
    double highMHz = std::numeric_limits<double>::quiet_NaN();
    // The points the selection keeps. `loads` holds them, but at most the
    // reader's limit: the others are counted only, so a file of any length
    // costs no more memory than the points a document can take.
    size_t keptCount = 0;
};

// Takes a reader's points one at a time, in the file's order: counts them,
// notes their frequency range, and stores those `selection` keeps, up to
// `limit` of them.
class PointCollector {
  public:
    explicit PointCollector(ImportedLoads& into, const PointSelection& selection = {},
                            size_t limit = kStoreAllPoints);
    void Add(double freqMHz, double resistance, double reactance);

  private:
    ImportedLoads& into_;
    PointSelection selection_;
    size_t every_;
    size_t limit_;
    size_t inRange_ = 0;
};

// Why a file was refused: the 1-based line (0 when the reason concerns the
// whole file) and a readable reason.
struct ImportError {
    size_t line = 0;
    std::string reason;
    // "line 12: reason", or the reason alone.
    std::string Text() const;
};

struct ImportResult {
    bool ok = false;
    ImportError error;
    ImportedLoads data;
};

// Calls `fn(lineNumber, line)` for every line of `text`; LF, CRLF and CR end a
// line, and a break after the last line adds none. Stops and returns false as
// soon as `fn` returns false.
template <typename Fn>
bool ForEachLine(std::string_view text, Fn&& fn) {
    size_t pos = 0;
    size_t number = 1;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        if (!fn(number, text.substr(pos, end - pos))) return false;
        pos = end + 1;
        if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
        ++number;
    }
    return true;
}

// A frequency in a unit of `unitHz` (1, 1e3, 1e6 or 1e9) in MHz. Dividing or
// multiplying by an exact power of ten rounds once, so 14200 kHz is exactly
// the double nearest 14.2 MHz.
inline double FrequencyToMHz(double value, double unitHz) {
    return unitHz < 1e6 ? value / (1e6 / unitHz) : value * (unitHz / 1e6);
}

// Strips spaces and tabs at both ends.
std::string_view TrimBlanks(std::string_view s);

// A whole token as a finite decimal number (optional sign, digits, point,
// exponent; no "inf" or "nan", no hexadecimal). False when the token is
// anything else or out of the double range.
bool ReadDecimal(std::string_view token, double& value);

// The number LenientRead takes from the leading characters of `text`, or
// none when they form no number ("Freq", "", "j10", "-", "!"): what tells a
// line that begins with a value from a header or a comment.
std::optional<double> LeadingNumber(std::string_view text);

}  // namespace vantorel
