#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_geometry.h"

namespace vantorel {

// The chart's reading aids and view as words of a drawing command:
// --overlay, --q LIST, --labels, --freq-labels, --zoom Z, --center RE,IM.
// Takes the words it knows (and their values) out of `args`, leaving the
// rest in order; returns the usage problem, if any.
std::optional<std::string> TakeChartOptionArgs(std::vector<std::string>& args,
                                               ChartOptions& options, ChartView& view);

// The lines of the usage text that describe those words.
const char* ChartOptionUsage();

}  // namespace vantorel
