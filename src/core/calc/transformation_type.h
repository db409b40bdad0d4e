#pragma once

#include <string>
#include <string_view>

namespace vantorel {

// Element kinds; the codes are stored in documents as 16-bit integers and are
// the row indices of the editor's kind menu.
enum TransformationType : int {
    kSeriesCapacitor = 0,
    kShuntCapacitor = 1,
    kSeriesInductor = 2,
    kShuntInductor = 3,
    kTransmissionLine = 4,
    kOpenStub = 5,
    kShortedStub = 6,
    kOpenSeriesLine = 7,
    kShortedSeriesLine = 8,
};

inline constexpr int kTransformationTypeCount = 9;

inline constexpr bool IsKnownTransformationType(int code) {
    return code >= 0 && code < kTransformationTypeCount;
}

// True for the five line kinds, which use the second value (a length).
inline constexpr bool IsLineTransformationType(int code) { return code >= 4 && code <= 8; }

// "Series Capacitor" ... "Shorted Series Transmission Line"; "UNKNOWN" for
// any other code.
std::string_view TransformationName(int code);

// Unit of the first value as the editor shows it: "pF", "uH" or "ohms".
std::string_view TransformationUnit(int code);

// The row text of the transformation list, for example
// "Series Capacitor 100 pF" or "Transmission Line 50 ohms, 0.25 m".
std::string TransformationRowText(int code, double value, double value2);

}  // namespace vantorel
