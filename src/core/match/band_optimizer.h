#pragma once

#include <functional>
#include <limits>
#include <stop_token>
#include <string>
#include <vector>

#include "calc/data_set_store.h"
#include "calc/e_series.h"
#include "match/bode_fano.h"
#include "match/synthesis.h"

// The best ladder of lumped parts over one or more bands: every ladder of 1
// to N parts, series and shunt alternating, each an inductor or a
// capacitor, starting either way, is searched for the values that make the
// worst reflection over the loads in the bands smallest, with exact values
// and with the values of standard series.
namespace vantorel {

inline constexpr int kDefaultBandParts = 4;
inline constexpr int kMostBandParts = 6;

// Each part's reactance at the bands' geometric centre is kept within these
// (ohms): a part outside them is not a part one can buy or place.
inline constexpr double kLeastPartReactanceOhms = 0.05;
inline constexpr double kMostPartReactanceOhms = 20000;

// What "best" means: the smallest worst |Gamma| over the bands (the worst
// SWR), or the smallest mean mismatch loss -10 log10(1 - |Gamma|^2) over the
// loads in the bands (the power a transmitter loses on average).
enum class BandObjective { kWorstSwr, kMeanMismatchLoss };

struct BandOptimizeRequest {
    const DataSetStore* store = nullptr;
    int startStep = 0;
    double z0 = 50;
    std::vector<FrequencyBand> bands;
    int maxParts = kDefaultBandParts;  // 1 ... kMostBandParts
    // Besides the exact values, the best ladders of these series.
    std::vector<ESeries> series;
    // The families: lumped ladders, and a z0 line followed by a ladder (the
    // line counted as a part; its length between 0.01 rad and half a
    // wavelength at the centre).
    bool lumped = true;
    bool lines = false;
    // A shunt stub of z0 (open or shorted) at the step, then a ladder
    // starting with a series part.
    bool stubs = false;
    BandObjective objective = BandObjective::kWorstSwr;
    // Real parts: every inductor the search places has this constant quality
    // factor, every capacitor qCapacitors (0: ideal). With either the search
    // itself sees the loss: it minimises the worst transducer loss
    // (mismatch and dissipation) over the bands instead of the worst SWR (or
    // the mean transducer loss for kMeanMismatchLoss), its networks carry
    // the Q, and the solutions go by worstLossDb, lowest first.
    double qInductors = 0;
    double qCapacitors = 0;
    // Worker threads; 0 uses every core.
    int threads = 0;

    bool RealParts() const { return qInductors > 0 || qCapacitors > 0; }
};

struct BandSolution {
    // "ladder" for exact values, "ladder_E24" and so on; "line", "line_E24"
    // for a z0 line and a ladder (the line's length is never standard).
    std::string family;
    bool snapped = false;
    ESeries series = ESeries::E24;  // meaningful when snapped
    int parts = 0;
    // In chain order: the first element touches the start step.
    Network elements;
    // The SWR at every point of the start step, in the store's order, after
    // the elements, as the document's own evaluation and the results table
    // give it.
    std::vector<double> swr;
    // Over the loads in the bands, from those same figures; an SWR that is
    // not a finite number >= 1 counts as infinite.
    double worstSwr = 0;
    double worstGamma = 0;
    double meanGammaSquared = 0;
    // The mean of -10 log10(1 - |Gamma|^2) over the loads in the bands (dB);
    // a load reflecting everything makes it infinite.
    double meanMismatchLossDb = 0;
    // With real parts (a request with Q, or RankByWorstLoss): the largest
    // transducer loss (mismatch and dissipation) over the loads in the
    // bands, dB, by the document's own evaluation; NaN without.
    double worstLossDb = std::numeric_limits<double>::quiet_NaN();
};

struct BandOptimizeResult {
    // The best ladder for every part count and family, the lowest worst SWR
    // first; ties go to the lower mean |Gamma|^2, then to fewer parts. With
    // the mean mismatch loss as objective, the lowest mean loss first, then
    // the lower worst SWR, then fewer parts.
    std::vector<BandSolution> solutions;
    // Why nothing was searched (empty when the request was usable).
    std::string error;
    // The stop token fired: no solutions.
    bool cancelled = false;
    double bandLowMHz = 0;
    double bandHighMHz = 0;
    size_t loadsInBand = 0;
};

// Called with the number of ladder shapes searched so far and of all, from
// the thread that called OptimizeBand.
using BandProgress = std::function<void(int done, int total)>;

// The network's name as the band page lists it and as its undo step is
// named: "3-part ladder", "3-part ladder (E24)", "2-part line ladder" (a
// line counted as a part, then a ladder).
std::string BandSolutionName(const BandSolution& solution);

// Why the request cannot be searched: no such step, a band with low >= high
// or low <= 0, a part count out of range, a Q below 0 or not finite, no
// loads in the bands. Empty when it can.
std::string BandRequestProblem(const BandOptimizeRequest& q);

// Searches every ladder shape (the shapes shared out among the threads; the
// result does not depend on how). Deterministic: the same request gives the
// same solutions, bit for bit. Returns within a few milliseconds once
// `stop` fires.
BandOptimizeResult OptimizeBand(const BandOptimizeRequest& q, const BandProgress& progress = {},
                                std::stop_token stop = {});

// Real parts for the solutions: every inductor of each network gets the
// constant quality factor qInductors, every capacitor qCapacitors (0: the
// ideal part), the worst in-band transducer loss of the network so built is
// computed over the start step's loads, and the solutions are ordered by it,
// lowest first (ties keep their order). For the networks of a search over
// ideal parts: which of them burns the least. A request with Q searches
// with the loss instead.
void RankByWorstLoss(BandOptimizeResult& result, const BandOptimizeRequest& q, double qInductors,
                     double qCapacitors);

// The worst and mean figures of `swr` over the loads whose frequency lies in
// the bands, for a network evaluated otherwise.
void ComputeBandSolutionFigures(BandSolution& solution, const double* freqs,
                                const std::vector<FrequencyBand>& bands);

}  // namespace vantorel
