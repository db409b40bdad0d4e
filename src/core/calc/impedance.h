#pragma once

namespace vantorel {

// |Gamma| of R + jX against z0, multiplying by the conjugate of the
// denominator in a fixed order so the results are reproducible to the bit.
double ComputeGamma(double resistance, double reactance, double z0);

// (1 + |Gamma|) / (1 - |Gamma|); +inf on the outer circle, negative or NaN
// where the arithmetic gives it.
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
