#pragma once

#include <ostream>

#include "document/document.h"

namespace vantorel {

// `table --summary`: the header step,worst_swr,best_swr,best_freq_mhz,
// band_low_mhz,band_high_mhz and one row per step from `first` to `last`,
// numbers at full precision, empty fields for values that do not exist;
// an SWR of a load with |Gamma| > 1 (an active load) is "inf".
void WriteBandSummaryTable(const Document& doc, int first, int last, std::ostream& out);

}  // namespace vantorel
