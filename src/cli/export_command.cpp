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

int RunExport(const std::vector<std::string>& words, CliIo& io) {
    std::string file;
    std::string output;
    std::string stepText;
    CliArgs args(words);
    while (args.Next()) {
        if (args.Value("-o", output) || args.Value("--output", output) ||
            args.Value("--step", stepText))
            continue;
        args.Positional(file);
    }
    if (args.Problem()) return CliUsageError(io.err, "export", *args.Problem());
    if (file.empty()) return CliUsageError(io.err, "export", "FILE is missing");
    if (output.empty()) return CliUsageError(io.err, "export", "-o OUT is missing");
    if (const std::optional<std::string> same = OutputIsInput(file, output))
        return CliUsageError(io.err, "export", *same);
    std::optional<int> step;
    if (!stepText.empty()) {
        step = ReadWholeNumber(stepText, 0, std::numeric_limits<int>::max());
        if (!step)
            return CliUsageError(io.err, "export",
                                 "--step needs a step number of 0 or more, not '" + stepText + "'");
    }
    const std::optional<Document> doc = OpenCliDocument(file, io.in, io.err, kCliTool);
    if (!doc) return kExitUnreadable;
    const int last = doc->Store().HighestSet();
    if (step && *step > last)
        return CliUsageError(io.err, "export",
                             file + ": step " + std::to_string(*step) +
                                 " is beyond the last step " + std::to_string(last));
    const int chosen = step.value_or(std::max(last, 0));
    if (last < 0) return CliFileError(io.err, file, "the document has no loads to export");
    std::string text;
    std::string error;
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
    "export DOC.vtdc [--step K] -o OUT.s1p",
    {"      Writes a step (default: the last) as a Touchstone 1.1 file of\n"
     "      reflection coefficients against the document's Z0.\n"
     "      -o, --output OUT.s1p  the file to write\n"}};

}  // namespace vantorel
