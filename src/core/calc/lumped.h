#pragma once

#include "calc/impedance.h"

// Effects of the four lumped element kinds on R + jX (ohms) at f MHz, in the
// exact order of operations the results are published with. Inline because
// the chain evaluation calls them once per point and step.
namespace vantorel {

inline double AngularFrequency(double fMHz, double pi) { return ((fMHz * 1000000) * 2) * pi; }

inline void SeriesCapacitor(double r, double x, double fMHz, double pF, double pi, double& outR,
                            double& outX) {
    const double omega = AngularFrequency(fMHz, pi);
    const double xc = -1 / ((pF * omega) * 1e-12);
    outR = r;
    outX = x + xc;
}

inline void SeriesInductor(double r, double x, double fMHz, double uH, double pi, double& outR,
                           double& outX) {
    const double omega = AngularFrequency(fMHz, pi);
    const double xl = (uH * omega) * 1e-6;
    outR = r;
    outX = x + xl;
}

inline void ShuntCapacitor(double r, double x, double fMHz, double pF, double pi, double& outR,
                           double& outX) {
    const double omega = AngularFrequency(fMHz, pi);
    double g, b;
    ConvertImpedanceToAdmittance(r, x, g, b);
    b = b + (pF * omega) * 1e-12;
    ConvertAdmittanceToImpedance(g, b, outR, outX);
}

inline void ShuntInductor(double r, double x, double fMHz, double uH, double pi, double& outR,
                          double& outX) {
    const double omega = AngularFrequency(fMHz, pi);
    double g, b;
    ConvertImpedanceToAdmittance(r, x, g, b);
    b = b + (-1 / ((uH * omega) * 1e-6));
    ConvertAdmittanceToImpedance(g, b, outR, outX);
}

}  // namespace vantorel
