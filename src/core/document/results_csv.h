#pragma once

#include <iosfwd>
#include <vector>

#include "calc/data_set_store.h"

namespace vantorel {

// The results of steps as CSV: "step,freq_mhz,real,imag,swr" and one row
// per point and step, every number at full precision. Absolute values are
// ohms (siemens with `admittance`); `normalized` divides by z0 first. The
// swr column is always the SWR of the impedance against z0.
struct ResultsCsvOptions {
    bool normalized = false;
    bool admittance = false;
    // The chain's dissipation (ChainLossDb of calc/dissipation.h) as a last
    // column "loss_db"; null writes no such column.
    const std::vector<double>* lossDb = nullptr;
};

inline constexpr const char* kResultsCsvHeader = "step,freq_mhz,real,imag,swr";
inline constexpr const char* kResultsCsvLossColumn = ",loss_db";

// Rows of steps first..last (within the store) without the header.
void WriteResultsCsvRows(const DataSetStore& store, double z0, int first, int last,
                         const ResultsCsvOptions& options, std::ostream& out);
// The same for the points `points` only, in that order, per step (an index
// the store does not hold is left out).
void WriteResultsCsvPointRows(const DataSetStore& store, double z0, int first, int last,
                              const std::vector<int>& points, const ResultsCsvOptions& options,
                              std::ostream& out);

}  // namespace vantorel
