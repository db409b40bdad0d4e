#pragma once

#include "calc/constants.h"
#include "calc/impedance.h"

// The four lumped element kinds, in the exact order of operations the
// results are published with. Each kind is its own reactance or susceptance
// (what the element is alone at a frequency) and the step that adds it to a
// point; the chain evaluation calls the steps once per point and step, hence
// inline.
namespace vantorel {

// omega = ((f * 1000000) * 2) * pi, radians per second.
inline double AngularFrequency(double fMHz) {
    return ((fMHz * kHzPerMHz) * 2) * kPi;
}

// Xc = -1 / ((C * omega) * 1e-12), ohms.
inline double SeriesCapacitorReactance(double fMHz, double pF) {
    return -1 / ((pF * AngularFrequency(fMHz)) * kFaradsPerPicofarad);
}

// XL = (L * omega) * 1e-6, ohms.
inline double SeriesInductorReactance(double fMHz, double uH) {
    return (uH * AngularFrequency(fMHz)) * kHenriesPerMicrohenry;
}

// Bc = (C * omega) * 1e-12, siemens.
inline double ShuntCapacitorSusceptance(double fMHz, double pF) {
    return (pF * AngularFrequency(fMHz)) * kFaradsPerPicofarad;
}

// BL = -1 / ((L * omega) * 1e-6), siemens.
inline double ShuntInductorSusceptance(double fMHz, double uH) {
    return -1 / ((uH * AngularFrequency(fMHz)) * kHenriesPerMicrohenry);
}

// A reactance in series: R' = R, X' = X + reactance.
inline void AddSeriesReactance(double r, double x, double reactance, double& outR, double& outX) {
    outR = r;
    outX = x + reactance;
}

// A susceptance in parallel: the conductance stays, B' = B + susceptance,
// through the admittance and back.
inline void AddShuntSusceptance(double r, double x, double susceptance, double& outR,
                                double& outX) {
    double g, b;
    ConvertImpedanceToAdmittance(r, x, g, b);
    b = b + susceptance;
    ConvertAdmittanceToImpedance(g, b, outR, outX);
}

inline void SeriesCapacitor(double r, double x, double fMHz, double pF, double& outR,
                            double& outX) {
    AddSeriesReactance(r, x, SeriesCapacitorReactance(fMHz, pF), outR, outX);
}

inline void SeriesInductor(double r, double x, double fMHz, double uH, double& outR, double& outX) {
    AddSeriesReactance(r, x, SeriesInductorReactance(fMHz, uH), outR, outX);
}

inline void ShuntCapacitor(double r, double x, double fMHz, double pF, double& outR, double& outX) {
    AddShuntSusceptance(r, x, ShuntCapacitorSusceptance(fMHz, pF), outR, outX);
}

inline void ShuntInductor(double r, double x, double fMHz, double uH, double& outR, double& outX) {
    AddShuntSusceptance(r, x, ShuntInductorSusceptance(fMHz, uH), outR, outX);
}

}  // namespace vantorel
