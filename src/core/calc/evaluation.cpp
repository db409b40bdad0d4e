#include "calc/evaluation.h"

#include <cmath>
#include <limits>

#include "calc/impedance.h"
#include "calc/lumped.h"
#include "calc/part_loss.h"
#include "calc/real_line.h"
#include "calc/tline.h"

namespace vantorel {

namespace {

// The point loop, instantiated once per kind so the kind test stays outside
// it. `effect(f, r, x, outR, outX)` works in ohms.
// The output never overlaps the input (they are different sets of the
// store); saying so lets the compiler vectorise the simple kinds.
template <class Effect>
void ForEachPoint(double z0, const double* __restrict__ freqs, const double* __restrict__ inR,
                  const double* __restrict__ inX, double* __restrict__ outR,
                  double* __restrict__ outX, size_t n, Effect effect) {
    for (size_t i = 0; i < n; ++i) {
        const double r = inR[i] * z0;
        const double x = inX[i] * z0;
        double rOut = 0;
        double xOut = 0;
        effect(freqs[i], r, x, rOut, xOut);
        outR[i] = rOut / z0;
        outX[i] = xOut / z0;
    }
}

// A line kind on a real cable: tanh(gamma * len) at each point's frequency.
void EvaluateRealLineStep(TransformationType kind, const Element& element, double z0,
                          const double* freqs, const double* inR, const double* inX, double* outR,
                          double* outX, size_t n) {
    const double zl = element.value;
    const double len = element.value2;
    const LineProperties line = element.line;
    using Effect = void (*)(double, double, double, std::complex<double>, double&, double&);
    Effect effect = nullptr;
    switch (kind) {
        case TransformationType::kTransmissionLine:
            effect = RealLine;
            break;
        case TransformationType::kOpenStub:
            effect = RealOpenStub;
            break;
        case TransformationType::kShortedStub:
            effect = RealShortedStub;
            break;
        case TransformationType::kOpenSeriesLine:
            effect = RealOpenSeriesLine;
            break;
        case TransformationType::kShortedSeriesLine:
            effect = RealShortedSeriesLine;
            break;
        default:
            return;
    }
    ForEachPoint(z0, freqs, inR, inX, outR, outX, n,
                 [=](double f, double r, double x, double& ro, double& xo) {
                     const std::complex<double> t = std::tanh(PropagationTimesLength(line, len, f));
                     effect(r, x, zl, t, ro, xo);
                 });
}

// A capacitor or inductor with a Q or a self-resonance: its complex
// impedance at each point's frequency, in series or through the admittance
// in shunt (the conversions the ideal shunt kinds use).
void EvaluateLossyPartStep(TransformationType kind, const Element& element, double z0,
                           const double* freqs, const double* inR, const double* inX, double* outR,
                           double* outX, size_t n) {
    const double v = element.value;
    const PartLoss loss = element.loss;
    auto series = [](double r, double x, std::complex<double> zs, double& ro, double& xo) {
        ro = r + zs.real();
        xo = x + zs.imag();
    };
    auto shunt = [](double r, double x, std::complex<double> zs, double& ro, double& xo) {
        double g = 0, b = 0;
        ConvertImpedanceToAdmittance(r, x, g, b);
        const std::complex<double> ys = 1.0 / zs;
        ConvertAdmittanceToImpedance(g + ys.real(), b + ys.imag(), ro, xo);
    };
    switch (kind) {
        case TransformationType::kSeriesCapacitor:
            ForEachPoint(z0, freqs, inR, inX, outR, outX, n,
                         [=](double f, double r, double x, double& ro, double& xo) {
                             series(r, x, LossyCapacitorImpedance(f, v, loss), ro, xo);
                         });
            break;
        case TransformationType::kShuntCapacitor:
            ForEachPoint(z0, freqs, inR, inX, outR, outX, n,
                         [=](double f, double r, double x, double& ro, double& xo) {
                             shunt(r, x, LossyCapacitorImpedance(f, v, loss), ro, xo);
                         });
            break;
        case TransformationType::kSeriesInductor:
            ForEachPoint(z0, freqs, inR, inX, outR, outX, n,
                         [=](double f, double r, double x, double& ro, double& xo) {
                             series(r, x, LossyInductorImpedance(f, v, loss), ro, xo);
                         });
            break;
        case TransformationType::kShuntInductor:
            ForEachPoint(z0, freqs, inR, inX, outR, outX, n,
                         [=](double f, double r, double x, double& ro, double& xo) {
                             shunt(r, x, LossyInductorImpedance(f, v, loss), ro, xo);
                         });
            break;
        default:
            break;
    }
}

// A measured two-port, port 1 toward the load: with gammaL = (Z - R) / (Z +
// R) against the table's reference R, the generator side sees
// gammaIn = S22 + S21 S12 gammaL / (1 - S11 gammaL). No value (NaN) outside
// the table's frequencies, where nothing is known of it.
void EvaluateTwoPortStep(const Element& element, double z0, const double* freqs, const double* inR,
                         const double* inX, double* outR, double* outX, size_t n) {
    const double ref = element.twoPort ? element.twoPort->referenceOhms : 0;
    ForEachPoint(z0, freqs, inR, inX, outR, outX, n,
                 [&element, ref](double f, double r, double x, double& ro, double& xo) {
                     SParameters s;
                     if (!TwoPortSAt(element, f, s)) {
                         ro = xo = std::numeric_limits<double>::quiet_NaN();
                         return;
                     }
                     const Complex zIn = InputImpedance(s, Complex(r, x), ref);
                     ro = zIn.real();
                     xo = zIn.imag();
                 });
}

}  // namespace

void EvaluateStep(const Element& element, double z0, const double* freqs, const double* inR,
                  const double* inX, double* outR, double* outX, size_t n) {
    const double v = element.value;
    const double w = element.value2;
    // The line kinds: t = tan(theta) of the element's length at the point's
    // frequency.
    auto tanTheta = [w](double f) { return std::tan(ElectricalLength(w, f)); };
    if (element.IsTwoPort()) {
        EvaluateTwoPortStep(element, z0, freqs, inR, inX, outR, outX, n);
        return;
    }
    const std::optional<TransformationType> kind = element.Kind();
    if (!kind) {
        // Unknown codes come only from files; such a step leaves the points
        // as they are rather than zeroing them.
        ForEachPoint(z0, freqs, inR, inX, outR, outX, n,
                     [](double, double r, double x, double& ro, double& xo) {
                         ro = r;
                         xo = x;
                     });
        return;
    }
    // Ideal lines keep the free-space code below, result for result.
    if (IsLineTransformationType(*kind) && !element.line.IsIdeal()) {
        EvaluateRealLineStep(*kind, element, z0, freqs, inR, inX, outR, outX, n);
        return;
    }
    // Ideal parts keep the exact formulas below.
    if (IsLumpedTransformationType(*kind) && !element.loss.IsIdeal()) {
        EvaluateLossyPartStep(*kind, element, z0, freqs, inR, inX, outR, outX, n);
        return;
    }
    switch (*kind) {
        case TransformationType::kSeriesCapacitor:
            ForEachPoint(z0, freqs, inR, inX, outR, outX, n,
                         [v](double f, double r, double x, double& ro, double& xo) {
                             SeriesCapacitor(r, x, f, v, ro, xo);
                         });
            break;
        case TransformationType::kShuntCapacitor:
            ForEachPoint(z0, freqs, inR, inX, outR, outX, n,
                         [v](double f, double r, double x, double& ro, double& xo) {
                             ShuntCapacitor(r, x, f, v, ro, xo);
                         });
            break;
        case TransformationType::kSeriesInductor:
            ForEachPoint(z0, freqs, inR, inX, outR, outX, n,
                         [v](double f, double r, double x, double& ro, double& xo) {
                             SeriesInductor(r, x, f, v, ro, xo);
                         });
            break;
        case TransformationType::kShuntInductor:
            ForEachPoint(z0, freqs, inR, inX, outR, outX, n,
                         [v](double f, double r, double x, double& ro, double& xo) {
                             ShuntInductor(r, x, f, v, ro, xo);
                         });
            break;
        case TransformationType::kTransmissionLine:
            ForEachPoint(z0, freqs, inR, inX, outR, outX, n,
                         [v, w](double f, double r, double x, double& ro, double& xo) {
                             CalcImpedanceChangeOnTransmissionLine(v, r, x, ElectricalLength(w, f),
                                                                   f, ro, xo);
                         });
            break;
        case TransformationType::kOpenStub:
            ForEachPoint(z0, freqs, inR, inX, outR, outX, n,
                         [v, tanTheta](double f, double r, double x, double& ro, double& xo) {
                             OpenStub(r, x, v, tanTheta(f), ro, xo);
                         });
            break;
        case TransformationType::kShortedStub:
            ForEachPoint(z0, freqs, inR, inX, outR, outX, n,
                         [v, tanTheta](double f, double r, double x, double& ro, double& xo) {
                             ShortedStub(r, x, v, tanTheta(f), ro, xo);
                         });
            break;
        case TransformationType::kOpenSeriesLine:
            ForEachPoint(z0, freqs, inR, inX, outR, outX, n,
                         [v, tanTheta](double f, double r, double x, double& ro, double& xo) {
                             OpenSeriesLine(r, x, v, tanTheta(f), ro, xo);
                         });
            break;
        case TransformationType::kShortedSeriesLine:
            ForEachPoint(z0, freqs, inR, inX, outR, outX, n,
                         [v, tanTheta](double f, double r, double x, double& ro, double& xo) {
                             ShortedSeriesLine(r, x, v, tanTheta(f), ro, xo);
                         });
            break;
        case TransformationType::kSeriesResistor:
            // R' = R + value.
            ForEachPoint(z0, freqs, inR, inX, outR, outX, n,
                         [v](double, double r, double x, double& ro, double& xo) {
                             ro = r + v;
                             xo = x;
                         });
            break;
        case TransformationType::kShuntResistor:
            // G' = G + 1 / value, through the admittance and back.
            ForEachPoint(z0, freqs, inR, inX, outR, outX, n,
                         [v](double, double r, double x, double& ro, double& xo) {
                             double g = 0, b = 0;
                             ConvertImpedanceToAdmittance(r, x, g, b);
                             ConvertAdmittanceToImpedance(g + 1 / v, b, ro, xo);
                         });
            break;
        case TransformationType::kIdealTransformer:
            // Z' = Z / k, k the impedance ratio load side : generator side.
            ForEachPoint(z0, freqs, inR, inX, outR, outX, n,
                         [v](double, double r, double x, double& ro, double& xo) {
                             ro = r / v;
                             xo = x / v;
                         });
            break;
    }
}

bool ComputeStep(DataSetStore& store, int index, const Element& element, double z0) {
    if (index < 0 || store.HighestSet() < index) return false;
    DataSet& out = store.PrepareSetForWrite(index + 1);
    const size_t n = store.PointCount();
    const double* inF = store.Freqs(index);
    out.freqs.assign(inF, inF + n);
    EvaluateStep(element, z0, inF, store.Resistances(index), store.Reactances(index),
                 out.resistances.data(), out.reactances.data(), n);
    return true;
}

}  // namespace vantorel
