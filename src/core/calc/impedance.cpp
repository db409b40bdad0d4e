#include "calc/impedance.h"

#include <cmath>
#include <limits>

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
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // A lossless impedance lies on the outer circle: |Gamma| is exactly 1,
    // but the rounded arithmetic gives 1 - 2^-53 as often as 1, and with it
    // an SWR of 18014398509481984.
    if (resistance == 0 && std::isfinite(reactance) && !std::isnan(z0)) return kInfinity;
    // So does an open circuit (an infinite resistance), where the arithmetic
    // would divide infinity by infinity.
    if (resistance == kInfinity && std::isfinite(reactance) && std::isfinite(z0) && z0 > 0)
        return kInfinity;
    const double g = ComputeGamma(resistance, reactance, z0);
    if (std::fabs(1 - g) <= kGammaRoundingOfOne) return kInfinity;
    return (1 + g) / (1 - g);
}

}  // namespace vantorel
