#pragma once

#include <string>

#include "chart/chart_modes.h"

namespace vantorel {

// The line above the chart: the value under the pointer and its SWR, from the
// chart's normalised pointer values m + jn, Z0 and the two popup indices
// (value type 0 absolute, chart type 0 impedance; any other index the other
// choice). The unit text is " ohm" in every case, as the window has always
// shown it.
std::string PointerReadoutText(double m, double n, double z0, ValueType valueType,
                               ChartType chartType);

}  // namespace vantorel
