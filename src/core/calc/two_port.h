#pragma once

#include <complex>
#include <string>
#include <vector>

// Two-port networks: S-parameters against one real reference resistance at
// both ports, the chain (ABCD) matrix the elements cascade with, and the
// conversions between them. Port 1 is the left port of the chain matrix:
// V1 = A V2 + B I2, I1 = C V2 + D I2, with I2 flowing out of port 2.
namespace vantorel {

using Complex = std::complex<double>;

struct SParameters {
    Complex s11, s21, s12, s22;
    bool operator==(const SParameters&) const = default;
};

struct Abcd {
    Complex a{1}, b{0}, c{0}, d{1};
};

// The chain matrix of two two-ports one after the other: first's port 2 on
// second's port 1.
Abcd Cascade(const Abcd& first, const Abcd& second);

// S against r ohms at both ports of a chain matrix:
// S11 = (A + B/r - C r - D) / n, S21 = 2 / n, S12 = 2 (AD - BC) / n,
// S22 = (-A + B/r - C r + D) / n with n = A + B/r + C r + D.
SParameters SFromAbcd(const Abcd& m, double r);

// The chain matrix of S against r ohms (S21 must not be 0):
// A = ((1 + S11)(1 - S22) + S12 S21) / 2 S21, B = r ((1 + S11)(1 + S22) - S12 S21) / 2 S21,
// C = ((1 - S11)(1 - S22) - S12 S21) / (2 S21 r), D = ((1 - S11)(1 + S22) + S12 S21) / 2 S21.
Abcd AbcdFromS(const SParameters& s, double r);

// S against r of an impedance matrix z (ohms): S = (Z - r)(Z + r)^-1.
SParameters SFromZ(const SParameters& z, double r);
// S against r of an admittance matrix y (siemens): S = (1 - r Y)(1 + r Y)^-1.
SParameters SFromY(const SParameters& y, double r);

// S against r1 at port 1 and r2 at port 2 renormalised to r at both ports,
// exact for real references: with the waves a' = P a + Q b, b' = Q a + P b
// of the new reference (p = (sqrt(ri/r) + sqrt(r/ri)) / 2, q = (sqrt(ri/r)
// - sqrt(r/ri)) / 2 per port), S' = (Q + P S)(P + Q S)^-1.
SParameters Renormalize(const SParameters& s, double r1, double r2, double r);

// The two ports swapped: S11 <-> S22, S21 <-> S12.
SParameters Reversed(const SParameters& s);

// Reflection looking into port 2 with port 1 closed by gammaL:
// S22 + S21 S12 gammaL / (1 - S11 gammaL).
Complex InputReflection(const SParameters& s, Complex gammaL);

// The fraction of the power entering port 2 that reaches a load closing
// port 1 with gammaL: the power leaves at port 1, so
//   |S12|^2 (1 - |gammaL|^2) / (|1 - S11 gammaL|^2 (1 - |gammaIn|^2)).
// Above 1 for a two-port with gain; NaN where no power enters
// (|gammaIn| >= 1).
double PowerThrough(const SParameters& s, Complex gammaL);

// The impedance looking into port 2 with port 1 closed by `load`, both in
// ohms against the table's reference `ref`.
Complex InputImpedance(const SParameters& s, Complex load, double ref);

// Reflection at port 1 of a load that, seen through the two-port at port
// 2, reflects gammaM: (gammaM - S22) / (S21 S12 + S11 (gammaM - S22)).
Complex LoadReflectionBehind(const SParameters& s, Complex gammaM);

// A measured two-port: S against referenceOhms at both ports at
// frequencies in MHz that never decrease, and the name of the file it came
// from (without folders).
struct TwoPortTable {
    std::string sourceName;
    double referenceOhms = 50;
    std::vector<double> freqs;
    std::vector<SParameters> s;

    bool operator==(const TwoPortTable&) const = default;
};

// S at fMHz, linear in real and imaginary part between the two frequencies
// around it; false outside [first, last] frequency (no extrapolation) or
// for a table without points.
bool InterpolateS(const TwoPortTable& table, double fMHz, SParameters& out);

}  // namespace vantorel
