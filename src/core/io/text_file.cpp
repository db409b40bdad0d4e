#include "io/text_file.h"

#include <algorithm>
#include <cstdint>
#include <istream>
#include <utility>

#include "io/read_file.h"
#include "io/utf8.h"

namespace vantorel {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string AtLine(size_t line) {
    return "line " + std::to_string(line) + ": ";
}

}  // namespace

bool DecodeUtf16(std::string_view bytes, bool bigEndian, std::string& text, std::string& error) {
    if (bytes.size() % 2 != 0) {
        error = "UTF-16 text with an odd number of bytes";
        return false;
    }
    text.clear();
    text.reserve(bytes.size() / 2);
    size_t line = 1;
    const auto unit = [&](size_t i) -> char16_t {
        const auto hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        const auto lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        return static_cast<char16_t>((hi << 8) | lo);
    };
    for (size_t i = 0; i < bytes.size(); i += 2) {
        const char16_t u = unit(i);
        char32_t c = u;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 2 >= bytes.size()) {
                error = AtLine(line) + "UTF-16 text ends inside a character";
                return false;
            }
            const char16_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) {
                error = AtLine(line) + "malformed UTF-16 character";
                return false;
            }
            c = 0x10000 + ((static_cast<char32_t>(u - 0xD800) << 10) | (low - 0xDC00));
            i += 2;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            error = AtLine(line) + "malformed UTF-16 character";
            return false;
        }
        if (c == '\n') ++line;
        AppendUtf8(static_cast<uint32_t>(c), text);
    }
    return true;
}

bool ReadFileBounded(const std::string& path, size_t maxBytes, std::string& bytes,
                     std::string& error) {
    FileBytes read = ReadRegularFile(path, maxBytes);
    if (!read.ok()) {
        error = read.detail.empty() ? std::string("cannot be read") : read.detail;
        return false;
    }
    if (read.more) {
        error =
            "the file is larger than " + std::to_string(maxBytes / (size_t{1024} * 1024)) + " MiB";
        return false;
    }
    bytes = std::move(read.bytes);
    return true;
}

bool ReadStreamBounded(std::istream& in, size_t maxBytes, std::string& bytes, std::string& error) {
    std::string read;
    char chunk[65536];
    // One byte beyond the bound tells a stream at the bound from a longer one.
    while (read.size() <= maxBytes && in) {
        in.read(chunk,
                static_cast<std::streamsize>(std::min(sizeof chunk, maxBytes + 1 - read.size())));
        read.append(chunk, static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) {
        error = "read error";
        return false;
    }
    if (read.size() > maxBytes) {
        error = "more than " + std::to_string(maxBytes / (size_t{1024} * 1024)) + " MiB";
        return false;
    }
    bytes = std::move(read);
    return true;
}

bool CheckUtf8Text(std::string_view bytes, std::string& error) {
    size_t line = 1;
    for (size_t i = 0; i < bytes.size();) {
        const size_t n = Utf8SequenceLength(bytes.substr(i));
        if (n == 0) {
            error = AtLine(line) + "the text is neither UTF-8 nor UTF-16 with a byte-order mark";
            return false;
        }
        if (bytes[i] == '\0') {
            error = AtLine(line) + "a zero byte: binary data, or UTF-16 without a byte-order mark";
            return false;
        }
        if (bytes[i] == '\n') ++line;
        i += n;
    }
    return true;
}

bool DecodeText(std::string_view bytes, std::string& text, std::string& error) {
    if (bytes.starts_with("\xFF\xFE")) return DecodeUtf16(bytes.substr(2), false, text, error);
    if (bytes.starts_with("\xFE\xFF")) return DecodeUtf16(bytes.substr(2), true, text, error);
    if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
    if (!CheckUtf8Text(bytes, error)) return false;
    text.assign(bytes);
    return true;
}

}  // namespace vantorel
