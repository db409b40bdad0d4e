#include "calc/real_line.h"

#include <cmath>

#include "calc/constants.h"
#include "calc/impedance.h"
#include "calc/tline.h"

namespace vantorel {

bool IsValidLineProperties(const LineProperties& line) {
    return std::isfinite(line.vf) && line.vf > 0 && line.vf <= 1 && std::isfinite(line.k1) &&
           line.k1 >= 0 && std::isfinite(line.k2) && line.k2 >= 0;
}

double LineLossDbPer100m(const LineProperties& line, double fMHz) {
    const double f = std::fabs(fMHz);
    return line.k1 * std::sqrt(f) + line.k2 * f;
}

double LineLossDb(const LineProperties& line, double lengthM, double fMHz) {
    return LineLossDbPer100m(line, fMHz) * (lengthM / kLossReferenceLengthM);
}

double RealElectricalLength(double lengthM, double fMHz, double vf) {
    return ElectricalLength(lengthM / vf, fMHz);
}

std::complex<double> PropagationTimesLength(const LineProperties& line, double lengthM,
                                            double fMHz) {
    const double alphaL = LineLossDb(line, lengthM, fMHz) / kDecibelsPerNeper;
    return {alphaL, RealElectricalLength(lengthM, fMHz, line.vf)};
}

std::complex<double> RealLineInput(double zl, std::complex<double> t, std::complex<double> z) {
    return zl * (z + zl * t) / (zl + z * t);
}

std::complex<double> RealOpenLineImpedance(double zl, std::complex<double> t) {
    return zl / t;
}

std::complex<double> RealShortedLineImpedance(double zl, std::complex<double> t) {
    return zl * t;
}

namespace {

void Write(std::complex<double> z, double& outR, double& outX) {
    outR = z.real();
    outX = z.imag();
}

// The point's admittance through the same conversion the lossless stubs use,
// plus the stub's, and back.
void AddShuntImpedance(double r, double x, std::complex<double> zStub, double& outR, double& outX) {
    double g = 0, b = 0;
    ConvertImpedanceToAdmittance(r, x, g, b);
    const std::complex<double> y = std::complex<double>(g, b) + 1.0 / zStub;
    ConvertAdmittanceToImpedance(y.real(), y.imag(), outR, outX);
}

}  // namespace

void RealLine(double r, double x, double zl, std::complex<double> t, double& outR, double& outX) {
    Write(RealLineInput(zl, t, {r, x}), outR, outX);
}

void RealOpenStub(double r, double x, double zl, std::complex<double> t, double& outR,
                  double& outX) {
    AddShuntImpedance(r, x, RealOpenLineImpedance(zl, t), outR, outX);
}

void RealShortedStub(double r, double x, double zl, std::complex<double> t, double& outR,
                     double& outX) {
    AddShuntImpedance(r, x, RealShortedLineImpedance(zl, t), outR, outX);
}

void RealOpenSeriesLine(double r, double x, double zl, std::complex<double> t, double& outR,
                        double& outX) {
    Write(std::complex<double>(r, x) + RealOpenLineImpedance(zl, t), outR, outX);
}

void RealShortedSeriesLine(double r, double x, double zl, std::complex<double> t, double& outR,
                           double& outX) {
    Write(std::complex<double>(r, x) + RealShortedLineImpedance(zl, t), outR, outX);
}

double K1FromOneFigure(const LossFigure& figure) {
    return figure.dbPer100m / std::sqrt(figure.fMHz);
}

bool FitLossFigures(const LossFigure* figures, int count, double& k1, double& k2) {
    // Minimise sum ((k1 a + k2 b - y) / y)^2 with a = sqrt(f), b = f: the
    // normal equations of the rows (a / y, b / y) against 1.
    double saa = 0, sab = 0, sbb = 0, sa = 0, sb = 0;
    int used = 0;
    for (int i = 0; i < count; ++i) {
        const LossFigure& fig = figures[i];
        if (!(fig.fMHz > 0 && fig.dbPer100m > 0)) continue;
        const double a = std::sqrt(fig.fMHz) / fig.dbPer100m;
        const double b = fig.fMHz / fig.dbPer100m;
        saa += a * a;
        sab += a * b;
        sbb += b * b;
        sa += a;
        sb += b;
        ++used;
    }
    if (used == 0) return false;
    const double det = saa * sbb - sab * sab;
    if (used >= 2 && det > 0) {
        const double c1 = (sa * sbb - sb * sab) / det;
        const double c2 = (saa * sb - sab * sa) / det;
        if (c1 >= 0 && c2 >= 0) {
            k1 = c1;
            k2 = c2;
            return true;
        }
    }
    // One term alone: whichever fits better.
    const double only1 = sa / saa;
    const double only2 = sb / sbb;
    const double err1 = used - sa * sa / saa;
    const double err2 = used - sb * sb / sbb;
    if (err1 <= err2) {
        k1 = only1;
        k2 = 0;
    } else {
        k1 = 0;
        k2 = only2;
    }
    return true;
}

}  // namespace vantorel
