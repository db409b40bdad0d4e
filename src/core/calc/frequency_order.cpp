#include "calc/frequency_order.h"

#include <algorithm>
#include <cmath>

namespace vantorel {

std::vector<size_t> FrequencyOrder(const double* freqs, size_t n) {
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    // NaN after every number, so the order is strict whatever a file holds.
    std::stable_sort(order.begin(), order.end(), [freqs](size_t a, size_t b) {
        return !std::isnan(freqs[a]) && (std::isnan(freqs[b]) || freqs[a] < freqs[b]);
    });
    return order;
}

}  // namespace vantorel
