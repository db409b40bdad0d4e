#pragma once

#include <complex>

// Real lines: a velocity factor and a matched loss that grows with
// frequency. A line without them (the default) is the free-space lossless
// line of tline.h, and the evaluation keeps using that code for it, so
// documents without cable data give the very same bits as always.
namespace vantorel {

struct LineProperties {
    // Velocity factor: the wave's speed as a fraction of c, 0 < vf <= 1.
    double vf = 1;
    // Matched loss in dB per 100 m at f MHz is k1 * sqrt(f) + k2 * f: the
    // conductors' skin-effect part and the dielectric's part.
    double k1 = 0;
    double k2 = 0;

    bool IsIdeal() const { return vf == 1 && k1 == 0 && k2 == 0; }
    bool operator==(const LineProperties&) const = default;
};

// What a file or a user may store: vf finite in (0, 1], k1 and k2 finite
// and not negative.
bool IsValidLineProperties(const LineProperties& line);

// Matched loss in dB per 100 m at fMHz; the loss of a line does not depend on
// the direction of the wave, so a negative frequency counts by its size.
double LineLossDbPer100m(const LineProperties& line, double fMHz);
// Matched loss in dB of lengthM metres at fMHz.
double LineLossDb(const LineProperties& line, double lengthM, double fMHz);

// beta * len in radians: the electrical length of lengthM metres whose wave
// travels at vf * c. The same figure as the free-space electrical length of
// lengthM / vf.
double RealElectricalLength(double lengthM, double fMHz, double vf);

// gamma * len = alpha * len + j beta * len, alpha in nepers from the matched
// loss.
std::complex<double> PropagationTimesLength(const LineProperties& line, double lengthM,
                                            double fMHz);

// The characteristic impedance stays real (zl ohms); t = tanh(gamma * len).
// Input impedance of the line terminated by z: zl (z + zl t) / (zl + z t).
std::complex<double> RealLineInput(double zl, std::complex<double> t, std::complex<double> z);
// Input impedance of an open line, zl / t, and of a shorted one, zl t.
std::complex<double> RealOpenLineImpedance(double zl, std::complex<double> t);
std::complex<double> RealShortedLineImpedance(double zl, std::complex<double> t);

// The five line kinds on one point (ohms), t = tanh(gamma * len). A stub
// adds its admittance (conductance as well as susceptance) in shunt, a
// series line its impedance in series.
void RealLine(double r, double x, double zl, std::complex<double> t, double& outR, double& outX);
void RealOpenStub(double r, double x, double zl, std::complex<double> t, double& outR,
                  double& outX);
void RealShortedStub(double r, double x, double zl, std::complex<double> t, double& outR,
                     double& outX);
void RealOpenSeriesLine(double r, double x, double zl, std::complex<double> t, double& outR,
                        double& outX);
void RealShortedSeriesLine(double r, double x, double zl, std::complex<double> t, double& outR,
                           double& outX);

// A loss figure of a datasheet: lossDb per 100 m at fMHz.
struct LossFigure {
    double fMHz = 0;
    double dbPer100m = 0;
};

// k1 from one loss figure (k2 = 0), as a user who knows one figure gives it.
double K1FromOneFigure(const LossFigure& figure);

// k1 and k2 (both >= 0) fitted to the figures by least squares of the
// relative error, so a figure at 1 GHz does not outweigh one at 10 MHz.
// Two figures are met exactly when both constants come out positive. False
// when no figure has a positive frequency and loss.
bool FitLossFigures(const LossFigure* figures, int count, double& k1, double& k2);

}  // namespace vantorel
