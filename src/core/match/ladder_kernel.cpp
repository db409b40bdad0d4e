#include "match/ladder_kernel.h"

#include <algorithm>
#include <cmath>

namespace vantorel {

void LadderPoints::Clear() {
    u.clear();
    invU.clear();
    zr.clear();
    zx.clear();
    yr.clear();
    yx.clear();
}

void LadderPoints::Add(double uRatio, double r, double x) {
    u.push_back(uRatio);
    invU.push_back(1 / uRatio);
    zr.push_back(r);
    zx.push_back(x);
    const double d = r * r + x * x;
    yr.push_back(r / d);
    yx.push_back(-x / d);
}

void LadderPoints::AddFrom(const LadderPoints& other, size_t i) {
    u.push_back(other.u[i]);
    invU.push_back(other.invU[i]);
    zr.push_back(other.zr[i]);
    zx.push_back(other.zx[i]);
    yr.push_back(other.yr[i]);
    yx.push_back(other.yx[i]);
}

namespace {

// Points are taken in blocks so |Gamma|^2 lands in a small buffer on the
// stack: the arithmetic loop then has no reduction in it and runs several
// points per instruction, and the reduction after it is cheap.
constexpr size_t kBlock = 256;

// One block of points through N parts. Between parts the point is inverted
// (impedance <-> admittance), one division per part; |Gamma| is the same
// computed from either, so the last part needs no inversion.
template <int N>
void ScoreBlock(const double* __restrict__ u, const double* __restrict__ invU,
                const double* __restrict__ r0, const double* __restrict__ x0, size_t m,
                const double* __restrict__ grow, const double* __restrict__ fall,
                double* __restrict__ out) {
    constexpr auto kParts = static_cast<size_t>(N);
    double g[kParts];
    double f[kParts];
    for (size_t k = 0; k < kParts; ++k) {
        g[k] = grow[k];
        f[k] = fall[k];
    }
    for (size_t i = 0; i < m; ++i) {
        double r = r0[i];
        double x = x0[i];
        const double ui = u[i];
        const double vi = invU[i];
        for (size_t k = 0; k < kParts; ++k) {
            x += g[k] * ui + f[k] * vi;
            if (k + 1 < kParts) {
                const double d = 1 / (r * r + x * x);
                r = r * d;
                x = -x * d;
            }
        }
        // |(z - 1) / (z + 1)|^2, equally |(1 - y) / (1 + y)|^2.
        const double a = r - 1;
        const double b = r + 1;
        const double x2 = x * x;
        out[i] = (a * a + x2) / (b * b + x2);
    }
}

// The same for parts with loss: each part's addition also has a real part,
// and the share of the power it lets through is kept per point.
template <int N>
void ScoreLossyBlock(const double* __restrict__ u, const double* __restrict__ invU,
                     const double* __restrict__ r0, const double* __restrict__ x0, size_t m,
                     const LadderCoefficients& ladder, double* __restrict__ out) {
    constexpr auto kParts = static_cast<size_t>(N);
    double gx[kParts], fx[kParts], gr[kParts], fr[kParts];
    for (size_t k = 0; k < kParts; ++k) {
        const double keep = 1 - ladder.shrink[k];
        gx[k] = ladder.grow[k] * keep;
        fx[k] = ladder.fall[k] * keep;
        // |v| = grow u - fall / u: one of them is 0, fall is never positive.
        gr[k] = ladder.loss[k] * ladder.grow[k];
        fr[k] = -ladder.loss[k] * ladder.fall[k];
    }
    for (size_t i = 0; i < m; ++i) {
        double r = r0[i];
        double x = x0[i];
        double eta = 1;
        const double ui = u[i];
        const double vi = invU[i];
        for (size_t k = 0; k < kParts; ++k) {
            const double dr = gr[k] * ui + fr[k] * vi;
            eta *= r / (r + dr);
            r += dr;
            x += gx[k] * ui + fx[k] * vi;
            if (k + 1 < kParts) {
                const double d = 1 / (r * r + x * x);
                r = r * d;
                x = -x * d;
            }
        }
        // 1 - |Gamma|^2 = 4 r / ((r + 1)^2 + x^2), from z or y alike.
        const double b = r + 1;
        out[i] = 1 - eta * (4 * r / (b * b + x * x));
    }
}

using LossyBlockFunction = void (*)(const double*, const double*, const double*, const double*,
                                    size_t, const LadderCoefficients&, double*);

LossyBlockFunction LossyBlockFor(int parts) {
    switch (parts) {
        case 1:
            return ScoreLossyBlock<1>;
        case 2:
            return ScoreLossyBlock<2>;
        case 3:
            return ScoreLossyBlock<3>;
        case 4:
            return ScoreLossyBlock<4>;
        case 5:
            return ScoreLossyBlock<5>;
        default:
            return ScoreLossyBlock<6>;
    }
}

using BlockFunction = void (*)(const double*, const double*, const double*, const double*, size_t,
                               const double*, const double*, double*);

BlockFunction BlockFor(int parts) {
    switch (parts) {
        case 1:
            return ScoreBlock<1>;
        case 2:
            return ScoreBlock<2>;
        case 3:
            return ScoreBlock<3>;
        case 4:
            return ScoreBlock<4>;
        case 5:
            return ScoreBlock<5>;
        default:
            return ScoreBlock<6>;
    }
}

// The worst and the sum of a block; four lanes side by side keep the
// comparisons and additions independent, so they run two at a time.
void Reduce(const double* g2, size_t m, double& worst, double& sum) {
    double w[4] = {worst, worst, worst, worst};
    double s[4] = {0, 0, 0, 0};
    size_t i = 0;
    for (; i + 4 <= m; i += 4) {
        for (size_t j = 0; j < 4; ++j) {
            // At most 1: a full reflection, or none at all (NaN), is as bad
            // as it gets; the comparison maps NaN to 1.
            const double v = g2[i + j] < 1.0 ? g2[i + j] : 1.0;
            w[j] = v > w[j] ? v : w[j];
            s[j] += v;
        }
    }
    for (; i < m; ++i) {
        const double v = g2[i] < 1.0 ? g2[i] : 1.0;
        w[0] = v > w[0] ? v : w[0];
        s[0] += v;
    }
    const double w01 = w[0] > w[1] ? w[0] : w[1];
    const double w23 = w[2] > w[3] ? w[2] : w[3];
    worst = w01 > w23 ? w01 : w23;
    sum += (s[0] + s[1]) + (s[2] + s[3]);
}

// The points of a block through a z0 line of electrical length theta * u:
// z' = (z + j t) / (1 + j z t), t = tan(theta u); as admittances when the
// first part is in shunt.
void LineBlock(const double* u, const double* r0, const double* x0, size_t m, double theta,
               bool admittance, double* outR, double* outX) {
    for (size_t i = 0; i < m; ++i) {
        const double t = std::tan(theta * u[i]);
        const double a = r0[i];
        const double b = x0[i] + t;
        const double c = 1 - x0[i] * t;
        const double d = r0[i] * t;
        const double q = 1 / (c * c + d * d);
        double r = (a * c + b * d) * q;
        double x = (b * c - a * d) * q;
        if (admittance) {
            const double e = 1 / (r * r + x * x);
            r = r * e;
            x = -x * e;
        }
        outR[i] = r;
        outX[i] = x;
    }
}

// The admittances of a block with a shunt stub of z0 across them, of
// electrical length theta * u: b = tan(theta u) open, -cot(theta u)
// shorted; as impedances unless the next part is in shunt.
void StubBlock(const double* u, const double* g0, const double* b0, size_t m, double theta,
               bool shorted, bool admittance, double* outR, double* outX) {
    for (size_t i = 0; i < m; ++i) {
        const double t = std::tan(theta * u[i]);
        double r = g0[i];
        double x = b0[i] + (shorted ? -1 / t : t);
        if (!admittance) {
            const double e = 1 / (r * r + x * x);
            r = r * e;
            x = -x * e;
        }
        outR[i] = r;
        outX[i] = x;
    }
}

LadderScore Score(const LadderPoints& p, const LadderCoefficients& ladder, double* all) {
    LadderScore score;
    const size_t n = p.Size();
    if (n == 0) return score;
    const int parts = std::clamp(ladder.parts, 0, kMaxLadderParts);
    const bool line = ladder.lineTheta > 0;
    const bool stub = !line && ladder.stubTheta > 0;
    const bool admittances = stub || (ladder.startsShunt && !line);
    const double* r0 = admittances ? p.yr.data() : p.zr.data();
    const double* x0 = admittances ? p.yx.data() : p.zx.data();
    alignas(32) double block[kBlock];
    alignas(32) double lineR[kBlock];
    alignas(32) double lineX[kBlock];
    const BlockFunction run = parts > 0 && !ladder.lossy ? BlockFor(parts) : nullptr;
    const LossyBlockFunction runLossy = parts > 0 && ladder.lossy ? LossyBlockFor(parts) : nullptr;
    for (size_t start = 0; start < n; start += kBlock) {
        const size_t m = std::min(kBlock, n - start);
        double* out = all ? all + start : block;
        const double* r = r0 + start;
        const double* x = x0 + start;
        if (line) {
            LineBlock(p.u.data() + start, r, x, m, ladder.lineTheta,
                      ladder.startsShunt && parts > 0, lineR, lineX);
            r = lineR;
            x = lineX;
        } else if (stub) {
            StubBlock(p.u.data() + start, r, x, m, ladder.stubTheta, ladder.stubShorted,
                      ladder.startsShunt && parts > 0, lineR, lineX);
            r = lineR;
            x = lineX;
        }
        if (run != nullptr) {
            run(p.u.data() + start, p.invU.data() + start, r, x, m, ladder.grow, ladder.fall, out);
        } else if (runLossy != nullptr) {
            runLossy(p.u.data() + start, p.invU.data() + start, r, x, m, ladder, out);
        } else {
            for (size_t i = 0; i < m; ++i) {
                const double a = r[i] - 1;
                const double b = r[i] + 1;
                const double x2 = x[i] * x[i];
                out[i] = (a * a + x2) / (b * b + x2);
            }
        }
        Reduce(out, m, score.worst, score.sum);
    }
    return score;
}

}  // namespace

void SetPartLoss(LadderCoefficients& ladder, int part, bool shunt, double q) {
    if (part < 0 || part >= kMaxLadderParts) return;
    const auto k = static_cast<size_t>(part);
    if (!(q > 0)) {
        ladder.loss[k] = 0;
        ladder.shrink[k] = 0;
        return;
    }
    ladder.lossy = true;
    ladder.loss[k] = shunt ? q / (q * q + 1) : 1 / q;
    ladder.shrink[k] = shunt ? 1 / (q * q + 1) : 0;
}

LadderScore ScoreLadder(const LadderPoints& points, const LadderCoefficients& ladder) {
    return Score(points, ladder, nullptr);
}

LadderScore ScoreLadder(const LadderPoints& points, const LadderCoefficients& ladder,
                        double* gammaSquared) {
    return Score(points, ladder, gammaSquared);
}

}  // namespace vantorel
