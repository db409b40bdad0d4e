#pragma once

#include <string>
#include <string_view>

#include "document/document_file.h"

namespace vantorel {

// The text form of a document, for scripts and version control:
//   {"z0": 50, "swr": 2, "loads": [[freq_mhz, r_ohm, x_ohm], ...],
//    "chain": [{"kind": 1, "value": 100, "value2": 0}, ...]}
// A line on a real cable adds "vf", "k1" and "k2" (velocity factor, loss
// constants in dB per 100 m: k1 sqrt(f) + k2 f, f in MHz) to its element;
// an ideal line and every other kind are written without them. A capacitor
// or inductor (kinds 0-3) with losses adds "q" (its Q0), "q_mhz" (f0, when
// given), "q_law" ("sqrt" or "linear", absent for constant) and "srf_mhz"
// (the self-resonance, when it has one). The resistors (kinds 9 and 10,
// ohms) and the ideal transformer (kind 11, impedance ratio load side :
// generator side) have only "value". A document
// with markers ends with "markers": [f_mhz, ...]; one without has no such
// member.
// written one load and one element per line. Numbers are the shortest text
// that reads back to the same double; negative zero is written -0.0 (a JSON
// "-0" is an integer and would read as 0) and values that are not finite as
// the strings "inf", "-inf" and "nan". Reading back what was written gives
// the same doubles, bit for bit, except for the payload of a NaN.
std::string DocumentToJson(const DocumentFileData& data);

// Reads that form. All four members are required and no others are taken;
// a load is an array of exactly three numbers, an element an object with
// exactly "kind" (a whole number of 16 bits), "value" and "value2" ("value2"
// optional for kinds 9 to 11), and optionally "vf", "k1" and "k2" (absent:
// the ideal line's 1, 0, 0; a cable out of range, or on a kind that is no
// line, is refused) and "q", "q_mhz", "q_law", "srf_mhz" on kinds 0 to 3 (Q
// and SRF finite above 0, f0 needed by a law other than constant). A
// resistance below 0, a ratio of 0 or less, and values that are not finite
// on kinds 9 to 11 are refused naming the member; "markers", when
// present, holds at most 8 frequencies, each finite and above 0. False
// with a reason naming the place ("line 3, column 7: ..." for malformed
// JSON, "loads[2][1]: ..." for a wrong type) otherwise.
bool DocumentFromJson(std::string_view text, DocumentFileData& data, std::string& error);

// Why the JSON form refuses the value of a resistor or the transformer (a
// resistance below 0, a ratio of 0 or less, a value that is not finite);
// empty for any other element. The document file keeps whatever value an
// element has, so a tool that adds elements checks here first.
std::string OneValueProblem(const Element& element);

}  // namespace vantorel
