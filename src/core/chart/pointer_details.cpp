#include "chart/pointer_details.h"

#include <cmath>
#include <complex>
#include <cstdio>

#include "calc/constants.h"
#include "text/number_text.h"

namespace vantorel {

std::string FixedOrNonFinite(double v, int decimals) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    // No "-0.00": a value that rounds to zero reads as zero.
    std::string text = buffer;
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

PointerDetails ComputePointerDetails(double re, double im, ChartType chartType, double z0,
                                     double frequencyMHz) {
    const bool admittance = chartType == ChartType::Admittance;
    const std::complex<double> gamma =
        admittance ? std::complex<double>(-re, -im) : std::complex<double>(re, im);
    PointerDetails d;
    d.gammaMagnitude = std::abs(gamma);
    d.gammaDegrees = std::arg(gamma) * 180 / kPi;
    d.returnLossDb = -20 * std::log10(d.gammaMagnitude);
    const double transmitted = 1 - d.gammaMagnitude * d.gammaMagnitude;
    d.mismatchLossDb = transmitted > 0    ? -10 * std::log10(transmitted)
                       : transmitted == 0 ? INFINITY
                                          : NAN;
    // z = (1 + Gamma) / (1 - Gamma), written out so that Gamma = 1 gives
    // infinities rather than a library's choice.
    const double u = gamma.real();
    const double v = gamma.imag();
    const double den = (1 - u) * (1 - u) + v * v;
    const double r = (1 - u * u - v * v) / den;
    const double x = 2 * v / den;
    d.q = std::fabs(x) / r;

    d.frequencyMHz = frequencyMHz;
    if (!(frequencyMHz > 0) || !std::isfinite(frequencyMHz) || !(z0 > 0)) return d;
    const double omega = 2 * kPi * frequencyMHz;  // per microsecond
    double reactive = 0;                          // ohms, or siemens on the admittance chart
    if (admittance) {
        // y = 1 / z = (r - jx) / (r^2 + x^2).
        reactive = -x / (r * r + x * x) / z0;
        d.parallel = true;
        d.capacitor = reactive > 0;
        // C = B / omega; L = 1 / (omega |B|).
        d.equivalent = d.capacitor ? reactive / omega * 1e6 : 1 / (omega * -reactive);
    } else {
        reactive = x * z0;
        d.capacitor = reactive < 0;
        // L = X / omega; C = 1 / (omega |X|).
        d.equivalent = d.capacitor ? 1e6 / (omega * -reactive) : reactive / omega;
    }
    d.hasEquivalent = reactive != 0 && std::isfinite(reactive);
    return d;
}

std::string PointerDetailsText(const PointerDetails& d) {
    std::string text = "|\u0393| " + FixedOrNonFinite(d.gammaMagnitude, 4);
    // Past the outer circle a load gives back more than it receives.
    if (d.gammaMagnitude > 1) text += " (active)";
    text += " \u2220 " + FixedOrNonFinite(d.gammaDegrees, 2) + "\u00B0";
    text += "   RL " + FixedOrNonFinite(d.returnLossDb, 2) + " dB";
    text += "   ML " + FixedOrNonFinite(d.mismatchLossDb, 2) + " dB";
    text += "   Q " + FixedOrNonFinite(d.q, 3);
    if (d.hasEquivalent) {
        text += d.parallel ? "   parallel " : "   series ";
        text += d.capacitor ? "C " : "L ";
        text += d.capacitor ? CapacitanceText(d.equivalent) : InductanceText(d.equivalent);
        text += " at " + FrequencyText(d.frequencyMHz);
    }
    return text;
}

}  // namespace vantorel
