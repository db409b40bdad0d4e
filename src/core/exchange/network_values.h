#pragma once

namespace vantorel {

// Sine and cosine of an angle in degrees, exact at whole multiples of 90
// degrees (so a reflection of 1 at 180 degrees is exactly -1 + j0).
void SinCosDegrees(double degrees, double& sine, double& cosine);

// One complex value of a network-data line, as the file's format gives it.
enum class ValueFormat { RealImaginary, MagnitudeAngle, DecibelAngle };

// The complex value (real, imaginary) of a pair in `format`; angles in
// degrees, decibels as 20 log10 |value|.
void PairToComplex(ValueFormat format, double a, double b, double& re, double& im);

// Z = R (1 + S) / (1 - S) for a reflection re + j im against `referenceOhms`.
// |S| = 1 gives R exactly 0; S = 1 gives the open circuit +inf + j0.
void ImpedanceFromReflection(double re, double im, double referenceOhms, double& resistance,
                             double& reactance);

// The same from magnitude and angle (degrees), without going through the
// real and imaginary parts, so |S| = 1 stays exactly on the circle.
void ImpedanceFromPolarReflection(double magnitude, double degrees, double referenceOhms,
                                  double& resistance, double& reactance);

// S = (Z - R) / (Z + R); +inf + jX (any finite X) gives 1 + j0.
void ReflectionFromImpedance(double resistance, double reactance, double referenceOhms, double& re,
                             double& im);

// Z = 1 / Y; Y = 0 gives the open circuit +inf + j0.
void ImpedanceFromAdmittance(double conductance, double susceptance, double& resistance,
                             double& reactance);

}  // namespace vantorel
