/*
 * Proposes matching networks for one load and checks each over the whole start step. Match
 * validates the step and design point and takes the start impedance at f0 in ohms. It asks each
 * requested family's synthesis for networks, adds E-series snapped copies of every L-network, and
 * cuts line-based families from the request's cable. It then carries every point through each
 * network with the document's own step evaluation, derives worst, best and band figures from the
 * SWRs, and stably sorts by worst SWR. Carry leaves r and x pointing into a caller-owned scratch
 * buffer, so that buffer must outlive their use.
 */
#include "match/match_assistant.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "calc/evaluation.h"
#include "calc/frequency_order.h"
#include "calc/impedance.h"
#include "calc/transformation_type.h"
#include "calc/vector_state.h"

namespace vantorel {

namespace {

// NaN fails both comparisons, so a point with no number is never inside; with a circle of 0 (the
// default in MatchRequest) no point is inside and no band is found.
bool WithinCircle(double swr, double circle) {
    return swr >= 1 && swr <= circle;
}

// A reflection of 1 or more, or no number at all, is as bad as it gets.
double Badness(double swr) {
    // Values below 1, NaN and infinity all become INFINITY, so the max and min in
    // ComputeBandFigures treat every unusable point alike.
    return swr >= 1 && std::isfinite(swr) ? swr : INFINITY;
}

// The lines and stubs of a family cut from the request's cable; the
// L-networks have none.
struct CableCut {
    // A reference to the request's cable: a CableCut may live only as long as the request it was
    // built from.
    const LineProperties& cable;
    std::complex<double> z;
    double z0;
    double fMHz;
};

// One solution per synthesised network, all under the same family label; with a cut, CutFromCable
// scales line lengths to the cable at the design impedance and frequency. The SWR and band figures
// are filled in later by Match.
void AddSolutions(MatchResult& result, MatchFamily kind, const char* family,
                  const Synthesis& synthesis, const CableCut* cut = nullptr) {
    for (const Network& n : synthesis.networks) {
        MatchSolution s;
        s.family = family;
        s.kind = kind;
        s.elements = cut ? CutFromCable(n, cut->cable, cut->z, cut->z0, cut->fMHz) : n;
        result.solutions.push_back(std::move(s));
    }
}

}  // namespace

std::string_view MatchFamilyKey(MatchFamily family) {
    switch (family) {
        case MatchFamily::L:
            return "l";
        case MatchFamily::Stub:
            return "stub";
        case MatchFamily::QuarterWave:
            return "qw";
    }
    // Reached only for a value outside the three enumerators, such as a cast integer.
    return "l";
}

std::string_view MatchFamilyTitle(MatchFamily family) {
    switch (family) {
        case MatchFamily::L:
            return "L-network";
        case MatchFamily::Stub:
            return "Single stub";
        case MatchFamily::QuarterWave:
            return "Quarter-wave transformer";
    }
    return "L-network";
}

std::string MatchSolutionName(const MatchSolution& s) {
    std::string name;
    // A prefix test, so both "L" and "L_E24" match; any label not listed here, "qw" included,
    // falls to Quarter-wave.
    if (s.family.rfind('L', 0) == 0) {
        name = "L-network";
    } else if (s.family == "stub_open") {
        name = "Open stub";
    } else if (s.family == "stub_short") {
        name = "Shorted stub";
    } else {
        name = "Quarter-wave";
    }
    // Only the snapped L-network copies made in Match set this flag.
    if (s.snapped) name += " (" + std::string(ESeriesName(s.series)) + ")";
    return name;
}

MatchRequest MatchRequestFor(const Document& doc, int startStep, int designPoint) {
    MatchRequest q;
    q.store = &doc.Store();
    q.startStep = startStep;
    q.designPoint = designPoint;
    q.z0 = doc.CharacteristicImpedance();
    q.swrCircle = doc.SwrCircle();
    return q;
}

// Non-finite frequencies are left out of the range; low > high means no finite frequency at all, n
// = 0 included. For {1, NaN, 3, 10} the middle is 5.5, and index 2 (distance 2.5) beats index 3
// (distance 4.5).
int MiddleDesignPoint(const double* freqs, size_t n) {
    double low = INFINITY, high = -INFINITY;
    for (size_t i = 0; i < n; ++i) {
        if (!std::isfinite(freqs[i])) continue;
        low = std::min(low, freqs[i]);
        high = std::max(high, freqs[i]);
    }
    if (low > high) return -1;
    return NearestDesignPoint(freqs, n, low + (high - low) / 2);
}

// A NaN frequency gives a NaN distance, which never compares less, so it is skipped; the strict <
// keeps the lower index on a tie.
int NearestDesignPoint(const double* freqs, size_t n, double fMHz) {
    int best = -1;
    double bestDistance = INFINITY;
    for (size_t i = 0; i < n; ++i) {
        const double distance = std::fabs(freqs[i] - fMHz);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

namespace {

// Carries the points of the start step through `elements` step by step,
// exactly as the document evaluates appended elements, and points r and x
// at the normalised result (the start step itself for no elements).
void Carry(const Network& elements, const DataSetStore& store, int startStep, double z0,
           std::vector<double>& scratch, const double*& r, const double*& x) {
    // The first step reads straight from the store; each later step reads the previous output and
    // writes to the other buffer pair, so a step's input and output never overlap.
    const size_t n = store.PointCount();
    const double* freqs = store.Freqs(startStep);
    r = store.Resistances(startStep);
    x = store.Reactances(startStep);
    // Resized before the buffer pointers are taken; a later resize could move the storage and
    // leave r and x dangling.
    scratch.resize(4 * n);
    double* buffers[2][2] = {{scratch.data(), scratch.data() + n},
                             {scratch.data() + 2 * n, scratch.data() + 3 * n}};
    size_t next = 0;
    for (const Element& e : elements) {
        EvaluateStep(e, z0, freqs, r, x, buffers[next][0], buffers[next][1], n);
        r = buffers[next][0];
        x = buffers[next][1];
        next = 1 - next;
    }
}

}  // namespace

void EvaluateNetworkSwr(const Network& elements, const DataSetStore& store, int startStep,
                        double z0, std::vector<double>& swr, std::vector<double>& scratch) {
    const double* r = nullptr;
    const double* x = nullptr;
    Carry(elements, store, startStep, z0, scratch, r, x);
    const size_t n = store.PointCount();
    swr.resize(n);
    // As the results table computes it from the stored values.
    for (size_t i = 0; i < n; ++i) swr[i] = ComputeSWR(z0 * r[i], z0 * x[i], z0);
}

DataSet EvaluateNetworkPoints(const Network& elements, const DataSetStore& store, int startStep,
                              double z0) {
    ClearUpperVectorState();
    std::vector<double> scratch;
    const double* r = nullptr;
    const double* x = nullptr;
    Carry(elements, store, startStep, z0, scratch, r, x);
    const size_t n = store.PointCount();
    const double* f = store.Freqs(startStep);
    DataSet points;
    // The frequencies are taken unchanged from the start step.
    points.freqs.assign(f, f + n);
    points.resistances.assign(r, r + n);
    points.reactances.assign(x, x + n);
    return points;
}

void ComputeBandFigures(MatchSolution& s, const double* freqs, const std::vector<size_t>& order,
                        int designPoint, double swrCircle) {
    const size_t n = s.swr.size();
    // Starting at 1 keeps worstSwr at least 1 when there are points; with none it is infinite, so
    // an empty solution sorts last.
    s.worstSwr = n == 0 ? INFINITY : 1;
    s.bestSwr = INFINITY;
    for (double v : s.swr) {
        s.worstSwr = std::max(s.worstSwr, Badness(v));
        s.bestSwr = std::min(s.bestSwr, Badness(v));
    }
    // Without a valid design point, or an order that covers every point, there is no band.
    const bool known = designPoint >= 0 && static_cast<size_t>(designPoint) < n;
    s.swrAtF0 = known ? s.swr[static_cast<size_t>(designPoint)] : NAN;
    s.hasBand = known && order.size() == n && WithinCircle(s.swrAtF0, swrCircle);
    s.bandLowMHz = NAN;
    s.bandHighMHz = NAN;
    if (!s.hasBand) return;
    // Outwards from f0 in frequency order, as long as the SWR stays inside.
    const size_t rank = static_cast<size_t>(
        std::find(order.begin(), order.end(), static_cast<size_t>(designPoint)) - order.begin());
    size_t low = rank, high = rank;
    auto inside = [&](size_t r) { return WithinCircle(s.swr[order[r]], swrCircle); };
    while (low > 0 && inside(low - 1)) --low;
    while (high + 1 < n && inside(high + 1)) ++high;
    s.bandLowMHz = freqs[order[low]];
    s.bandHighMHz = freqs[order[high]];
}

Network SnapNetwork(const Network& network, ESeries series) {
    Network snapped = network;
    for (Element& e : snapped) {
        const std::optional<TransformationType> kind = e.Kind();
        // Lines keep their lengths; elements of unknown kind are left as they are.
        if (kind && !IsLineTransformationType(*kind)) e.value = SnapToSeries(e.value, series);
    }
    return snapped;
}

MatchResult Match(const MatchRequest& q) {
    ClearUpperVectorState();
    MatchResult result;
    // The step must exist in the store before any of its points are read.
    if (q.store == nullptr || q.startStep < 0 || q.startStep > q.store->HighestSet()) {
        result.error = "there is no step " + std::to_string(q.startStep);
        return result;
    }
    const DataSetStore& store = *q.store;
    if (q.designPoint < 0 || static_cast<size_t>(q.designPoint) >= store.PointCount()) {
        result.error = "there is no load to take the design frequency from";
        return result;
    }
    const auto p = static_cast<size_t>(q.designPoint);
    const double f0 = store.Freqs(q.startStep)[p];
    // The store is normalised to z0 and the synthesis works in ohms, hence the scaling.
    const std::complex<double> z(store.Resistances(q.startStep)[p] * q.z0,
                                 store.Reactances(q.startStep)[p] * q.z0);

    // Only the stub and quarter-wave families pass the cut; L-networks have no lines.
    const CableCut cut{q.cable, z, q.z0, f0};
    for (MatchFamily family : q.families) {
        Synthesis first, second;
        switch (family) {
            case MatchFamily::L:
                first = LNetworks(z, q.z0, f0);
                AddSolutions(result, family, "L", first);
                // Snapped copies follow the unsnapped networks, grouped by series in the order the
                // request lists them.
                for (ESeries series : q.series) {
                    for (const Network& n : first.networks) {
                        MatchSolution s;
                        s.family = std::string("L_") + std::string(ESeriesName(series));
                        s.kind = family;
                        s.snapped = true;
                        s.series = series;
                        s.elements = SnapNetwork(n, series);
                        result.solutions.push_back(std::move(s));
                    }
                }
                break;
            case MatchFamily::Stub:
                first = SingleStubs(z, q.z0, f0, false);
                second = SingleStubs(z, q.z0, f0, true);
                AddSolutions(result, family, "stub_open", first, &cut);
                AddSolutions(result, family, "stub_short", second, &cut);
                break;
            case MatchFamily::QuarterWave:
                first = QuarterWaveTransformers(z, q.z0, f0);
                AddSolutions(result, family, "qw", first, &cut);
                break;
        }
        // Only first's reason is kept. Both stub calls check the same z, z0 and f0 and refuse
        // alike, so nothing is lost.
        if (!first.reason.empty()) result.problems.push_back({family, first.reason});
    }

    std::vector<double> scratch;
    const double* freqs = store.Freqs(q.startStep);
    // One frequency order is computed per request and shared by every solution.
    const std::vector<size_t> order = FrequencyOrder(freqs, store.PointCount());
    for (MatchSolution& s : result.solutions) {
        EvaluateNetworkSwr(s.elements, store, q.startStep, q.z0, s.swr, scratch);
        ComputeBandFigures(s, freqs, order, q.designPoint, q.swrCircle);
    }
    // Stable, so solutions with equal worst SWR, infinities included, keep the order they were
    // added in.
    std::stable_sort(
        result.solutions.begin(), result.solutions.end(),
        [](const MatchSolution& a, const MatchSolution& b) { return a.worstSwr < b.worstSwr; });
    return result;
}

}  // namespace vantorel
