#include "match/band_optimizer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#include "calc/constants.h"
#include "calc/dissipation.h"
#include "calc/evaluation.h"
#include "calc/frequency_order.h"
#include "calc/lumped.h"
#include "calc/transformation_type.h"
#include "calc/vector_state.h"
#include "match/ladder_kernel.h"
#include "match/match_assistant.h"
#include "tune/tuning_step.h"

namespace vantorel {

namespace {

// The points the first searches run over; the exchange rounds add the
// points where the whole band does worse.
constexpr size_t kFirstActivePoints = 64;
constexpr size_t kFirstMeanPoints = 256;

// One ladder shape: `parts` parts; with `line` the first is a z0 line (its
// parameter the electrical length at the centre), the lumped parts follow,
// the first of them in shunt or in series, lumped part j an inductor when
// bit j of `inductors` is set. Part k is parameter k.
struct Shape {
    int parts = 0;
    bool startsShunt = false;
    unsigned inductors = 0;
    int line = 0;                                // 1 with a line or a stub first
    int lead = element_code::kTransmissionLine;  // the kind of that first part
    // Constant Q of the inductors and the capacitors; 0 ideal.
    double qInductors = 0;
    double qCapacitors = 0;

    // Part k is the line or stub, its parameter an electrical length.
    bool IsLine(int k) const { return k < line; }
    bool Stub() const { return line != 0 && lead != element_code::kTransmissionLine; }
    bool Shunt(int k) const { return startsShunt != (((k - line) & 1) != 0); }
    bool Inductor(int k) const { return ((inductors >> (k - line)) & 1U) != 0; }
    // A series inductor or a shunt capacitor grows with frequency.
    bool Grows(int k) const { return Shunt(k) != Inductor(k); }
    int Code(int k) const {
        if (IsLine(k)) return lead;
        if (Shunt(k))
            return Inductor(k) ? element_code::kShuntInductor : element_code::kShuntCapacitor;
        return Inductor(k) ? element_code::kSeriesInductor : element_code::kSeriesCapacitor;
    }
};

using Params = std::array<double, kMaxLadderParts>;

struct Context {
    const BandOptimizeRequest* request = nullptr;
    LadderPoints all;           // every load in the bands, in frequency order
    std::vector<size_t> first;  // indices into `all` of the first active set
    double z0 = 50;
    double fcMHz = 1;
    double wc = 1;  // rad/s at the centre
    // log of the normalised size of a series and a shunt part to start from
    double seedSeries = 0;
    double seedShunt = 0;
    // The load nearest the centre, normalised.
    double centreR = 1;
    double centreX = 0;
    std::stop_token stop;
};

// The normalised size p of a part (|X| / z0 of a series part, |B| z0 of a
// shunt part, at the centre) and its value in the editor's units.
double PartValue(const Shape& s, int k, double p, const Context& c) {
    const bool shunt = s.Shunt(k);
    if (s.Inductor(k)) {
        return shunt ? c.z0 / (p * c.wc * kHenriesPerMicrohenry)
                     : p * c.z0 / (c.wc * kHenriesPerMicrohenry);
    }
    return shunt ? p / (c.z0 * c.wc * kFaradsPerPicofarad)
                 : 1 / (c.wc * kFaradsPerPicofarad * p * c.z0);
}

double PartSize(const Shape& s, int k, double value, const Context& c) {
    const bool shunt = s.Shunt(k);
    if (s.Inductor(k)) {
        return shunt ? c.z0 / (value * c.wc * kHenriesPerMicrohenry)
                     : value * c.wc * kHenriesPerMicrohenry / c.z0;
    }
    return shunt ? value * c.z0 * c.wc * kFaradsPerPicofarad
                 : 1 / (c.wc * kFaradsPerPicofarad * value * c.z0);
}

LadderCoefficients Coefficients(const Shape& s, const double* logSizes) {
    LadderCoefficients l;
    l.parts = s.parts - s.line;
    l.startsShunt = s.startsShunt;
    if (s.Stub()) {
        l.stubTheta = logSizes[0];
        l.stubShorted = s.lead == element_code::kShortedStub;
    } else if (s.line != 0) {
        l.lineTheta = logSizes[0];
    }
    for (int k = s.line; k < s.parts; ++k) {
        const double p = std::exp(logSizes[k]);
        const auto j = static_cast<size_t>(k - s.line);
        if (s.Grows(k)) {
            l.grow[j] = p;
        } else {
            l.fall[j] = -p;
        }
        SetPartLoss(l, static_cast<int>(j), s.Shunt(k),
                    s.Inductor(k) ? s.qInductors : s.qCapacitors);
    }
    return l;
}

// The shortest and longest line, in radians at the centre: beyond half a
// wavelength a line repeats itself.
constexpr double kShortestLineRadians = 0.01;
constexpr double kLongestLineRadians = kPi;

// The bounds of log p for lumped part k, of the electrical length for a line.
void Bounds(const Shape& s, int k, const Context& c, double& lo, double& hi) {
    if (s.IsLine(k)) {
        lo = kShortestLineRadians;
        hi = kLongestLineRadians;
        return;
    }
    const double small = kLeastPartReactanceOhms / c.z0;
    const double large = kMostPartReactanceOhms / c.z0;
    if (s.Shunt(k)) {
        lo = -std::log(large);
        hi = -std::log(small);
    } else {
        lo = std::log(small);
        hi = std::log(large);
    }
}

// The radical inverse of i in `base`: a Halton coordinate in [0, 1).
double Halton(unsigned i, unsigned base) {
    double f = 1;
    double r = 0;
    while (i > 0) {
        f /= base;
        r += f * (i % base);
        i /= base;
    }
    return r;
}

struct Candidate {
    Params x{};
    double f = INFINITY;
};

// What the search minimises over `points`: the worst |Gamma|^2, or the mean
// of -ln(1 - |Gamma|^2) (the mismatch loss in nepers, a positive multiple
// of the dB figure). `g2` is room for the points' |Gamma|^2.
double Objective(BandObjective objective, const LadderPoints& points,
                 const LadderCoefficients& ladder, std::vector<double>& g2) {
    if (objective == BandObjective::kWorstSwr) {
        const LadderScore s = ScoreLadder(points, ladder);
        return s.worst == s.worst ? s.worst : INFINITY;
    }
    const size_t n = points.Size();
    if (n == 0) return INFINITY;
    g2.resize(n);
    ScoreLadder(points, ladder, g2.data());
    // One logarithm per block of 16: each 1 - |Gamma|^2 below 1 is at least
    // 2^-53, so a product of 16 stays far above the smallest double.
    double sum = 0;
    for (size_t i = 0; i < n;) {
        double product = 1;
        for (const size_t end = std::min(n, i + 16); i < end; ++i) {
            const double v = g2[i];
            if (!(v < 1)) return INFINITY;  // a full reflection, or not a number
            product *= 1 - v;
        }
        sum -= std::log(product);
    }
    return sum / static_cast<double>(n);
}

// Minimises the worst |Gamma|^2 over `points` by Nelder-Mead in log sizes,
// kept within the bounds; restarts with smaller simplices so a kink of the
// minimax surface does not stop it early.
class Simplex {
  public:
    // The parts whose bit is set in `fixed` keep their values.
    Simplex(const Shape& shape, const LadderPoints& points, const Params& lo, const Params& hi,
            const std::stop_token& stop, BandObjective objective, unsigned fixed = 0)
        : shape_(shape), points_(points), lo_(lo), hi_(hi), stop_(stop), objective_(objective) {
        for (size_t k = 0; k < static_cast<size_t>(shape.parts); ++k) {
            if (((fixed >> k) & 1U) == 0) free_[free_count_++] = k;
        }
    }

    double Value(Params& x) const {
        for (size_t j = 0; j < free_count_; ++j) {
            const size_t k = free_[j];
            x[k] = std::clamp(x[k], lo_[k], hi_[k]);
        }
        return Objective(objective_, points_, Coefficients(shape_, x.data()), g2_);
    }

    Candidate Run(Candidate start, double step, int maxEvaluations) const {
        const size_t m = free_count_;
        std::array<Candidate, kMaxLadderParts + 1> v;
        v[0] = start;
        v[0].f = Value(v[0].x);
        if (m == 0) return v[0];
        for (size_t j = 0; j < m; ++j) {
            const size_t k = free_[j];
            v[j + 1] = start;
            const double up = start.x[k] + step;
            v[j + 1].x[k] = up <= hi_[k] ? up : start.x[k] - step;
            v[j + 1].f = Value(v[j + 1].x);
        }
        int evaluations = static_cast<int>(m) + 1;
        // Fixed coordinates are the same in every vertex, so blending all
        // of them keeps them.
        auto blend = [](const Params& a, const Params& b, double t) {
            Params r{};
            for (size_t k = 0; k < r.size(); ++k) r[k] = a[k] + t * (b[k] - a[k]);
            return r;
        };
        auto byValue = [](const Candidate& a, const Candidate& b) { return a.f < b.f; };
        while (evaluations < maxEvaluations && !stop_.stop_requested()) {
            std::stable_sort(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(m + 1), byValue);
            double size = 0;
            for (size_t i = 1; i <= m; ++i) {
                for (size_t j = 0; j < m; ++j)
                    size = std::max(size, std::fabs(v[i].x[free_[j]] - v[0].x[free_[j]]));
            }
            if (size < 1e-9 || (v[m].f - v[0].f <= 1e-15 * v[0].f && size < 1e-6)) break;
            Params centroid = v[0].x;
            for (size_t j = 0; j < m; ++j) {
                const size_t k = free_[j];
                double sum = 0;
                for (size_t i = 0; i < m; ++i) sum += v[i].x[k];
                centroid[k] = sum / static_cast<double>(m);
            }
            Candidate& worst = v[m];
            Candidate r{blend(centroid, worst.x, -1), 0};
            r.f = Value(r.x);
            ++evaluations;
            if (r.f < v[0].f) {
                Candidate e{blend(centroid, worst.x, -2), 0};
                e.f = Value(e.x);
                ++evaluations;
                worst = e.f < r.f ? e : r;
            } else if (r.f < v[m - 1].f) {
                worst = r;
            } else {
                const bool outside = r.f < worst.f;
                Candidate c{blend(centroid, outside ? r.x : worst.x, 0.5), 0};
                c.f = Value(c.x);
                ++evaluations;
                if (c.f < std::min(r.f, worst.f)) {
                    worst = c;
                } else {
                    for (size_t i = 1; i <= m; ++i) {
                        v[i].x = blend(v[0].x, v[i].x, 0.5);
                        v[i].f = Value(v[i].x);
                    }
                    evaluations += static_cast<int>(m);
                }
            }
        }
        return *std::min_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(m + 1),
                                 byValue);
    }

    // Runs again from the best so far with smaller and smaller simplices.
    Candidate Refine(Candidate start, double step, double finest = 0.008) const {
        Candidate best = start;
        const int budget = 150 + 80 * static_cast<int>(free_count_);
        for (double s : {step, 0.2, 0.04, 0.008}) {
            if (s > step || s < finest) continue;
            const Candidate c = Run(best, s, budget);
            if (c.f <= best.f) best = c;
        }
        return best;
    }

  private:
    const Shape& shape_;
    const LadderPoints& points_;
    const Params& lo_;
    const Params& hi_;
    const std::stop_token& stop_;
    BandObjective objective_;
    mutable std::vector<double> g2_;
    std::array<size_t, kMaxLadderParts> free_{};
    size_t free_count_ = 0;
};

LadderPoints Gather(const LadderPoints& all, const std::vector<size_t>& indices) {
    LadderPoints p;
    for (size_t i : indices) p.AddFrom(all, i);
    return p;
}

// Adds to `active` the full set's local peaks of |Gamma|^2 that rise above
// `level`, highest first, at most eight; false when there is none.
bool AddPeaks(const std::vector<double>& g2, double level, std::vector<size_t>& active) {
    std::vector<size_t> peaks;
    const size_t n = g2.size();
    for (size_t i = 0; i < n; ++i) {
        const double v = g2[i] == g2[i] ? g2[i] : INFINITY;
        if (!(v > level)) continue;
        const bool left = i == 0 || !(g2[i - 1] > v);
        const bool right = i + 1 == n || !(g2[i + 1] > v);
        if (left && right) peaks.push_back(i);
    }
    std::stable_sort(peaks.begin(), peaks.end(), [&](size_t a, size_t b) { return g2[a] > g2[b]; });
    bool added = false;
    for (size_t k = 0; k < peaks.size() && k < 8; ++k) {
        if (std::find(active.begin(), active.end(), peaks[k]) != active.end()) continue;
        active.push_back(peaks[k]);
        added = true;
    }
    std::sort(active.begin(), active.end());
    return added;
}

// The ladders whose parts before the last two are those of `base` and whose
// last two parts match the centre load to z0 exactly at the centre: both
// roots, where the parts' kinds allow them and they are real parts. On a
// narrow band the best ladders lie close to these.
void AddCentreMatches(const Shape& shape, const Context& c, const Params& lo, const Params& hi,
                      const Candidate& base, const Simplex& score, std::vector<Candidate>& out) {
    const int n = shape.parts;
    if (n - shape.line < 2) return;
    // The centre load (as impedance, or admittance for a shunt first part)
    // through the parts before the last two, at u = 1.
    double a = c.centreR;
    double b = c.centreX;
    if (shape.Stub()) {
        // Through the stub's susceptance and back to an impedance.
        const double t = std::tan(base.x[0]);
        const double d = a * a + b * b;
        const double g = a / d;
        const double s = -b / d + (shape.lead == element_code::kShortedStub ? -1 / t : t);
        const double e = g * g + s * s;
        a = g / e;
        b = -s / e;
    } else if (shape.line != 0) {
        const double t = std::tan(base.x[0]);
        const double re = 1 - b * t;
        const double im = a * t;
        const double q = 1 / (re * re + im * im);
        const double r = (a * re + (b + t) * im) * q;
        b = ((b + t) * re - a * im) * q;
        a = r;
    }
    if (shape.startsShunt) {
        const double d = a * a + b * b;
        a = a / d;
        b = -b / d;
    }
    for (int k = shape.line; k + 2 < n; ++k) {
        const double p = std::exp(base.x[static_cast<size_t>(k)]);
        b += shape.Grows(k) ? p : -p;
        const double d = a * a + b * b;
        a = a / d;
        b = -b / d;
    }
    // Part n-2 brings the imaginary part to c' with Re 1/(a + jc') = 1, so
    // c'^2 = a (1 - a); part n-1 then cancels what is left, c' / a.
    if (!(a > 0 && a <= 1)) return;
    const double root = std::sqrt(a * (1 - a));
    const auto k1 = static_cast<size_t>(n - 2);
    const auto k2 = static_cast<size_t>(n - 1);
    for (double turned : {root, -root}) {
        const double s1 = turned - b;
        const double s2 = turned / a;
        if ((s1 > 0) != shape.Grows(n - 2) || (s2 > 0) != shape.Grows(n - 1)) continue;
        if (s1 == 0 || s2 == 0) continue;
        Candidate m = base;
        m.x[k1] = std::log(std::fabs(s1));
        m.x[k2] = std::log(std::fabs(s2));
        if (m.x[k1] < lo[k1] || m.x[k1] > hi[k1] || m.x[k2] < lo[k2] || m.x[k2] > hi[k2]) continue;
        m.f = score.Value(m.x);
        out.push_back(m);
    }
}

// The continuous search of one shape: a global sampling of the box, the
// best few starts refined, then exchange rounds against the whole band.
struct ShapeOptimum {
    Candidate best;
    std::vector<size_t> active;
    std::vector<Candidate> others;  // further local optima, best first
};

// The electrical length of a stub that cancels the centre load's
// susceptance, in (0, pi).
double StubSeed(const Shape& shape, const Context& c) {
    const double d = c.centreR * c.centreR + c.centreX * c.centreX;
    const double wanted = d > 0 ? c.centreX / d : 0;  // minus the load's susceptance
    double theta = shape.lead == element_code::kShortedStub
                       ? (wanted != 0 ? std::atan(-1 / wanted) : kPi / 2)
                       : std::atan(wanted);
    if (theta <= 0) theta += kPi;
    return theta;
}

ShapeOptimum SearchShape(const Shape& shape, const Context& c, Params& lo, Params& hi) {
    const int n = shape.parts;
    const auto un = static_cast<size_t>(n);
    for (int k = 0; k < n; ++k)
        Bounds(shape, k, c, lo[static_cast<size_t>(k)], hi[static_cast<size_t>(k)]);
    ShapeOptimum out;
    out.active = c.first;
    LadderPoints active = Gather(c.all, out.active);
    const BandObjective objective = c.request->objective;
    const Simplex first(shape, active, lo, hi, c.stop, objective);

    // Global sampling: starts taken from the centre impedance, then a Halton
    // sequence over the whole box of real parts.
    static constexpr unsigned kPrimes[kMaxLadderParts] = {2, 3, 5, 7, 11, 13};
    static constexpr int kSamples[kMaxLadderParts + 1] = {0, 160, 500, 1200, 2400, 3600, 4800};
    std::vector<Candidate> samples;
    Candidate seed;
    for (size_t k = 0; k < un; ++k) {
        const int part = static_cast<int>(k);
        seed.x[k] = shape.IsLine(part)
                        ? std::clamp(shape.Stub() ? StubSeed(shape, c) : kPi / 2, lo[k], hi[k])
                        : std::clamp(shape.Shunt(part) ? c.seedShunt : c.seedSeries, lo[k], hi[k]);
    }
    seed.f = first.Value(seed.x);
    samples.push_back(seed);
    // Ladders that match the centre exactly, the parts before the last two
    // sampled over their box.
    static constexpr int kCentreSamples[kMaxLadderParts + 1] = {0, 0, 1, 300, 900, 1800, 2400};
    for (int i = 0; i < kCentreSamples[n]; ++i) {
        if ((i & 63) == 0 && c.stop.stop_requested()) return out;
        Candidate base;
        for (size_t k = 0; k + 2 < un; ++k)
            base.x[k] = lo[k] + Halton(static_cast<unsigned>(i + 1), kPrimes[k]) * (hi[k] - lo[k]);
        AddCentreMatches(shape, c, lo, hi, base, first, samples);
    }
    for (int i = 1; i <= kSamples[n]; ++i) {
        if ((i & 63) == 0 && c.stop.stop_requested()) return out;
        Candidate s;
        for (size_t k = 0; k < un; ++k)
            s.x[k] = lo[k] + Halton(static_cast<unsigned>(i), kPrimes[k]) * (hi[k] - lo[k]);
        s.f = first.Value(s.x);
        samples.push_back(s);
    }
    std::stable_sort(samples.begin(), samples.end(),
                     [](const Candidate& a, const Candidate& b) { return a.f < b.f; });
    // The best few that are not near one another.
    std::vector<Candidate> starts;
    for (const Candidate& s : samples) {
        bool near = false;
        for (const Candidate& t : starts) {
            double d = 0;
            for (size_t k = 0; k < un; ++k) d = std::max(d, std::fabs(s.x[k] - t.x[k]));
            near = near || d < 0.7;
        }
        if (!near) starts.push_back(s);
        if (starts.size() == 6) break;
    }
    std::vector<Candidate> refined;
    for (const Candidate& s : starts) {
        if (c.stop.stop_requested()) return out;
        refined.push_back(first.Refine(s, 0.5));
    }
    std::stable_sort(refined.begin(), refined.end(),
                     [](const Candidate& a, const Candidate& b) { return a.f < b.f; });

    // Exchange rounds: the full band's peaks join the active set until the
    // active set's worst is the band's worst. A mean over the first points,
    // evenly spread over the band, stands for the mean over all of them (a
    // refinement over every point cost ten times the search and gained
    // nothing a table shows).
    std::vector<double> g2(c.all.Size());
    const Simplex whole(shape, c.all, lo, hi, c.stop, objective);
    for (size_t which = 0; which < refined.size() && which < 2; ++which) {
        Candidate x = refined[which];
        std::vector<size_t> indices = c.first;
        for (int round = 0;
             round < 6 && objective == BandObjective::kWorstSwr && !c.stop.stop_requested();
             ++round) {
            const LadderScore full = ScoreLadder(c.all, Coefficients(shape, x.x.data()), g2.data());
            if (!(full.worst > x.f * (1 + 1e-9))) break;
            if (!AddPeaks(g2, x.f, indices)) break;
            active = Gather(c.all, indices);
            const Simplex next(shape, active, lo, hi, c.stop, objective);
            x.f = next.Value(x.x);
            x = next.Refine(x, 0.2);
        }
        x.f = whole.Value(x.x);
        if (which == 0 || x.f < out.best.f) {
            if (which != 0) out.others.push_back(out.best);
            out.best = x;
            out.active = indices;
        } else {
            out.others.push_back(x);
        }
    }
    return out;
}

// True when a value of part k keeps its reactance at the centre within the
// bounds of real parts (to the rounding of the conversion).
bool WithinBounds(const Shape& s, int k, double value, const Context& c) {
    double lo = 0;
    double hi = 0;
    Bounds(s, k, c, lo, hi);
    const double x = std::log(PartSize(s, k, value, c));
    return x >= lo - 1e-9 && x <= hi + 1e-9;
}

// The standard values of one part near the continuous value: two below and
// two above, and the value itself when it is standard, as far as they are
// real parts; at a bound, the nearest standard value inside.
std::vector<double> NearbyStandardValues(const Shape& s, int k, double value, ESeries series,
                                         const Context& c) {
    std::vector<double> near;
    const double below = NeighbourInSeries(value, series, false);
    const double above = NeighbourInSeries(value, series, true);
    near.push_back(NeighbourInSeries(below, series, false));
    near.push_back(below);
    if (IsSeriesValue(value, series)) near.push_back(value);
    near.push_back(above);
    near.push_back(NeighbourInSeries(above, series, true));
    std::vector<double> values;
    for (double v : near) {
        if (WithinBounds(s, k, v, c)) values.push_back(v);
    }
    for (bool up : {true, false}) {
        double v = value;
        for (int step = 0; step < 200 && values.empty(); ++step) {
            v = NeighbourInSeries(v, series, up);
            if (WithinBounds(s, k, v, c)) values.push_back(v);
        }
    }
    if (values.empty()) values.push_back(SnapToSeries(value, series));
    return values;
}

struct DiscretePick {
    std::array<double, kMaxLadderParts> values{};
    double f = INFINITY;
};

double ScoreValues(const Shape& shape, const Context& c, const LadderPoints& points,
                   const std::array<double, kMaxLadderParts>& values) {
    Params x{};
    for (int k = 0; k < shape.parts; ++k) {
        const auto uk = static_cast<size_t>(k);
        x[uk] = shape.IsLine(k) ? values[uk] : std::log(PartSize(shape, k, values[uk], c));
    }
    // One buffer per thread: no allocation per candidate.
    thread_local std::vector<double> g2;
    return Objective(c.request->objective, points, Coefficients(shape, x.data()), g2);
}

// Standard values around the continuous optimum, found two ways over the
// active points: every combination of nearby values, and a beam search that
// fixes one part after the other to the standard value below or above and
// lets the parts not yet fixed follow continuously (on a narrow band one
// part's step of a series is far more than the others can absorb where
// they stay put). The best few are checked over the whole band, and the
// best of those moved one standard step at a time while that helps.
DiscretePick SearchStandard(const Shape& shape, const Context& c, const ShapeOptimum& optimum,
                            ESeries series, const Params& lo, const Params& hi) {
    const auto un = static_cast<size_t>(shape.parts);
    const LadderPoints active = Gather(c.all, optimum.active);
    std::vector<DiscretePick> picks;
    std::vector<Candidate> starts{optimum.best};
    if (!optimum.others.empty()) starts.push_back(optimum.others.front());
    for (const Candidate& start : starts) {
        std::array<std::vector<double>, kMaxLadderParts> choices;
        for (size_t k = 0; k < un; ++k) {
            const int part = static_cast<int>(k);
            if (shape.IsLine(part)) {
                choices[k] = {start.x[k]};  // a line keeps its length
                continue;
            }
            const double v = PartValue(shape, part, std::exp(start.x[k]), c);
            choices[k] = NearbyStandardValues(shape, part, v, series, c);
        }
        std::array<size_t, kMaxLadderParts> at{};
        while (true) {
            if (c.stop.stop_requested()) return {};
            DiscretePick p;
            for (size_t k = 0; k < un; ++k) p.values[k] = choices[k][at[k]];
            p.f = ScoreValues(shape, c, active, p.values);
            picks.push_back(p);
            size_t k = 0;
            while (k < un && ++at[k] == choices[k].size()) at[k++] = 0;
            if (k == un) break;
        }
    }

    struct Partial {
        Candidate x;
        DiscretePick pick;
    };
    constexpr size_t kBeam = 4;
    std::vector<Partial> beam;
    beam.reserve(starts.size());
    for (const Candidate& start : starts) beam.push_back({start, {}});
    const auto lineBits = static_cast<unsigned>((1U << shape.line) - 1);
    for (size_t k = 0; k < un; ++k) {
        // A line's length follows the parts as they are fixed.
        if (shape.IsLine(static_cast<int>(k))) continue;
        std::vector<Partial> next;
        const auto fixed = static_cast<unsigned>((2U << k) - 1) & ~lineBits;
        const Simplex rest(shape, active, lo, hi, c.stop, c.request->objective, fixed);
        for (const Partial& partial : beam) {
            const double v = PartValue(shape, static_cast<int>(k), std::exp(partial.x.x[k]), c);
            std::vector<double> near;
            for (bool up : {false, true}) {
                const double w = NeighbourInSeries(v, series, up);
                if (WithinBounds(shape, static_cast<int>(k), w, c)) near.push_back(w);
            }
            if (IsSeriesValue(v, series)) near.push_back(v);
            if (near.empty()) near = NearbyStandardValues(shape, static_cast<int>(k), v, series, c);
            for (double w : near) {
                if (c.stop.stop_requested()) return {};
                Partial q = partial;
                q.pick.values[k] = w;
                q.x.x[k] = std::log(PartSize(shape, static_cast<int>(k), w, c));
                q.x.f = rest.Value(q.x.x);
                if (k + 1 < un) q.x = rest.Refine(q.x, 0.2, 0.04);
                next.push_back(q);
            }
        }
        std::stable_sort(next.begin(), next.end(),
                         [](const Partial& a, const Partial& b) { return a.x.f < b.x.f; });
        if (next.size() > kBeam) next.resize(kBeam);
        beam = std::move(next);
    }
    for (const Partial& p : beam) {
        DiscretePick pick = p.pick;
        for (int k = 0; k < shape.line; ++k) {
            const auto uk = static_cast<size_t>(k);
            pick.values[uk] = p.x.x[uk];
        }
        pick.f = ScoreValues(shape, c, active, pick.values);
        picks.push_back(pick);
    }

    std::stable_sort(picks.begin(), picks.end(),
                     [](const DiscretePick& a, const DiscretePick& b) { return a.f < b.f; });
    DiscretePick best;
    for (size_t i = 0; i < picks.size() && i < 6; ++i) {
        DiscretePick p = picks[i];
        p.f = ScoreValues(shape, c, c.all, p.values);
        if (p.f < best.f) best = p;
    }
    for (int pass = 0; pass < 20 && !c.stop.stop_requested(); ++pass) {
        bool moved = false;
        for (size_t k = static_cast<size_t>(shape.line); k < un; ++k) {
            for (bool up : {false, true}) {
                DiscretePick p = best;
                p.values[k] = NeighbourInSeries(best.values[k], series, up);
                if (!WithinBounds(shape, static_cast<int>(k), p.values[k], c)) continue;
                p.f = ScoreValues(shape, c, c.all, p.values);
                if (p.f < best.f) {
                    best = p;
                    moved = true;
                }
            }
        }
        if (!moved) break;
    }
    return best;
}

// The elements; a line's parameter, its electrical length at the centre,
// becomes a z0 line of that many free-space metres. Values keep the six
// significant digits a tuned value keeps (a standard value is unchanged),
// so that the list and the files show "0.0878184", not seventeen digits;
// the figures reported are those of the rounded network.
Network MakeNetwork(const Shape& shape, const std::array<double, kMaxLadderParts>& values,
                    const Context& c) {
    Network network;
    for (int k = 0; k < shape.parts; ++k) {
        const double v = values[static_cast<size_t>(k)];
        if (shape.IsLine(k)) {
            network.emplace_back(
                shape.Code(k), c.z0,
                RoundToDigits(v / (2 * kPi) * kWavelengthTimesMHz / c.fcMHz, kTunedDigits));
        } else {
            network.emplace_back(shape.Code(k), RoundToDigits(v, kTunedDigits), 0);
            network.back().loss.q = shape.Inductor(k) ? shape.qInductors : shape.qCapacitors;
        }
    }
    return network;
}

// The worst transducer loss over the loads in the bands of `network` added
// to the start step, dB, by the document's own evaluation (EvaluateStep and
// its efficiency, as the loss column has it).
double WorstInBandLossDb(const Network& network, const BandOptimizeRequest& q) {
    const DataSetStore& store = *q.store;
    const size_t n = store.PointCount();
    const double* freqs = store.Freqs(q.startStep);
    std::vector<double> r(store.Resistances(q.startStep), store.Resistances(q.startStep) + n);
    std::vector<double> x(store.Reactances(q.startStep), store.Reactances(q.startStep) + n);
    std::vector<double> nextR(n), nextX(n), eta(n), through(n, 1.0);
    for (const Element& e : network) {
        EvaluateStepEfficiency(e, q.z0, freqs, r.data(), x.data(), eta.data(), n);
        EvaluateStep(e, q.z0, freqs, r.data(), x.data(), nextR.data(), nextX.data(), n);
        for (size_t i = 0; i < n; ++i) through[i] *= eta[i];
        r.swap(nextR);
        x.swap(nextX);
    }
    double worst = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!InBands(freqs[i], q.bands)) continue;
        const double loss = TransducerLossDb(r[i], x[i], q.z0, -10 * std::log10(through[i]));
        // A figure that is not a number counts as everything lost.
        worst = std::max(worst, loss == loss ? loss : INFINITY);
    }
    return worst;
}

// What one shape yields: the exact ladder, then one per series.
struct ShapeOutcome {
    std::vector<BandSolution> solutions;
};

BandSolution Evaluate(const Network& network, const Context& c, int parts) {
    BandSolution s;
    s.parts = parts;
    s.elements = network;
    std::vector<double> scratch;
    const BandOptimizeRequest& q = *c.request;
    EvaluateNetworkSwr(network, *q.store, q.startStep, q.z0, s.swr, scratch);
    ComputeBandSolutionFigures(s, q.store->Freqs(q.startStep), q.bands);
    if (q.RealParts()) s.worstLossDb = WorstInBandLossDb(network, q);
    return s;
}

ShapeOutcome RunShape(const Shape& shape, const Context& c) {
    ShapeOutcome outcome;
    Params lo{}, hi{};
    const ShapeOptimum optimum = SearchShape(shape, c, lo, hi);
    if (c.stop.stop_requested()) return outcome;
    std::array<double, kMaxLadderParts> exact{};
    for (int k = 0; k < shape.parts; ++k) {
        const auto uk = static_cast<size_t>(k);
        exact[uk] = shape.IsLine(k) ? optimum.best.x[uk]
                                    : PartValue(shape, k, std::exp(optimum.best.x[uk]), c);
    }
    const std::string family = shape.Stub() ? "stub" : shape.line != 0 ? "line" : "ladder";
    BandSolution s = Evaluate(MakeNetwork(shape, exact, c), c, shape.parts);
    s.family = family;
    outcome.solutions.push_back(std::move(s));
    for (ESeries series : c.request->series) {
        const DiscretePick pick = SearchStandard(shape, c, optimum, series, lo, hi);
        if (c.stop.stop_requested()) return outcome;
        BandSolution t = Evaluate(MakeNetwork(shape, pick.values, c), c, shape.parts);
        t.family = family + "_" + std::string(ESeriesName(series));
        t.snapped = true;
        t.series = series;
        outcome.solutions.push_back(std::move(t));
    }
    return outcome;
}

// Ranks solutions: worst SWR, then mean |Gamma|^2, then fewer parts; or
// mean mismatch loss, then worst SWR, then fewer parts; with real parts the
// worst transducer loss before all.
bool Better(const BandSolution& a, const BandSolution& b, const BandOptimizeRequest& q) {
    if (q.RealParts() && a.worstLossDb != b.worstLossDb) return a.worstLossDb < b.worstLossDb;
    const BandObjective objective = q.objective;
    if (objective == BandObjective::kMeanMismatchLoss &&
        a.meanMismatchLossDb != b.meanMismatchLossDb)
        return a.meanMismatchLossDb < b.meanMismatchLossDb;
    if (a.worstSwr != b.worstSwr) return a.worstSwr < b.worstSwr;
    if (a.meanGammaSquared != b.meanGammaSquared) return a.meanGammaSquared < b.meanGammaSquared;
    return a.parts < b.parts;
}

}  // namespace

void ComputeBandSolutionFigures(BandSolution& s, const double* freqs,
                                const std::vector<FrequencyBand>& bands) {
    double worst = 1;
    double sum = 0;
    double loss = 0;
    size_t count = 0;
    for (size_t i = 0; i < s.swr.size(); ++i) {
        if (!InBands(freqs[i], bands)) continue;
        const double v = s.swr[i] >= 1 && std::isfinite(s.swr[i]) ? s.swr[i] : INFINITY;
        worst = std::max(worst, v);
        const double g = std::isfinite(v) ? (v - 1) / (v + 1) : 1;
        sum += g * g;
        // -10 log10(1 - |Gamma|^2); 4 SWR / (SWR + 1)^2 is 1 - |Gamma|^2
        // without the cancellation near a match.
        loss += std::isfinite(v) ? -10 * std::log10(4 * v / ((v + 1) * (v + 1))) : INFINITY;
        ++count;
    }
    s.worstSwr = count == 0 ? INFINITY : worst;
    s.worstGamma = std::isfinite(s.worstSwr) ? (s.worstSwr - 1) / (s.worstSwr + 1) : 1;
    s.meanGammaSquared = count == 0 ? 1 : sum / static_cast<double>(count);
    s.meanMismatchLossDb = count == 0 ? INFINITY : loss / static_cast<double>(count);
}

std::string BandRequestProblem(const BandOptimizeRequest& q) {
    if (q.store == nullptr || q.startStep < 0 || q.startStep > q.store->HighestSet())
        return "there is no step " + std::to_string(q.startStep);
    if (q.maxParts < 1 || q.maxParts > kMostBandParts)
        return "the number of parts must be 1 to " + std::to_string(kMostBandParts);
    if (q.bands.empty()) return "no band given";
    if (!q.lumped && !q.lines && !q.stubs) return "no family of networks asked for";
    for (const FrequencyBand& b : q.bands) {
        if (!(b.lowMHz < b.highMHz) || !std::isfinite(b.lowMHz) || !std::isfinite(b.highMHz))
            return "a band's low edge must be below its high edge";
        if (!(b.lowMHz > 0)) return "a band must lie above 0 MHz";
    }
    if (!(q.z0 > 0) || !std::isfinite(q.z0)) return "Z0 must be a positive number";
    if (!(q.qInductors >= 0 && std::isfinite(q.qInductors) && q.qCapacitors >= 0 &&
          std::isfinite(q.qCapacitors)))
        return "a quality factor must be a number of 0 (ideal) or more";
    const double* f = q.store->Freqs(q.startStep);
    const double* r = q.store->Resistances(q.startStep);
    const double* x = q.store->Reactances(q.startStep);
    for (size_t i = 0; i < q.store->PointCount(); ++i) {
        if (InBands(f[i], q.bands) && std::isfinite(r[i]) && std::isfinite(x[i])) return {};
    }
    return "no loads in the band";
}

std::string BandSolutionName(const BandSolution& s) {
    std::string name = std::to_string(s.parts) + "-part ";
    name += s.family.rfind("line", 0) == 0   ? "line ladder"
            : s.family.rfind("stub", 0) == 0 ? "stub ladder"
                                             : "ladder";
    if (s.snapped) name += " (" + std::string(ESeriesName(s.series)) + ")";
    return name;
}

BandOptimizeResult OptimizeBand(const BandOptimizeRequest& q, const BandProgress& progress,
                                std::stop_token stop) {
    ClearUpperVectorState();
    BandOptimizeResult result;
    result.error = BandRequestProblem(q);
    if (!result.error.empty()) return result;

    Context c;
    c.request = &q;
    c.stop = stop;
    c.z0 = q.z0;
    result.bandLowMHz = INFINITY;
    result.bandHighMHz = -INFINITY;
    for (const FrequencyBand& b : q.bands) {
        result.bandLowMHz = std::min(result.bandLowMHz, b.lowMHz);
        result.bandHighMHz = std::max(result.bandHighMHz, b.highMHz);
    }
    c.fcMHz = std::sqrt(result.bandLowMHz * result.bandHighMHz);
    c.wc = AngularFrequency(c.fcMHz);

    const DataSetStore& store = *q.store;
    const double* f = store.Freqs(q.startStep);
    const double* r = store.Resistances(q.startStep);
    const double* x = store.Reactances(q.startStep);
    double nearest = INFINITY;
    double centreMagnitude = 1;
    for (size_t i : FrequencyOrder(f, store.PointCount())) {
        if (!InBands(f[i], q.bands) || !std::isfinite(r[i]) || !std::isfinite(x[i])) continue;
        c.all.Add(f[i] / c.fcMHz, r[i], x[i]);
        const double d = std::fabs(std::log(f[i] / c.fcMHz));
        if (d < nearest) {
            nearest = d;
            centreMagnitude = std::hypot(r[i], x[i]);
            c.centreR = r[i];
            c.centreX = x[i];
        }
    }
    result.loadsInBand = c.all.Size();
    // The centre impedance sets the start: parts of about the geometric mean
    // of its size and z0.
    if (!(centreMagnitude > 0) || !std::isfinite(centreMagnitude)) centreMagnitude = 1;
    c.seedSeries = 0.5 * std::log(centreMagnitude);
    c.seedShunt = -c.seedSeries;
    const size_t n = c.all.Size();
    // A mean needs more points than a worst to be told apart; it is refined
    // over every point at the end.
    const size_t firstPoints =
        q.objective == BandObjective::kMeanMismatchLoss ? kFirstMeanPoints : kFirstActivePoints;
    if (n <= firstPoints) {
        for (size_t i = 0; i < n; ++i) c.first.push_back(i);
    } else {
        for (size_t k = 0; k < firstPoints; ++k) c.first.push_back(k * (n - 1) / (firstPoints - 1));
    }

    // Every shape, the largest first so the threads finish together.
    std::vector<Shape> shapes;
    for (int parts = q.maxParts; parts >= 1; --parts) {
        for (int line = q.lumped ? 0 : 1; line <= (q.lines ? 1 : 0); ++line) {
            const int lumped = parts - line;
            for (int start = 0; start < (lumped > 0 ? 2 : 1); ++start) {
                for (unsigned kinds = 0; kinds < (1U << lumped); ++kinds)
                    shapes.push_back({parts, start == 1, kinds, line});
            }
        }
        // A shunt stub, open or shorted, then a ladder starting in series.
        if (q.stubs) {
            for (int lead : {element_code::kOpenStub, element_code::kShortedStub}) {
                for (unsigned kinds = 0; kinds < (1U << (parts - 1)); ++kinds)
                    shapes.push_back({parts, false, kinds, 1, lead});
            }
        }
    }
    for (Shape& shape : shapes) {
        shape.qInductors = q.qInductors;
        shape.qCapacitors = q.qCapacitors;
    }
    const int total = static_cast<int>(shapes.size());
    std::vector<ShapeOutcome> outcomes(shapes.size());
    std::atomic<size_t> next{0};
    std::atomic<int> done{0};
    auto work = [&](bool reports) {
        ClearUpperVectorState();
        while (!stop.stop_requested()) {
            const size_t i = next.fetch_add(1);
            if (i >= shapes.size()) break;
            outcomes[i] = RunShape(shapes[i], c);
            const int finished = done.fetch_add(1) + 1;
            if (reports && progress) progress(finished, total);
        }
    };
    int threads = q.threads > 0 ? q.threads : static_cast<int>(std::thread::hardware_concurrency());
    threads = std::clamp(threads, 1, total);
    {
        std::vector<std::jthread> helpers;
        for (int t = 1; t < threads; ++t) helpers.emplace_back(work, false);
        work(true);
    }
    if (stop.stop_requested()) {
        result.cancelled = true;
        return result;
    }
    if (progress) progress(total, total);

    // The best shape for every family and part count, the families in the
    // order ladder, ladder_E.., line, line_E.., stub, stub_E...
    std::vector<std::string> families;
    for (const char* kind : {"ladder", "line", "stub"}) {
        const std::string k = kind;
        if (k == "line" ? !q.lines : k == "stub" ? !q.stubs : !q.lumped) continue;
        families.emplace_back(kind);
        for (ESeries series : q.series)
            families.push_back(std::string(kind) + "_" + std::string(ESeriesName(series)));
    }
    for (const std::string& family : families) {
        for (int parts = 1; parts <= q.maxParts; ++parts) {
            const BandSolution* best = nullptr;
            for (size_t i = 0; i < shapes.size(); ++i) {
                if (shapes[i].parts != parts) continue;
                for (const BandSolution& s : outcomes[i].solutions) {
                    if (s.family == family && (best == nullptr || Better(s, *best, q))) best = &s;
                }
            }
            if (best != nullptr) result.solutions.push_back(*best);
        }
    }
    std::stable_sort(
        result.solutions.begin(), result.solutions.end(),
        [&q](const BandSolution& a, const BandSolution& b) { return Better(a, b, q); });
    return result;
}

}  // namespace vantorel

namespace vantorel {

void RankByWorstLoss(BandOptimizeResult& result, const BandOptimizeRequest& q, double qInductors,
                     double qCapacitors) {
    if (q.store == nullptr || q.startStep < 0 || q.startStep > q.store->HighestSet()) return;
    for (BandSolution& s : result.solutions) {
        for (Element& e : s.elements) {
            const std::optional<TransformationType> kind = e.Kind();
            if (!kind || !IsLumpedTransformationType(*kind)) continue;
            const bool inductor = *kind == TransformationType::kSeriesInductor ||
                                  *kind == TransformationType::kShuntInductor;
            e.loss = {};
            e.loss.q = inductor ? qInductors : qCapacitors;
        }
        s.worstLossDb = WorstInBandLossDb(s.elements, q);
    }
    std::stable_sort(
        result.solutions.begin(), result.solutions.end(),
        [](const BandSolution& a, const BandSolution& b) { return a.worstLossDb < b.worstLossDb; });
}

}  // namespace vantorel
