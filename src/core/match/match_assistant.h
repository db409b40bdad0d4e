#pragma once

#include <string>
#include <vector>

#include "calc/data_set_store.h"
#include "calc/e_series.h"
#include "document/document.h"
#include "match/synthesis.h"

namespace vantorel {

enum class MatchFamily { L, Stub, QuarterWave };

inline constexpr MatchFamily kAllMatchFamilies[] = {MatchFamily::L, MatchFamily::Stub,
                                                    MatchFamily::QuarterWave};

// "l", "stub", "qw": the words the command line takes.
std::string_view MatchFamilyKey(MatchFamily family);
// "L-network", "Single stub", "Quarter-wave transformer".
std::string_view MatchFamilyTitle(MatchFamily family);

// What to match: one step of a document's store (its points normalised to
// z0, as the document keeps them) at the frequency of one of its points.
struct MatchRequest {
    const DataSetStore* store = nullptr;
    int startStep = 0;
    int designPoint = 0;  // index of the load whose frequency is f0
    double z0 = 50;
    double swrCircle = 0;
    std::vector<MatchFamily> families{std::begin(kAllMatchFamilies), std::end(kAllMatchFamilies)};
    // Each L-network is also given with its values snapped to each of these.
    std::vector<ESeries> series;
    // The cable the lines and stubs are cut from (CutFromCable); the ideal
    // line gives the free-space lengths.
    LineProperties cable;
};

// One proposed network and how it does over every point of the start step.
struct MatchSolution {
    // "L", "L_E24", "stub_open", "stub_short", "qw".
    std::string family;
    MatchFamily kind = MatchFamily::L;
    bool snapped = false;
    ESeries series = ESeries::E24;  // meaningful when snapped
    // In chain order: the first element touches the start step.
    Network elements;
    // The SWR at every point, in the store's order, as the results table
    // would show it after appending the elements.
    std::vector<double> swr;
    double swrAtF0 = 0;
    // Over every point; an SWR that is not a finite number >= 1 (a
    // reflection of 1 or more, or no number at all) counts as infinite.
    double worstSwr = 0;
    double bestSwr = 0;
    // The run of points around f0, in frequency order, whose SWR is within
    // the SWR circle; none (NaN) when f0 itself is outside it.
    bool hasBand = false;
    double bandLowMHz = 0;
    double bandHighMHz = 0;
};

// The network's name as the matching assistant lists it and as its undo
// step is named: "L-network", "L-network (E24)", "Open stub", "Shorted
// stub", "Quarter-wave".
std::string MatchSolutionName(const MatchSolution& solution);

struct MatchFamilyProblem {
    MatchFamily family;
    std::string reason;
};

struct MatchResult {
    // Sorted by worst SWR, best first; equal ones keep the order of the
    // families asked and, within a family, of the formulas.
    std::vector<MatchSolution> solutions;
    // One line per asked family that offers nothing.
    std::vector<MatchFamilyProblem> problems;
    // The request was unusable as a whole (no such step or point).
    std::string error;
};

// A request on step `startStep` of the document at the frequency of load
// `designPoint`, with the document's Z0 and SWR circle; every family, no
// snapping.
MatchRequest MatchRequestFor(const Document& doc, int startStep, int designPoint);

// The point whose frequency lies nearest the middle of the finite
// frequencies of `freqs` (the lower index on a tie); -1 when there is none.
int MiddleDesignPoint(const double* freqs, size_t n);
// The point whose frequency is nearest to fMHz; -1 when there is none.
int NearestDesignPoint(const double* freqs, size_t n, double fMHz);

// Proposes networks for the request and checks each over every point.
MatchResult Match(const MatchRequest& request);

// Carries the points of the start step through `elements` with the
// document's own step evaluation and gives the SWR of each point as the
// results table computes it. `scratch` is reused between calls.
void EvaluateNetworkSwr(const Network& elements, const DataSetStore& store, int startStep,
                        double z0, std::vector<double>& swr, std::vector<double>& scratch);

// The points of the start step after `elements`, normalised to z0 as the
// store holds its steps (for drawing a proposal).
DataSet EvaluateNetworkPoints(const Network& elements, const DataSetStore& store, int startStep,
                              double z0);

// Worst, best, SWR at f0 and the band, from solution.swr; the band runs
// outwards from the design point in frequency order (`order`, from
// FrequencyOrder) while the SWR is within the circle.
void ComputeBandFigures(MatchSolution& solution, const double* freqs,
                        const std::vector<size_t>& order, int designPoint, double swrCircle);

// The network with every lumped value snapped to the series.
Network SnapNetwork(const Network& network, ESeries series);

}  // namespace vantorel
