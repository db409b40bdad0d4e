/*
 * Runs the optimize command. ParseOptions fills OptimizeOptions, offering each word to
 * TakeBandOption first. RunOptimize opens the document, checks the step, copies the options into a
 * BandOptimizeRequest and runs OptimizeBand. Each solution becomes one CSV row, with a
 * worst_loss_db column only when a Q option was given. With --append, the chosen solution's
 * elements are appended one at a time, each after a step-budget check, and the document is saved
 * under the -o name.
 */
#include <cmath>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>

#include "band_args.h"
#include "cli_args.h"
#include "cli_commands.h"
#include "document/document.h"
#include "document/document_file.h"
#include "match/band_optimizer.h"
#include "match/network_text.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

constexpr const char* kPrefix = "vantorel-cli: optimize";

struct OptimizeOptions {
    BandCommandOptions band;
    // Parsed from --max-parts within 1 to kMostBandParts.
    int maxParts = kDefaultBandParts;
    std::vector<ESeries> series;
    // Lumped ladders are on by default and lines and stubs off; --kinds sets all three.
    bool lumped = true;
    bool lines = false;
    bool stubs = false;
    BandObjective objective = BandObjective::kWorstSwr;
    // A 1-based solution number, as shown in the solution column.
    std::optional<int> append;
    std::string output;
    // Constant Q of the inductors and capacitors (0: ideal); with either,
    // the rows go by the worst in-band transducer loss.
    double qInductors = 0;
    double qCapacitors = 0;
    // Set by either Q option; it adds the loss column and passes both Q values to the search.
    bool realParts = false;
};

int UsageError(std::ostream& err, const std::string& message) {
    return CliUsageError(err, "optimize", message);
}

// Splits at each comma and keeps empty words, so 'E12,' gives E12 and an empty word that is then
// refused.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> words;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        words.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return words;
}

// Leaves q unchanged on failure. Zero, negatives and infinity fail, and NaN fails because it is
// not > 0.
bool ReadQuality(const std::string& text, double& q) {
    const std::optional<double> v = ReadRealNumber(text);
    if (!(v && *v > 0 && std::isfinite(*v))) return false;
    q = *v;
    return true;
}

std::string QualityProblem(const char* option, const std::string& value) {
    return std::string(option) + " needs a quality factor above 0, not '" + value + "'";
}

std::string ParseOptions(const std::vector<std::string>& words, OptimizeOptions& o) {
    CliArgs args(words);
    while (args.Next()) {
        std::string value;
        // A word the band options take skips every test below.
        if (TakeBandOption(args, o.band)) continue;
        if (args.Value("--max-parts", value)) {
            const std::optional<int> n = ReadWholeNumber(value, 1, kMostBandParts);
            if (!n) {
                args.Fail("--max-parts needs a number of parts from 1 to " +
                          std::to_string(kMostBandParts) + ", not '" + value + "'");
            } else {
                o.maxParts = *n;
            }
        } else if (args.Value("--series", value)) {
            // The first unknown series ends the list. Repeats are added once, in first-seen order.
            for (const std::string& word : SplitCommas(value)) {
                const std::optional<ESeries> s = ParseESeries(word);
                if (!s) {
                    args.Fail("unknown series '" + word + "' (E6, E12, E24, E48 or E96)");
                    break;
                }
                bool known = false;
                for (ESeries t : o.series) known = known || t == *s;
                if (!known) o.series.push_back(*s);
            }
        } else if (args.Value("--objective", value)) {
            if (value == "worst") {
                o.objective = BandObjective::kWorstSwr;
            } else if (value == "mean-loss") {
                o.objective = BandObjective::kMeanMismatchLoss;
            } else {
                args.Fail("unknown objective '" + value + "' (worst or mean-loss)");
            }
        } else if (args.Value("--kinds", value)) {
            // --kinds replaces the default: 'line' alone drops the lumped ladders and 'lc,line'
            // keeps both. Lines and stubs switched on by an earlier --kinds stay on.
            o.lumped = false;
            for (const std::string& word : SplitCommas(value)) {
                if (word == "lc") {
                    o.lumped = true;
                } else if (word == "line") {
                    o.lines = true;
                } else if (word == "stub") {
                    o.stubs = true;
                } else {
                    args.Fail("unknown kind '" + word + "' (lc, line or stub)");
                    break;
                }
            }
        } else if (args.Value("--q-inductors", value)) {
            if (!ReadQuality(value, o.qInductors))
                args.Fail(QualityProblem("--q-inductors", value));
            // Set even for a refused value; the recorded problem makes ParseOptions return it
            // anyway.
            o.realParts = true;
        } else if (args.Value("--q-capacitors", value)) {
            if (!ReadQuality(value, o.qCapacitors))
                args.Fail(QualityProblem("--q-capacitors", value));
            o.realParts = true;
        } else if (args.Value("--append", value)) {
            o.append = ReadWholeNumber(value, 1, std::numeric_limits<int>::max());
            if (!o.append) args.Fail("--append needs a solution number of 1 or more");
        } else if (args.Value("-o", value) || args.Value("--output", value)) {
            if (value.empty()) args.Fail("-o needs a file name");
            o.output = value;
        } else {
            args.Positional(o.band.file);
        }
    }
    // A parse problem hides a missing FILE or band. At least one --band is required, and --append
    // and -o must be given together.
    if (args.Problem()) return *args.Problem();
    if (o.band.file.empty()) return "FILE is missing";
    if (o.band.bands.empty()) return "--band LOW:HIGH is missing";
    if (o.append && o.output.empty()) return "--append needs -o OUT.vtdc";
    if (!o.append && !o.output.empty()) return "-o is only for --append";
    return {};
}

// The band edges come from the result, so they are the same on every row. The loss column is
// written only when the header has it.
void WriteRow(int number, const BandSolution& s, const BandOptimizeResult& r, bool loss,
              std::ostream& out) {
    out << number << ',' << s.family << ',' << s.parts << ',' << NetworkText(s.elements) << ','
        << GeneralNumberText(s.worstSwr) << ',' << GeneralNumberText(r.bandLowMHz) << ','
        << GeneralNumberText(r.bandHighMHz) << ',';
    for (size_t i = 0; i < s.swr.size(); ++i) {
        if (i > 0) out << ';';
        out << GeneralNumberText(s.swr[i]);
    }
    if (loss) out << ',' << GeneralNumberText(s.worstLossDb);
    out << '\n';
}

int RunOptimize(const std::vector<std::string>& args, CliIo& io) {
    std::istream& in = io.in;
    std::ostream& out = io.out;
    std::ostream& err = io.err;
    OptimizeOptions o;
    if (const std::string problem = ParseOptions(args, o); !problem.empty())
        return UsageError(err, problem);
    std::optional<Document> doc = OpenCliDocument(o.band.file, in, err, kPrefix);
    if (!doc) return kExitUnreadable;
    const int last = doc->Store().HighestSet();
    // Without --step the last step is searched.
    const int step = o.band.step.value_or(last);
    if (step > last) {
        return UsageError(err, "step " + std::to_string(step) + " is beyond the last step " +
                                   std::to_string(last));
    }
    // Appending to an earlier step is refused before the search runs.
    if (o.append && step != last) {
        return UsageError(err, "only the last step (" + std::to_string(last) +
                                   ") can be extended; --append cannot follow step " +
                                   std::to_string(step));
    }
    BandOptimizeRequest q;
    // Points into doc, so doc must stay alive through OptimizeBand.
    q.store = &doc->Store();
    q.startStep = step;
    q.z0 = doc->CharacteristicImpedance();
    q.bands = o.band.bands;
    q.maxParts = o.maxParts;
    q.series = o.series;
    q.lumped = o.lumped;
    q.lines = o.lines;
    q.stubs = o.stubs;
    q.objective = o.objective;
    // Real parts: the search itself weighs their loss.
    if (o.realParts) {
        q.qInductors = o.qInductors;
        q.qCapacitors = o.qCapacitors;
    }
    BandOptimizeResult result = OptimizeBand(q);
    // An error from the search is reported as a usage error, with no rows written.
    if (!result.error.empty()) return UsageError(err, result.error);
    // Checked before the header, so a bad --append number leaves standard output empty.
    if (o.append && static_cast<size_t>(*o.append) > result.solutions.size()) {
        return UsageError(err, "--append " + std::to_string(*o.append) + ": there are only " +
                                   std::to_string(result.solutions.size()) + " solutions");
    }
    // The optional last header column matches the loss field WriteRow adds.
    out << "solution,family,parts,elements,worst_swr,band_low_mhz,band_high_mhz,band_swr"
        << (o.realParts ? ",worst_loss_db\n" : "\n");
    int number = 1;
    for (const BandSolution& s : result.solutions) WriteRow(number++, s, result, o.realParts, out);

    if (o.append) {
        // An element the step budget refuses leaves the file unwritten.
        for (const Element& e : result.solutions[static_cast<size_t>(*o.append - 1)].elements) {
            // The budget is asked before each element, so a network that only partly fits is
            // refused at the first element over the limit.
            const std::string problem = doc->AppendBudgetProblem();
            if (!problem.empty() || doc->UpdateTransformation(-1, e) < 0) {
                err << kPrefix << ": " << o.band.file << ": "
                    << (problem.empty() ? std::string("the network cannot be appended") : problem)
                    << '\n';
                return kExitUnreadable;
            }
        }
        // Saving is attempted only after every element was appended, and it writes to the -o name.
        const WriteResult written = SaveDataFile(*doc, o.output);
        if (!written.ok()) {
            err << kPrefix << ": " << o.output << ": " << written.detail << '\n';
            return kExitUnreadable;
        }
    }
    return kExitOk;
}

}  // namespace

// Registers optimize with its runner, usage lines and help text.
const CliCommand kOptimizeCommand{
    "optimize",
    RunOptimize,
    "optimize FILE --band LOW:HIGH [--band ...] [--step K] [--max-parts N]\n"
    "[--series E12,E24,...] [--kinds lc,line,stub] [--objective worst|mean-loss]\n"
    "[--q-inductors Q] [--q-capacitors Q] [--append N -o OUT.vtdc]",
    {"      Searches every ladder of 1 to N lumped parts (default 4, at most\n"
     "      6), series and shunt inductors and capacitors alternating, for\n"
     "      the values that make the worst SWR over the loads of step K\n"
     "      (default: the last) within the bands (MHz, edges included) the\n"
     "      smallest. Each part's reactance at the band centre stays within\n"
     "      0.05 ohm to 20 kohm. Writes CSV with the header\n"
     "      solution,family,parts,elements,worst_swr,band_low_mhz,\n"
     "      band_high_mhz,band_swr: the best ladder of every part count with\n"
     "      exact values (family ladder) and with the values of each series\n"
     "      (ladder_E24 and so on), the lowest worst SWR first (then the\n"
     "      lower mean |Gamma|^2, then fewer parts). elements are\n"
     "      kind:value:value2 in chain order as with match; band_low_mhz and\n"
     "      band_high_mhz the lowest and highest band edge; band_swr the SWR\n"
     "      at every load. Several --band options: the worst over them all.\n"
     "      --kinds LIST   lc (the lumped ladders, the default) and line (a Z0\n"
     "                     line of up to half a wavelength, then a ladder;\n"
     "                     the line counts as a part; family line, line_E24)\n"
     "                     and stub (a Z0 shunt stub, open or shorted, across\n"
     "                     the step, then a ladder starting in series; family\n"
     "                     stub, stub_E24)\n"
     "      --objective worst      the smallest worst SWR (the default)\n"
     "      --objective mean-loss  the smallest mean mismatch loss\n"
     "                     -10 log10(1 - |Gamma|^2) over the loads in the bands;\n"
     "                     the rows then go by that mean, lowest first\n"
     "      --q-inductors Q, --q-capacitors Q  real parts: every inductor\n"
     "                     or capacitor the search places has this constant\n"
     "                     Q (the other kind stays ideal unless given too),\n"
     "                     and the search makes the worst transducer loss\n"
     "                     (mismatch and dissipation, dB) over the loads in\n"
     "                     the bands the smallest (with mean-loss: the mean\n"
     "                     transducer loss); the rows then go by that worst\n"
     "                     loss, lowest first, in a last column\n"
     "                     worst_loss_db, and --append appends the parts\n"
     "                     with their Q\n"
     "      --append N     write the document with solution N appended to\n"
     "                     OUT.vtdc (only the last step can be extended)\n"
     "      -o, --output OUT.vtdc  the document --append writes\n"}};

}  // namespace vantorel
