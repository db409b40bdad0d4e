#include "exchange/imported_loads.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "text/number_text.h"

namespace vantorel {

std::string ImportError::Text() const {
    if (line == 0) return reason;
    return "line " + std::to_string(line) + ": " + reason;
}

PointCollector::PointCollector(ImportedLoads& into, const PointSelection& selection, size_t limit)
    : into_(into),
      selection_(selection),
      every_(static_cast<size_t>(std::max(1, selection.every))),
      limit_(limit) {}

void PointCollector::Add(double freqMHz, double resistance, double reactance) {
    ++into_.pointCount;
    // fmin/fmax pass over a NaN, so the first point sets both.
    into_.lowMHz = std::fmin(into_.lowMHz, freqMHz);
    into_.highMHz = std::fmax(into_.highMHz, freqMHz);
    if (selection_.fromMHz && !(freqMHz >= *selection_.fromMHz)) return;
    if (selection_.toMHz && !(freqMHz <= *selection_.toMHz)) return;
    if (inRange_++ % every_ != 0) return;
    if (into_.keptCount++ >= limit_) return;
    DataSet& loads = into_.loads;
    loads.freqs.push_back(freqMHz);
    loads.resistances.push_back(resistance);
    loads.reactances.push_back(reactance);
}

std::string_view TrimBlanks(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

bool ReadDecimal(std::string_view token, double& value) {
    if (!token.empty() && token[0] == '+') token.remove_prefix(1);
    if (token.empty()) return false;
    const size_t digitsAt = token[0] == '-' ? 1 : 0;
    // from_chars also takes "inf", "nan" and the like; measured data never
    // hold them, and a stray word must not pass for a number.
    if (digitsAt >= token.size()) return false;
    const char c = token[digitsAt];
    if (!((c >= '0' && c <= '9') || c == '.')) return false;
    const char* end = token.data() + token.size();
    const auto [ptr, ec] = std::from_chars(token.data(), end, value, std::chars_format::general);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

std::optional<double> LeadingNumber(std::string_view text) {
    // LenientRead finds a number where, after blanks and a sign, a digit
    // comes, or a point and a digit.
    size_t i = text.find_first_not_of(" \t\n\r\f\v");
    if (i == std::string_view::npos) return std::nullopt;
    if (text[i] == '+' || text[i] == '-') ++i;
    const auto digit = [&](size_t at) {
        return at < text.size() && text[at] >= '0' && text[at] <= '9';
    };
    if (!digit(i) && !(i < text.size() && text[i] == '.' && digit(i + 1))) return std::nullopt;
    return LenientRead(text);
}

}  // namespace vantorel
