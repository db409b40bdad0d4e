#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The markers of a document travel in an extension block after the last
// element record (and after the cable block, when there is one), where
// readers of the plain layout stop reading. A document without markers has
// no block, so it is written to the same bytes as before markers existed.
//
// Layout, little-endian, after the common extension header
// ("VTDX", tag "MARK", version 1, payload length; line_block.h):
//   count       16-bit unsigned, 1 to kMaxMarkers
//   count x     marker frequency in MHz (double), in the order placed
namespace vantorel {

inline constexpr std::string_view kMarkerBlockTag = "MARK";
inline constexpr unsigned kMarkerBlockVersion = 1;
inline constexpr size_t kMaxMarkers = 8;

// A frequency a marker can stand at: finite and above 0.
bool IsMarkerFrequency(double fMHz);

// Appends the marker block for `markersMHz` to `bytes`, nothing when there
// are none.
void AppendMarkerBlock(const std::vector<double>& markersMHz, std::string& bytes);

// Reads a version 1 marker payload, checked whole: false with a readable
// reason (and `markersMHz` untouched) for a wrong length or count, or a
// frequency that is not finite and above 0.
bool ReadMarkerPayload(std::string_view payload, std::vector<double>& markersMHz,
                       std::string& detail);

}  // namespace vantorel
