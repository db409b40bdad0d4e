#include "chart/q_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "text/number_text.h"

namespace vantorel {

namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<std::vector<double>> ReadQValues(std::string_view text) {
    // Counted before anything is read: a list of 200,000 is refused at once.
    if (static_cast<size_t>(std::count(text.begin(), text.end(), ',')) >= kMaxQValues)
        return std::nullopt;
    std::vector<double> qs;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string_view word =
            Trimmed(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        double q = 0;
        const char* end = word.data() + word.size();
        const auto [ptr, ec] = std::from_chars(word.data(), end, q);
        if (word.empty() || ec != std::errc() || ptr != end || !(q > 0) || !std::isfinite(q))
            return std::nullopt;
        qs.push_back(q);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return qs;
}

std::string QValuesText(const std::vector<double>& qs) {
    std::string text;
    for (double q : qs) {
        if (!text.empty()) text += ", ";
        text += GeneralNumberText(q);
    }
    return text;
}

}  // namespace vantorel
