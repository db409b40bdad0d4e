#include "band/band_summary.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "calc/impedance.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

bool FreqLess(double a, double b) {
    return !std::isnan(a) && (std::isnan(b) || a < b);
}

std::string SwrText(double swr) {
    return FormatMask(swr, "###.000");
}

}  // namespace

std::vector<size_t> FrequencyOrder(const double* freqs, size_t n) {
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    if (!std::is_sorted(freqs, freqs + n, FreqLess)) {
        std::stable_sort(order.begin(), order.end(),
                         [freqs](size_t a, size_t b) { return FreqLess(freqs[a], freqs[b]); });
    }
    return order;
}

void StepSwr(const DataSetStore& store, int set, double z0, double* swr) {
    const double* r = store.Resistances(set);
    const double* x = store.Reactances(set);
    for (size_t i = 0, n = store.PointCount(); i < n; ++i)
        swr[i] = ComputeSWR(z0 * r[i], z0 * x[i], z0);
}

BandSummary SummarizeBand(const double* freqs, const double* swr, const std::vector<size_t>& order,
                          double swrCircle) {
    BandSummary s;
    size_t worst = 0, best = 0;
    bool any = false;
    // The run being walked, as positions in `order`, and the widest so far.
    bool inRun = false;
    size_t runFirst = 0;
    double widest = -1;
    auto closeRun = [&](size_t last) {
        const double low = freqs[order[runFirst]];
        const double high = freqs[order[last]];
        if (high - low > widest) {
            widest = high - low;
            s.bandLowMHz = low;
            s.bandHighMHz = high;
        }
    };
    for (size_t k = 0; k < order.size(); ++k) {
        const size_t i = order[k];
        const double v = swr[i];
        if (!std::isnan(v)) {
            if (!any || SwrWorse(v, swr[worst])) worst = i;
            if (!any || SwrWorse(swr[best], v)) best = i;
            any = true;
        }
        // A load whose frequency is not a number has no place in the band.
        const bool within = SwrWithin(v, swrCircle) && !std::isnan(freqs[i]);
        if (within && !inRun) {
            inRun = true;
            runFirst = k;
        } else if (!within && inRun) {
            inRun = false;
            closeRun(k - 1);
        }
    }
    if (inRun) closeRun(order.size() - 1);
    if (any) {
        s.worstSwr = swr[worst];
        s.bestSwr = swr[best];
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
    std::vector<double> swr(n);
    for (int set = 0; set <= store.HighestSet(); ++set) {
        StepSwr(store, set, z0, swr.data());
        summaries.push_back(SummarizeBand(store.Freqs(set), swr.data(), order, swrCircle));
    }
    return summaries;
}

std::string BandSummaryText(const BandSummary& summary, double swrCircle) {
    if (!summary.HasSwr()) return "No loads with an SWR";
    std::string text = "Worst SWR " + SwrText(summary.worstSwr) + ", best " +
                       SwrText(summary.bestSwr) + " at " + GeneralNumberText(summary.bestFreqMHz) +
                       " MHz";
    const std::string circle = GeneralNumberText(swrCircle);
    if (summary.HasBand()) {
        text += "; SWR \u2264 " + circle + " from " + GeneralNumberText(summary.bandLowMHz) +
                " to " + GeneralNumberText(summary.bandHighMHz) + " MHz";
    } else {
        text += "; never within SWR " + circle;
    }
    return text;
}

}  // namespace vantorel
