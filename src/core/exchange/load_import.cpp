#include "exchange/load_import.h"

#include <cstdint>

#include "io/read_file.h"
#include "io/text_file.h"
#include "text/number_text.h"

namespace vantorel {

char LoadDelimiterChar(LoadDelimiter delimiter) {
    switch (delimiter) {
        case LoadDelimiter::Space:
            return ' ';
        case LoadDelimiter::Comma:
            return ',';
        case LoadDelimiter::Tab:
            return '\t';
        default:
            return '\0';
    }
}

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// Text holds no control characters but tab, the line breaks and form feed.
bool LooksLikeText(std::string_view text) {
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
        if (c == 0x7F) return false;
    }
    return true;
}

// The lines ParseLoadText would read, counted without building them.
size_t CountLines(std::string_view text) {
    size_t lines = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        ++lines;
        const size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) break;
        pos = end + 1;
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    }
    return lines;
}

LoadFileResult Refused(LoadFileError error, std::string detail) {
    LoadFileResult result;
    result.error = error;
    result.detail = std::move(detail);
    return result;
}

// Appends the load of one line: the first three fields split at `delimiter`.
void AppendLine(std::string_view line, char delimiter, DataSet& out) {
    double fields[3] = {0, 0, 0};
    size_t start = 0;
    for (double& field : fields) {
        const size_t end = line.find(delimiter, start);
        field = LenientRead(line.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    out.freqs.push_back(fields[0]);
    out.resistances.push_back(fields[1]);
    out.reactances.push_back(fields[2]);
}

}  // namespace

DataSet ParseLoadText(std::string_view text, char delimiter) {
    if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
    DataSet out;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            AppendLine(text.substr(pos), delimiter, out);
            break;
        }
        AppendLine(text.substr(pos, end - pos), delimiter, out);
        pos = end + 1;
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    }
    return out;
}

LoadFileResult ParseLoadFile(std::string_view bytes, char delimiter) {
    std::string decoded;
    std::string_view text = bytes;
    const bool little = bytes.starts_with(kUtf16LeBom);
    if (little || bytes.starts_with(kUtf16BeBom)) {
        std::string reason;
        if (!DecodeUtf16(bytes.substr(2), !little, decoded, reason))
            return Refused(LoadFileError::NotText, "it is not valid UTF-16 text");
        text = decoded;
    }
    // A Ctrl-Z may end the text, as old DOS editors left it.
    if (text.ends_with('\x1A')) text.remove_suffix(1);
    if (!LooksLikeText(text)) return Refused(LoadFileError::NotText, "it is not a text file");
    if (const size_t lines = CountLines(text); lines > kMaxImportedLoads) {
        return Refused(LoadFileError::TooManyLines,
                       "it has " + std::to_string(lines) + " lines, and at most " +
                           std::to_string(kMaxImportedLoads) + " loads can be imported");
    }
    LoadFileResult result;
    result.loads = ParseLoadText(text, delimiter);
    return result;
}

LoadFileResult ReadLoadFile(const std::string& path, char delimiter) {
    const FileBytes file = ReadRegularFile(path, kMaxLoadFileBytes);
    if (!file.ok()) {
        return Refused(LoadFileError::CannotOpen, file.detail);
    }
    if (file.more) {
        return Refused(LoadFileError::TooLarge, "it is larger than " +
                                                    std::to_string(kMaxLoadFileBytes >> 20) +
                                                    " MiB, more than any list of loads needs");
    }
    return ParseLoadFile(file.bytes, delimiter);
}

}  // namespace vantorel
