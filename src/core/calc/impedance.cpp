#include "calc/impedance.h"

#include <cmath>

namespace vantorel {

double ComputeGamma(double resistance, double reactance, double z0) {
    const double s = resistance + z0;
    const double d = resistance - z0;
    const double den = s * s + reactance * reactance;
    const double re = (d * s + reactance * reactance) / den;
    const double im = (s * reactance - d * reactance) / den;
    return std::sqrt(re * re + im * im);
}

double ComputeSWR(double resistance, double reactance, double z0) {
    const double g = ComputeGamma(resistance, reactance, z0);
    return (1 + g) / (1 - g);
}

}  // namespace vantorel
