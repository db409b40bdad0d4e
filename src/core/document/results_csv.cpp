/*
 * Writes result rows as CSV, one row for each point of each step, in the column order of
 * kResultsCsvHeader plus an optional loss column. Both entry points clamp the step range to the
 * store and hand each point to WriteRow. WriteRow picks normalised or ohm values, converts them to
 * admittance when asked, and computes the SWR from ohms against z0.
 */
#include "document/results_csv.h"

#include <ostream>
#include <string>

#include "calc/impedance.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

// The store gives normalised values directly, and PointOhms turns them into ohms against z0.
void WriteRow(const DataSetStore& store, double z0, int step, const std::string& stepText, size_t i,
              const ResultsCsvOptions& o, std::ostream& out) {
    const double rn = store.Resistances(step)[i];
    const double xn = store.Reactances(step)[i];
    double r = 0;
    double x = 0;
    store.PointOhms(step, i, z0, r, x);
    double a = o.normalized ? rn : r;
    double b = o.normalized ? xn : x;
    // The input to the conversion is chosen the same way as a and b, so with both options the
    // admittance is normalised.
    if (o.admittance)
        ConvertImpedanceToAdmittance(o.normalized ? rn : r, o.normalized ? xn : x, a, b);
    out << stepText << ',' << GeneralNumberText(store.Freqs(step)[i]) << ',' << GeneralNumberText(a)
        << ',' << GeneralNumberText(b) << ',' << GeneralNumberText(ComputeSWR(r, x, z0));
    if (o.lossDb) {
        // lossDb is flat, PointCount entries per step: with 201 points, step 2 point 5 is index
        // 407.
        const size_t at = static_cast<size_t>(step) * store.PointCount() + i;
        // A step the chain does not reach has no dissipation to tell.
        if (at < o.lossDb->size())
            out << ',' << GeneralNumberText((*o.lossDb)[at]);
        else
            out << ',';
    }
    out << '\n';
}

}  // namespace

void WriteResultsCsvRows(const DataSetStore& store, double z0, int first, int last,
                         const ResultsCsvOptions& o, std::ostream& out) {
    // A negative `first` ends the loop at once, so nothing is written; a `last` past HighestSet
    // stops at HighestSet.
    for (int step = first; step <= last && step >= 0 && step <= store.HighestSet(); ++step) {
        const std::string stepText = std::to_string(step);
        for (size_t i = 0; i < store.PointCount(); ++i)
            WriteRow(store, z0, step, stepText, i, o, out);
    }
}

void WriteResultsCsvPointRows(const DataSetStore& store, double z0, int first, int last,
                              const std::vector<int>& points, const ResultsCsvOptions& o,
                              std::ostream& out) {
    for (int step = first; step <= last && step >= 0 && step <= store.HighestSet(); ++step) {
        const std::string stepText = std::to_string(step);
        for (const int i : points) {
            // Negative or too-large indices are skipped; duplicates are written again.
            if (i >= 0 && static_cast<size_t>(i) < store.PointCount())
                WriteRow(store, z0, step, stepText, static_cast<size_t>(i), o, out);
        }
    }
}

}  // namespace vantorel
