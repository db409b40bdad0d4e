/*
 * Runs import, export, dump and build with their own word parser, each Run function taking the
 * input, output and error streams separately. ParseWords walks the words, takes "-o OUT" itself
 * and lets a per-command callback claim options through TakeValue or TakeLoadFileOption; the
 * single remaining word is FILE. Each command then reads its input (a load file, a document or
 * JSON bytes), builds its result and writes it with SaveDataFile, ReplaceFileContents or
 * WriteDocumentFile, reporting failures through Unreadable with kExitUnreadable.
 * ExchangeCommandsHelp holds the help text of all four.
 */
#include "exchange_commands.h"

#include <cmath>
#include <istream>
#include <iterator>
#include <optional>
#include <ostream>

#include "cli_commands.h"
#include "document/document.h"
#include "document/document_file.h"
#include "exchange/document_json.h"
#include "exchange/imported_loads.h"
#include "exchange/load_file.h"
#include "exchange/touchstone_writer.h"
#include "io/atomic_file.h"
#include "io/text_file.h"
#include "load_file_options.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

constexpr const char* kTool = "vantorel-cli";

// Prints in the same "vantorel-cli: FILE: reason" form as CliFileError.
int Unreadable(std::ostream& err, const std::string& file, const std::string& reason) {
    err << kTool << ": " << file << ": " << reason << '\n';
    return kExitUnreadable;
}

// Words of a command: one input FILE, "-o OUT" and the options `take`
// accepts. Returns an error message, empty when understood.
template <typename Take>
std::string ParseWords(const char* command, const std::vector<std::string>& args, bool needsOutput,
                       std::string& file, std::string& output, Take&& take) {
    // Checks run in a fixed order: -o first, so no callback can claim it; then the callback; then
    // any other word starting with '-' is unknown, except a lone "-", which is a file name meaning
    // the input stream. With words "a.s1p -o x.vtdc b" the result is "import: one FILE only
    // ('a.s1p' and 'b' given)".
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string problem;
        if (a == "-o" || a == "--output") {
            if (i + 1 == args.size()) return std::string(command) + ": " + a + " needs a file name";
            // The pre-increment consumes the file name, so the loop does not read it again as
            // FILE.
            output = args[++i];
        } else if (take(args, i, problem)) {
            if (!problem.empty()) return std::string(command) + ": " + problem;
        } else if (a.size() > 1 && a[0] == '-') {
            return std::string(command) + ": unknown option '" + a + "'";
        } else if (file.empty()) {
            file = a;
        } else {
            return std::string(command) + ": one FILE only ('" + file + "' and '" + a + "' given)";
        }
    }
    // Missing FILE and OUT are checked only after every word, so a bad word is reported before
    // anything missing.
    if (file.empty()) return std::string(command) + ": FILE is missing";
    if (needsOutput && output.empty()) return std::string(command) + ": -o OUT is missing";
    return {};
}

bool TakeValue(const std::vector<std::string>& args, size_t& i, const std::string& name,
               std::string& value, std::string& problem) {
    // "--z0 75" takes the next word and moves `i` past it; at the end of the words the word is
    // still claimed but `problem` is set, so ParseWords reports it instead of calling it a file.
    if (args[i] == name) {
        if (i + 1 == args.size()) {
            problem = name + " needs a value";
        } else {
            value = args[++i];
        }
        return true;
    }
    // rfind from position 0 is a prefix test: "--z0=75" gives "75", while "--z0=" gives an empty
    // value, which the commands treat as not given.
    if (args[i].rfind(name + "=", 0) == 0) {
        value = args[i].substr(name.size() + 1);
        return true;
    }
    return false;
}

int WriteDocument(const std::string& path, Document& doc, std::ostream& err) {
    const WriteResult written = SaveDataFile(doc, path);
    if (!written.ok()) return Unreadable(err, path, written.detail);
    return kExitOk;
}

}  // namespace

int RunImportCommand(const std::vector<std::string>& args, std::istream& in, std::ostream&,
                     std::ostream& err) {
    std::string file;
    std::string output;
    std::string z0Text;
    std::string chainFrom;
    LoadFileOptions options;
    const std::string problem = ParseWords(
        "import", args, true, file, output,
        [&](const std::vector<std::string>& a, size_t& i, std::string& p) {
            return TakeLoadFileOption(a, i, options, p) || TakeValue(a, i, "--z0", z0Text, p) ||
                   TakeValue(a, i, "--chain-from", chainFrom, p);
        });
    if (!problem.empty()) return CliUsageError(err, problem);
    // ReadDecimal must succeed and `!(z0 > 0)` refuses zero, negatives and NaN; with no --z0 the
    // value stays 50.
    double z0 = 50;
    if (!z0Text.empty() && (!ReadDecimal(z0Text, z0) || !(z0 > 0)))
        return CliUsageError(err,
                             "import: --z0 needs a positive number of ohms, not '" + z0Text + "'");

    Document doc;
    if (!chainFrom.empty()) {
        const std::optional<Document> other = OpenCliDocument(chainFrom, in, err, kTool);
        if (!other) return kExitUnreadable;
        // The other document gives SWR circle and chain, and its Z0 unless --z0 was given; its
        // loads are dropped, since the new ones come from FILE.
        doc.LoadFromFile(z0Text.empty() ? other->CharacteristicImpedance() : z0, other->SwrCircle(),
                         DataSet{}, other->Chain());
    } else {
        // Without --chain-from the document starts with SWR circle 2 and no chain.
        doc.LoadFromFile(z0, 2, DataSet{}, {});
    }
    // ReadCliLoads writes its own error line, so only the exit status is returned here.
    std::optional<DataSet> loads = ReadCliLoads(file, options, err);
    if (!loads) return kExitUnreadable;
    doc.UpdatePoints(loads->freqs, loads->resistances, loads->reactances);
    return WriteDocument(output, doc, err);
}

int RunExportCommand(const std::vector<std::string>& args, std::istream& in, std::ostream&,
                     std::ostream& err) {
    std::string file;
    std::string output;
    std::string stepText;
    const std::string problem =
        ParseWords("export", args, true, file, output,
                   [&](const std::vector<std::string>& a, size_t& i, std::string& p) {
                       return TakeValue(a, i, "--step", stepText, p);
                   });
    if (!problem.empty()) return CliUsageError(err, problem);
    std::optional<int> step;
    if (!stepText.empty()) {
        // Any non-negative whole number passes here; the real upper bound, the document's last
        // step, is known only after it is opened.
        step = ReadWholeNumber(stepText, 0, std::numeric_limits<int>::max());
        if (!step)
            return CliUsageError(
                err, "export: --step needs a step number of 0 or more, not '" + stepText + "'");
    }
    const std::optional<Document> doc = OpenCliDocument(file, in, err, kTool);
    if (!doc) return kExitUnreadable;
    const int last = doc->Store().HighestSet();
    // This runs before the no-loads check: with no loads `last` is -1, so even "--step 0" is
    // refused as beyond the last step -1.
    if (step && *step > last)
        return CliUsageError(err, file + ": step " + std::to_string(*step) +
                                      " is beyond the last step " + std::to_string(last));
    // With last 3 and no --step the step is 3; std::max keeps it at 0 when `last` is -1, but the
    // next line refuses that case.
    const int chosen = step.value_or(std::max(last, 0));
    if (last < 0) return Unreadable(err, file, "the document has no loads to export");
    std::string text;
    std::string error;
    const std::string comment = TouchstoneComment(file, chosen, doc->ElementCount());
    if (!TouchstoneText(doc->Store(), chosen, doc->CharacteristicImpedance(), comment, text, error))
        return Unreadable(err, file, error);
    // The output is written only after the text was built, so a failed conversion leaves OUT
    // untouched.
    if (!ReplaceFileContents(output, text, error)) return Unreadable(err, output, error);
    return kExitOk;
}

int RunDumpCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err) {
    std::string file;
    std::string output;
    const std::string problem =
        ParseWords("dump", args, false, file, output,
                   [](const std::vector<std::string>&, size_t&, std::string&) { return false; });
    if (!problem.empty()) return CliUsageError(err, problem);
    // -o is still parsed by ParseWords, so it is refused here explicitly rather than ignored.
    if (!output.empty()) return CliUsageError(err, "dump: writes to standard output; no -o");
    // The file's own values, not a document's: Z0 and the loads exactly as
    // stored, in the stored order.
    const ReadResult read = file == "-" ? ReadDocumentStream(in) : ReadDocumentFile(file);
    if (!read.ok()) return Unreadable(err, file == "-" ? "standard input" : file, read.detail);
    out << DocumentToJson(read.data);
    return kExitOk;
}

int RunBuildCommand(const std::vector<std::string>& args, std::istream& in, std::ostream&,
                    std::ostream& err) {
    std::string file;
    std::string output;
    const std::string problem =
        ParseWords("build", args, true, file, output,
                   [](const std::vector<std::string>&, size_t&, std::string&) { return false; });
    if (!problem.empty()) return CliUsageError(err, problem);
    std::string bytes;
    std::string error;
    if (file == "-") {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else if (!ReadFileBounded(file, kMaxMeasuredFileBytes, bytes, error)) {
        return Unreadable(err, file, error);
    }
    DocumentFileData data;
    if (!DocumentFromJson(bytes, data, error))
        return Unreadable(err, file == "-" ? "standard input" : file, error);
    // The data goes straight to the file without a Document in between, so values are written as
    // the JSON gives them.
    const WriteResult written = WriteDocumentFile(output, data);
    if (!written.ok()) return Unreadable(err, output, written.detail);
    return kExitOk;
}

const char* ExchangeCommandsHelp() {
    return "  import FILE -o DOC.vtdc [--z0 OHMS] [--chain-from OTHER.vtdc] [OPTIONS]\n"
           "      Writes a document whose loads are those of a one-port Touchstone\n"
           "      file (.s1p, .z1p, .y1p, .ts; versions 1.x and 2.0) or of column\n"
           "      text (CSV, semicolons, tabs or aligned columns of frequency,\n"
           "      resistance and reactance). Z0 50 and SWR circle 2, or those and\n"
           "      the chain of OTHER.vtdc; --z0 sets Z0. More than 32767 points\n"
           "      need --every or --range.\n"
           "  export DOC.vtdc [--step K] -o OUT.s1p\n"
           "      Writes a step (default: the last) as a Touchstone 1.1 file of\n"
           "      reflection coefficients against the document's Z0.\n"
           "  dump DOC.vtdc\n"
           "      Prints the document as JSON: {\"z0\", \"swr\", \"loads\": [[freq_mhz,\n"
           "      r_ohm, x_ohm], ...], \"chain\": [{\"kind\", \"value\", \"value2\"}, ...]}.\n"
           "      A line on a real cable adds \"vf\" (velocity factor, above 0 and at\n"
           "      most 1), \"k1\" and \"k2\" (loss k1 sqrt(f) + k2 f dB per 100 m, f in\n"
           "      MHz); absent, they are those of the ideal line (1, 0, 0).\n"
           "  build DOC.json -o DOC.vtdc\n"
           "      Writes the document that such JSON describes, exactly.\n"
           "  Options of import and of table --loads FILE:\n";
}

}  // namespace vantorel
