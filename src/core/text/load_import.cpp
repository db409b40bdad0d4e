#include "text/load_import.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "text/number_text.h"

namespace vantorel {

char LoadDelimiterChar(int code) {
    switch (code) {
        case kDelimiterSpace:
            return ' ';
        case kDelimiterComma:
            return ',';
        case kDelimiterTab:
            return '\t';
        default:
            return '\0';
    }
}

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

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

LoadFileResult ReadLoadFile(const std::string& path, char delimiter) {
    LoadFileResult result;
    std::error_code ec;
    // A directory opens as a stream on some systems and then reads nothing;
    // refuse anything that is not a plain file (or a link to one) up front.
    if (!std::filesystem::is_regular_file(path, ec)) {
        result.error = LoadFileError::CannotOpen;
        result.detail = ec ? ec.message() : std::string("not a regular file");
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = LoadFileError::CannotOpen;
        result.detail = std::strerror(errno);
        return result;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        result.error = LoadFileError::ReadFailed;
        result.detail = std::strerror(errno);
        return result;
    }
    result.loads = ParseLoadText(text, delimiter);
    return result;
}

}  // namespace vantorel
