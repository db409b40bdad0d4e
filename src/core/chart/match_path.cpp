/*
 * Traces how each element of a matching chain moves a normalised impedance at one frequency, for
 * drawing the match path. Each element's end point comes from the evaluation's own step, and the
 * points between are interpolated according to the element's Growth: impedance added in series,
 * admittance added in shunt, a line's value2 scaled, or a transformer's ratio grown. The end of
 * one arc is the start of the next, so the arcs join without gaps.
 */
#include "chart/match_path.h"

#include <cmath>

#include "calc/evaluation.h"

namespace vantorel {

namespace {

// Which quantity of an element grows from zero (or from a ratio of 1) along its arc; kNone leaves
// the point where it is.
enum class Growth { kSeries, kShunt, kLength, kRatio, kNone };

Growth GrowthOf(const Element& e) {
    const std::optional<TransformationType> kind = e.Kind();
    if (!kind) return Growth::kNone;
    switch (*kind) {
        case TransformationType::kSeriesCapacitor:
        case TransformationType::kSeriesInductor:
        case TransformationType::kOpenSeriesLine:
        case TransformationType::kShortedSeriesLine:
        case TransformationType::kSeriesResistor:
            return Growth::kSeries;
        case TransformationType::kShuntCapacitor:
        case TransformationType::kShuntInductor:
        case TransformationType::kOpenStub:
        case TransformationType::kShortedStub:
        case TransformationType::kShuntResistor:
            return Growth::kShunt;
        case TransformationType::kTransmissionLine:
            return Growth::kLength;
        case TransformationType::kIdealTransformer:
            return Growth::kRatio;
    }
    return Growth::kNone;
}

// The element applied to one normalised point, as the evaluation does.
std::complex<double> Apply(const Element& e, double z0, double fMHz, std::complex<double> z) {
    const double r = z.real(), x = z.imag();
    double outR = 0, outX = 0;
    EvaluateStep(e, z0, &fMHz, &r, &x, &outR, &outX, 1);
    return {outR, outX};
}

}  // namespace

std::vector<PathArc> ComputeMatchPath(const std::vector<Element>& chain, double z0, double fMHz,
                                      std::complex<double> load, int segments) {
    std::vector<PathArc> arcs;
    // At least one segment, so t = i / segments never divides by zero and each arc keeps its two
    // ends.
    if (segments < 1) segments = 1;
    std::complex<double> z = load;
    for (size_t k = 0; k < chain.size(); ++k) {
        const Element& e = chain[k];
        PathArc arc;
        arc.element = static_cast<int>(k);
        arc.z.reserve(static_cast<size_t>(segments) + 1);
        // The full element's result is computed first: it fixes the arc's last point and the next
        // element's start, and it gives the added impedance or admittance.
        const std::complex<double> end = Apply(e, z0, fMHz, z);
        const Growth growth = GrowthOf(e);
        // What the element adds: its impedance in series, its admittance in
        // shunt (both normalised), taken a part at a time.
        const std::complex<double> added = growth == Growth::kSeries  ? end - z
                                           : growth == Growth::kShunt ? 1.0 / end - 1.0 / z
                                                                      : std::complex<double>();
        for (int i = 0; i <= segments; ++i) {
            const double t = static_cast<double>(i) / segments;
            std::complex<double> p = z;
            if (i == 0) {
                p = z;  // exactly where the element starts
            } else if (i == segments) {
                p = end;  // exactly the next step's point
            } else if (growth == Growth::kSeries) {
                p = z + t * added;
            } else if (growth == Growth::kShunt) {
                p = 1.0 / (1.0 / z + t * added);
            } else if (growth == Growth::kLength) {
                // The element is re-evaluated with value2 scaled by t, e.g. t = 0.25 at i = 16 of
                // 64.
                Element part = e;
                part.value2 = e.value2 * t;
                p = Apply(part, z0, fMHz, z);
            } else if (growth == Growth::kRatio) {
                // The ratio from 1 to its value: along the line through
                // the point and the chart's short.
                p = z / (1 + t * (e.value - 1));
            }
            arc.z.push_back(p);
        }
        arcs.push_back(std::move(arc));
        z = end;
    }
    return arcs;
}

// A strict < keeps the first of equally near points and skips NaN distances, so count 0 or all-NaN
// freqs give -1; freqs {1, 2, 3} at 2.5 MHz give index 1.
int NearestPoint(const double* freqs, int count, double fMHz) {
    int best = -1;
    double bestDistance = HUGE_VAL;
    for (int i = 0; i < count; ++i) {
        const double d = std::fabs(freqs[i] - fMHz);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace vantorel
