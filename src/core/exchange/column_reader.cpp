/*
 * Parses column text of loads (frequency, resistance, reactance) into an ImportResult. Strict mode
 * detects the separator from the text and skips unreadable lines before the first data line as a
 * header. After that, the first bad field is an error naming its line. Lenient mode uses the
 * caller's delimiter, reads the leading number of each field, skips lines without a frequency and
 * stops past kMaxImportedLoads. Both modes split lines with SplitFields and pass points to a
 * PointCollector bound by the selection and limit; on any failure the collected data is cleared.
 */
#include "exchange/column_reader.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "text/number_text.h"

namespace vantorel {

// An enum value outside the cases gives '\0'.
char LoadDelimiterChar(LoadDelimiter delimiter) {
    switch (delimiter) {
        case LoadDelimiter::Space:
            return ' ';
        case LoadDelimiter::Comma:
            return ',';
        case LoadDelimiter::Tab:
            return '\t';
    }
    return '\0';
}

// Only mode and delimiter are set; the column numbers and unit keep their defaults.
ColumnOptions LenientColumns(LoadDelimiter delimiter) {
    ColumnOptions options;
    options.mode = ColumnMode::Lenient;
    options.delimiter = LoadDelimiterChar(delimiter);
    return options;
}

namespace {

constexpr int kDetectionLines = 50;

// How a line splits into fields: at runs of spaces and tabs, or at every
// occurrence of one separator character.
struct FieldSplit {
    bool blankRuns = false;
    char separator = ',';
};

// The one tokenizer of column text. With a separator character, blanks
// around a field and surrounding double quotes are dropped.
void SplitFields(std::string_view line, const FieldSplit& split,
                 std::vector<std::string_view>& out) {
    // `out` is cleared so one vector can be reused for every line.
    out.clear();
    if (split.blankRuns) {
        size_t pos = 0;
        while (true) {
            // Runs of blanks never make empty fields: "  1  2 " gives "1" and "2".
            pos = line.find_first_not_of(" \t", pos);
            if (pos == std::string_view::npos) return;
            size_t end = line.find_first_of(" \t", pos);
            if (end == std::string_view::npos) end = line.size();
            out.push_back(line.substr(pos, end - pos));
            pos = end;
        }
    }
    size_t pos = 0;
    while (true) {
        // Every separator ends a field, so "1,,3" gives an empty middle field and a trailing comma
        // gives an empty last one.
        const size_t end = line.find(split.separator, pos);
        std::string_view field = TrimBlanks(
            line.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
        // Quotes are dropped only when both ends carry one: ` " 50 " ` gives "50".
        if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
            field = TrimBlanks(field.substr(1, field.size() - 2));
        out.push_back(field);
        if (end == std::string_view::npos) return;
        pos = end + 1;
    }
}

FieldSplit SplitOf(ColumnSeparator sep) {
    switch (sep) {
        case ColumnSeparator::Semicolon:
            return {false, ';'};
        case ColumnSeparator::Comma:
            return {false, ','};
        case ColumnSeparator::Blanks:
            break;
    }
    // For Blanks the separator is unused; splitting happens at runs instead.
    return {true, ' '};
}

bool ReadField(std::string_view field, ColumnSeparator sep, double& value) {
    // In a semicolon file, a field with a comma and no point is read as a decimal comma: "12,5"
    // gives 12.5. Fields of 64 bytes or more are read as they stand.
    if (sep == ColumnSeparator::Semicolon && field.find(',') != std::string_view::npos &&
        field.find('.') == std::string_view::npos && field.size() < 64) {
        std::string pointed(field);
        std::replace(pointed.begin(), pointed.end(), ',', '.');
        return ReadDecimal(pointed, value);
    }
    return ReadDecimal(field, value);
}

const char* ColumnRole(int which) {
    static constexpr const char* kRoles[] = {"frequency", "resistance", "reactance"};
    // `which` must be 0, 1 or 2.
    return kRoles[which];
}

std::string LinesText(size_t n) {
    return std::to_string(n) + (n == 1 ? " line" : " lines");
}

}  // namespace

ColumnSeparator DetectColumnSeparator(std::string_view text) {
    bool semicolon = false;
    bool comma = false;
    int lines = 0;
    ForEachLine(text, [&](size_t, std::string_view line) {
        // Blank lines do not count toward the 50 lines.
        if (TrimBlanks(line).empty()) return true;
        semicolon = semicolon || line.find(';') != std::string_view::npos;
        comma = comma || line.find(',') != std::string_view::npos;
        return ++lines < kDetectionLines;
    });
    // Semicolon wins whenever both appear, since commas in such a file can be decimal commas.
    if (semicolon) return ColumnSeparator::Semicolon;
    if (comma) return ColumnSeparator::Comma;
    return ColumnSeparator::Blanks;
}

ImportResult ParseColumnText(std::string_view text, const ColumnOptions& options,
                             const PointSelection& keep, size_t limit, std::stop_token stop) {
    ImportResult result;
    const bool lenient = options.mode == ColumnMode::Lenient;
    const int columns[3] = {options.freqColumn, options.resistanceColumn, options.reactanceColumn};
    for (int c : columns) {
        // Column numbers here count from 0, so a negative one was below 1 as the user counts.
        if (c < 0) return {false, {0, "a column number below 1"}, {}};
    }
    // Lenient mode never detects a separator; it splits at the caller's delimiter only.
    const ColumnSeparator sep = lenient ? ColumnSeparator::Comma : DetectColumnSeparator(text);
    const FieldSplit split = lenient ? FieldSplit{false, options.delimiter} : SplitOf(sep);
    PointCollector points(result.data, keep, limit);
    size_t& skipped = result.data.skippedLines;
    std::vector<std::string_view> fields;
    bool inData = false;
    const bool read = ForEachLine(text, [&](size_t n, std::string_view line) {
        // A stop request is seen only every kLinesBetweenStopChecks lines.
        if (n % kLinesBetweenStopChecks == 0 && stop.stop_requested()) {
            result.error = {0, std::string(kReadingStopped)};
            return false;
        }
        if (TrimBlanks(line).empty()) return true;
        SplitFields(line, split, fields);
        double values[3] = {};
        for (int k = 0; k < 3; ++k) {
            const auto column = static_cast<size_t>(columns[k]);
            // An empty field counts as absent.
            const bool present = column < fields.size() && !fields[column].empty();
            if (lenient) {
                const std::optional<double> number =
                    present ? LeadingNumber(fields[column]) : std::nullopt;
                // A line without a frequency holds no load.
                if (k == 0 && !number) {
                    ++skipped;
                    return true;
                }
                // In lenient mode a missing resistance or reactance reads as 0.
                values[k] = number.value_or(0.0);
                continue;
            }
            if (!present || !ReadField(fields[column], sep, values[k])) {
                // Lines before the first data line are a header.
                if (!inData && k == 0) {
                    ++skipped;
                    return true;
                }
                std::string reason =
                    "column " + std::to_string(column + 1) + " (" + ColumnRole(k) + ")";
                if (!present) {
                    reason += column < fields.size() ? " is empty" : " is missing";
                } else if (fields[column].find(',') != std::string_view::npos) {
                    reason += ": '" + std::string(fields[column]) + "' has a comma inside a number";
                } else {
                    reason += ": '" + std::string(fields[column]) + "' is not a number";
                }
                result.error = {n, std::move(reason)};
                return false;
            }
        }
        const double freqMHz = FrequencyToMHz(values[0], options.unitHz);
        // The limit is checked before adding, so the first line past kMaxImportedLoads collected
        // loads fails the whole read.
        if (lenient && result.data.pointCount == kMaxImportedLoads) {
            result.error = {0, "it holds more than " + std::to_string(kMaxImportedLoads) +
                                   " loads, the most a document can take"};
            return false;
        }
        // Strict mode refuses a frequency that became infinite in the unit conversion.
        if (!lenient && !std::isfinite(freqMHz)) {
            result.error = {n, "the frequency is out of range"};
            return false;
        }
        // The field count of the first data line is the one recorded.
        if (!inData) result.data.columns = fields.size();
        inData = true;
        points.Add(freqMHz, values[1], values[2]);
        return true;
    });
    if (!read) {
        // A stopped or failed read keeps no points.
        result.data = {};
        return result;
    }
    if (result.data.pointCount == 0) {
        // An empty text is an empty list for the load editor; text whose
        // every line is something else is not a list of loads.
        if (lenient && skipped == 0) {
            result.ok = true;
            return result;
        }
        return {false,
                {0, lenient ? "no line holds a load (" + LinesText(skipped) + " of other text)"
                            : std::string("no data lines: the file holds no loads")},
                {}};
    }
    result.ok = true;
    result.data.kind = LoadFileKind::ColumnText;
    return result;
}

}  // namespace vantorel
