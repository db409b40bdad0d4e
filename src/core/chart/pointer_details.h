#pragma once

#include <string>

#include "chart/chart_modes.h"

namespace vantorel {

// What the second readout line tells of the point under the pointer: its
// reflection coefficient and what follows from it. Values that do not exist
// there (the return loss at the centre, the mismatch loss outside the unit
// circle) are infinite or NaN, never made up.
struct PointerDetails {
    double gammaMagnitude = 0;
    double gammaDegrees = 0;
    double returnLossDb = 0;
    double mismatchLossDb = 0;
    double q = 0;  // |X| / R
    // The reactance (impedance chart) or susceptance (admittance chart) as
    // a capacitor or an inductor at the given frequency; none without a
    // frequency or at zero.
    bool hasEquivalent = false;
    bool parallel = false;   // the parallel equivalent of the admittance
    bool capacitor = false;  // pF, else uH
    double equivalent = 0;   // in pF or uH
    double frequencyMHz = 0;
};

// The details of the point at reflection-plane position (re, im) of a chart
// of `chartType`: on the admittance chart the plane shows the admittance's
// coefficient, which is minus the impedance's. `z0` in ohms; `frequencyMHz`
// not above 0 or not finite when no frequency is chosen.
PointerDetails ComputePointerDetails(double re, double im, ChartType chartType, double z0,
                                     double frequencyMHz);

// The line as the window shows it, e.g.
// "|Γ| 0.4472 ∠ 63.43°   RL 6.99 dB   ML 0.97 dB   Q 1.000   series L 0.07958 µH at 100 MHz";
// past the outer circle "|Γ| 1.2300 (active) ∠ ...".
std::string PointerDetailsText(const PointerDetails& d);

// A number with `decimals` places, or "inf", "-inf", "nan".
std::string FixedOrNonFinite(double v, int decimals);

}  // namespace vantorel
