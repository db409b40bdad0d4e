#pragma once

// Little-endian bytes written out by hand, so that a test states a file's
// layout on its own rather than through the writer it checks.
#include <bit>
#include <cstdint>
#include <string>

namespace le_bytes {

inline std::string Le(uint64_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i, v >>= 8) out.push_back(static_cast<char>(v & 0xff));
    return out;
}

inline std::string Le(double v) {
    return Le(std::bit_cast<uint64_t>(v), 8);
}

}  // namespace le_bytes
