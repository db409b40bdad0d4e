#pragma once

#include <string>
#include <vector>

namespace vantorel {

// One labelled tick of a plot axis.
struct AxisTick {
    double value = 0;
    std::string label;
};

// Ticks at whole multiples of a 1-2-5 step (1, 2, 5, 10, 20, ...) within
// [lo, hi], at most `maxTicks` of them (at least 2 asked). Labels carry the
// decimals the step needs and no more ("0.5", "13.5", "200"), so they never
// show rounding noise. Empty when the range is empty or not finite.
std::vector<AxisTick> NiceTicks(double lo, double hi, int maxTicks);

// The 1-2-5 step NiceTicks chose for the same arguments; 0 when none.
double NiceStep(double lo, double hi, int maxTicks);

// Text of `value` with a fixed number of decimals, never "-0".
std::string FixedText(double value, int decimals);

}  // namespace vantorel
