#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantorel {

// Element kinds. The codes are stored in documents as 16-bit integers and are
// the row indices of the editor's kind menu; a document may carry any other
// code, which is kept as it came (see Element) and names no kind.
enum class TransformationType : int {
    kSeriesCapacitor = 0,
    kShuntCapacitor = 1,
    kSeriesInductor = 2,
    kShuntInductor = 3,
    kTransmissionLine = 4,
    kOpenStub = 5,
    kShortedStub = 6,
    kOpenSeriesLine = 7,
    kShortedSeriesLine = 8,
    kSeriesResistor = 9,
    kShuntResistor = 10,
    kIdealTransformer = 11,
};

inline constexpr int kTransformationTypeCount = 12;

inline constexpr int CodeOf(TransformationType kind) {
    return static_cast<int>(kind);
}

// The codes as an element record stores them, for records built in code.
namespace element_code {
inline constexpr int kSeriesCapacitor = CodeOf(TransformationType::kSeriesCapacitor);
inline constexpr int kShuntCapacitor = CodeOf(TransformationType::kShuntCapacitor);
inline constexpr int kSeriesInductor = CodeOf(TransformationType::kSeriesInductor);
inline constexpr int kShuntInductor = CodeOf(TransformationType::kShuntInductor);
inline constexpr int kTransmissionLine = CodeOf(TransformationType::kTransmissionLine);
inline constexpr int kOpenStub = CodeOf(TransformationType::kOpenStub);
inline constexpr int kShortedStub = CodeOf(TransformationType::kShortedStub);
inline constexpr int kOpenSeriesLine = CodeOf(TransformationType::kOpenSeriesLine);
inline constexpr int kShortedSeriesLine = CodeOf(TransformationType::kShortedSeriesLine);
inline constexpr int kSeriesResistor = CodeOf(TransformationType::kSeriesResistor);
inline constexpr int kShuntResistor = CodeOf(TransformationType::kShuntResistor);
inline constexpr int kIdealTransformer = CodeOf(TransformationType::kIdealTransformer);
}  // namespace element_code

inline constexpr bool IsKnownTransformationType(int code) {
    return code >= 0 && code < kTransformationTypeCount;
}

// The kind a stored code names; none for a code only a file can bring.
inline constexpr std::optional<TransformationType> KindOfCode(int code) {
    if (!IsKnownTransformationType(code)) return std::nullopt;
    return static_cast<TransformationType>(code);
}

// True for the five line kinds (codes 4 to 8), which use the second value
// (a length).
inline constexpr bool IsLineTransformationType(TransformationType kind) {
    return CodeOf(kind) >= CodeOf(TransformationType::kTransmissionLine) &&
           CodeOf(kind) <= CodeOf(TransformationType::kShortedSeriesLine);
}

// True for the four capacitor and inductor kinds (codes 0 to 3), which may
// carry a quality factor and a self-resonance.
inline constexpr bool IsLumpedTransformationType(TransformationType kind) {
    return CodeOf(kind) <= CodeOf(TransformationType::kShuntInductor);
}

// True for the kinds that use only their first value: the resistors (ohms)
// and the ideal transformer (its impedance ratio), codes 9 to 11.
inline constexpr bool IsOneValueTransformationType(TransformationType kind) {
    return CodeOf(kind) >= CodeOf(TransformationType::kSeriesResistor) &&
           CodeOf(kind) <= CodeOf(TransformationType::kIdealTransformer);
}

// "Series Capacitor" ... "Shorted Series Transmission Line", "Series
// Resistor", "Shunt Resistor", "Ideal Transformer"; "UNKNOWN" for any other
// code.
std::string_view TransformationName(int code);

// Unit of the first value as the editor shows it: "pF", "uH", "ohms", or
// ":1" for the transformer's impedance ratio (load side : generator side).
std::string_view TransformationUnit(TransformationType kind);

// The row text of the transformation list, for example
// "Series Capacitor 100 pF", "Transmission Line 50 ohms, 0.25 m" or
// "Ideal Transformer 4:1";
// "UNKNOWN" for a code that names no kind.
std::string TransformationRowText(int code, double value, double value2);

}  // namespace vantorel
