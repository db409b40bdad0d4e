#pragma once

#include <cstddef>
#include <vector>

#include "calc/element.h"
#include "calc/two_port.h"

// Every element kind as a two-port: its chain (ABCD) matrix with port 1 on
// the generator side and port 2 on the load side, so that a chain of
// elements multiplies from the generator down to the load and the impedance
// at the generator of a load z is (A z + B) / (C z + D).
namespace vantorel {

// The chain matrix of `element` at fMHz: a series impedance is [1 Z; 0 1],
// a shunt admittance [1 0; Y 1], a line of impedance Zl and propagation
// gamma len [cosh, Zl sinh; sinh / Zl, cosh] (cos and j sin for the ideal
// free-space line), a resistor or a lossy capacitor or inductor its complex
// impedance in series or admittance in shunt, the ideal transformer of ratio
// k [1 / sqrt(k) 0; 0 sqrt(k)], a measured two-port its S turned round (NaN
// outside its table). A code that names no kind is a plain connection, as the
// evaluation passes points through it. Nothing is validated: degenerate
// values give what the arithmetic gives.
Abcd ElementAbcd(const Element& element, double fMHz);

// The chain matrix of elements [first, last) of `chain` at fMHz, from the
// generator side (element last - 1) down to the load side (element first).
Abcd ChainAbcd(const std::vector<Element>& chain, size_t first, size_t last, double fMHz);

// S against z0 ohms of elements [first, last) of `chain` at fMHz, with port
// 1 on the load side and port 2 on the generator side.
SParameters ChainS(const std::vector<Element>& chain, size_t first, size_t last, double fMHz,
                   double z0);

}  // namespace vantorel
