/*
 * Implements the `add` command. It first reads every word as text and checks that exactly one of
 * the two forms was given, kind with values or a Touchstone file. A kind element is built and
 * checked before the document is opened; the Touchstone file is read only once the document and
 * --at are valid. The element is inserted into a captured copy of the chain, the document is
 * reloaded from that copy, and the result is written to OUT. Coverage and gain notes go to
 * standard error and leave the exit status at success.
 */
#include <optional>
#include <ostream>

#include "cli_args.h"
#include "cli_commands.h"
#include "document/document_file.h"
#include "exchange/document_json.h"
#include "exchange/two_port_reader.h"

namespace vantorel {

namespace {

int RunAdd(const std::vector<std::string>& words, CliIo& io) {
    std::string file;
    std::string output;
    std::string kindText;
    std::string valueText;
    std::string value2Text;
    std::string s2p;
    std::string atText;
    bool reversed = false;
    CliArgs args(words);
    while (args.Next()) {
        // Each option is tried in turn and the first match takes the word and its value. Any other
        // word becomes DOC, or an unknown-option problem from Positional.
        if (args.Value("-o", output) || args.Value("--output", output) ||
            args.Value("--kind", kindText) || args.Value("--value", valueText) ||
            args.Value("--value2", value2Text) || args.Value("--s2p", s2p) ||
            args.Flag("--reversed", reversed) || args.Value("--at", atText))
            continue;
        args.Positional(file);
    }
    if (args.Problem()) return CliUsageError(io.err, "add", *args.Problem());
    if (file.empty()) return CliUsageError(io.err, "add", "DOC is missing");
    if (output.empty()) return CliUsageError(io.err, "add", "-o OUT is missing");
    // Both inputs are compared with OUT, so overwriting the Touchstone file is refused just as
    // overwriting DOC is.
    for (const std::string* input : {&file, &s2p}) {
        if (const std::optional<std::string> same = OutputIsInput(*input, output))
            return CliUsageError(io.err, "add", *same);
    }
    // Any one of --kind, --value or --value2 selects the kind form.
    const bool byKind = !kindText.empty() || !valueText.empty() || !value2Text.empty();
    // The equality catches both wrong cases: both forms given (true == true) and neither given
    // (false == false).
    if (byKind == !s2p.empty())
        return CliUsageError(io.err, "add", "give either --kind K --value V or --s2p FILE");
    if (reversed && s2p.empty()) return CliUsageError(io.err, "add", "--reversed belongs to --s2p");

    Element element;
    if (byKind) {
        // The range read only bounds the text. A number inside it that names no kind fails the
        // second test with the same message.
        const std::optional<int> kind = ReadWholeNumber(kindText, 0, 32767);
        if (!kind || !IsKnownTransformationType(*kind))
            return CliUsageError(io.err, "add",
                                 "--kind needs an element kind from 0 to " +
                                     std::to_string(kTransformationTypeCount - 1) + ", not '" +
                                     kindText + "' (a two-port comes with --s2p)");
        const std::optional<double> value = ReadRealNumber(valueText);
        if (!value)
            return CliUsageError(io.err, "add", "--value needs a number, not '" + valueText + "'");
        // An absent --value2 counts as 0; only a given but unreadable text fails.
        std::optional<double> value2 = 0.0;
        if (!value2Text.empty()) value2 = ReadRealNumber(value2Text);
        if (!value2)
            return CliUsageError(io.err, "add",
                                 "--value2 needs a number, not '" + value2Text + "'");
        element = Element(*kind, *value, *value2);
        // What `build` would refuse, `add` does not write either.
        if (const std::string problem = OneValueProblem(element); !problem.empty())
            return CliUsageError(io.err, "add", "--value: " + problem);
    }

    std::optional<Document> doc = OpenCliDocument(file, io.in, io.err, kCliTool);
    if (!doc) return kExitUnreadable;
    const int count = doc->ElementCount();
    // With no --at the element goes at the end. For three elements `at` is 3 and the insert
    // appends; --at 0 places it next to the loads.
    std::optional<int> at = count;
    if (!atText.empty()) at = ReadWholeNumber(atText, 0, count);
    if (!at)
        return CliUsageError(
            io.err, "add",
            "--at needs a step from 0 to " + std::to_string(count) + ", not '" + atText + "'");
    if (!s2p.empty()) {
        const TwoPortImportResult read = ReadTwoPortFile(s2p);
        if (!read.ok) return CliFileError(io.err, s2p, read.error.Text());
        // `reversed` can only be true here with --s2p, which was checked above.
        element = TwoPortElement(read.data.table, reversed);
    }
    // The chain is changed in a copy and the whole document is reloaded from it, so LoadFromFile
    // judges the step budget. On refusal OUT is never written.
    DocumentFileData data = CaptureDocument(*doc);
    data.chain.insert(data.chain.begin() + *at, element);
    if (!doc->LoadFromFile(data.z0, data.swrCircle, data.loads, data.chain, data.markers))
        return CliFileError(io.err, file, "the element does not fit the document's step budget");
    const WriteResult written = SaveDataFile(*doc, output);
    if (!written.ok()) return CliFileError(io.err, output, written.detail);
    // Loads the two-port does not reach get no result, and gain shows as a
    // negative loss: both said, neither refused.
    for (const std::string& note :
         {TwoPortCoverageNote(element, data.loads.freqs), TwoPortGainNote(element)})
        if (!note.empty()) io.err << kCliTool << ": " << note << '\n';
    return kExitOk;
}

}  // namespace

// The entry the command table lists: name, runner, synopsis and help lines.
const CliCommand kAddCommand{
    "add",
    RunAdd,
    "add DOC.vtdc (--kind K --value V [--value2 W] | --s2p FILE [--reversed])\n"
    "[--at K] -o OUT.vtdc",
    {"      Writes the document with one more element: of kind K (the row of\n"
     "      the editor's kind menu, from 0) with its values, or a measured\n"
     "      two-port from a Touchstone .s2p file, its table kept in the\n"
     "      document, port 1 toward the load.\n"
     "      --at K        after step K (0: next to the loads; default: at the end)\n",
     "      --reversed    port 2 toward the load\n"
     "      -o, --output OUT.vtdc  the document to write\n"}};

}  // namespace vantorel
