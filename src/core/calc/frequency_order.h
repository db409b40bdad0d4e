#pragma once

#include <cstddef>
#include <vector>

namespace vantorel {

// The indices of `n` points in ascending frequency: a file may hold its
// points in any order, and a frequency that is not a number comes last.
// Band figures and plots walk the points in this order.
std::vector<size_t> FrequencyOrder(const double* freqs, size_t n);

}  // namespace vantorel
