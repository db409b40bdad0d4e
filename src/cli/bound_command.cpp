#include "bound_command.h"

#include <cmath>
#include <istream>
#include <optional>
#include <ostream>

#include "band_args.h"
#include "cli_commands.h"
#include "document/document.h"
#include "match/bode_fano.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

constexpr const char* kPrefix = "vantorel-cli: bound";

int UsageError(std::ostream& err, const std::string& message) {
    err << kPrefix << ": " << message << " (try 'vantorel-cli --help')\n";
    return kExitUsage;
}

// Empty where the figure does not apply to the model.
std::string Cell(double v) {
    return std::isnan(v) ? std::string() : GeneralNumberText(v);
}

}  // namespace

const char* BoundCommandHelp() {
    return "  bound FILE --band LOW:HIGH [--band ...] [--step K]\n"
           "      The best any lossless network can do over the band: the loads of\n"
           "      step K (default: the last) within the bands are fitted to a\n"
           "      resistance with one capacitor or inductor, in series or in\n"
           "      parallel, and to a plain resistor, and each fit gives the smallest\n"
           "      |Gamma| that can be held over the bands (Bode-Fano). Writes CSV\n"
           "      with the header\n"
           "      model,r_ohm,l_uh,c_pf,fit_error,bound_gamma,bound_swr, the best\n"
           "      fit first; model is series_rc, series_rl, parallel_rc,\n"
           "      parallel_rl or resistor, fit_error the relative RMS difference\n"
           "      between loads and model. Cells that do not apply are empty.\n";
}

int RunBoundCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                    std::ostream& err) {
    BandCommandOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string problem;
        if (!TakeBandOption(args, i, o, problem))
            return UsageError(err, "unknown option '" + args[i] + "'");
        if (!problem.empty()) return UsageError(err, problem);
    }
    if (o.file.empty()) return UsageError(err, "FILE is missing");
    if (o.bands.empty()) return UsageError(err, "--band LOW:HIGH is missing");
    std::optional<Document> doc = OpenCliDocument(o.file, in, err, kPrefix);
    if (!doc) return kExitUnreadable;
    const int last = doc->Store().HighestSet();
    const int step = o.step.value_or(last);
    if (step > last) {
        return UsageError(err, "step " + std::to_string(step) + " is beyond the last step " +
                                   std::to_string(last));
    }
    const BandBound bound =
        ComputeBandBound(doc->Store(), step, doc->CharacteristicImpedance(), o.bands);
    if (!bound.error.empty()) return UsageError(err, bound.error);
    out << "model,r_ohm,l_uh,c_pf,fit_error,bound_gamma,bound_swr\n";
    for (const OneReactanceFit& f : bound.fits) {
        out << OneReactanceModelKey(f.model) << ',' << GeneralNumberText(f.rOhm) << ','
            << Cell(f.lUh) << ',' << Cell(f.cPf) << ',' << GeneralNumberText(f.fitError) << ','
            << GeneralNumberText(f.boundGamma) << ',' << GeneralNumberText(f.boundSwr) << '\n';
    }
    return kExitOk;
}

}  // namespace vantorel
