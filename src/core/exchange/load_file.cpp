#include "exchange/load_file.h"

#include <algorithm>
#include <cctype>

#include "exchange/touchstone_reader.h"
#include "io/text_file.h"

namespace vantorel {

namespace {

bool HasTouchstoneExtension(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::string ext(name.substr(dot + 1));
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "s1p" || ext == "z1p" || ext == "y1p" || ext == "ts";
}

}  // namespace

LoadFileKind DetectLoadFileKind(std::string_view text, std::string_view fileName) {
    bool touchstone = false;
    ForEachLine(text, [&](size_t, std::string_view line) {
        line = TrimBlanks(line);
        if (line.empty() || line[0] == '!') return true;
        touchstone = line[0] == '#' || line[0] == '[';
        return false;
    });
    if (touchstone || HasTouchstoneExtension(fileName)) return LoadFileKind::Touchstone1;
    return LoadFileKind::ColumnText;
}

ImportResult ParseLoadFile(std::string_view text, std::string_view fileName,
                           const ColumnOptions& columns) {
    if (DetectLoadFileKind(text, fileName) == LoadFileKind::ColumnText)
        return ParseColumnText(text, columns);
    return ParseTouchstone(text);
}

ImportResult ReadLoadFile(const std::string& path, const ColumnOptions& columns) {
    std::string bytes;
    std::string error;
    if (!ReadFileBounded(path, kMaxMeasuredFileBytes, bytes, error)) return {false, {0, error}, {}};
    std::string text;
    if (!DecodeText(bytes, text, error)) return {false, {0, error}, {}};
    bytes = std::string();
    return ParseLoadFile(text, path, columns);
}

DataSet SelectPoints(const DataSet& loads, const PointSelection& selection) {
    DataSet out;
    const size_t every = static_cast<size_t>(std::max(1, selection.every));
    size_t inRange = 0;
    for (size_t i = 0; i < loads.size(); ++i) {
        const double f = loads.freqs[i];
        if (selection.fromMHz && !(f >= *selection.fromMHz)) continue;
        if (selection.toMHz && !(f <= *selection.toMHz)) continue;
        if (inRange++ % every != 0) continue;
        out.freqs.push_back(f);
        out.resistances.push_back(loads.resistances[i]);
        out.reactances.push_back(loads.reactances[i]);
    }
    return out;
}

int EveryNeededFor(size_t count, size_t limit) {
    if (limit == 0 || count <= limit) return 1;
    return static_cast<int>((count + limit - 1) / limit);
}

}  // namespace vantorel
