#include "exchange/network_values.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace vantorel {

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
}

void SinCosDegrees(double degrees, double& sine, double& cosine) {
    const double turn = std::fmod(degrees, 360.0);  // exact
    const double quarter = turn / 90.0;
    if (quarter == std::floor(quarter)) {
        static constexpr double kSin[] = {0, 1, 0, -1};
        const int q = (static_cast<int>(quarter) % 4 + 4) % 4;
        sine = kSin[q];
        cosine = kSin[(q + 1) % 4];
        return;
    }
    const double radians = turn * (std::numbers::pi / 180.0);
    sine = std::sin(radians);
    cosine = std::cos(radians);
}

void PairToComplex(ValueFormat format, double a, double b, double& re, double& im) {
    if (format == ValueFormat::RealImaginary) {
        re = a;
        im = b;
        return;
    }
    const double magnitude = format == ValueFormat::DecibelAngle ? std::pow(10.0, a / 20.0) : a;
    double s = 0;
    double c = 0;
    SinCosDegrees(b, s, c);
    re = magnitude * c;
    im = magnitude * s;
}

void ImpedanceFromReflection(double re, double im, double referenceOhms, double& resistance,
                             double& reactance) {
    // (1 + S) / (1 - S) = ((1 - |S|^2) + 2j Im S) / |1 - S|^2
    const double d = (1 - re) * (1 - re) + im * im;
    if (d == 0) {
        resistance = kInf;
        reactance = 0;
        return;
    }
    resistance = referenceOhms * ((1 - re * re) - im * im) / d;
    reactance = referenceOhms * (2 * im) / d;
}

void ImpedanceFromPolarReflection(double magnitude, double degrees, double referenceOhms,
                                  double& resistance, double& reactance) {
    double s = 0;
    double c = 0;
    SinCosDegrees(degrees, s, c);
    double halfSine = 0;
    double halfCosine = 0;
    SinCosDegrees(degrees / 2, halfSine, halfCosine);
    // |1 - S|^2 = (1 - m)^2 + 4 m sin^2(theta / 2), free of cancellation near S = 1.
    const double d = (1 - magnitude) * (1 - magnitude) + 4 * magnitude * halfSine * halfSine;
    if (d == 0) {
        resistance = kInf;
        reactance = 0;
        return;
    }
    resistance = referenceOhms * ((1 - magnitude) * (1 + magnitude)) / d;
    reactance = referenceOhms * (2 * magnitude * s) / d;
}

void ReflectionFromImpedance(double resistance, double reactance, double referenceOhms, double& re,
                             double& im) {
    if (std::isinf(resistance) && resistance > 0 && std::isfinite(reactance)) {
        re = 1;
        im = 0;
        return;
    }
    // (Z - R) / (Z + R) = ((r^2 - R^2 + x^2) + 2j x R) / ((r + R)^2 + x^2)
    const double d =
        (resistance + referenceOhms) * (resistance + referenceOhms) + reactance * reactance;
    re = ((resistance - referenceOhms) * (resistance + referenceOhms) + reactance * reactance) / d;
    im = (2 * reactance * referenceOhms) / d;
}

void ImpedanceFromAdmittance(double conductance, double susceptance, double& resistance,
                             double& reactance) {
    const double d = conductance * conductance + susceptance * susceptance;
    if (d == 0) {
        resistance = kInf;
        reactance = 0;
        return;
    }
    resistance = conductance / d;
    reactance = -susceptance / d;
}

}  // namespace vantorel
