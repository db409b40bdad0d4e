#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace vantorel {

// Reads a whole regular file (or a link to one) into `bytes`, refusing
// anything larger than `maxBytes` before reading it, so a reader's memory is
// bounded by what it is willing to take. False with a readable reason in
// `error` otherwise (missing, a directory or device, too large, read error).
bool ReadFileBounded(const std::string& path, size_t maxBytes, std::string& bytes,
                     std::string& error);

// The same for a stream (standard input): more than `maxBytes` is refused
// once that much was read, so an endless stream ends too.
bool ReadStreamBounded(std::istream& in, size_t maxBytes, std::string& bytes, std::string& error);

// Turns the bytes of a text file into UTF-8 without a byte-order mark:
// a UTF-16 file (either byte order, recognised by its byte-order mark) is
// decoded, a UTF-8 mark is dropped, anything else must already be valid
// UTF-8. False with the reason (and the line where decoding failed) in
// `error` otherwise; `text` is then unspecified.
bool DecodeText(std::string_view bytes, std::string& text, std::string& error);
// Whether `bytes` are valid UTF-8 without a zero byte, as DecodeText asks of
// text without a byte-order mark; the reason and line in `error` if not.
bool CheckUtf8Text(std::string_view bytes, std::string& error);

// UTF-16 after its byte-order mark to UTF-8; false, with the line and the
// reason, for an odd number of bytes or a surrogate without its partner.
bool DecodeUtf16(std::string_view bytes, bool bigEndian, std::string& text, std::string& error);

}  // namespace vantorel
