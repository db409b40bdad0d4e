#include "band/tolerance.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <limits>
#include <thread>

#include "calc/real_line.h"
#include "calc/step_budget.h"
#include "calc/tline.h"

namespace vantorel {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// |Gamma| histograms of the spread (of the SWR and of the transducer loss):
// bins of 1/1000 of |Gamma| (fewer for very many loads, so that the
// histograms of all threads take at most kMostSpreadBytes), and one more
// for a full reflection and for figures that are not numbers.
constexpr size_t kFinestSpreadSteps = 1000;
constexpr size_t kCoarsestSpreadSteps = 100;
constexpr size_t kMostSpreadBytes = size_t{64} << 20;
// Draws a thread takes at a time: large enough to keep the threads apart,
// small enough for a prompt cancel and a smooth progress.
constexpr int kChunk = 64;

// One element as the draw loop applies it, everything normalised to z0. A
// series or shunt element adds factor * (a + jb) per point to the
// impedance or the admittance; a line maps through zl and t = tanh(gamma l)
// per point; a transformer divides by its ratio.
enum class OpKind { kSeries, kShunt, kLine, kRatio, kTwoPort };

struct Op {
    OpKind kind = OpKind::kSeries;
    int part = -1;         // index of the drawn part, -1 for a fixed element
    bool inverse = false;  // the addition scales with 1 / value (C in series, L in shunt)
    std::vector<double> a, b;
    double zl = 1;
    double ratio = 1;
    // Whether it burns power: a resistive part in a, or a line's loss.
    bool dissipates = false;
    std::vector<double> alphaL;  // a lossy line's matched loss per point, nepers
    // A measured two-port: its S per point (as it sits in the chain) against
    // its reference normalised to z0, and whether the point is in its table.
    std::vector<SParameters> s;
    std::vector<char> known;
    double reference = 1;
};

// splitmix64's finaliser: a good 64-bit mix of a counter.
uint64_t Mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

// Uniform in [0, 1) for part j of draw k: a counter, not a sequence, so no
// draw depends on which thread made the ones before it.
double Uniform(uint64_t seed, uint64_t k, uint64_t j) {
    const uint64_t x = Mix(Mix(seed + 0x9e3779b97f4a7c15ULL) ^ (k * 0xd1b54a32d192ed03ULL) ^
                           (j * 0x8cb92ba72f3d8dd7ULL + 0x632be59bd9b4e019ULL));
    return static_cast<double>(x >> 11) * 0x1.0p-53;
}

bool IsDrawn(const Element& e) {
    const std::optional<TransformationType> kind = e.Kind();
    return kind && IsLumpedTransformationType(*kind);
}

struct Compiled {
    std::vector<Op> ops;
    int parts = 0;
    std::vector<double> nominal;  // value of every drawn part
    std::vector<double> r0, x0;   // the points' loads, normalised
    std::vector<char> inBand;
};

Compiled Compile(const ToleranceRequest& q, const std::vector<size_t>& points) {
    Compiled c;
    const size_t n = points.size();
    for (const size_t i : points) {
        c.r0.push_back(q.loads.resistances[i] / q.z0);
        c.x0.push_back(q.loads.reactances[i] / q.z0);
        const double f = q.loads.freqs[i];
        c.inBand.push_back(f >= q.bandLowMHz && f <= q.bandHighMHz ? 1 : 0);
    }
    for (int s = 0; s < q.steps; ++s) {
        const Element& e = q.chain[static_cast<size_t>(s)];
        if (e.IsTwoPort()) {
            Op op;
            op.kind = OpKind::kTwoPort;
            op.reference = (e.twoPort ? e.twoPort->referenceOhms : 0) / q.z0;
            op.s.resize(n);
            op.known.resize(n);
            for (size_t p = 0; p < n; ++p)
                op.known[p] = TwoPortSAt(e, q.loads.freqs[points[p]], op.s[p]) ? 1 : 0;
            c.ops.push_back(std::move(op));
            continue;
        }
        const std::optional<TransformationType> kind = e.Kind();
        if (!kind) continue;  // passes the points through
        Op op;
        if (*kind == TransformationType::kIdealTransformer) {
            op.kind = OpKind::kRatio;
            op.ratio = 1 / e.value;
            c.ops.push_back(std::move(op));
            continue;
        }
        op.a.resize(n);
        op.b.resize(n);
        if (*kind == TransformationType::kTransmissionLine) {
            op.kind = OpKind::kLine;
            op.zl = e.value / q.z0;
            for (size_t p = 0; p < n; ++p) {
                const double f = q.loads.freqs[points[p]];
                const std::complex<double> t =
                    e.line.IsIdeal()
                        ? std::complex<double>(0, std::tan(ElectricalLength(e.value2, f)))
                        : std::tanh(PropagationTimesLength(e.line, e.value2, f));
                op.a[p] = t.real();
                op.b[p] = t.imag();
            }
            if (!e.line.IsIdeal()) {
                op.alphaL.resize(n);
                for (size_t p = 0; p < n; ++p)
                    op.alphaL[p] =
                        PropagationTimesLength(e.line, e.value2, q.loads.freqs[points[p]]).real();
                op.dissipates = std::any_of(op.alphaL.begin(), op.alphaL.end(),
                                            [](double v) { return v != 0; });
            }
            c.ops.push_back(std::move(op));
            continue;
        }
        if (IsDrawn(e)) {
            op.part = c.parts++;
            c.nominal.push_back(e.value);
            op.inverse = *kind == TransformationType::kSeriesCapacitor ||
                         *kind == TransformationType::kShuntInductor;
        }
        for (size_t p = 0; p < n; ++p) {
            const std::optional<ElementAddition> add = ElementAdds(e, q.loads.freqs[points[p]]);
            if (!add) continue;
            op.kind =
                add->placement == ElementPlacement::kSeries ? OpKind::kSeries : OpKind::kShunt;
            const std::complex<double> v =
                op.kind == OpKind::kSeries ? add->value / q.z0 : add->value * q.z0;
            op.a[p] = v.real();
            op.b[p] = v.imag();
        }
        op.dissipates = std::any_of(op.a.begin(), op.a.end(), [](double v) { return v != 0; });
        c.ops.push_back(std::move(op));
    }
    return c;
}

// |Gamma|^2 against z0 of normalised r + jx; a figure that is not a number
// counts as a full reflection.
double GammaSquared(double r, double x) {
    const double g2 = ((r - 1) * (r - 1) + x * x) / ((r + 1) * (r + 1) + x * x);
    return g2 == g2 ? g2 : 1.0;
}

double SwrOfGammaSquared(double g2) {
    if (!(g2 < 1)) return kInf;
    const double g = std::sqrt(g2);
    return (1 + g) / (1 - g);
}

// One thread's buffers.
struct Worker {
    std::vector<double> r, x;
    std::vector<double> eta;  // with the spread: the power reaching the loads
    std::vector<double> factor;
    std::vector<uint32_t> histogram;      // points x (steps + 1), with the spread
    std::vector<uint32_t> lossHistogram;  // the same for the transducer loss
    size_t steps = kFinestSpreadSteps;
};

// The bin of |Gamma| g (a full reflection and what is no number in the last).
size_t BinOf(double g, size_t steps) {
    return g < 1 ? std::min(static_cast<size_t>(g * static_cast<double>(steps)), steps - 1) : steps;
}

// The worst in-band |Gamma|^2 of draw k.
double EvaluateDraw(const Compiled& c, const ToleranceRequest& q, uint64_t k, Worker& w) {
    const size_t n = c.r0.size();
    const double spread = q.tolPercent / 100;
    for (int j = 0; j < c.parts; ++j) {
        const double s = 1 + spread * (2 * Uniform(q.seed, k, static_cast<uint64_t>(j)) - 1);
        w.factor[static_cast<size_t>(j)] = s;
    }
    double* __restrict__ r = w.r.data();
    double* __restrict__ x = w.x.data();
    double* __restrict__ eta = w.eta.data();
    std::copy(c.r0.begin(), c.r0.end(), r);
    std::copy(c.x0.begin(), c.x0.end(), x);
    if (q.spread) std::fill(w.eta.begin(), w.eta.end(), 1.0);
    for (const Op& op : c.ops) {
        const double* __restrict__ a = op.a.data();
        const double* __restrict__ b = op.b.data();
        double f = 1;
        if (op.part >= 0) {
            f = w.factor[static_cast<size_t>(op.part)];
            if (op.inverse) f = 1 / f;
        }
        // eta = Re ZL / Re(ZL + Zs), Re YL / Re(YL + Ys), or the line's
        // (1 - |G|^2) / (e^(2 a l) - |G|^2 e^(-2 a l)): only while a spread
        // is asked and the element burns power.
        const bool burns = q.spread && op.dissipates;
        switch (op.kind) {
            case OpKind::kSeries:
                if (burns)
                    for (size_t i = 0; i < n; ++i) eta[i] *= r[i] / (r[i] + f * a[i]);
                for (size_t i = 0; i < n; ++i) {
                    r[i] += f * a[i];
                    x[i] += f * b[i];
                }
                break;
            case OpKind::kShunt:
                for (size_t i = 0; i < n; ++i) {
                    const double d = 1 / (r[i] * r[i] + x[i] * x[i]);
                    const double g = r[i] * d + f * a[i];
                    const double bb = -x[i] * d + f * b[i];
                    if (burns) eta[i] *= r[i] * d / g;
                    const double e = 1 / (g * g + bb * bb);
                    r[i] = g * e;
                    x[i] = -bb * e;
                }
                break;
            case OpKind::kRatio:
                for (size_t i = 0; i < n; ++i) {
                    r[i] *= op.ratio;
                    x[i] *= op.ratio;
                }
                break;
            case OpKind::kTwoPort: {
                // As the chain's evaluation and its loss column: no value
                // outside the table.
                const double ref = op.reference;
                for (size_t i = 0; i < n; ++i) {
                    if (!op.known[i]) {
                        r[i] = x[i] = std::numeric_limits<double>::quiet_NaN();
                        continue;
                    }
                    const SParameters& sp = op.s[i];
                    const std::complex<double> z(r[i], x[i]);
                    if (q.spread) eta[i] *= PowerThrough(sp, (z - ref) / (z + ref));
                    const std::complex<double> out = InputImpedance(sp, z, ref);
                    r[i] = out.real();
                    x[i] = out.imag();
                }
                break;
            }
            case OpKind::kLine: {
                const double zl = op.zl;
                for (size_t i = 0; i < n; ++i) {
                    const std::complex<double> z(r[i], x[i]);
                    if (burns && op.alphaL[i] != 0) {
                        const double g2 = std::norm((z - zl) / (z + zl));
                        const double al = op.alphaL[i];
                        eta[i] *= (1 - g2) / (std::exp(2 * al) - g2 * std::exp(-2 * al));
                    }
                    const std::complex<double> t(a[i], b[i]);
                    const std::complex<double> out = zl * (z + zl * t) / (zl + z * t);
                    r[i] = out.real();
                    x[i] = out.imag();
                }
                break;
            }
        }
    }
    double worst = 0;
    for (size_t i = 0; i < n; ++i) {
        const double g2 = GammaSquared(r[i], x[i]);
        if (c.inBand[i]) worst = std::max(worst, g2);
        if (q.spread) {
            const size_t steps = w.steps;
            ++w.histogram[i * (steps + 1) + BinOf(std::sqrt(std::min(g2, 1.0)), steps)];
            // The power delivered, as the |Gamma| of a lossless network that
            // delivers as much; a gain (a two-port's) counts as no loss.
            const double delivered = std::min((1 - g2) * eta[i], 1.0);
            const double lost =
                delivered == delivered ? std::sqrt(std::max(1 - delivered, 0.0)) : 1.0;
            ++w.lossHistogram[i * (steps + 1) + BinOf(lost, steps)];
        }
    }
    return worst;
}

// The |Gamma| at percentile p of one load's histogram: the middle of the
// bin that holds it; 1 for the last bin.
double HistogramPercentile(const uint32_t* bins, size_t steps, uint64_t total, double p) {
    const double want = p * static_cast<double>(total);
    uint64_t seen = 0;
    for (size_t b = 0; b <= steps; ++b) {
        seen += bins[b];
        if (static_cast<double>(seen) >= want && seen > 0) {
            if (b == steps) return 1;
            return (static_cast<double>(b) + 0.5) / static_cast<double>(steps);
        }
    }
    return 1;
}

double SwrOfGamma(double g) {
    return g < 1 ? (1 + g) / (1 - g) : kInf;
}

// -10 log10(1 - g^2): the loss of a reflection g.
double LossDbOfGamma(double g) {
    return g < 1 ? -10 * std::log10(1 - g * g) : kInf;
}

}  // namespace

std::string ToleranceRequestProblem(const ToleranceRequest& q) {
    if (!(std::isfinite(q.bandLowMHz) && std::isfinite(q.bandHighMHz) && q.bandLowMHz > 0 &&
          q.bandLowMHz < q.bandHighMHz))
        return "the band must run from a low frequency above 0 to a higher one";
    if (!(std::isfinite(q.tolPercent) && q.tolPercent >= 0 && q.tolPercent < 100))
        return "the tolerance must be a percentage from 0 to below 100";
    if (q.samples < 1 || q.samples > kMostToleranceSamples)
        return "the number of samples must lie from 1 to " + std::to_string(kMostToleranceSamples);
    if (q.steps < 0 || static_cast<size_t>(q.steps) > q.chain.size())
        return "step " + std::to_string(q.steps) + " is beyond the last step " +
               std::to_string(q.chain.size());
    if (!(q.limitSwr >= 1)) return "the SWR limit must be a number of 1 or more";
    size_t inBand = 0;
    for (const double f : q.loads.freqs)
        if (f >= q.bandLowMHz && f <= q.bandHighMHz) ++inBand;
    if (inBand == 0) return "no load lies in the band";
    return {};
}

double SortedPercentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return std::numeric_limits<double>::quiet_NaN();
    const double at = p * static_cast<double>(sorted.size() - 1);
    const size_t below = static_cast<size_t>(std::floor(at));
    const size_t above = std::min(below + 1, sorted.size() - 1);
    const double lo = sorted[below], hi = sorted[above];
    if (lo == hi || std::isinf(hi)) return at == static_cast<double>(below) ? lo : hi;
    return lo + (hi - lo) * (at - static_cast<double>(below));
}

ToleranceResult RunTolerance(const ToleranceRequest& q, const ToleranceProgress& progress,
                             std::stop_token stop) {
    ToleranceResult result;
    result.error = ToleranceRequestProblem(q);
    if (!result.error.empty()) return result;

    // Only the loads in the band matter, unless every load's spread is asked.
    std::vector<size_t> points;
    for (size_t i = 0; i < q.loads.size(); ++i) {
        const double f = q.loads.freqs[i];
        const bool inBand = f >= q.bandLowMHz && f <= q.bandHighMHz;
        if (inBand) ++result.loadsInBand;
        if (inBand || q.spread) points.push_back(i);
    }
    const Compiled c = Compile(q, points);
    const size_t n = points.size();
    const int total = q.samples;
    std::vector<double> worstG2(static_cast<size_t>(total));
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::atomic<bool> cancelled{false};

    int threads = q.threads > 0 ? q.threads : static_cast<int>(std::thread::hardware_concurrency());
    threads = std::clamp(threads, 1, std::max(1, (total + kChunk - 1) / kChunk));
    std::vector<Worker> workers(static_cast<size_t>(threads));
    // The threads' histograms and their sum, two of each.
    const size_t fit =
        kMostSpreadBytes / (2 * sizeof(uint32_t) * std::max<size_t>(n, 1) * (workers.size() + 1));
    const size_t spreadSteps =
        std::clamp(fit > 0 ? fit - 1 : 0, kCoarsestSpreadSteps, kFinestSpreadSteps);
    for (Worker& w : workers) {
        w.steps = spreadSteps;
        w.r.resize(n);
        w.x.resize(n);
        w.factor.resize(static_cast<size_t>(c.parts));
        if (q.spread) {
            w.eta.resize(n);
            w.histogram.assign(n * (spreadSteps + 1), 0);
            w.lossHistogram.assign(n * (spreadSteps + 1), 0);
        }
    }
    auto work = [&](Worker& w, bool reports) {
        for (;;) {
            if (stop.stop_requested()) {
                cancelled = true;
                return;
            }
            const int first = next.fetch_add(kChunk);
            if (first >= total) return;
            const int last = std::min(total, first + kChunk);
            for (int k = first; k < last; ++k)
                worstG2[static_cast<size_t>(k)] = EvaluateDraw(c, q, static_cast<uint64_t>(k), w);
            const int now = done.fetch_add(last - first) + (last - first);
            if (reports && progress) progress(now, total);
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (int t = 1; t < threads; ++t)
            helpers.emplace_back([&, t] { work(workers[static_cast<size_t>(t)], false); });
        work(workers[0], true);
    }
    if (cancelled || stop.stop_requested()) {
        result.cancelled = true;
        return result;
    }
    if (progress) progress(total, total);

    result.samples = total;
    result.worstSwr.resize(worstG2.size());
    int pass = 0;
    for (size_t k = 0; k < worstG2.size(); ++k) {
        result.worstSwr[k] = SwrOfGammaSquared(worstG2[k]);
        pass += result.worstSwr[k] <= q.limitSwr ? 1 : 0;
    }
    result.yield = static_cast<double>(pass) / total;
    std::vector<double> sorted = result.worstSwr;
    std::sort(sorted.begin(), sorted.end());
    result.worstSwrP50 = SortedPercentile(sorted, 0.5);
    result.worstSwrP95 = SortedPercentile(sorted, 0.95);
    result.worstSwrMax = sorted.back();

    if (q.spread) {
        const size_t size = n * (spreadSteps + 1);
        std::vector<uint32_t> sum(size, 0), lossSum(size, 0);
        for (const Worker& w : workers) {
            for (size_t i = 0; i < size; ++i) {
                sum[i] += w.histogram[i];
                lossSum[i] += w.lossHistogram[i];
            }
        }
        const double none = std::numeric_limits<double>::quiet_NaN();
        result.spreadLow.assign(q.loads.size(), none);
        result.spreadHigh = result.spreadLow;
        result.spreadLossLowDb = result.spreadLow;
        result.spreadLossHighDb = result.spreadLow;
        const auto all = static_cast<uint64_t>(total);
        for (size_t p = 0; p < n; ++p) {
            const uint32_t* bins = sum.data() + p * (spreadSteps + 1);
            const uint32_t* lossBins = lossSum.data() + p * (spreadSteps + 1);
            const size_t i = points[p];
            result.spreadLow[i] = SwrOfGamma(HistogramPercentile(bins, spreadSteps, all, 0.05));
            result.spreadHigh[i] = SwrOfGamma(HistogramPercentile(bins, spreadSteps, all, 0.95));
            result.spreadLossLowDb[i] =
                LossDbOfGamma(HistogramPercentile(lossBins, spreadSteps, all, 0.05));
            result.spreadLossHighDb[i] =
                LossDbOfGamma(HistogramPercentile(lossBins, spreadSteps, all, 0.95));
        }
    }
    return result;
}

}  // namespace vantorel
