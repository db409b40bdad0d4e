#pragma once

#include <cmath>

#include "calc/impedance.h"

// The five transmission-line kinds. Inline where the chain evaluation calls
// them per point.
namespace vantorel {

// theta = ((len / (300 / f)) * 2) * pi, radians; free-space length, no
// velocity factor.
inline double ElectricalLength(double lengthM, double fMHz, double pi) {
    const double lambda = 300 / fMHz;
    return ((lengthM / lambda) * 2) * pi;
}

// General line-section transform with loss (dB) and direction d (-1: from
// the load towards the generator). Writes nothing when f <= 0. Results, in
// order: SWR of the final point, SWR after the phase rotation alone, R' and
// X' in ohms, |Gamma| final, |Gamma| after the rotation alone.
void TLineXfrm(double zl, double r, double x, double fMHz, double lossDb, double thetaDeg,
               double& swrOut, double& swrRot, double& rOut, double& xOut, double& gammaOut,
               double& gammaRot, int direction);

// Lossless line of impedance zl and electrical length theta terminated by
// R + jX; the closed formula first, then TLineXfrm has the final word when
// f > 0. Writes its diagnostic texts to the debug log when that is on.
void CalcImpedanceChangeOnTransmissionLine(double zl, double r, double x, double theta,
                                           double fMHz, double& outR, double& outX);

// Stubs in shunt and lines in series, t = tan(theta).
inline void OpenStub(double r, double x, double zl, double t, double& outR, double& outX) {
    double g, b;
    ConvertImpedanceToAdmittance(r, x, g, b);
    b = b + 1 / (zl / t);
    ConvertAdmittanceToImpedance(g, b, outR, outX);
}

inline void ShortedStub(double r, double x, double zl, double t, double& outR, double& outX) {
    double g, b;
    ConvertImpedanceToAdmittance(r, x, g, b);
    b = b + (-1 / (t * zl));
    ConvertAdmittanceToImpedance(g, b, outR, outX);
}

inline void OpenSeriesLine(double r, double x, double zl, double t, double& outR, double& outX) {
    outR = r;
    outX = x + (-zl) * (1 / t);
}

inline void ShortedSeriesLine(double r, double x, double zl, double t, double& outR,
                              double& outX) {
    outR = r;
    outX = x + t * zl;
}

}  // namespace vantorel
