#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "calc/element.h"

// The S tables of a document's measured two-ports (kind 12) travel in an
// extension block after the last element record, so a document never
// depends on the file they came from. A document without two-ports has no
// block and is written to the same bytes as before.
//
// Layout, little-endian, after the common extension header
// ("VTDX", tag "TWOP", version 1, payload length; line_block.h):
//   count         16-bit unsigned, the two-port elements, in chain order
//   count x
//     name length 16-bit unsigned, at most kMaxTwoPortNameBytes
//     name        the source file's name, UTF-8
//     reference   double, ohms, above 0
//     points      32-bit unsigned, 1 to kMaxTwoPortPoints
//     points x    frequency in MHz, then S11 S21 S12 S22 as real and
//                 imaginary parts: nine doubles
// Frequencies are finite, 0 or more and never decrease; every S is finite.
namespace vantorel {

inline constexpr std::string_view kTwoPortBlockTag = "TWOP";
inline constexpr unsigned kTwoPortBlockVersion = 1;
inline constexpr size_t kMaxTwoPortNameBytes = 255;
// The points of every two-port of a document together: a few files of a
// network analyser's longest sweep.
inline constexpr size_t kMaxDocumentTwoPortPoints = 200000;
inline constexpr size_t kTwoPortPointBytes = 72;
inline constexpr size_t kMaxTwoPortBlockBytes = 14 + 2 +
                                                32767 * (2 + kMaxTwoPortNameBytes + 8 + 4) +
                                                kTwoPortPointBytes * kMaxDocumentTwoPortPoints;

// Appends the block for the two-ports of `chain`, nothing when there are
// none. A two-port without a table is written with none of its points
// (which the reader refuses), so callers check with TwoPortsStorable first.
void AppendTwoPortBlock(const std::vector<Element>& chain, std::string& bytes);

// Why the two-ports of `chain` cannot be stored (a missing or empty table,
// too many points, a name too long), or empty.
std::string TwoPortsStorableProblem(const std::vector<Element>& chain);

// Reads a version 1 payload into the two-ports of `chain`, checked whole:
// false with a readable reason (and `chain` untouched) for a count that
// does not match the chain, a length that does not match the payload, or a
// value out of range.
bool ReadTwoPortPayload(std::string_view payload, std::vector<Element>& chain, std::string& detail);

}  // namespace vantorel
