#include "text/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vantorel {

namespace {

struct MaskShape {
    int minIntegerDigits = 0;  // '0's before the point
    int decimals = 0;          // '0's (and '#') after the point
};

MaskShape ParseMask(std::string_view mask) {
    MaskShape shape;
    size_t i = 0;
    // A leading '-' once meant "show the sign"; every mask shows it now.
    if (!mask.empty() && mask[0] == '-') i = 1;
    bool afterPoint = false;
    for (; i < mask.size(); ++i) {
        const char c = mask[i];
        if (c == '.') {
            afterPoint = true;
        } else if (afterPoint) {
            if (c == '0' || c == '#') ++shape.decimals;
        } else if (c == '0') {
            ++shape.minIntegerDigits;
        }
    }
    return shape;
}

// The power of ten of the first significant digit of a number in the form
// LenientRead accepts (digits, optional point and digits, optional
// exponent), saturated far beyond any double's range.
long long DecimalMagnitude(std::string_view number) {
    constexpr long long kFar = 1000000000;
    size_t i = 0;
    long long magnitude = 0;
    bool significant = false;
    while (i < number.size() && number[i] >= '0' && number[i] <= '9') {
        if (number[i] != '0') significant = true;
        if (significant && magnitude < kFar) ++magnitude;
        ++i;
    }
    // Digits before the point: the first of them stands at 10^(count - 1).
    if (significant) --magnitude;
    if (i < number.size() && number[i] == '.') {
        ++i;
        while (!significant && i < number.size() && number[i] >= '0' && number[i] <= '9') {
            if (magnitude > -kFar) --magnitude;
            if (number[i] != '0') significant = true;
            ++i;
        }
        while (i < number.size() && number[i] >= '0' && number[i] <= '9') ++i;
    }
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) {
            negative = number[i] == '-';
            ++i;
        }
        long long exponent = 0;
        for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
            if (exponent < kFar) exponent = exponent * 10 + (number[i] - '0');
        }
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude;
}

}  // namespace

std::string FormatMask(double v, std::string_view mask) {
    const MaskShape shape = ParseMask(mask);
    if (std::isnan(v)) return std::string(kNanText);
    if (std::isinf(v)) {
        std::string text;
        if (v < 0) text += '-';
        text += kInfinityText;
        return text;
    }

    // to_chars with a precision rounds the exact binary value, so the
    // decimals are correct without a detour through a decimal approximation.
    const double magnitude = std::fabs(v);
    std::string digits(320 + static_cast<size_t>(shape.decimals), '\0');
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude,
                                       std::chars_format::fixed, shape.decimals);
    digits.resize(static_cast<size_t>(written.ptr - digits.data()));

    const size_t point = digits.find('.');
    const std::string_view whole = std::string_view(digits).substr(0, point);
    const std::string_view fraction = point == std::string::npos
                                          ? std::string_view()
                                          : std::string_view(digits).substr(point + 1);

    // The mask, not the formatter, decides whether a zero stands before the
    // point.
    const size_t firstNonZero = whole.find_first_not_of('0');
    const std::string_view significant =
        firstNonZero == std::string_view::npos ? std::string_view() : whole.substr(firstNonZero);
    const size_t padding = significant.size() < static_cast<size_t>(shape.minIntegerDigits)
                               ? static_cast<size_t>(shape.minIntegerDigits) - significant.size()
                               : 0;
    std::string integerPart(padding, '0');
    integerPart += significant;

    const bool roundsToZero = digits.find_first_not_of("0.") == std::string::npos;
    std::string text;
    if (v < 0 && !roundsToZero) text += '-';
    text += integerPart;
    if (shape.decimals > 0) {
        text += '.';
        text += fraction;
    } else if (integerPart.empty()) {
        text += '0';
    }
    return text;
}

std::string GeneralNumberText(double v) {
    if (std::isnan(v)) return std::string(kNanText);
    if (std::isinf(v)) {
        std::string text(v < 0 ? "-" : "");
        text.append(kInfinityText);
        return text;
    }
    if (v == 0) return "0";

    char buffer[64];
    const double magnitude = std::fabs(v);
    const auto format = (magnitude >= 1e-5 && magnitude < 1e15) ? std::chars_format::fixed
                                                                : std::chars_format::scientific;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, format);
    return std::string(buffer, result.ptr);
}

double LenientRead(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                               text[i] == '\r' || text[i] == '\f' || text[i] == '\v')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t numberStart = i;
    size_t digitCount = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++digitCount;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++digitCount;
        }
    }
    if (digitCount == 0) return 0.0;
    size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        const size_t expDigits = j;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
        if (j > expDigits) end = j;  // "1e" alone is just 1
    }

    double value = 0.0;
    const char* first = text.data() + numberStart;
    const char* last = text.data() + end;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone here. The digits are beyond the
        // largest double or below the smallest, and the decimal position of
        // the first significant digit says which: "0.000...1" with hundreds
        // of zeros is tiny, "1000...0e-5" with hundreds of digits is huge.
        value = DecimalMagnitude(std::string_view(first, static_cast<size_t>(last - first))) > 0
                    ? std::numeric_limits<double>::infinity()
                    : 0.0;
    } else if (result.ec != std::errc()) {
        return 0.0;
    }
    return negative ? -value : value;
}

std::string EngineeringText(double siValue, std::string_view unit, int significantDigits) {
    const std::string separator = unit.empty() ? "" : " ";
    if (!std::isfinite(siValue)) return GeneralNumberText(siValue) + separator + std::string(unit);
    if (siValue == 0) return "0" + separator + std::string(unit);

    static constexpr std::string_view kPrefixes[] = {"f", "p", "n", "\u00b5", "m",
                                                     "",  "k", "M", "G",      "T"};
    constexpr int kLowestExponent = -15;
    constexpr int kHighestExponent = 12;
    const int digits = std::clamp(significantDigits, 1, 17);
    // Round to the digits asked for first, in decimal, so that the prefix is
    // chosen for the rounded value: 999.96 nH is 1.000 µH, not 1000.0 nH.
    char buffer[400];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(siValue),
                                 std::chars_format::scientific, digits - 1);
    const std::string scientific(buffer, written.ptr);
    const double rounded = std::strtod(scientific.c_str(), nullptr);
    const int decimalExponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);
    const int exponent = std::clamp(static_cast<int>(std::floor(decimalExponent / 3.0)) * 3,
                                    kLowestExponent, kHighestExponent);
    const int decimals = std::max(0, digits - (decimalExponent - exponent + 1));
    written = std::to_chars(buffer, buffer + sizeof buffer, rounded / std::pow(10.0, exponent),
                            std::chars_format::fixed, decimals);

    std::string text(siValue < 0 ? "-" : "");
    text.append(buffer, written.ptr);
    const std::string_view prefix =
        kPrefixes[static_cast<size_t>((exponent - kLowestExponent) / 3)];
    if (!prefix.empty() || !unit.empty()) text += ' ';
    text += prefix;
    text += unit;
    return text;
}

std::string CapacitanceText(double pF, int significantDigits) {
    return EngineeringText(pF * 1e-12, "F", significantDigits);
}

std::string FrequencyText(double fMHz, int significantDigits) {
    return EngineeringText(fMHz * 1e6, "Hz", significantDigits);
}

std::string InductanceText(double uH, int significantDigits) {
    return EngineeringText(uH * 1e-6, "H", significantDigits);
}

}  // namespace vantorel
