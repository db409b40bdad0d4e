#include "calc/element_network.h"

#include <cmath>
#include <limits>

#include "calc/lumped.h"
#include "calc/real_line.h"
#include "calc/tline.h"

namespace vantorel {

namespace {

Abcd SeriesImpedance(Complex z) {
    return {1.0, z, 0.0, 1.0};
}

Abcd ShuntAdmittance(Complex y) {
    return {1.0, 0.0, y, 1.0};
}

Abcd SeriesReactance(double x) {
    return SeriesImpedance({0, x});
}

Abcd ShuntSusceptance(double b) {
    return ShuntAdmittance({0, b});
}

// A line of impedance zl and propagation gl = gamma len.
Abcd RealLineAbcd(double zl, Complex gl) {
    const Complex c = std::cosh(gl);
    const Complex s = std::sinh(gl);
    return {c, zl * s, s / zl, c};
}

Abcd RealLineKind(TransformationType kind, const Element& e, double fMHz) {
    const double zl = e.value;
    const Complex gl = PropagationTimesLength(e.line, e.value2, fMHz);
    const Complex t = std::tanh(gl);
    switch (kind) {
        case TransformationType::kTransmissionLine:
            return RealLineAbcd(zl, gl);
        case TransformationType::kOpenStub:
            return ShuntAdmittance(1.0 / RealOpenLineImpedance(zl, t));
        case TransformationType::kShortedStub:
            return ShuntAdmittance(1.0 / RealShortedLineImpedance(zl, t));
        case TransformationType::kOpenSeriesLine:
            return SeriesImpedance(RealOpenLineImpedance(zl, t));
        case TransformationType::kShortedSeriesLine:
            return SeriesImpedance(RealShortedLineImpedance(zl, t));
        default:
            return {};
    }
}

}  // namespace

Abcd ElementAbcd(const Element& element, double fMHz) {
    if (element.IsTwoPort()) {
        // The chain matrix runs from the generator (port 1 of the matrix),
        // the two-port's port 2 when port 1 faces the load.
        SParameters s;
        if (!TwoPortSAt(element, fMHz, s)) {
            const double nan = std::numeric_limits<double>::quiet_NaN();
            return {nan, nan, nan, nan};
        }
        return AbcdFromS(Reversed(s), element.twoPort->referenceOhms);
    }
    const std::optional<TransformationType> kind = element.Kind();
    if (!kind) return {};
    if (IsLineTransformationType(*kind) && !element.line.IsIdeal())
        return RealLineKind(*kind, element, fMHz);
    // A lossy capacitor or inductor is the complex impedance or admittance
    // the evaluation adds.
    if (IsLumpedTransformationType(*kind) && !element.loss.IsIdeal()) {
        const std::optional<ElementAddition> add = ElementAdds(element, fMHz);
        if (!add) return {};
        return add->placement == ElementPlacement::kSeries ? SeriesImpedance(add->value)
                                                           : ShuntAdmittance(add->value);
    }
    const double v = element.value;
    const double w = element.value2;
    switch (*kind) {
        case TransformationType::kSeriesCapacitor:
            return SeriesReactance(SeriesCapacitorReactance(fMHz, v));
        case TransformationType::kShuntCapacitor:
            return ShuntSusceptance(ShuntCapacitorSusceptance(fMHz, v));
        case TransformationType::kSeriesInductor:
            return SeriesReactance(SeriesInductorReactance(fMHz, v));
        case TransformationType::kShuntInductor:
            return ShuntSusceptance(ShuntInductorSusceptance(fMHz, v));
        case TransformationType::kTransmissionLine: {
            const double theta = ElectricalLength(w, fMHz);
            return RealLineAbcd(v, {0, theta});
        }
        case TransformationType::kOpenStub:
            return ShuntSusceptance(OpenStubSusceptance(v, std::tan(ElectricalLength(w, fMHz))));
        case TransformationType::kShortedStub:
            return ShuntSusceptance(ShortedStubSusceptance(v, std::tan(ElectricalLength(w, fMHz))));
        case TransformationType::kOpenSeriesLine:
            return SeriesReactance(OpenSeriesLineReactance(v, std::tan(ElectricalLength(w, fMHz))));
        case TransformationType::kShortedSeriesLine:
            return SeriesReactance(
                ShortedSeriesLineReactance(v, std::tan(ElectricalLength(w, fMHz))));
        case TransformationType::kSeriesResistor:
            return SeriesImpedance({v, 0});
        case TransformationType::kShuntResistor:
            return ShuntAdmittance({1 / v, 0});
        case TransformationType::kIdealTransformer: {
            // (A z + B) / (C z + D) = z / k: A = 1 / sqrt(k), D = sqrt(k).
            const double n = std::sqrt(v);
            return {1 / n, 0.0, 0.0, n};
        }
    }
    return {};
}

Abcd ChainAbcd(const std::vector<Element>& chain, size_t first, size_t last, double fMHz) {
    Abcd m;
    for (size_t k = last; k > first; --k) m = Cascade(m, ElementAbcd(chain[k - 1], fMHz));
    return m;
}

SParameters ChainS(const std::vector<Element>& chain, size_t first, size_t last, double fMHz,
                   double z0) {
    return Reversed(SFromAbcd(ChainAbcd(chain, first, last, fMHz), z0));
}

}  // namespace vantorel
