#include "io/file_name.h"

#include <cstdint>

#include "io/utf8.h"

namespace vantorel {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// Length of the valid UTF-8 sequence at `i`, 0 when there is none.
size_t Utf8SequenceAt(std::string_view s, size_t i, uint32_t& code) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    uint32_t minimum = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > s.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not valid.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::u16string DecodeFileName(std::string_view bytes) {
    std::u16string name;
    name.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        uint32_t code = 0;
        const size_t length = Utf8SequenceAt(bytes, i, code);
        if (length == 0) {
            name.push_back(
                static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[i])));
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            name.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            name.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            name.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return name;
}

std::string EncodeFileName(std::u16string_view name) {
    std::string bytes;
    bytes.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 &&
            name[i + 1] <= 0xDFFF) {
            AppendUtf8(0x10000 + ((static_cast<uint32_t>(c) - 0xD800) << 10) +
                           (static_cast<uint32_t>(name[i + 1]) - 0xDC00),
                       bytes);
            ++i;
        } else if (c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF) {
            // An escaped byte (only bytes 0x80 and above can be invalid).
            bytes.push_back(static_cast<char>(c - kEscapeBase));
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // Any other lone surrogate cannot come from a file name.
            AppendUtf8(0xFFFD, bytes);
        } else {
            AppendUtf8(c, bytes);
        }
    }
    return bytes;
}

}  // namespace vantorel
