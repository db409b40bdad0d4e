/*
 * Implements the two-port algebra: chain matrices cascade and convert to and from S in closed
 * form. Z, Y and renormalisation go through a private 2x2 complex matrix with its own product and
 * inverse, and ToS maps the result back into SParameters field order. The remaining functions look
 * into port 2 with port 1 closed, invert that relation, and interpolate measured tables.
 */
#include "calc/two_port.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantorel {

namespace {

struct Matrix2 {
    Complex m11, m12, m21, m22;
};

Matrix2 Multiply(const Matrix2& x, const Matrix2& y) {
    return {x.m11 * y.m11 + x.m12 * y.m21, x.m11 * y.m12 + x.m12 * y.m22,
            x.m21 * y.m11 + x.m22 * y.m21, x.m21 * y.m12 + x.m22 * y.m22};
}

// Closed-form 2x2 inverse; the determinant must be nonzero, and the callers pass Z + r, 1 + rY or
// P + QS.
Matrix2 Inverse(const Matrix2& x) {
    const Complex det = x.m11 * x.m22 - x.m12 * x.m21;
    return {x.m22 / det, -x.m12 / det, -x.m21 / det, x.m11 / det};
}

// SParameters lists s21 before s12, so the fields are reordered to put S12 in row 1 and S21 in row
// 2; ToS undoes this.
Matrix2 FromS(const SParameters& s) {
    return {s.s11, s.s12, s.s21, s.s22};
}

SParameters ToS(const Matrix2& m) {
    return {m.m11, m.m21, m.m12, m.m22};
}

}  // namespace

Abcd Cascade(const Abcd& first, const Abcd& second) {
    return {first.a * second.a + first.b * second.c, first.a * second.b + first.b * second.d,
            first.c * second.a + first.d * second.c, first.c * second.b + first.d * second.d};
}

SParameters SFromAbcd(const Abcd& m, double r) {
    const Complex br = m.b / r;
    const Complex cr = m.c * r;
    const Complex n = m.a + br + cr + m.d;
    return {(m.a + br - cr - m.d) / n, 2.0 / n, 2.0 * (m.a * m.d - m.b * m.c) / n,
            (-m.a + br - cr + m.d) / n};
}

Abcd AbcdFromS(const SParameters& s, double r) {
    const Complex p = s.s12 * s.s21;
    const Complex two21 = 2.0 * s.s21;
    return {((1.0 + s.s11) * (1.0 - s.s22) + p) / two21,
            r * ((1.0 + s.s11) * (1.0 + s.s22) - p) / two21,
            ((1.0 - s.s11) * (1.0 - s.s22) - p) / (two21 * r),
            ((1.0 - s.s11) * (1.0 + s.s22) + p) / two21};
}

SParameters SFromZ(const SParameters& z, double r) {
    const Matrix2 zm = FromS(z);
    const Matrix2 minus{zm.m11 - r, zm.m12, zm.m21, zm.m22 - r};
    const Matrix2 plus{zm.m11 + r, zm.m12, zm.m21, zm.m22 + r};
    return ToS(Multiply(minus, Inverse(plus)));
}

SParameters SFromY(const SParameters& y, double r) {
    const Matrix2 ym = FromS(y);
    const Matrix2 minus{1.0 - r * ym.m11, -r * ym.m12, -r * ym.m21, 1.0 - r * ym.m22};
    const Matrix2 plus{1.0 + r * ym.m11, r * ym.m12, r * ym.m21, 1.0 + r * ym.m22};
    return ToS(Multiply(minus, Inverse(plus)));
}

SParameters Renormalize(const SParameters& s, double r1, double r2, double r) {
    // Already at r on both ports, p = 1 and q = 0 would give S back, so the matrix work is
    // skipped.
    if (r1 == r && r2 == r) return s;
    // Example: ri = 200 and r = 50 give up = 2 and down = 0.5, so p = 1.25 and q = 0.75.
    const auto pq = [r](double ri, double& p, double& q) {
        const double up = std::sqrt(ri / r);
        const double down = std::sqrt(r / ri);
        p = (up + down) / 2;
        q = (up - down) / 2;
    };
    double p1 = 0, q1 = 0, p2 = 0, q2 = 0;
    pq(r1, p1, q1);
    pq(r2, p2, q2);
    const Matrix2 m = FromS(s);
    const Matrix2 numerator{q1 + p1 * m.m11, p1 * m.m12, p2 * m.m21, q2 + p2 * m.m22};
    const Matrix2 denominator{p1 + q1 * m.m11, q1 * m.m12, q2 * m.m21, p2 + q2 * m.m22};
    return ToS(Multiply(numerator, Inverse(denominator)));
}

SParameters Reversed(const SParameters& s) {
    return {s.s22, s.s12, s.s21, s.s11};
}

Complex InputReflection(const SParameters& s, Complex gammaL) {
    return s.s22 + s.s21 * s.s12 * gammaL / (1.0 - s.s11 * gammaL);
}

double PowerThrough(const SParameters& s, Complex gammaL) {
    const double entering = 1 - std::norm(InputReflection(s, gammaL));
    const double reaching = std::norm(s.s12) * (1 - std::norm(gammaL));
    // A NaN input also gives NaN, since a comparison with NaN is false.
    return entering > 0 ? reaching / (std::norm(1.0 - s.s11 * gammaL) * entering)
                        : std::numeric_limits<double>::quiet_NaN();
}

Complex InputImpedance(const SParameters& s, Complex load, double ref) {
    // The load becomes a reflection against ref, passes through the two-port, and is turned back
    // into ohms.
    const Complex gammaIn = InputReflection(s, (load - ref) / (load + ref));
    return ref * (1.0 + gammaIn) / (1.0 - gammaIn);
}

Complex LoadReflectionBehind(const SParameters& s, Complex gammaM) {
    // Solves gammaM = S22 + S21 S12 gL / (1 - S11 gL) for gL, so it undoes InputReflection.
    const Complex e = gammaM - s.s22;
    return e / (s.s21 * s.s12 + s.s11 * e);
}

bool InterpolateS(const TwoPortTable& table, double fMHz, SParameters& out) {
    const std::vector<double>& f = table.freqs;
    // Written as a negated range test so that a NaN frequency is rejected too.
    if (f.empty() || table.s.size() != f.size() || !(fMHz >= f.front() && fMHz <= f.back()))
        return false;
    // The first frequency not below fMHz; an exact hit takes the table's value.
    const size_t hi = static_cast<size_t>(std::lower_bound(f.begin(), f.end(), fMHz) - f.begin());
    // hi == 0 means fMHz equals the first frequency, so lo below never underflows.
    if (f[hi] == fMHz || hi == 0) {
        out = table.s[hi];
        return true;
    }
    const size_t lo = hi - 1;
    // Here f[lo] < fMHz < f[hi], so the span is positive; for example, 10 and 20 MHz at 15 give t
    // = 0.5.
    const double t = (fMHz - f[lo]) / (f[hi] - f[lo]);
    const auto mix = [t](Complex a, Complex b) { return a + t * (b - a); };
    const SParameters& a = table.s[lo];
    const SParameters& b = table.s[hi];
    out = {mix(a.s11, b.s11), mix(a.s21, b.s21), mix(a.s12, b.s12), mix(a.s22, b.s22)};
    return true;
}

}  // namespace vantorel
