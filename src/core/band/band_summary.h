#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "calc/data_set_store.h"
#include "calc/element.h"
#include "calc/frequency_order.h"

namespace vantorel {

// How one step does over the band of load frequencies. Values that do not
// exist (no load with an SWR that is a number, no load within the SWR
// circle) are NaN.
struct BandSummary {
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

    double worstSwr = kNone;
    double bestSwr = kNone;
    // The frequency of the best load, the first in frequency order on a tie.
    double bestFreqMHz = kNone;
    // The widest contiguous run of loads, in frequency order, whose SWR is
    // within the SWR circle: its lowest and highest frequency.
    double bandLowMHz = kNone;
    double bandHighMHz = kNone;
    // With a chain that burns power: the largest transducer loss (mismatch
    // and dissipation, dB) over the loads; NaN otherwise.
    double worstLossDb = kNone;

    bool HasSwr() const { return worstSwr == worstSwr; }
    bool HasBand() const { return bandLowMHz == bandLowMHz; }
    bool HasLoss() const { return worstLossDb == worstLossDb; }
};

// Whether an SWR counts as within the circle of `swrCircle`: a number from
// 1 up to the circle's value. An SWR below 1 comes only from |Gamma| > 1
// and is never within.
inline bool SwrWithin(double swr, double swrCircle) {
    return swr >= 1 && swr <= swrCircle;
}

// True when SWR a is worse than b (both numbers): ordered by |Gamma|. An
// SWR below 1 (|Gamma| > 1) is worse than any SWR of 1 or more, infinity
// included; within each side the larger value is the worse.
inline bool SwrWorse(double a, double b) {
    const bool aBeyond = a < 1;
    const bool bBeyond = b < 1;
    return aBeyond != bBeyond ? aBeyond : a > b;
}

// An SWR below 1 stands for |Gamma| > 1: a load that gives back more than it
// receives (an active one, or a negative resistance), which has no SWR.
inline bool IsActiveSwr(double swr) {
    return swr < 1;
}

// What a person reads for such a load: "|Γ| 1.23 (active)", the magnitude
// (s - 1) / (s + 1) of the reflection the SWR s was computed from, with two
// decimals (four while two would read 1.00).
std::string ActiveLoadText(double swr);

// The SWR of every point of `set` against z0, exactly as the results table
// computes it, into `swr` (PointCount() values).
void StepSwr(const DataSetStore& store, int set, double z0, double* swr);

// The summary of one step from its frequencies and SWRs, visited in `order`.
BandSummary SummarizeBand(const double* freqs, const double* swr, const std::vector<size_t>& order,
                          double swrCircle);

// The summary of set `set` of the store, the same as SummarizeBand over
// StepSwr, but computing the SWR itself only where it can matter: a cheap
// |Gamma|^2 of every point ranks the loads and sorts out those clearly
// inside or outside the circle, and only the loads close to the worst, the
// best or the circle are decided by the SWR as the table computes it.
// `scratch` is reused between calls.
BandSummary SummarizeStep(const DataSetStore& store, int set, double z0,
                          const std::vector<size_t>& order, double swrCircle,
                          std::vector<double>& scratch);

// One summary per set of the store (set 0 the loads).
std::vector<BandSummary> ComputeBandSummaries(const DataSetStore& store, double z0,
                                              double swrCircle);

// The worst transducer loss of every summary's step, when `chain` has a
// part that burns power (calc/dissipation.h); nothing otherwise, so the
// summaries of an ideal chain stay as they are. A load whose loss is not a
// number is skipped.
void AddTransducerLoss(std::vector<BandSummary>& summaries, const DataSetStore& store,
                       const std::vector<Element>& chain, double z0);

// One line for people: "Worst SWR 3.412, best 1.020 at 14.20 MHz; SWR <= 2
// from 13.50 MHz to 15.00 MHz", "; never within SWR 2", or "No loads". With
// `exact`, the frequencies as the loads hold them ("at 14.2 MHz"). A load
// with |Gamma| > 1 shows as ActiveLoadText ("Worst |Γ| 1.23 (active), best
// 1.020 at ..."), never as a negative SWR. A summary with a transducer loss
// ends "; transducer loss up to 0.85 dB".
std::string BandSummaryText(const BandSummary& summary, double swrCircle, bool exact = false);

}  // namespace vantorel
