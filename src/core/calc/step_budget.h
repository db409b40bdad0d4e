#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vantorel {

// The most memory the results of one document may take: every step keeps
// one set of points (the loads and one set per element), three doubles a
// point. A document at the file format's limits (32767 loads through 32767
// elements) would need 24 GiB; such a document is refused before anything
// is allocated rather than taking the whole application down.
inline constexpr uint64_t kStepDataBudgetBytes = uint64_t{1} << 30;

// Bytes of step data for `loads` loads through `elements` elements.
uint64_t StepDataBytes(uint64_t loads, uint64_t elements);

// Empty when the results of `loads` loads through `elements` elements fit in
// `budget` bytes; otherwise a phrase for the user naming the sizes and what
// the budget allows.
std::string StepBudgetProblem(uint64_t loads, uint64_t elements,
                              uint64_t budget = kStepDataBudgetBytes);

}  // namespace vantorel
