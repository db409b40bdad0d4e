/*
 * Maps stored element codes to display names and first-value units, and builds a list row's text
 * from a code and its two values. Every lookup checks the code against the known range first, so a
 * code that names no kind yields "UNKNOWN".
 */
#include "calc/transformation_type.h"

#include <array>

#include "text/number_text.h"

namespace vantorel {

namespace {
// Indexed by code, so the order must follow the enumerators from 0 to 11.
constexpr std::array<std::string_view, kTransformationTypeCount> kNames = {
    "Series Capacitor",
    "Shunt Capacitor",
    "Series Inductor",
    "Shunt Inductor",
    "Transmission Line",
    "Open Transmission Line Stub",
    "Shorted Transmission Line Stub",
    "Open Series Transmission Line",
    "Shorted Series Transmission Line",
    "Series Resistor",
    "Shunt Resistor",
    "Ideal Transformer",
};
}  // namespace

std::string_view TransformationName(int code) {
    if (!IsKnownTransformationType(code)) return "UNKNOWN";
    return kNames[static_cast<size_t>(code)];
}

std::string_view TransformationUnit(TransformationType kind) {
    switch (kind) {
        case TransformationType::kSeriesCapacitor:
        case TransformationType::kShuntCapacitor:
            return "pF";
        case TransformationType::kSeriesInductor:
        case TransformationType::kShuntInductor:
            return "uH";
        case TransformationType::kIdealTransformer:
            return ":1";
        default:
            // Besides the resistors, this also covers the line kinds, whose row text writes its
            // own units instead.
            return "ohms";
    }
}

std::string TransformationRowText(int code, double value, double value2) {
    const std::optional<TransformationType> kind = KindOfCode(code);
    if (!kind) return "UNKNOWN";
    std::string text(TransformationName(code));
    text += ' ';
    text += GeneralNumberText(value);
    if (IsLineTransformationType(*kind)) {
        text += " ohms, ";
        text += GeneralNumberText(value2);
        text += " m";
    } else if (*kind == TransformationType::kIdealTransformer) {
        text += TransformationUnit(*kind);
    } else {
        text += ' ';
        text += TransformationUnit(*kind);
    }
    return text;
}

}  // namespace vantorel
