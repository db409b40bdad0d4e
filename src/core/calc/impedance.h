#pragma once

namespace vantorel {

// |Gamma| of R + jX against z0, multiplying by the conjugate of the
// denominator in a fixed order so the results are reproducible to the bit.
double ComputeGamma(double resistance, double reactance, double z0);

// How far from 1 ComputeGamma may land for a point exactly on the outer
// circle: eight units of 2^-53, more than twice the worst error seen for a
// lossless impedance (three units, over twenty million random reactances and
// Z0s). An SWR beyond 2 / 8 * 2^53, about 2.25e15, cannot be told from the
// rounding of the arithmetic that gives it.
inline constexpr double kGammaRoundingOfOne = 8.0 / 9007199254740992.0;

// (1 + |Gamma|) / (1 - |Gamma|). Infinite on the outer circle: for a
// resistance of 0 with a finite reactance, and wherever |Gamma| is 1 within
// kGammaRoundingOfOne (also just beyond 1, where a negative resistance
// rounds to the circle). Elsewhere negative or NaN where the arithmetic
// gives it.
double ComputeSWR(double resistance, double reactance, double z0);

// Y = 1 / Z: (a / (a^2 + b^2), -b / (a^2 + b^2)). Works on any consistent
// pair of units (ohms <-> siemens, normalised <-> normalised). Inline: the
// shunt elements call it twice per point of every evaluation.
inline void ConvertImpedanceToAdmittance(double resistance, double reactance, double& conductance,
                                         double& susceptance) {
    const double c = resistance * resistance + reactance * reactance;
    conductance = resistance / c;
    susceptance = -reactance / c;
}

// Z = 1 / Y; the same computation as the conversion above.
inline void ConvertAdmittanceToImpedance(double conductance, double susceptance, double& resistance,
                                         double& reactance) {
    ConvertImpedanceToAdmittance(conductance, susceptance, resistance, reactance);
}

}  // namespace vantorel
