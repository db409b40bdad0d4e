#pragma once

#include <complex>

// Real capacitors and inductors: a quality factor Q0 that holds at f0 and
// follows a frequency law, and a self-resonance. A part without them (the
// default) is the ideal part, and the evaluation keeps the exact formulas of
// lumped.h for it, so documents without loss data give the very same bits.
namespace vantorel {

// How Q follows frequency from Q0 at f0: constant, Q0 sqrt(f / f0) (a wire
// coil whose resistance grows with the skin effect) or Q0 f / f0 (a
// resistance that stays, the capacitor's usual case). The numbers are
// stored in documents.
enum class QLaw : int { kConstant = 0, kSqrt = 1, kLinear = 2 };
inline constexpr int kQLawCount = 3;

struct PartLoss {
    // Q0; 0: no resistive loss.
    double q = 0;
    // f0 in MHz, where Q0 holds; 0 (any frequency) only with the constant law.
    double qMHz = 0;
    QLaw law = QLaw::kConstant;
    // Self-resonant frequency in MHz; 0: none.
    double srfMHz = 0;

    bool HasQ() const { return q != 0; }
    bool HasSrf() const { return srfMHz != 0; }
    bool IsIdeal() const { return !HasQ() && !HasSrf(); }
    bool operator==(const PartLoss&) const = default;
};

// What a file or a user may store: Q 0 (none) or finite above 0, f0 finite
// and 0 or more and above 0 for a law other than constant, SRF 0 (none) or
// finite above 0, a known law; and nothing but zeros without a Q.
bool IsValidPartLoss(const PartLoss& loss);

// "constant", "sqrt", "linear"; empty for a number that names no law.
const char* QLawName(QLaw law);
// The law of a name; false for any other text.
bool QLawFromName(const char* name, QLaw& law);

// Q at fMHz; a negative frequency counts by its size.
double QualityAt(const PartLoss& loss, double fMHz);

// A capacitor of pF at fMHz: 1 / (omega C Q) + j (omega Ls - 1 / (omega C)),
// Ls = 1 / ((2 pi SRF)^2 C) with a self-resonance, 0 without.
std::complex<double> LossyCapacitorImpedance(double fMHz, double pF, const PartLoss& loss);
// An inductor of uH at fMHz: omega L / Q + j omega L, with a self-resonance
// Cp = 1 / ((2 pi SRF)^2 L) in parallel with it.
std::complex<double> LossyInductorImpedance(double fMHz, double uH, const PartLoss& loss);

}  // namespace vantorel
