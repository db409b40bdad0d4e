#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "calc/element.h"
#include "document/two_port_block.h"

// The cables of a document's lines travel in an extension block after the
// last element record, where readers of the plain layout stop reading. A
// document whose lines are all ideal has no block, so it is written to the
// same bytes as before cables existed.
//
// Layout, little-endian:
//   "VTDX"        4 bytes, marks an extension block
//   tag           4 bytes, "LINE" for the cables
//   version       16-bit unsigned, 1
//   length        32-bit unsigned, the bytes of the payload that follows
//   payload (version 1):
//     count       16-bit unsigned, the number of line elements (kinds 4-8)
//     count x     velocity factor, k1, k2 (doubles), in chain order
// Bytes after the last record that do not start with "VTDX" are ignored,
// as they always were.
namespace vantorel {

inline constexpr std::string_view kExtensionMagic = "VTDX";
inline constexpr std::string_view kLineBlockTag = "LINE";
inline constexpr unsigned kLineBlockVersion = 1;
inline constexpr size_t kExtensionHeaderBytes = 14;
inline constexpr size_t kLineEntryBytes = 24;

// Appends the cable block for `chain` to `bytes`, nothing when every line
// is ideal.
void AppendLineBlock(const std::vector<Element>& chain, std::string& bytes);

// Reads the extension blocks in `tail` (the bytes after the last element
// record) into the lines and two-ports (two_port_block.h) of `chain`, the
// losses of its parts (part_block.h) and into `markersMHz` (marker_block.h).
// Returns false with a readable reason, and both untouched, when a block is
// cut short, of an unknown kind or version, appears twice, or holds a value
// out of range or a count that does not match the chain.
bool ApplyExtensionBlocks(std::string_view tail, std::vector<Element>& chain,
                          std::vector<double>& markersMHz, std::string& detail);

// Most bytes the blocks of a document can take: the cables of 32767 lines,
// the losses of 32767 parts (26 bytes each), 8 markers and the two-ports'
// tables (two_port_block.h, which counts its own header).
inline constexpr size_t kMaxExtensionBytes = 3 * kExtensionHeaderBytes + 2 +
                                             kLineEntryBytes * 32767 + 2 + size_t{26} * 32767 + 2 +
                                             size_t{8} * 8 + kMaxTwoPortBlockBytes;

}  // namespace vantorel
