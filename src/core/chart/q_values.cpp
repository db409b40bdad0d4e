/*
 * Parses comma-separated constant-Q values, explains a refusal, and writes values back as text.
 * ReadQValues and QValuesProblem run the same two checks in the same order, the comma count first
 * and then the entries, so the message always names what ReadQValues refused.
 */
#include "chart/q_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "text/number_text.h"

namespace vantorel {

namespace {

// Only spaces are trimmed: a tab stays in the word, from_chars does not accept it, and the entry
// is refused.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

namespace {

// Reads the entries into `qs`; false at the first entry that is not a value
// above 0, which `refused` then holds (trimmed; empty for an empty entry).
bool ReadEntries(std::string_view text, std::vector<double>& qs, std::string_view& refused) {
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // For the last entry comma is npos and substr takes the rest; otherwise the length runs to
        // the comma, so "0.5, 1" reads "0.5", then " 1" trimmed to "1".
        const std::string_view word =
            Trimmed(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        double q = 0;
        const char* end = word.data() + word.size();
        const auto [ptr, ec] = std::from_chars(word.data(), end, q);
        // from_chars must use the whole word, so "1x" is refused; "nan" fails q > 0 and "inf"
        // fails isfinite.
        if (word.empty() || ec != std::errc() || ptr != end || !(q > 0) || !std::isfinite(q)) {
            refused = word;
            return false;
        }
        qs.push_back(q);
        if (comma == std::string_view::npos) return true;
        start = comma + 1;
    }
}

// n commas make n + 1 entries, so 32 commas (33 entries) is the first count refused.
bool TooMany(std::string_view text) {
    // Counted before anything is read: a list of 200,000 is refused at once.
    return static_cast<size_t>(std::count(text.begin(), text.end(), ',')) >= kMaxQValues;
}

}  // namespace

std::optional<std::vector<double>> ReadQValues(std::string_view text) {
    if (TooMany(text)) return std::nullopt;
    std::vector<double> qs;
    std::string_view refused;
    if (!ReadEntries(text, qs, refused)) return std::nullopt;
    return qs;
}

std::string QValuesProblem(std::string_view text) {
    if (TooMany(text)) return "At most " + std::to_string(kMaxQValues) + " Q values";
    std::vector<double> qs;
    std::string_view refused;
    if (ReadEntries(text, qs, refused)) return {};
    // An empty refused word is either blank text, nothing read, or an empty entry as in "1,,2",
    // ",1" or "1,".
    if (refused.empty()) {
        return qs.empty() && Trimmed(text).empty() ? "Enter at least one Q value"
                                                   : "An entry between commas is empty";
    }
    return "\"" + std::string(refused) + "\" is not a Q value: each must be a number above 0";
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
