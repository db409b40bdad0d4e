#include "exchange/column_reader.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vantorel {

namespace {

constexpr int kDetectionLines = 50;

void SplitFields(std::string_view line, ColumnSeparator sep, std::vector<std::string_view>& out) {
    out.clear();
    if (sep == ColumnSeparator::Blanks) {
        size_t pos = 0;
        while (true) {
            pos = line.find_first_not_of(" \t", pos);
            if (pos == std::string_view::npos) return;
            size_t end = line.find_first_of(" \t", pos);
            if (end == std::string_view::npos) end = line.size();
            out.push_back(line.substr(pos, end - pos));
            pos = end;
        }
    }
    const char c = sep == ColumnSeparator::Semicolon ? ';' : ',';
    size_t pos = 0;
    while (true) {
        const size_t end = line.find(c, pos);
        std::string_view field = TrimBlanks(
            line.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
        if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
            field = TrimBlanks(field.substr(1, field.size() - 2));
        out.push_back(field);
        if (end == std::string_view::npos) return;
        pos = end + 1;
    }
}

bool ReadField(std::string_view field, ColumnSeparator sep, double& value) {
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
    return kRoles[which];
}

}  // namespace

ColumnSeparator DetectColumnSeparator(std::string_view text) {
    bool semicolon = false;
    bool comma = false;
    int lines = 0;
    ForEachLine(text, [&](size_t, std::string_view line) {
        if (TrimBlanks(line).empty()) return true;
        semicolon = semicolon || line.find(';') != std::string_view::npos;
        comma = comma || line.find(',') != std::string_view::npos;
        return ++lines < kDetectionLines;
    });
    if (semicolon) return ColumnSeparator::Semicolon;
    if (comma) return ColumnSeparator::Comma;
    return ColumnSeparator::Blanks;
}

ImportResult ParseColumnText(std::string_view text, const ColumnOptions& options) {
    ImportResult result;
    const ColumnSeparator sep = DetectColumnSeparator(text);
    const int columns[3] = {options.freqColumn, options.resistanceColumn, options.reactanceColumn};
    for (int c : columns) {
        if (c < 0) return {false, {0, "a column number below 1"}, {}};
    }
    DataSet& out = result.data.loads;
    std::vector<std::string_view> fields;
    bool inData = false;
    const bool read = ForEachLine(text, [&](size_t n, std::string_view line) {
        if (TrimBlanks(line).empty()) return true;
        SplitFields(line, sep, fields);
        double values[3] = {};
        for (int k = 0; k < 3; ++k) {
            const auto column = static_cast<size_t>(columns[k]);
            const bool present = column < fields.size() && !fields[column].empty();
            if (!present || !ReadField(fields[column], sep, values[k])) {
                // Lines before the first data line are a header.
                if (!inData && k == 0) return true;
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
        if (!std::isfinite(FrequencyToMHz(values[0], options.unitHz))) {
            result.error = {n, "the frequency is out of range"};
            return false;
        }
        if (!inData) result.data.columns = fields.size();
        inData = true;
        out.freqs.push_back(FrequencyToMHz(values[0], options.unitHz));
        out.resistances.push_back(values[1]);
        out.reactances.push_back(values[2]);
        return true;
    });
    if (!read) {
        out.clear();
        return result;
    }
    if (out.size() == 0) return {false, {0, "no data lines: the file holds no loads"}, {}};
    result.ok = true;
    result.data.kind = LoadFileKind::ColumnText;
    return result;
}

}  // namespace vantorel
