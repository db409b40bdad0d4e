#include "band/band_summary.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "calc/dissipation.h"
#include "calc/impedance.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

std::string SwrText(double swr) {
    return IsActiveSwr(swr) ? ActiveLoadText(swr) : FormatMask(swr, "###.000");
}

// How far (in |Gamma|, relative to the larger of 1 and the value) the cheap
// |Gamma| may stray from the one the SWR is computed from: both come from
// the same stored values by a handful of roundings, far below this.
constexpr double kGammaSlack = 1e-6;

double Squared(double v) {
    return v * v;
}

// A run of loads within the circle, walked in frequency order, keeping the
// widest (the first of equal ones).
class WidestRun {
  public:
    WidestRun(const double* freqs, const std::vector<size_t>& order, BandSummary& s)
        : freqs_(freqs), order_(order), s_(s) {}

    void Visit(size_t k, bool within) {
        if (within && !inRun_) {
            inRun_ = true;
            first_ = k;
        } else if (!within && inRun_) {
            inRun_ = false;
            Close(k - 1);
        }
    }
    void Finish() {
        if (inRun_) Close(order_.size() - 1);
    }

  private:
    void Close(size_t last) {
        const double low = freqs_[order_[first_]];
        const double high = freqs_[order_[last]];
        if (high - low > widest_) {
            widest_ = high - low;
            s_.bandLowMHz = low;
            s_.bandHighMHz = high;
        }
    }

    const double* freqs_;
    const std::vector<size_t>& order_;
    BandSummary& s_;
    bool inRun_ = false;
    size_t first_ = 0;
    double widest_ = -1;
};

}  // namespace

std::string ActiveLoadText(double swr) {
    // s = (1 + g) / (1 - g) turned round.
    const double gamma = (swr - 1) / (swr + 1);
    const bool close = gamma < 1.005;
    return "|\u0393| " + FormatMask(gamma, close ? "0.0000" : "0.00") + " (active)";
}

void StepSwr(const DataSetStore& store, int set, double z0, double* swr) {
    // In ohms as the table reads them (the loads as they were entered).
    for (size_t i = 0, n = store.PointCount(); i < n; ++i) {
        double r = 0, x = 0;
        store.PointOhms(set, i, z0, r, x);
        swr[i] = ComputeSWR(r, x, z0);
    }
}

BandSummary SummarizeBand(const double* freqs, const double* swr, const std::vector<size_t>& order,
                          double swrCircle) {
    BandSummary s;
    size_t worst = 0, best = 0;
    bool any = false;
    WidestRun run(freqs, order, s);
    for (size_t k = 0; k < order.size(); ++k) {
        const size_t i = order[k];
        const double v = swr[i];
        if (!std::isnan(v)) {
            if (!any || SwrWorse(v, swr[worst])) worst = i;
            if (!any || SwrWorse(swr[best], v)) best = i;
            any = true;
        }
        // A load whose frequency is not a number has no place in the band.
        run.Visit(k, SwrWithin(v, swrCircle) && !std::isnan(freqs[i]));
    }
    run.Finish();
    if (any) {
        s.worstSwr = swr[worst];
        s.bestSwr = swr[best];
        s.bestFreqMHz = freqs[best];
    }
    return s;
}

BandSummary SummarizeStep(const DataSetStore& store, int set, double z0,
                          const std::vector<size_t>& order, double swrCircle,
                          std::vector<double>& scratch) {
    const size_t n = store.PointCount();
    const double* freqs = store.Freqs(set);
    const double* r = store.Resistances(set);
    const double* x = store.Reactances(set);
    std::vector<double>& q = scratch;
    q.resize(n);
    // |Gamma|^2 = ((R - Z0)^2 + X^2) / ((R + Z0)^2 + X^2): one division a
    // point and no branch, so the compiler may do several at once. Taken in
    // ohms like the SWR, so that it overflows where the SWR does and a
    // finite value here means a finite computation there.
    for (size_t i = 0; i < n; ++i) {
        const double ohmsR = z0 * r[i];
        const double ohmsX2 = Squared(z0 * x[i]);
        q[i] = (Squared(ohmsR - z0) + ohmsX2) / (Squared(ohmsR + z0) + ohmsX2);
    }
    double qMax = -1, qMin = HUGE_VAL;
    for (size_t i = 0; i < n; ++i) {
        // Plain comparisons: fmax and fmin are library calls here.
        if (!std::isfinite(q[i])) continue;
        if (q[i] > qMax) qMax = q[i];
        if (q[i] < qMin) qMin = q[i];
    }
    // Loads that may be the worst or the best, and loads surely within or
    // surely outside the circle, by the cheap |Gamma|; a value that is not
    // finite always goes to the exact SWR.
    const double gMax = std::sqrt(qMax), gMin = std::sqrt(qMin);
    const double worstFrom = Squared(std::fmax(gMax - kGammaSlack * std::fmax(1, gMax), 0));
    const double bestUpTo = Squared(gMin + kGammaSlack * std::fmax(1, gMin));
    // A circle below 1 (or not a number) holds no load; an infinite one
    // every |Gamma| up to 1.
    const bool holdsNone = !(swrCircle >= 1);
    const double gCircle = swrCircle == HUGE_VAL ? 1 : (swrCircle - 1) / (swrCircle + 1);
    const double surelyIn =
        !holdsNone && gCircle > kGammaSlack ? Squared(gCircle - kGammaSlack) : -1;
    const double surelyOut = holdsNone ? -1 : Squared(gCircle + kGammaSlack);

    BandSummary s;
    double worstSwr = 0, bestSwr = 0;
    size_t best = 0;
    bool anyWorst = false, anyBest = false, disagree = false;
    WidestRun run(freqs, order, s);
    for (size_t k = 0; k < order.size(); ++k) {
        const size_t i = order[k];
        const double qi = q[i];
        const bool finite = std::isfinite(qi);
        double swr = 0;
        bool exact = false;
        auto swrOf = [&] {
            if (!exact) {
                double ohmsR = 0, ohmsX = 0;
                store.PointOhms(set, i, z0, ohmsR, ohmsX);
                swr = ComputeSWR(ohmsR, ohmsX, z0);
            }
            exact = true;
            // The two computations disagree about this point (which only
            // extreme values could make them do): the cheap ranking cannot be
            // trusted for this step.
            if (finite && std::isnan(swr)) disagree = true;
            return swr;
        };
        if (!finite || qi >= worstFrom) {
            const double v = swrOf();
            if (!std::isnan(v) && (!anyWorst || SwrWorse(v, worstSwr))) {
                worstSwr = v;
                anyWorst = true;
            }
        }
        if (!finite || qi <= bestUpTo) {
            const double v = swrOf();
            if (!std::isnan(v) && (!anyBest || SwrWorse(bestSwr, v))) {
                bestSwr = v;
                best = i;
                anyBest = true;
            }
        }
        bool within;
        if (finite && qi < surelyIn) {
            within = true;
        } else if (finite && qi > surelyOut) {
            within = false;
        } else {
            within = SwrWithin(swrOf(), swrCircle);
        }
        if (disagree) {
            StepSwr(store, set, z0, q.data());
            return SummarizeBand(freqs, q.data(), order, swrCircle);
        }
        run.Visit(k, within && !std::isnan(freqs[i]));
    }
    run.Finish();
    if (anyWorst) s.worstSwr = worstSwr;
    if (anyBest) {
        s.bestSwr = bestSwr;
        s.bestFreqMHz = freqs[best];
    }
    return s;
}

std::vector<BandSummary> ComputeBandSummaries(const DataSetStore& store, double z0,
                                              double swrCircle) {
    std::vector<BandSummary> summaries;
    if (store.SetCount() == 0) return summaries;
    summaries.reserve(store.SetCount());
    const size_t n = store.PointCount();
    // Every set holds the loads' frequencies, so one order serves them all.
    const std::vector<size_t> order = FrequencyOrder(store.Freqs(0), n);
    std::vector<double> scratch;
    for (int set = 0; set <= store.HighestSet(); ++set)
        summaries.push_back(SummarizeStep(store, set, z0, order, swrCircle, scratch));
    return summaries;
}

std::string BandSummaryText(const BandSummary& summary, double swrCircle, bool exact) {
    if (!summary.HasSwr()) return "No loads with an SWR";
    // Exact: the frequencies as the loads hold them, in MHz.
    const auto freq = [exact](double fMHz) {
        return exact ? GeneralNumberText(fMHz) + " MHz" : FrequencyText(fMHz);
    };
    const std::string worst = IsActiveSwr(summary.worstSwr) ? SwrText(summary.worstSwr)
                                                            : "SWR " + SwrText(summary.worstSwr);
    std::string text = "Worst " + worst + ", best " + SwrText(summary.bestSwr) + " at " +
                       freq(summary.bestFreqMHz);
    const std::string circle = GeneralNumberText(swrCircle);
    if (summary.HasBand()) {
        text += "; SWR \u2264 " + circle + " from " + freq(summary.bandLowMHz) + " to " +
                freq(summary.bandHighMHz);
    } else {
        text += "; never within SWR " + circle;
    }
    if (summary.HasLoss())
        text += "; transducer loss up to " + FormatMask(summary.worstLossDb, "##0.00") + " dB";
    return text;
}

void AddTransducerLoss(std::vector<BandSummary>& summaries, const DataSetStore& store,
                       const std::vector<Element>& chain, double z0) {
    if (!ChainCanDissipate(chain)) return;
    const std::vector<double> loss = ChainLossDb(store, chain, z0);
    const size_t n = store.PointCount();
    for (size_t s = 0; s < summaries.size() && n > 0 && (s + 1) * n <= loss.size(); ++s) {
        const double* r = store.Resistances(static_cast<int>(s));
        const double* x = store.Reactances(static_cast<int>(s));
        double worst = BandSummary::kNone;
        for (size_t i = 0; i < n; ++i) {
            const double v = TransducerLossDb(r[i], x[i], z0, loss[s * n + i]);
            if (v == v && !(v <= worst)) worst = v;
        }
        summaries[s].worstLossDb = worst;
    }
}

}  // namespace vantorel
