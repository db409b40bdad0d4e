#pragma once

#include <cstddef>
#include <vector>

// The inner loop of the band optimiser: how one ladder of lumped parts does
// over many points, written for speed. The points are kept one array per
// quantity, the parts as two coefficients each, so the loop over the points
// is straight arithmetic the compiler can run several points at a time.
namespace vantorel {

inline constexpr int kMaxLadderParts = 6;

// The points a ladder is scored over: u = f / fc (fc the band's centre), its
// reciprocal, and the start impedance normalised to z0 with its admittance.
struct LadderPoints {
    std::vector<double> u;
    std::vector<double> invU;
    std::vector<double> zr;
    std::vector<double> zx;
    std::vector<double> yr;
    std::vector<double> yx;

    size_t Size() const { return u.size(); }
    void Clear();
    // u > 0; r + jx normalised to z0.
    void Add(double uRatio, double r, double x);
    // Point i of `other`.
    void AddFrom(const LadderPoints& other, size_t i);
};

// One ladder as the loop reads it. Part k adds grow[k] * u + fall[k] / u to
// the reactance (series part) or susceptance (shunt part), normalised to
// z0; the parts alternate between series and shunt, the first touching the
// start impedance. For an inductor in series or a capacitor in shunt only
// grow is non-zero, for the other two only fall (negative).
struct LadderCoefficients {
    int parts = 0;
    bool startsShunt = false;
    // A z0 line before the parts, of this electrical length (radians) at
    // u = 1 and theta * u at each point; none when 0.
    double lineTheta = 0;
    // A shunt stub of z0 before the parts (instead of a line), open or
    // shorted, of this electrical length at u = 1; none when 0.
    double stubTheta = 0;
    bool stubShorted = false;
    double grow[kMaxLadderParts]{};
    double fall[kMaxLadderParts]{};
    // Real parts: part k's own addition v = grow u + fall / u also brings
    // loss[k] |v| to the resistance (conductance) and keeps only
    // (1 - shrink[k]) v of the reactance (susceptance). A series part of
    // constant Q: loss 1/Q, shrink 0 (Z = |X|/Q + jX); a shunt one, whose
    // admittance is 1 / (|X|/Q + jX): loss Q/(Q^2 + 1), shrink 1/(Q^2 + 1).
    // Only read when `lossy`; the score is then of the power lost.
    bool lossy = false;
    double loss[kMaxLadderParts]{};
    double shrink[kMaxLadderParts]{};
};

// The coefficients of a part of constant quality factor q (0: ideal), in
// series or in shunt.
void SetPartLoss(LadderCoefficients& ladder, int part, bool shunt, double q);

// The largest |Gamma|^2 against z0 over the points and the sum of all; a
// point whose figure is not a number, or is beyond 1, counts as a full
// reflection (1). For a lossy ladder the figure of a point is the share of
// the power an available generator of z0 offers that does not reach the
// start impedance, 1 - (1 - |Gamma|^2) eta, eta the product of the parts'
// Re ZL / Re(ZL + Zs) (Re YL / Re(YL + Ys) in shunt): its transducer loss
// is -10 log10(1 - figure). Without loss it is |Gamma|^2 again.
struct LadderScore {
    double worst = 0;
    double sum = 0;
};

LadderScore ScoreLadder(const LadderPoints& points, const LadderCoefficients& ladder);

// The same, also writing |Gamma|^2 of every point to gammaSquared (Size()
// values).
LadderScore ScoreLadder(const LadderPoints& points, const LadderCoefficients& ladder,
                        double* gammaSquared);

}  // namespace vantorel
