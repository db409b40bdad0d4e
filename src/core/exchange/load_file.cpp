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

// Text holds no control characters but tab, the line breaks and form feed.
bool LooksLikeText(std::string_view text) {
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
        if (c == 0x7F) return false;
    }
    return true;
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
                           const ColumnOptions& columns, const PointSelection& keep, size_t limit,
                           std::stop_token stop) {
    if (DetectLoadFileKind(text, fileName) == LoadFileKind::ColumnText)
        return ParseColumnText(text, columns, keep, limit, std::move(stop));
    return ParseTouchstone(text, keep, limit, std::move(stop));
}

namespace {

bool StartsUtf16(std::string_view bytes) {
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

// What the lenient reading asks of decoded text: a Ctrl-Z may end it, as old
// DOS editors left it, and it must look like text.
bool FinishLenientText(std::string& text, std::string& error) {
    if (text.ends_with('\x1A')) text.pop_back();
    if (!LooksLikeText(text)) {
        error = "it is not a text file";
        return false;
    }
    return true;
}

// Text that needs no decoding (not UTF-16), checked where it lies.
bool CheckLoadText(std::string& text, ColumnMode mode, std::string& error) {
    constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
    if (text.starts_with(kUtf8Bom)) text.erase(0, kUtf8Bom.size());
    if (mode == ColumnMode::Strict) return CheckUtf8Text(text, error);
    // The numbers are ASCII: any ASCII-compatible encoding reads.
    return FinishLenientText(text, error);
}

}  // namespace

bool DecodeLoadText(std::string_view bytes, ColumnMode mode, std::string& text,
                    std::string& error) {
    if (!StartsUtf16(bytes)) {
        text.assign(bytes);
        return CheckLoadText(text, mode, error);
    }
    if (mode == ColumnMode::Strict) return DecodeText(bytes, text, error);
    if (!DecodeText(bytes, text, error)) {
        error = "it is not valid UTF-16 text";
        return false;
    }
    return FinishLenientText(text, error);
}

bool ReadLoadText(const std::string& path, ColumnMode mode, std::string& text, std::string& error) {
    std::string bytes;
    if (!ReadFileBounded(path, kMaxMeasuredFileBytes, bytes, error)) return false;
    if (StartsUtf16(bytes)) return DecodeLoadText(bytes, mode, text, error);
    // Checked where they lie and taken over rather than copied: a large file
    // is held once.
    if (!CheckLoadText(bytes, mode, error)) return false;
    text = std::move(bytes);
    return true;
}

ImportResult ReadLoadFile(const std::string& path, const ColumnOptions& columns,
                          const PointSelection& keep, size_t limit) {
    std::string text;
    std::string error;
    if (!ReadLoadText(path, columns.mode, text, error)) return {false, {0, error}, {}};
    return ParseLoadFile(text, path, columns, keep, limit);
}

DataSet SelectPoints(const DataSet& loads, const PointSelection& selection) {
    // The readers' own rule, so thinning after a reading keeps exactly what
    // thinning while reading keeps.
    ImportedLoads kept;
    PointCollector collect(kept, selection);
    for (size_t i = 0; i < loads.size(); ++i)
        collect.Add(loads.freqs[i], loads.resistances[i], loads.reactances[i]);
    return std::move(kept.loads);
}

int EveryNeededFor(size_t count, size_t limit) {
    if (limit == 0 || count <= limit) return 1;
    return static_cast<int>((count + limit - 1) / limit);
}

}  // namespace vantorel
