#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace vantorel {

// The standard preferred-number series for component values.
enum class ESeries { E6, E12, E24, E48, E96 };

inline constexpr ESeries kAllESeries[] = {ESeries::E6, ESeries::E12, ESeries::E24, ESeries::E48,
                                          ESeries::E96};

// "E6" ... "E96".
std::string_view ESeriesName(ESeries series);
// The series named "E6" ... "E96" (case-insensitive), or none.
std::optional<ESeries> ParseESeries(std::string_view name);

// The values of one decade as whole numbers of significant digits, from 1.0
// up: 10 ... 82 for E6 to E24 (two digits), 100 ... 976 for E48 and E96
// (three digits).
std::span<const int> ESeriesMantissas(ESeries series);
// 2 for E6 to E24, 3 for E48 and E96.
int ESeriesDigits(ESeries series);

// The member of the series nearest to `value` on a logarithmic scale (the
// smaller one on a tie). Values that are not positive and finite are
// returned unchanged.
double SnapToSeries(double value, ESeries series);

// The member of the series next above (up) or below `value`, never `value`
// itself. Values that are not positive and finite are returned unchanged.
double NeighbourInSeries(double value, ESeries series, bool up);

// True when `value` is a member of the series in some decade (to the last
// few bits of a double).
bool IsSeriesValue(double value, ESeries series);

}  // namespace vantorel
