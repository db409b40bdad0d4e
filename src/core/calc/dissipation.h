#pragma once

#include <cstddef>
#include <vector>

#include "calc/data_set_store.h"
#include "calc/element.h"

// The power a chain burns. Of the power that enters an element from the
// generator side, the fraction eta reaches the side of the load:
//   series element Zs:  eta = Re(ZL) / Re(ZL + Zs)
//   shunt element Ys:   eta = Re(YL) / Re(YL + Ys)
//   transformer:        eta = 1
//   measured two-port:  the share of the power entering its generator-side
//                       port that leaves toward the load (NaN outside its
//                       table, and above 1 for a two-port with gain)
//   line on a cable:    eta = (1 - |G|^2) / (e^(2 a l) - |G|^2 e^(-2 a l)),
//                       G the load's reflection against the line's impedance,
//                       a l its matched loss in nepers
// with ZL the point the element is added to. Ideal parts and lines give
// exactly 1. The chain's dissipation up to a step is -10 log10 of the
// product over its elements, 0 dB at the loads.
namespace vantorel {

// eta of `element` added to n points stored normalised to z0 (the inputs of
// EvaluateStep). The kind is chosen once per call; nothing is allocated.
void EvaluateStepEfficiency(const Element& element, double z0, const double* freqs,
                            const double* inR, const double* inX, double* eta, size_t n);

// True when some element of `chain` can dissipate: a capacitor or inductor
// with a Q, a resistor, a line or stub on a lossy cable, or a measured
// two-port.
bool ChainCanDissipate(const std::vector<Element>& chain);

// The chain's dissipation in dB at every step of the store and every point:
// entry step * PointCount() + point, step 0 (the loads) all 0. Steps the
// chain does not reach (more sets than elements + 1) are left out.
std::vector<double> ChainLossDb(const DataSetStore& store, const std::vector<Element>& chain,
                                double z0);

// The same for one step only (PointCount() values; empty for a step the
// store or the chain does not reach): the work of `step` elements, not of
// the whole chain.
std::vector<double> StepLossDb(const DataSetStore& store, const std::vector<Element>& chain,
                               double z0, int step);

// Mismatch loss of normalised r + jx against z0, -10 log10(1 - |Gamma|^2),
// plus the dissipation lossDb: the transducer loss from an available
// generator of z0 ohms to the loads.
double TransducerLossDb(double r, double x, double z0, double lossDb);

}  // namespace vantorel
