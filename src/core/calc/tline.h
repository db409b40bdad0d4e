#pragma once

#include <cmath>

#include "calc/constants.h"
#include "calc/impedance.h"
#include "calc/lumped.h"

// The five transmission-line kinds. Inline where the chain evaluation calls
// them per point.
namespace vantorel {

// theta = ((len / (300 / f)) * 2) * pi, radians; free-space length, no
// velocity factor.
inline double ElectricalLength(double lengthM, double fMHz) {
    const double lambda = kWavelengthTimesMHz / fMHz;
    return ((lengthM / lambda) * 2) * kPi;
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
void CalcImpedanceChangeOnTransmissionLine(double zl, double r, double x, double theta, double fMHz,
                                           double& outR, double& outX);

// Stubs in shunt and lines in series, t = tan(theta): the input reactance
// of an open line (-Zl cot theta) or a shorted one (Zl tan theta), or the
// reciprocal susceptances, each in the order the results are published
// with.
inline double OpenStubSusceptance(double zl, double t) {
    return 1 / (zl / t);
}
inline double ShortedStubSusceptance(double zl, double t) {
    return -1 / (t * zl);
}
inline double OpenSeriesLineReactance(double zl, double t) {
    return (-zl) * (1 / t);
}
inline double ShortedSeriesLineReactance(double zl, double t) {
    return t * zl;
}

inline void OpenStub(double r, double x, double zl, double t, double& outR, double& outX) {
    AddShuntSusceptance(r, x, OpenStubSusceptance(zl, t), outR, outX);
}

inline void ShortedStub(double r, double x, double zl, double t, double& outR, double& outX) {
    AddShuntSusceptance(r, x, ShortedStubSusceptance(zl, t), outR, outX);
}

inline void OpenSeriesLine(double r, double x, double zl, double t, double& outR, double& outX) {
    AddSeriesReactance(r, x, OpenSeriesLineReactance(zl, t), outR, outX);
}

inline void ShortedSeriesLine(double r, double x, double zl, double t, double& outR, double& outX) {
    AddSeriesReactance(r, x, ShortedSeriesLineReactance(zl, t), outR, outX);
}

}  // namespace vantorel
