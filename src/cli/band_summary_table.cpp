#include "band_summary_table.h"

#include <cmath>
#include <string>

#include "band/band_summary.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

// NaN stands for "none" in a summary: an empty field.
std::string Field(double v) {
    return std::isnan(v) ? std::string() : GeneralNumberText(v);
}

// A load with |Gamma| > 1 has no SWR (the formula gives a negative number,
// which would rank below every real SWR): its cell says "inf", worse than
// any finite SWR, so worst_swr >= best_swr holds as numbers too.
std::string SwrField(double swr) {
    return IsActiveSwr(swr) ? GeneralNumberText(INFINITY) : Field(swr);
}

}  // namespace

void WriteBandSummaryTable(const Document& doc, int first, int last, std::ostream& out) {
    out << "step,worst_swr,best_swr,best_freq_mhz,band_low_mhz,band_high_mhz\n";
    const std::vector<BandSummary>& summaries = doc.BandSummaries();
    for (int step = first; step <= last && step >= 0; ++step) {
        if (static_cast<size_t>(step) >= summaries.size()) break;
        const BandSummary& s = summaries[static_cast<size_t>(step)];
        out << step << ',' << SwrField(s.worstSwr) << ',' << SwrField(s.bestSwr) << ','
            << Field(s.bestFreqMHz) << ',' << Field(s.bandLowMHz) << ',' << Field(s.bandHighMHz)
            << '\n';
    }
}

}  // namespace vantorel
