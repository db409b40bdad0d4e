#include "cli_commands.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <optional>
#include <ostream>

#include "band_summary_table.h"
#include "bound_command.h"
#include "calc/impedance.h"
#include "calc/transformation_type.h"
#include "document/document.h"
#include "document/document_file.h"
#include "document/results_csv.h"
#include "exchange_commands.h"
#include "load_file_options.h"
#include "match_command.h"
#include "optimize_command.h"
#include "text/number_text.h"
#include "vantorel_version.h"

namespace vantorel {

namespace {

constexpr const char* kTool = "vantorel-cli";

ReadResult ReadInput(const std::string& file, std::istream& in) {
    return file == "-" ? ReadDocumentStream(in) : ReadDocumentFile(file);
}

std::string InputName(const std::string& file) {
    return file == "-" ? "standard input" : file;
}

struct TableOptions {
    std::string file;
    std::optional<int> step;
    bool all = false;
    bool normalized = false;
    bool admittance = false;
    bool summary = false;
    std::string loadsFile;  // --loads: evaluate over these loads instead
    LoadFileOptions loadOptions;
};

// Returns an error message, empty when the words were understood.
std::string ParseTableOptions(const std::vector<std::string>& args, TableOptions& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--all") {
            o.all = true;
        } else if (a == "--normalized") {
            o.normalized = true;
        } else if (a == "--admittance") {
            o.admittance = true;
        } else if (a == "--summary") {
            o.summary = true;
        } else if (a == "--step" || a.rfind("--step=", 0) == 0) {
            std::string value;
            if (a == "--step") {
                if (i + 1 == args.size()) return "--step needs a step number";
                value = args[++i];
            } else {
                value = a.substr(7);
            }
            o.step = ReadWholeNumber(value, 0, std::numeric_limits<int>::max());
            if (!o.step) return "--step needs a step number of 0 or more, not '" + value + "'";
        } else if (a == "--loads") {
            if (i + 1 == args.size()) return "--loads needs a file of loads";
            o.loadsFile = args[++i];
        } else if (std::string problem; TakeLoadFileOption(args, i, o.loadOptions, problem)) {
            if (!problem.empty()) return "table: " + problem;
        } else if (a.size() > 1 && a[0] == '-') {
            return "table: unknown option '" + a + "'";
        } else if (o.file.empty()) {
            o.file = a;
        } else {
            return "table: one FILE only ('" + o.file + "' and '" + a + "' given)";
        }
    }
    if (o.file.empty()) return "table: FILE is missing";
    if (o.step && o.all) return "table: --step and --all exclude each other";
    if (o.summary && (o.normalized || o.admittance))
        return "table: --summary shows SWRs and frequencies only";
    return {};
}

}  // namespace

void PrintCliHelp(std::ostream& out) {
    out << "Usage: vantorel-cli COMMAND [ARGS]\n"
           "\n"
           "Evaluates Vantorel documents (.vtdc) without a display.\n"
           "\n"
           "Commands:\n"
           "  table FILE [--step K | --all] [--normalized] [--admittance]\n"
           "      Writes the results of the matching chain as CSV with the header\n"
           "      step,freq_mhz,real,imag,swr and one row per load and step.\n"
           "      --step K       the results after element K (0 = the loads);\n"
           "                     the default is the last step\n"
           "      --all          every step from 0 to the last\n"
           "      --normalized   values divided by the document's Z0\n"
           "      --admittance   conductance and susceptance (siemens, or\n"
           "                     normalised with --normalized) instead of\n"
           "                     resistance and reactance (ohms)\n"
           "      Numbers are written at full precision (the shortest text that\n"
           "      reads back to the same value); infinities and undefined results\n"
           "      as inf, -inf and nan. The swr column is always the SWR of the\n"
           "      impedance against Z0.\n"
           "      --loads LOADFILE  evaluate the chain over the loads of a\n"
           "                     Touchstone or column file instead (nothing is\n"
           "                     written; the options of import apply)\n"
           "  table FILE --summary [--step K]\n"
           "      One row per step (or only step K) with the header\n"
           "      step,worst_swr,best_swr,best_freq_mhz,band_low_mhz,band_high_mhz:\n"
           "      the worst and best SWR over the loads, the frequency of the best,\n"
           "      and the widest run of loads within the SWR circle; fields that do\n"
           "      not exist are empty.\n"
           "  info FILE\n"
           "      Shows Z0, the SWR circle, the number of loads and the chain;\n"
           "      a line on a real cable adds its velocity factor and its loss in\n"
           "      dB per 100 m at f MHz.\n"
        << MatchCommandHelp() << OptimizeCommandHelp() << BoundCommandHelp()
        << ExchangeCommandsHelp() << LoadFileOptionsHelp()
        << "  render FILE OUTPUT [OPTIONS]\n"
           "      Draws the Smith chart of a document into a picture file; see\n"
           "      'vantorel-cli render --help'.\n"
           "  plot FILE -o OUTPUT [OPTIONS]\n"
           "      Draws the SWR (or return loss, or |Gamma|) of a step against\n"
           "      frequency; see 'vantorel-cli plot --help'.\n"
           "  --help, -h\n"
           "      Shows this text.\n"
           "  --version\n"
           "      Shows the version.\n"
           "\n"
           "FILE '-' reads the document from standard input.\n"
           "\n"
           "Exit status: 0 success, 1 usage error (unknown command or option, a\n"
           "step beyond the last), 2 unreadable input (missing file, malformed\n"
           "document). Errors are reported in one line on standard error.\n";
}

int CliUsageError(std::ostream& err, const std::string& message) {
    err << kTool << ": " << message << " (try '" << kTool << " --help')\n";
    return kExitUsage;
}

int RunTableCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                    std::ostream& err) {
    TableOptions o;
    if (const std::string problem = ParseTableOptions(args, o); !problem.empty())
        return CliUsageError(err, problem);
    std::optional<Document> doc = OpenCliDocument(o.file, in, err, kTool);
    if (!doc) return kExitUnreadable;
    if (!o.loadsFile.empty()) {
        std::optional<DataSet> loads = ReadCliLoads(o.loadsFile, o.loadOptions, err);
        if (!loads) return kExitUnreadable;
        doc->UpdatePoints(loads->freqs, loads->resistances, loads->reactances);
    }

    const int last = doc->Store().HighestSet();
    if (o.step && *o.step > last) {
        return CliUsageError(err, InputName(o.file) + ": step " + std::to_string(*o.step) +
                                      " is beyond the last step " + std::to_string(last));
    }
    if (o.summary) {
        WriteBandSummaryTable(*doc, o.step.value_or(0), o.step.value_or(last), out);
        return kExitOk;
    }
    out << kResultsCsvHeader << '\n';
    const int first = o.all ? 0 : o.step.value_or(last);
    WriteResultsCsvRows(doc->Store(), doc->CharacteristicImpedance(), first, o.all ? last : first,
                        {o.normalized, o.admittance}, out);
    return kExitOk;
}

int RunInfoCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err) {
    if (args.empty()) return CliUsageError(err, "info: FILE is missing");
    if (args.size() > 1) return CliUsageError(err, "info: one FILE only");
    if (args[0].size() > 1 && args[0][0] == '-')
        return CliUsageError(err, "info: unknown option '" + args[0] + "'");
    const std::optional<Document> doc = OpenCliDocument(args[0], in, err, kTool);
    if (!doc) return kExitUnreadable;

    const DataSet loads = doc->Loads();
    out << "Z0: " << GeneralNumberText(doc->CharacteristicImpedance()) << " ohms\n"
        << "SWR circle: " << GeneralNumberText(doc->SwrCircle()) << '\n'
        << "Loads: " << loads.size() << '\n'
        << "Elements: " << doc->ElementCount() << '\n'
        << "0 Load Impedances\n";
    int row = 1;
    for (const Element& e : doc->Chain()) out << row++ << ' ' << ElementRowText(e) << '\n';
    return kExitOk;
}

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err) {
    if (args.empty()) return CliUsageError(err, "no command given");
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "-h" || command == "help") {
        PrintCliHelp(out);
        return kExitOk;
    }
    for (const std::string& a : rest) {
        if (a == "--help" || a == "-h") {
            PrintCliHelp(out);
            return kExitOk;
        }
    }
    if (command == "--version") {
        out << kTool << ' ' << kVersion << '\n';
        return kExitOk;
    }
    if (command == "table") return RunTableCommand(rest, in, out, err);
    if (command == "info") return RunInfoCommand(rest, in, out, err);
    if (command == "match") return RunMatchCommand(rest, in, out, err);
    if (command == "optimize") return RunOptimizeCommand(rest, in, out, err);
    if (command == "bound") return RunBoundCommand(rest, in, out, err);
    if (command == "import") return RunImportCommand(rest, in, out, err);
    if (command == "export") return RunExportCommand(rest, in, out, err);
    if (command == "dump") return RunDumpCommand(rest, in, out, err);
    if (command == "build") return RunBuildCommand(rest, in, out, err);
    return CliUsageError(err, "unknown command '" + command + "'");
}

std::optional<double> ReadRealNumber(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<int> ReadWholeNumber(std::string_view text, int min, int max) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

std::optional<Document> OpenCliDocument(const std::string& file, std::istream& in,
                                        std::ostream& err, std::string_view prefix) {
    const ReadResult read = ReadInput(file, in);
    if (!read.ok()) {
        err << prefix << ": " << InputName(file) << ": " << read.detail << '\n';
        return std::nullopt;
    }
    // The application reads the file with the same Z0 and says so too.
    const DocumentZ0 z0 = ChooseDocumentZ0(read.data.z0, read.data.loads);
    if (z0.substituted) err << prefix << ": " << InputName(file) << ": " << z0.reason << '\n';
    std::optional<Document> doc(std::in_place);
    // As a document window does when it opens: the element formulas use it.
    doc->LoadFromFile(read.data.z0, read.data.swrCircle, read.data.loads, read.data.chain);
    return doc;
}

}  // namespace vantorel
