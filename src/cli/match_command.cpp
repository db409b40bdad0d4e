/*
 * Runs the match command. ParseOptions turns the words into MatchOptions. RunMatch opens the
 * document, picks the step and the design load, and asks Match for networks, starting from the
 * request MatchRequestFor builds. WriteRow writes each solution as one CSV row, and each family
 * problem goes to standard error. With --append, the chosen solution is appended to the document,
 * which is then saved under the -o name; only the last step may be extended.
 */
#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <string_view>

#include "calc/cable_list.h"
#include "calc/step_budget.h"
#include "cli_args.h"
#include "cli_commands.h"
#include "document/document.h"
#include "document/document_file.h"
#include "match/match_assistant.h"
#include "match/network_text.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

constexpr const char* kPrefix = "vantorel-cli: match";

// Parsed form of the command words; an unset step means the last step, and an unset freq means the
// middle design point.
struct MatchOptions {
    std::string file;
    std::optional<int> step;
    std::optional<double> freq;
    // Left empty by the words only when --families was not given; ParseOptions then fills it with
    // every family.
    std::vector<MatchFamily> families;
    std::vector<ESeries> series;
    LineProperties cable;
    // A 1-based solution number, as shown in the solution column.
    std::optional<int> append;
    std::string output;
};

int UsageError(std::ostream& err, const std::string& message) {
    return CliUsageError(err, "match", message);
}

// The words of a comma list; empty words are kept so they can be refused.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> words;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // When no comma is left, comma - start is huge and substr clamps it to the rest of the
        // text. So 'a,,b' gives a, an empty word and b, and empty text gives one empty word.
        words.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return words;
}

// A linear scan that keeps first-seen order and drops repeats, so 'l,l' adds l once.
template <class T>
void AddOnce(std::vector<T>& list, T value) {
    for (const T& known : list) {
        if (known == value) return;
    }
    list.push_back(value);
}

// The names of the built-in cables, for a message.
std::string CableNames() {
    std::string names;
    for (const CableType& cable : BuiltInCables()) {
        if (!names.empty()) names += ", ";
        names += cable.name;
    }
    return names;
}

// Returns the usage problem, empty when the words were understood.
std::string ParseOptions(const std::vector<std::string>& words, MatchOptions& o) {
    CliArgs args(words);
    while (args.Next()) {
        std::string value;
        if (args.Value("--step", value)) {
            // Step 0 is allowed here; whether the step exists is checked only once the document is
            // read.
            o.step = ReadWholeNumber(value, 0, std::numeric_limits<int>::max());
            if (!o.step) args.Fail("--step needs a step number of 0 or more, not '" + value + "'");
        } else if (args.Value("--freq", value)) {
            o.freq = ReadRealNumber(value);
            // Besides unreadable text, infinity and NaN are refused.
            if (!o.freq || !std::isfinite(*o.freq))
                args.Fail("--freq needs a frequency in MHz, not '" + value + "'");
        } else if (args.Value("--families", value)) {
            for (const std::string& word : SplitCommas(value)) {
                bool known = false;
                // Each word is compared with every family key, and the loop goes on after an
                // unknown word, so every word of the list is checked.
                for (MatchFamily f : kAllMatchFamilies) {
                    if (word == MatchFamilyKey(f)) {
                        AddOnce(o.families, f);
                        known = true;
                    }
                }
                if (!known) args.Fail("unknown family '" + word + "' (l, stub or qw)");
            }
        } else if (args.Value("--series", value)) {
            for (const std::string& word : SplitCommas(value)) {
                const std::optional<ESeries> s = ParseESeries(word);
                if (!s) {
                    args.Fail("unknown series '" + word + "' (E6, E12, E24, E48 or E96)");
                } else {
                    AddOnce(o.series, *s);
                }
            }
        } else if (args.Value("--cable", value)) {
            // A negative index means the name is not in the built-in list.
            const int index = FindCable(value);
            if (index < 0) {
                args.Fail("unknown cable '" + value + "' (" + CableNames() + ")");
            } else {
                o.cable = CableLine(BuiltInCables()[static_cast<size_t>(index)]);
            }
        } else if (args.Value("--append", value)) {
            o.append = ReadWholeNumber(value, 1, std::numeric_limits<int>::max());
            if (!o.append) args.Fail("--append needs a solution number of 1 or more");
        } else if (args.Value("-o", value) || args.Value("--output", value)) {
            if (value.empty()) args.Fail("-o needs a file name");
            o.output = value;
        } else {
            // Any word that is not one of the options is offered as FILE.
            args.Positional(o.file);
        }
    }
    // The checks run in this order, so a parse problem hides a missing FILE. --append and -o must
    // be given together.
    if (args.Problem()) return *args.Problem();
    if (o.file.empty()) return "FILE is missing";
    if (o.append && o.output.empty()) return "--append needs -o OUT.vtdc";
    if (!o.append && !o.output.empty()) return "-o is only for --append";
    if (o.families.empty())
        o.families.assign(std::begin(kAllMatchFamilies), std::end(kAllMatchFamilies));
    return {};
}

// Writes nine fields in header order. The per-load SWR list uses ';' so that it stays in the last
// CSV field.
void WriteRow(int number, const MatchSolution& s, std::ostream& out) {
    out << number << ',' << s.family << ',' << NetworkText(s.elements) << ','
        << GeneralNumberText(s.swrAtF0) << ',' << GeneralNumberText(s.worstSwr) << ','
        << GeneralNumberText(s.bestSwr) << ',' << GeneralNumberText(s.bandLowMHz) << ','
        << GeneralNumberText(s.bandHighMHz) << ',';
    for (size_t i = 0; i < s.swr.size(); ++i) {
        if (i > 0) out << ';';
        out << GeneralNumberText(s.swr[i]);
    }
    out << '\n';
}

int RunMatch(const std::vector<std::string>& args, CliIo& io) {
    std::istream& in = io.in;
    std::ostream& out = io.out;
    std::ostream& err = io.err;
    MatchOptions o;
    if (const std::string problem = ParseOptions(args, o); !problem.empty())
        return UsageError(err, problem);
    std::optional<Document> doc = OpenCliDocument(o.file, in, err, kPrefix);
    if (!doc) return kExitUnreadable;
    // The file name '-' reads from standard input and is called that in messages.
    const std::string name = o.file == "-" ? "standard input" : o.file;

    const DataSetStore& store = doc->Store();
    if (store.PointCount() == 0) return UsageError(err, name + " has no loads to match");
    const int last = store.HighestSet();
    // Without --step the last step is matched.
    const int step = o.step.value_or(last);
    if (step > last) {
        return UsageError(err, name + ": step " + std::to_string(step) +
                                   " is beyond the last step " + std::to_string(last));
    }
    // Appending to an earlier step is refused before any matching is done.
    if (o.append && step != last) {
        return UsageError(err, "only the last step (" + std::to_string(last) +
                                   ") can be extended; --append cannot follow step " +
                                   std::to_string(step));
    }
    const double* freqs = store.Freqs(step);
    // The middle load is the default design point. --freq replaces it with the nearest load, and a
    // frequency that is not exactly a load frequency only gives a warning.
    int design = MiddleDesignPoint(freqs, store.PointCount());
    if (o.freq) {
        design = NearestDesignPoint(freqs, store.PointCount(), *o.freq);
        const double used = freqs[design];
        if (used != *o.freq) {
            err << kPrefix << ": " << GeneralNumberText(*o.freq)
                << " MHz is not a load frequency; using the nearest load, "
                << GeneralNumberText(used) << " MHz\n";
        }
    }
    // A negative design index means no load has a finite frequency.
    if (design < 0) return UsageError(err, name + " has no load with a finite frequency");

    // The request from the document is narrowed by the options; an empty series list is passed
    // unchanged.
    MatchRequest q = MatchRequestFor(*doc, step, design);
    q.families = o.families;
    q.series = o.series;
    q.cable = o.cable;
    const MatchResult result = Match(q);
    // Family problems are reported but do not stop the command; the solutions that were found are
    // still written.
    for (const MatchFamilyProblem& p : result.problems)
        err << kPrefix << ": " << MatchFamilyKey(p.family) << ": " << p.reason << '\n';

    // Checked before the header, so a bad --append number leaves standard output empty.
    if (o.append && static_cast<size_t>(*o.append) > result.solutions.size()) {
        return UsageError(err, "--append " + std::to_string(*o.append) + ": there are only " +
                                   std::to_string(result.solutions.size()) + " solutions");
    }
    out << "solution,family,elements,swr_at_f0,worst_swr,best_swr,band_low_mhz,band_high_mhz,"
           "band_swr\n";
    int number = 1;
    for (const MatchSolution& s : result.solutions) WriteRow(number++, s, out);

    if (o.append) {
        // --append N is 1-based, matching the numbers written in the solution column.
        const MatchSolution& solution = result.solutions[static_cast<size_t>(*o.append - 1)];
        // A network the step budget refuses leaves the file unwritten.
        if (doc->AppendElements(solution.elements, MatchSolutionName(solution)) < 0) {
            // Asked only after the refusal, with the chain length the append would have produced.
            // An empty answer falls back to a generic message.
            const std::string problem = StepBudgetProblem(
                store.PointCount(), doc->Chain().size() + solution.elements.size());
            err << kPrefix << ": " << name << ": "
                << (problem.empty() ? std::string("the network cannot be appended") : problem)
                << '\n';
            return kExitUnreadable;
        }
        // Saving is attempted only after a successful append, and it writes to the -o name.
        const WriteResult written = SaveDataFile(*doc, o.output);
        if (!written.ok()) {
            err << kPrefix << ": " << o.output << ": " << written.detail << '\n';
            return kExitUnreadable;
        }
    }
    return kExitOk;
}

}  // namespace

// Registers match with its runner, usage line and help text.
const CliCommand kMatchCommand{
    "match",
    RunMatch,
    "match FILE [--step K] [--freq MHZ] [--families l,stub,qw]\n"
    "[--series E12,E24,...] [--cable NAME] [--append N -o OUT.vtdc]",
    {"      Proposes networks that match step K (default: the last) to Z0 at\n"
     "      the load frequency MHZ (default: the load nearest the middle of\n"
     "      the band; another frequency takes the nearest load) and checks\n"
     "      each at every load. Writes CSV with the header\n"
     "      solution,family,elements,swr_at_f0,worst_swr,best_swr,\n"
     "      band_low_mhz,band_high_mhz,band_swr, one row per network, the\n"
     "      lowest worst SWR first. elements are kind:value:value2 in chain\n"
     "      order, separated by ';'; band_swr is the SWR at every load. The\n"
     "      band is the run of loads around MHZ within the SWR circle (nan\n"
     "      when MHZ itself is outside it).\n"
     "      --families     l (L-networks), stub (single shunt stub), qw\n"
     "                     (quarter-wave transformer); default all\n"
     "      --series       also each L-network snapped to these standard\n"
     "                     value series (family L_E12 and so on)\n"
     "      --cable NAME   cut the lines and stubs from a cable of the built-in\n"
     "                     list (RG-58, LMR-400, ...): lengths in physical\n"
     "                     metres, each line carrying the cable's velocity\n"
     "                     factor and loss; a line and stub are tuned so they\n"
     "                     still match in spite of the loss. Their impedance\n"
     "                     stays the one the network needs.\n"
     "      --append N     write the document with solution N appended to\n"
     "                     OUT.vtdc (only the last step can be extended)\n"
     "      -o, --output OUT.vtdc  the document --append writes\n"
     "      A family that offers nothing gives its reason on standard error.\n"}};

}  // namespace vantorel
