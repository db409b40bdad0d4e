#pragma once

#include <string>
#include <string_view>

namespace vantorel {

// File names are bytes, and need not be valid UTF-8; the application's text
// is UTF-16. Valid UTF-8 decodes as usual, and every byte of an invalid
// sequence becomes the lone low surrogate U+DC80 + byte, which no valid text
// contains and which encodes back to that byte. Any name thus survives the
// trip into the application's text and back, and one the user can open can
// also be saved.
std::u16string DecodeFileName(std::string_view bytes);
std::string EncodeFileName(std::u16string_view name);

}  // namespace vantorel
