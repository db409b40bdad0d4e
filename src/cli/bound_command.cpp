/*
 * Implements `bound`. It reads the band options and the file name, opens the document and picks a
 * step, which defaults to the highest set step. ComputeBandBound fits that step's loads within the
 * bands, and each fit is written as one CSV row in the order the result gives. A step beyond the
 * last and an error from the computation both exit as usage errors. An unreadable document exits
 * with kExitUnreadable.
 */
#include <cmath>
#include <istream>
#include <optional>
#include <ostream>

#include "band_args.h"
#include "cli_args.h"
#include "cli_commands.h"
#include "document/document.h"
#include "match/bode_fano.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

constexpr const char* kPrefix = "vantorel-cli: bound";

int UsageError(std::ostream& err, const std::string& message) {
    return CliUsageError(err, "bound", message);
}

// Empty where the figure does not apply to the model.
std::string Cell(double v) {
    // NaN marks a figure the fitted model lacks; only the inductance and capacitance cells pass
    // through here.
    return std::isnan(v) ? std::string() : GeneralNumberText(v);
}

int RunBound(const std::vector<std::string>& words, CliIo& io) {
    std::istream& in = io.in;
    std::ostream& out = io.out;
    std::ostream& err = io.err;
    BandCommandOptions o;
    CliArgs args(words);
    while (args.Next()) {
        // Any word that is neither --band nor --step becomes the file name or an unknown-option
        // problem.
        if (!TakeBandOption(args, o)) args.Positional(o.file);
    }
    std::optional<std::string> problem = args.Problem();
    // A parse problem is reported first; missing FILE or --band is checked only after a clean
    // parse.
    if (!problem) problem = MissingBandOption(o);
    if (problem) return UsageError(err, *problem);
    std::optional<Document> doc = OpenCliDocument(o.file, in, err, kPrefix);
    if (!doc) return kExitUnreadable;
    const int last = doc->Store().HighestSet();
    const int step = o.step.value_or(last);
    // With last step 4, --step 7 gives "step 7 is beyond the last step 4". A negative step cannot
    // arrive, because --step is read from 0 up.
    if (step > last) {
        return UsageError(err, "step " + std::to_string(step) + " is beyond the last step " +
                                   std::to_string(last));
    }
    const BandBound bound =
        ComputeBandBound(doc->Store(), step, doc->CharacteristicImpedance(), o.bands);
    // A refusal by the computation exits as a usage error, not as a file error.
    if (!bound.error.empty()) return UsageError(err, bound.error);
    out << "model,r_ohm,l_uh,c_pf,fit_error,bound_gamma,bound_swr\n";
    for (const OneReactanceFit& f : bound.fits) {
        // Resistance, fit error and the two bounds are always printed as numbers; only the L and C
        // cells may be empty.
        out << OneReactanceModelKey(f.model) << ',' << GeneralNumberText(f.rOhm) << ','
            << Cell(f.lUh) << ',' << Cell(f.cPf) << ',' << GeneralNumberText(f.fitError) << ','
            << GeneralNumberText(f.boundGamma) << ',' << GeneralNumberText(f.boundSwr) << '\n';
    }
    return kExitOk;
}

}  // namespace

const CliCommand kBoundCommand{
    "bound",
    RunBound,
    "bound FILE --band LOW:HIGH [--band ...] [--step K]",
    {"      The best any lossless network can do over the band: the loads of\n"
     "      step K (default: the last) within the bands are fitted to a\n"
     "      resistance with one capacitor or inductor, in series or in\n"
     "      parallel, and to a plain resistor, and each fit gives the smallest\n"
     "      |Gamma| that can be held over the bands (Bode-Fano). Writes CSV\n"
     "      with the header\n"
     "      model,r_ohm,l_uh,c_pf,fit_error,bound_gamma,bound_swr, the best\n"
     "      fit first; model is series_rc, series_rl, parallel_rc,\n"
     "      parallel_rl or resistor, fit_error the relative RMS difference\n"
     "      between loads and model. Cells that do not apply are empty.\n"}};

}  // namespace vantorel
