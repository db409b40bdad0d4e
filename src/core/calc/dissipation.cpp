/*
 * Computes eta, the share of power that passes each chain element toward the load, for every
 * frequency point, and turns products of these shares into dissipation in dB.
 * EvaluateStepEfficiency dispatches on the element's kind to a series, shunt, line or two-port
 * helper, and each helper fills eta for n points from impedances stored normalised to z0.
 * CarryLoss walks the chain up from the loads: it gives element s-1 the store's set s-1 and
 * multiplies the etas as it goes. ChainLossDb keeps the loss of every step, while StepLossDb keeps
 * only one. TransducerLossDb adds mismatch loss against z0 to such a figure.
 */
#include "calc/dissipation.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

#include "calc/impedance.h"
#include "calc/part_loss.h"
#include "calc/real_line.h"

namespace vantorel {

namespace {

// eta of every point from the element's own series impedance (`series`) or
// shunt admittance at the point's frequency, in ohms or siemens.
template <class Own>
void SeriesEfficiency(double z0, const double* freqs, const double* inR, double* eta, size_t n,
                      Own own) {
    // Here r is the load resistance in ohms. For example, a 50-ohm load behind a 1-ohm series loss
    // gives 50 / 51, about 0.980.
    for (size_t i = 0; i < n; ++i) {
        const double r = inR[i] * z0;
        eta[i] = r / (r + own(freqs[i]));
    }
}

// This is the shunt counterpart: the load becomes a conductance g, and the element's own
// conductance competes with it. For example, g = 0.02 S beside 0.0002 S gives 0.02 / 0.0202, about
// 0.990.
template <class Own>
void ShuntEfficiency(double z0, const double* freqs, const double* inR, const double* inX,
                     double* eta, size_t n, Own own) {
    for (size_t i = 0; i < n; ++i) {
        double g = 0, b = 0;
        // Unlike the series case, this needs the reactance as well, because the load's conductance
        // depends on both parts.
        ConvertImpedanceToAdmittance(inR[i] * z0, inX[i] * z0, g, b);
        eta[i] = g / (g + own(freqs[i]));
    }
}

// Takes the line's impedance from element.value and its length from element.value2. alphaL, the
// real part of propagation times length, is the line's matched loss in nepers.
void LineEfficiency(const Element& element, double z0, const double* freqs, const double* inR,
                    const double* inX, double* eta, size_t n) {
    const double zl = element.value;
    for (size_t i = 0; i < n; ++i) {
        const double alphaL = PropagationTimesLength(element.line, element.value2, freqs[i]).real();
        // This check comes before the formula because at alphaL = 0 a fully reflecting load (g2 =
        // 1) would give 0 / 0.
        if (alphaL == 0) {
            eta[i] = 1;
            continue;
        }
        const std::complex<double> z(inR[i] * z0, inX[i] * z0);
        // g2 is |Gamma|^2 of the load measured against the line's own impedance zl, not against
        // z0.
        const double g2 = std::norm((z - zl) / (z + zl));
        // With a matched load (g2 = 0) this reduces to e^(-2 alphaL); for example, 0.1 Np gives
        // about 0.819.
        eta[i] = (1 - g2) / (std::exp(2 * alphaL) - g2 * std::exp(-2 * alphaL));
    }
}

// A measured two-port, port 1 toward the load: PowerThrough of the point
// against the table's reference R. (Reversed, TwoPortSAt has already
// swapped the ports.) A two-port with gain gives eta > 1, a negative loss
// that is shown as such. Where no power enters (|gammaIn| >= 1) and outside
// the table there is no figure: NaN, like the impedance.
void TwoPortEfficiency(const Element& element, double z0, const double* freqs, const double* inR,
                       const double* inX, double* eta, size_t n) {
    // Without a table ref is 0, but then TwoPortSAt fails at every point, so every eta becomes
    // NaN.
    const double ref = element.twoPort ? element.twoPort->referenceOhms : 0;
    for (size_t i = 0; i < n; ++i) {
        SParameters s;
        if (!TwoPortSAt(element, freqs[i], s)) {
            eta[i] = std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        const std::complex<double> z(inR[i] * z0, inX[i] * z0);
        // The load's reflection is taken against the table's reference resistance, not against z0.
        eta[i] = PowerThrough(s, (z - ref) / (z + ref));
    }
}

bool IsCapacitor(TransformationType kind) {
    return kind == TransformationType::kSeriesCapacitor ||
           kind == TransformationType::kShuntCapacitor;
}

}  // namespace

void EvaluateStepEfficiency(const Element& element, double z0, const double* freqs,
                            const double* inR, const double* inX, double* eta, size_t n) {
    // Two-ports are dispatched first, to their table-driven helper.
    if (element.IsTwoPort()) {
        TwoPortEfficiency(element, z0, freqs, inR, inX, eta, n);
        return;
    }
    const std::optional<TransformationType> kind = element.Kind();
    // eta is prefilled with 1, so every early return below leaves the element lossless: no kind,
    // no Q, an ideal transformer, or a cable with k1 = k2 = 0.
    std::fill(eta, eta + n, 1.0);
    if (!kind) return;
    const double v = element.value;
    const double len = element.value2;
    const LineProperties line = element.line;
    const PartLoss loss = element.loss;
    switch (*kind) {
        case TransformationType::kSeriesCapacitor:
        case TransformationType::kSeriesInductor:
            if (!loss.HasQ()) return;
            if (IsCapacitor(*kind))
                SeriesEfficiency(z0, freqs, inR, eta, n, [=](double f) {
                    return LossyCapacitorImpedance(f, v, loss).real();
                });
            else
                SeriesEfficiency(z0, freqs, inR, eta, n, [=](double f) {
                    return LossyInductorImpedance(f, v, loss).real();
                });
            return;
        case TransformationType::kShuntCapacitor:
        case TransformationType::kShuntInductor:
            if (!loss.HasQ()) return;
            if (IsCapacitor(*kind))
                ShuntEfficiency(z0, freqs, inR, inX, eta, n, [=](double f) {
                    // For shunt parts the element's admittance is 1/Z, and its real part is the
                    // conductance that competes with the load's.
                    return (1.0 / LossyCapacitorImpedance(f, v, loss)).real();
                });
            else
                ShuntEfficiency(z0, freqs, inR, inX, eta, n, [=](double f) {
                    return (1.0 / LossyInductorImpedance(f, v, loss)).real();
                });
            return;
        case TransformationType::kSeriesResistor:
            // A series resistor's own value is its loss resistance at every frequency.
            SeriesEfficiency(z0, freqs, inR, eta, n, [v](double) { return v; });
            return;
        case TransformationType::kShuntResistor:
            // A shunt resistor's conductance is 1/v. For example, 500 ohms across a 50-ohm load
            // gives 0.02 / (0.02 + 0.002), about 0.909.
            ShuntEfficiency(z0, freqs, inR, inX, eta, n, [v](double) { return 1 / v; });
            return;
        case TransformationType::kIdealTransformer:
            return;
        case TransformationType::kTransmissionLine:
            // k1 and k2 both zero mean a cable without loss, so the line keeps its eta of 1.
            if (line.k1 == 0 && line.k2 == 0) return;
            LineEfficiency(element, z0, freqs, inR, inX, eta, n);
            return;
        case TransformationType::kOpenStub:
        case TransformationType::kShortedStub:
            if (line.k1 == 0 && line.k2 == 0) return;
            ShuntEfficiency(z0, freqs, inR, inX, eta, n, [=](double f) {
                // The stub's impedance on the real cable comes from tanh of the complex
                // propagation times length, and its conductance is the real part of its
                // admittance.
                const std::complex<double> t = std::tanh(PropagationTimesLength(line, len, f));
                const std::complex<double> zs = *kind == TransformationType::kOpenStub
                                                    ? RealOpenLineImpedance(v, t)
                                                    : RealShortedLineImpedance(v, t);
                return (1.0 / zs).real();
            });
            return;
        case TransformationType::kOpenSeriesLine:
        case TransformationType::kShortedSeriesLine:
            if (line.k1 == 0 && line.k2 == 0) return;
            SeriesEfficiency(z0, freqs, inR, eta, n, [=](double f) {
                const std::complex<double> t = std::tanh(PropagationTimesLength(line, len, f));
                const std::complex<double> zs = *kind == TransformationType::kOpenSeriesLine
                                                    ? RealOpenLineImpedance(v, t)
                                                    : RealShortedLineImpedance(v, t);
                // Series lines use the real part of their impedance as the series loss.
                return zs.real();
            });
            return;
    }
}

// Returns true at the first element that can give an eta other than 1. An empty chain, or a chain
// with no such element, gives false.
bool ChainCanDissipate(const std::vector<Element>& chain) {
    for (const Element& e : chain) {
        if (e.IsTwoPort()) return true;
        const std::optional<TransformationType> kind = e.Kind();
        if (!kind) continue;
        if (IsLumpedTransformationType(*kind) && e.loss.HasQ()) return true;
        if (*kind == TransformationType::kSeriesResistor ||
            *kind == TransformationType::kShuntResistor)
            return true;
        if (IsLineTransformationType(*kind) && (e.line.k1 != 0 || e.line.k2 != 0)) return true;
    }
    return false;
}

namespace {

// Carries the product of the etas from the loads up to step `last`, handing
// each step's loss in dB to `out(step, values)`.
template <class Out>
void CarryLoss(const DataSetStore& store, const std::vector<Element>& chain, double z0, int last,
               Out out) {
    const size_t n = store.PointCount();
    std::vector<double> eta(n);
    // through holds the running product of the etas for each point; it starts at 1 at the loads.
    std::vector<double> through(n, 1.0);
    std::vector<double> loss(n, 0.0);
    for (int s = 1; s <= last; ++s) {
        // Step s uses element s-1 together with the point values of set s-1, the side it is added
        // to.
        EvaluateStepEfficiency(chain[static_cast<size_t>(s - 1)], z0, store.Freqs(s - 1),
                               store.Resistances(s - 1), store.Reactances(s - 1), eta.data(), n);
        for (size_t i = 0; i < n; ++i) {
            through[i] *= eta[i];
            // An ideal chain gives exactly 0 dB, never -0.
            loss[i] = through[i] == 1 ? 0.0 : -10 * std::log10(through[i]);
        }
        // out receives the same buffer at every step, so a caller must copy whatever it keeps.
        out(s, loss);
    }
}

}  // namespace

std::vector<double> ChainLossDb(const DataSetStore& store, const std::vector<Element>& chain,
                                double z0) {
    const size_t n = store.PointCount();
    // The number of steps is capped by both the store and the chain. For example, HighestSet() 2
    // with 5 elements gives steps 0 to 2.
    const int steps = std::min(store.HighestSet(), static_cast<int>(chain.size()));
    // A negative HighestSet gives an empty result.
    if (steps < 0) return {};
    // The step 0 row stays all zeros (the loads), because CarryLoss starts at step 1.
    std::vector<double> all(n * static_cast<size_t>(steps + 1), 0.0);
    CarryLoss(store, chain, z0, steps, [&](int s, const std::vector<double>& loss) {
        // Row s begins at n * s in the flat result.
        std::copy(loss.begin(), loss.end(), all.begin() + static_cast<std::ptrdiff_t>(n) * s);
    });
    return all;
}

std::vector<double> StepLossDb(const DataSetStore& store, const std::vector<Element>& chain,
                               double z0, int step) {
    // A step out of reach returns empty. Step 0 returns PointCount zeros, because CarryLoss never
    // calls out for it.
    if (step < 0 || step > store.HighestSet() || step > static_cast<int>(chain.size())) return {};
    std::vector<double> result(store.PointCount(), 0.0);
    CarryLoss(store, chain, z0, step, [&](int s, const std::vector<double>& loss) {
        // All earlier steps are still computed, because the loss at `step` is the product over
        // every element before it.
        if (s == step) result = loss;
    });
    return result;
}

double TransducerLossDb(double r, double x, double z0, double lossDb) {
    // ComputeGamma is given ohms, so r and x are scaled back from their normalised form.
    const double gamma = ComputeGamma(r * z0, x * z0, z0);
    // For example, |Gamma| = 0.5 gives -10 log10(0.75), about 1.25 dB, before the dissipation is
    // added.
    return -10 * std::log10(1 - gamma * gamma) + lossDb;
}

}  // namespace vantorel
