/*
 * Implements the tolerance command. ParseOptions turns the words into options and must succeed
 * before the document is opened. The document then supplies the chain, loads, characteristic
 * impedance and, when --limit is absent, the SWR circle for a ToleranceRequest. The request is
 * run, and one CSV header and one data row are written. Every failure goes through CliUsageError,
 * except a document that cannot be opened, which returns kExitUnreadable.
 */
#include <charconv>
#include <limits>
#include <optional>
#include <ostream>

#include "band/tolerance.h"
#include "band_args.h"
#include "cli_args.h"
#include "cli_commands.h"
#include "document/document.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

// Prefix handed to OpenCliDocument for its messages.
constexpr const char* kPrefix = "vantorel-cli: tolerance";

// The optional members stay empty until their option is given, so RunTolerance can tell an absent
// --step or --limit from a given one; samples and seed start at their defaults.
struct ToleranceOptions {
    std::string file;
    std::optional<FrequencyBand> band;
    std::optional<double> tolPercent;
    int samples = kDefaultToleranceSamples;
    uint64_t seed = 1;
    std::optional<double> limit;
    std::optional<int> step;
};

// The whole text must be a decimal without sign that fits in 64 bits. "12x" stops early and fails
// the ptr check, and a value above the 64-bit range gives an error code.
std::optional<uint64_t> ReadSeed(const std::string& text) {
    uint64_t v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}

// Returns an empty string on success, otherwise the one problem to report. Fail is called only
// while args reports no problem, so the first problem recorded, including one args found itself,
// is the one returned.
std::string ParseOptions(const std::vector<std::string>& words, ToleranceOptions& o) {
    CliArgs args(words);
    while (args.Next()) {
        std::string value;
        if (args.Value("--band", value)) {
            o.band = ReadBand(value);
            if (!o.band && !args.Problem())
                args.Fail("--band needs LOW:HIGH in MHz with 0 < LOW < HIGH, not '" + value + "'");
        } else if (args.Value("--tol", value)) {
            o.tolPercent = ReadRealNumber(value);
            // The negated range test also rejects NaN. 0 is accepted, and 100 or more is not.
            if (!(o.tolPercent && *o.tolPercent >= 0 && *o.tolPercent < 100) && !args.Problem())
                args.Fail("--tol needs a percentage from 0 to below 100, not '" + value + "'");
        } else if (args.Value("--samples", value)) {
            const std::optional<int> n = ReadWholeNumber(value, 1, kMostToleranceSamples);
            if (n)
                o.samples = *n;
            else if (!args.Problem())
                args.Fail("--samples needs a number from 1 to " +
                          std::to_string(kMostToleranceSamples) + ", not '" + value + "'");
        } else if (args.Value("--seed", value)) {
            const std::optional<uint64_t> seed = ReadSeed(value);
            if (seed)
                o.seed = *seed;
            else if (!args.Problem())
                args.Fail("--seed needs a whole number of 0 or more, not '" + value + "'");
        } else if (args.Value("--limit", value)) {
            o.limit = ReadRealNumber(value);
            // Negated so that NaN and infinity both fail: the limit must be finite and at least 1.
            if (!(o.limit && *o.limit >= 1 && *o.limit < std::numeric_limits<double>::infinity()) &&
                !args.Problem())
                args.Fail("--limit needs an SWR of 1 or more, not '" + value + "'");
        } else if (args.Value("--step", value)) {
            // Only the lower bound can be checked here; whether the step exists is known once the
            // document is open.
            o.step = ReadWholeNumber(value, 0, std::numeric_limits<int>::max());
            if (!o.step && !args.Problem())
                args.Fail("--step needs a step number of 0 or more, not '" + value + "'");
        } else {
            // Any word that is not one of the options above is FILE.
            args.Positional(o.file);
        }
    }
    // Problems are reported in a fixed order: those found while reading the words, then FILE,
    // --band and --tol if missing.
    if (args.Problem()) return *args.Problem();
    if (o.file.empty()) return "FILE is missing";
    if (!o.band) return "--band LOW:HIGH is missing";
    if (!o.tolPercent) return "--tol PCT is missing";
    return {};
}

int RunTolerance(const std::vector<std::string>& args, CliIo& io) {
    ToleranceOptions o;
    if (const std::string problem = ParseOptions(args, o); !problem.empty())
        return CliUsageError(io.err, "tolerance", problem);
    std::optional<Document> doc = OpenCliDocument(o.file, io.in, io.err, kPrefix);
    if (!doc) return kExitUnreadable;
    const int last = doc->ElementCount();
    // A step equal to the element count is the last one and is allowed. Without --step the request
    // takes every step.
    if (o.step && *o.step > last)
        return CliUsageError(io.err, "tolerance",
                             CliInputName(o.file) + ": step " + std::to_string(*o.step) +
                                 " is beyond the last step " + std::to_string(last));
    ToleranceRequest q;
    q.chain = doc->Chain();
    q.steps = o.step.value_or(last);
    q.loads = doc->Loads();
    q.z0 = doc->CharacteristicImpedance();
    q.bandLowMHz = o.band->lowMHz;
    q.bandHighMHz = o.band->highMHz;
    q.tolPercent = *o.tolPercent;
    q.samples = o.samples;
    q.seed = o.seed;
    // The negated test also rejects a NaN circle, so a document without a usable circle needs
    // --limit.
    if (!o.limit && !(doc->SwrCircle() >= 1))
        return CliUsageError(
            io.err, "tolerance",
            CliInputName(o.file) + ": the document has no SWR circle; give the limit with --limit");
    // A given --limit overrides the document's circle entirely.
    q.limitSwr = o.limit.value_or(doc->SwrCircle());
    const ToleranceResult r = vantorel::RunTolerance(q);
    // An error from the analysis is reported like a usage error, prefixed with the input's name.
    if (!r.error.empty())
        return CliUsageError(io.err, "tolerance", CliInputName(o.file) + ": " + r.error);
    // One header line and one data row. The values use GeneralNumberText, so the row reads the
    // same as other numeric output.
    io.out << "samples,yield,worst_swr_p50,worst_swr_p95,worst_swr_max\n"
           << r.samples << ',' << GeneralNumberText(r.yield) << ','
           << GeneralNumberText(r.worstSwrP50) << ',' << GeneralNumberText(r.worstSwrP95) << ','
           << GeneralNumberText(r.worstSwrMax) << '\n';
    return kExitOk;
}

}  // namespace

// Name, run function, usage line and help text of the command.
const CliCommand kToleranceCommand{
    "tolerance",
    RunTolerance,
    "tolerance FILE --band LOW:HIGH --tol PCT [--samples N] [--seed S]\n"
    "[--limit SWR] [--step K]",
    {"      The yield of the design: draws every capacitor and inductor of the\n"
     "      chain (up to step K, the last by default) independently and\n"
     "      uniformly within +-PCT % of its value, the other elements as they\n"
     "      are, and takes the worst SWR over the loads from LOW to HIGH MHz\n"
     "      of each draw. Writes CSV with the header\n"
     "      samples,yield,worst_swr_p50,worst_swr_p95,worst_swr_max: yield is\n"
     "      the fraction of draws whose worst SWR is at most the limit, then\n"
     "      the median, the 95th percentile and the largest worst SWR.\n"
     "      --samples N    draws (default 1000)\n"
     "      --seed S       the draws of a seed are the same on every run and\n"
     "                     machine (default 1)\n"
     "      --limit SWR    the SWR a draw must hold (default the document's\n"
     "                     SWR circle)\n"}};

}  // namespace vantorel
