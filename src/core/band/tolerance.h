#pragma once

#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "calc/data_set.h"
#include "calc/element.h"

// The yield of a design: every capacitor and inductor of the chain drawn
// independently and uniformly within +-tol % of its value (the other
// elements as they are), the worst SWR over the loads in a band taken for
// each draw, and how many draws stay within a limit.
namespace vantorel {

inline constexpr int kDefaultToleranceSamples = 1000;
inline constexpr int kMostToleranceSamples = 10000000;

struct ToleranceRequest {
    // The chain up to the step evaluated (its first `steps` elements).
    std::vector<Element> chain;
    int steps = 0;
    DataSet loads;  // ohms
    double z0 = 50;
    double bandLowMHz = 0;
    double bandHighMHz = 0;
    double tolPercent = 5;
    int samples = kDefaultToleranceSamples;
    uint64_t seed = 1;
    // A draw passes when its worst SWR in the band is at most this.
    double limitSwr = 2;
    // Also the 5 % and 95 % SWR and transducer loss of every load over the
    // draws (for the band plot's spread), in the loads' order.
    bool spread = false;
    // Worker threads; 0 uses every core. The figures do not depend on it.
    int threads = 0;
};

struct ToleranceResult {
    std::string error;  // why nothing was drawn; empty when the request was usable
    bool cancelled = false;
    int samples = 0;
    double yield = 0;  // fraction of draws within the limit
    double worstSwrP50 = 0;
    double worstSwrP95 = 0;
    double worstSwrMax = 0;
    // The worst in-band SWR of every draw, in draw order (an SWR that is not
    // a number >= 1 counts as infinite).
    std::vector<double> worstSwr;
    // With `spread`: per load, the 5 % and 95 % SWR over the draws, read from
    // a histogram of |Gamma| in steps of 0.001 (up to 0.01 for tens of
    // thousands of loads, which keeps its memory within 64 MB).
    std::vector<double> spreadLow;
    std::vector<double> spreadHigh;
    // With `spread`: per load, the 5 % and 95 % transducer loss in dB over
    // the draws, the mismatch and what the chain burns (each draw's own
    // parts), -10 log10((1 - |Gamma|^2) eta). Read from a histogram of
    // sqrt(1 - (1 - |Gamma|^2) eta), the |Gamma| of a lossless network
    // that delivers as much, binned as the SWR's.
    std::vector<double> spreadLossLowDb;
    std::vector<double> spreadLossHighDb;
    size_t loadsInBand = 0;
};

// Why the request cannot be drawn: a band with low >= high or low <= 0, no
// loads in the band, a tolerance below 0 or not finite, a sample count
// outside 1 ... kMostToleranceSamples, a step beyond the chain, a limit that
// is not a number >= 1.
std::string ToleranceRequestProblem(const ToleranceRequest& q);

// Called with the draws done so far and of all, from the calling thread.
using ToleranceProgress = std::function<void(int done, int total)>;

// Deterministic: draw k of seed s takes the same values whatever the thread
// count. Returns soon after `stop` fires, with `cancelled` set.
ToleranceResult RunTolerance(const ToleranceRequest& q, const ToleranceProgress& progress = {},
                             std::stop_token stop = {});

// The percentile p (0 ... 1) of sorted values, interpolated linearly
// between neighbours; NaN for none.
double SortedPercentile(const std::vector<double>& sorted, double p);

}  // namespace vantorel
