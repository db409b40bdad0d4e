#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "calc/element.h"

// The losses of a document's capacitors and inductors travel in an
// extension block after the last element record, where readers of the plain
// layout stop reading. A document whose parts are all ideal has no block,
// so it is written to the same bytes as before losses existed. The
// resistors and the transformer need no block: they are element records
// with codes of their own.
//
// Layout, little-endian, after the common extension header
// ("VTDX", tag "PART", version 1, payload length; line_block.h):
//   count       16-bit unsigned, the number of capacitors and inductors
//               (kinds 0-3) of the chain
//   count x     Q0, f0 in MHz, SRF in MHz (doubles), Q law (16-bit
//               unsigned: 0 constant, 1 sqrt(f), 2 f), in chain order;
//               an ideal part has all four 0
namespace vantorel {

inline constexpr std::string_view kPartBlockTag = "PART";
inline constexpr unsigned kPartBlockVersion = 1;
inline constexpr size_t kPartEntryBytes = 26;

// Appends the loss block for `chain` to `bytes`, nothing when every part is
// ideal.
void AppendPartBlock(const std::vector<Element>& chain, std::string& bytes);

// Reads a version 1 loss payload into the parts of `chain`, checked whole:
// false with a readable reason (and `chain` untouched) for a wrong length, a
// count that does not match the chain, or a value out of range.
bool ReadPartPayload(std::string_view payload, std::vector<Element>& chain, std::string& detail);

}  // namespace vantorel
