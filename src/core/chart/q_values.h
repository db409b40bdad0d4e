#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

// Most constant-Q arcs a chart draws: each is a full pass over the plane,
// and a few dozen already cover it densely.
inline constexpr size_t kMaxQValues = 32;

// Constant-Q values as text, "0.5,1,2" (spaces around the commas allowed):
// each value above 0 and finite, at least one and at most kMaxQValues; none
// for anything else.
std::optional<std::vector<double>> ReadQValues(std::string_view text);
// Why ReadQValues refuses `text`, naming the first entry it refuses
// ("\"abc\" is not a Q value: each must be a number above 0"); empty when it
// reads.
std::string QValuesProblem(std::string_view text);
// The values as ReadQValues reads them back, "0.5, 1, 2".
std::string QValuesText(const std::vector<double>& qs);

}  // namespace vantorel
