#include "calc/step_budget.h"

#include <cstdio>

namespace vantorel {

namespace {

constexpr uint64_t kBytesPerPoint = 3 * sizeof(double);

std::string SizeText(uint64_t bytes) {
    char text[32];
    const double gib = static_cast<double>(bytes) / static_cast<double>(uint64_t{1} << 30);
    // Whole sizes as such ("1 GiB"), others to a tenth ("24.0 GiB").
    const bool whole = bytes % (uint64_t{1} << 20) == 0;
    if (gib >= 1) {
        std::snprintf(text, sizeof text,
                      whole && bytes % (uint64_t{1} << 30) == 0 ? "%.0f GiB" : "%.1f GiB", gib);
    } else if (bytes >= (uint64_t{1} << 20)) {
        std::snprintf(text, sizeof text, whole ? "%.0f MiB" : "%.1f MiB", gib * 1024);
    } else {
        std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
    }
    return text;
}

}  // namespace

uint64_t StepDataBytes(uint64_t loads, uint64_t elements) {
    // Neither count goes beyond a few million here; the product stays far
    // below the 64-bit range.
    return loads * (elements + 1) * kBytesPerPoint;
}

std::string StepBudgetProblem(uint64_t loads, uint64_t elements, uint64_t budget) {
    const uint64_t need = StepDataBytes(loads, elements);
    if (need <= budget) return {};
    std::string text = "the results of " + std::to_string(loads) + " loads through " +
                       std::to_string(elements) + " elements would need " + SizeText(need) +
                       " of memory; at most " + SizeText(budget) + " is allowed, ";
    const uint64_t maxSteps = budget / (loads * kBytesPerPoint);
    if (maxSteps == 0) {
        text += "which holds at most " + std::to_string(budget / kBytesPerPoint) + " loads";
    } else {
        text += "which holds " + std::to_string(loads) + " loads through at most " +
                std::to_string(maxSteps - 1) + " elements";
    }
    return text;
}

}  // namespace vantorel
