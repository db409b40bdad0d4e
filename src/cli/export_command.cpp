/*
 * The export command writes a Touchstone 1.1 file from a document: by default the loads at one
 * step as a one-port, or with --network the two-port of the elements between two steps, at the
 * load frequencies. RunExport checks every word and every combination of options before opening
 * the document, then either hands over to ExportNetwork or builds the one-port text itself. In
 * both paths the output file is written only after the text has been built, so any failure before
 * that leaves it untouched.
 */
#include <algorithm>
#include <limits>
#include <optional>
#include <ostream>

#include "cli_args.h"
#include "cli_commands.h"
#include "exchange/touchstone_writer.h"
#include "io/atomic_file.h"

namespace vantorel {

namespace {

// The network of steps --from to --to as a two-port file.
int ExportNetwork(const std::string& file, const std::string& output, const std::string& fromText,
                  const std::string& toText, CliIo& io) {
    // The document is opened first because the allowed step range depends on its element count.
    const std::optional<Document> doc = OpenCliDocument(file, io.in, io.err, kCliTool);
    if (!doc) return kExitUnreadable;
    const int count = doc->ElementCount();
    // An empty text takes the default; otherwise the step must lie from 0 to the element count, so
    // with 3 elements "--to 5" gives "--to needs a step from 0 to 3, not '5'". The lambda prints
    // the usage error itself and returns false, and the caller turns that into kExitUsage.
    const auto step = [&](const std::string& text, const char* name, int fallback,
                          std::optional<int>& value) -> bool {
        if (text.empty()) {
            value = fallback;
            return true;
        }
        value = ReadWholeNumber(text, 0, count);
        if (value) return true;
        CliUsageError(io.err, "export",
                      std::string(name) + " needs a step from 0 to " + std::to_string(count) +
                          ", not '" + text + "'");
        return false;
    };
    std::optional<int> from;
    std::optional<int> to;
    if (!step(fromText, "--from", 0, from) || !step(toText, "--to", count, to)) return kExitUsage;
    // Equal steps pass, giving the network of no elements; only a start after the end is refused.
    if (*from > *to)
        return CliUsageError(
            io.err, "export",
            "--from " + std::to_string(*from) + " is beyond --to " + std::to_string(*to));
    // The network is evaluated at the load frequencies, so a document without loads has no
    // frequencies to write it at.
    if (doc->Store().HighestSet() < 0)
        return CliFileError(io.err, file, "the document has no loads to export the network at");
    // The frequencies of step 0 are copied into a vector of PointCount values for
    // NetworkTouchstoneText.
    const double* f = doc->Store().Freqs(0);
    std::string text;
    std::string error;
    if (!NetworkTouchstoneText(
            doc->Chain(), *from, *to, std::vector<double>(f, f + doc->Store().PointCount()),
            doc->CharacteristicImpedance(), NetworkComment(file, *from, *to), text, error))
        return CliFileError(io.err, file, error);
    if (!ReplaceFileContents(output, text, error)) return CliFileError(io.err, output, error);
    return kExitOk;
}

int RunExport(const std::vector<std::string>& words, CliIo& io) {
    std::string file;
    std::string output;
    std::string stepText;
    bool network = false;
    std::string fromText;
    std::string toText;
    CliArgs args(words);
    while (args.Next()) {
        // The options may come in any order; every word they do not claim goes to Positional as
        // FILE.
        if (args.Value("-o", output) || args.Value("--output", output) ||
            args.Value("--step", stepText) || args.Flag("--network", network) ||
            args.Value("--from", fromText) || args.Value("--to", toText))
            continue;
        args.Positional(file);
    }
    if (args.Problem()) return CliUsageError(io.err, "export", *args.Problem());
    if (file.empty()) return CliUsageError(io.err, "export", "FILE is missing");
    if (output.empty()) return CliUsageError(io.err, "export", "-o OUT is missing");
    // Checked before the document is read, so an OUT naming DOC fails without touching either.
    if (const std::optional<std::string> same = OutputIsInput(file, output))
        return CliUsageError(io.err, "export", *same);
    // The two forms exclude each other: --step chooses a one-port step, while --from and --to
    // apply only to --network.
    if (network && !stepText.empty())
        return CliUsageError(io.err, "export", "--step and --network exclude each other");
    if (!network && (!fromText.empty() || !toText.empty()))
        return CliUsageError(io.err, "export", "--from and --to need --network");
    if (network) return ExportNetwork(file, output, fromText, toText, io);
    std::optional<int> step;
    if (!stepText.empty()) {
        // Only a lower bound here; the last step is known once the document is open.
        step = ReadWholeNumber(stepText, 0, std::numeric_limits<int>::max());
        if (!step)
            return CliUsageError(io.err, "export",
                                 "--step needs a step number of 0 or more, not '" + stepText + "'");
    }
    const std::optional<Document> doc = OpenCliDocument(file, io.in, io.err, kCliTool);
    if (!doc) return kExitUnreadable;
    const int last = doc->Store().HighestSet();
    // Runs before the no-loads check, so a document without loads (last -1) refuses even "--step
    // 0" as beyond the last step.
    if (step && *step > last)
        return CliUsageError(io.err, "export",
                             file + ": step " + std::to_string(*step) +
                                 " is beyond the last step " + std::to_string(last));
    // With last 4 and no --step the step is 4; std::max keeps it at 0 when `last` is -1, which the
    // next line then refuses.
    const int chosen = step.value_or(std::max(last, 0));
    if (last < 0) return CliFileError(io.err, file, "the document has no loads to export");
    std::string text;
    std::string error;
    // The Touchstone comment names the source file, the step and the number of elements.
    const std::string comment = TouchstoneComment(file, chosen, doc->ElementCount());
    if (!TouchstoneText(doc->Store(), chosen, doc->CharacteristicImpedance(), comment, text, error))
        return CliFileError(io.err, file, error);
    if (!ReplaceFileContents(output, text, error)) return CliFileError(io.err, output, error);
    return kExitOk;
}

}  // namespace

const CliCommand kExportCommand{
    "export",
    RunExport,
    "export DOC.vtdc [--step K | --network [--from A] [--to B]] -o OUT",
    {"      Writes a step (default: the last) as a Touchstone 1.1 file of\n"
     "      reflection coefficients against the document's Z0.\n"
     "      -o, --output OUT  the file to write (.s1p, or .s2p with --network)\n",
     "      --network   writes the network of elements A+1 to B instead, as a\n"
     "                  Touchstone 1.1 two-port (# MHz S RI R Z0) at the load\n"
     "                  frequencies, port 1 on the load side\n"
     "      --from A    the step the network starts at (default 0, the loads)\n"
     "      --to B      the step it ends at (default the last)\n"}};

}  // namespace vantorel
