/*
 * Implements the table command. It parses TableOptions and checks which options exclude each
 * other, then opens the document. With --loads it swaps the document's loads for a file's loads in
 * memory. It then writes either the band summary or CSV result rows. The rows cover one step or
 * every step; --at limits them to the loads nearest the given frequencies, and --loss adds a loss
 * column. All output goes to `io.out`, and errors use the shared usage and file error helpers.
 */
#include <limits>
#include <optional>
#include <ostream>

#include "band_summary_table.h"
#include "calc/dissipation.h"
#include "chart/marker_readout.h"
#include "cli_args.h"
#include "cli_commands.h"
#include "document/document_file.h"
#include "document/results_csv.h"
#include "load_file_options.h"

namespace vantorel {

namespace {

// An empty `step` means the last step. An empty `at` means every load.
struct TableOptions {
    std::string file;
    std::optional<int> step;
    bool all = false;
    bool normalized = false;
    bool admittance = false;
    bool summary = false;
    bool loss = false;
    std::optional<std::vector<double>> at;  // --at: only the loads nearest these
    std::string loadsFile;                  // --loads: evaluate over these loads instead
    LoadFileOptions loadOptions;
};

std::optional<std::string> ParseTableOptions(const std::vector<std::string>& words,
                                             TableOptions& o) {
    CliArgs args(words);
    while (args.Next()) {
        // One string takes the value of both --at and --step.
        std::string step;
        if (args.Flag("--all", o.all) || args.Flag("--normalized", o.normalized) ||
            args.Flag("--admittance", o.admittance) || args.Flag("--summary", o.summary) ||
            args.Flag("--loss", o.loss) || args.Value("--loads", o.loadsFile) ||
            TakeLoadFileOption(args, o.loadOptions)) {
            continue;
        }
        if (args.Value("--at", step)) {
            // When a problem is already recorded, the list is not read, so the first problem stays
            // the one reported.
            if (args.Problem()) continue;
            // The list may hold at most kMaxDocumentItems frequencies, each above 0.
            o.at = ReadFrequencyList(step, kMaxDocumentItems);
            if (!o.at) args.Fail("--at '" + step + "' is not a list of frequencies in MHz above 0");
            continue;
        }
        if (args.Value("--step", step)) {
            // Any non-negative int is accepted here. The step is checked against the document's
            // last set only after it is opened.
            o.step = ReadWholeNumber(step, 0, std::numeric_limits<int>::max());
            if (!o.step && !args.Problem())
                args.Fail("--step needs a step number of 0 or more, not '" + step + "'");
            continue;
        }
        args.Positional(o.file);
    }
    if (args.Problem()) return args.Problem();
    if (o.file.empty()) return "FILE is missing";
    // These checks come after parsing and return the first clash found, in this order.
    if (o.step && o.all) return "--step and --all exclude each other";
    if (o.summary && (o.normalized || o.admittance))
        return "--summary shows SWRs and frequencies only";
    if (o.summary && o.at) return "--summary and --at exclude each other";
    if (o.summary && o.loss) return "--summary and --loss exclude each other";
    return std::nullopt;
}

int RunTable(const std::vector<std::string>& args, CliIo& io) {
    TableOptions o;
    if (const std::optional<std::string> problem = ParseTableOptions(args, o))
        return CliUsageError(io.err, "table", *problem);
    std::optional<Document> doc = OpenCliDocument(o.file, io.in, io.err, kCliTool);
    if (!doc) return kExitUnreadable;
    if (!o.loadsFile.empty()) {
        std::optional<DataSet> loads = ReadCliLoads(o.loadsFile, o.loadOptions, io.err);
        if (!loads) return kExitUnreadable;
        // Never the document's own loads in their place.
        if (const std::string problem = doc->LoadsBudgetProblem(loads->size()); !problem.empty())
            return CliFileError(io.err, o.loadsFile, problem);
        if (!doc->UpdatePoints(loads->freqs, loads->resistances, loads->reactances))
            return CliFileError(io.err, o.loadsFile, "the loads cannot be taken");
    }

    // The last set is read after any load swap, so it reflects the loads being evaluated.
    const int last = doc->Store().HighestSet();
    if (o.step && *o.step > last) {
        return CliUsageError(io.err, "table",
                             CliInputName(o.file) + ": step " + std::to_string(*o.step) +
                                 " is beyond the last step " + std::to_string(last));
    }
    if (o.summary) {
        // With --step K, only row K is written. Otherwise every step from 0 to the last is
        // written.
        WriteBandSummaryTable(*doc, o.step.value_or(0), o.step.value_or(last), io.out);
        return kExitOk;
    }
    // The loss column name is appended to the header only with --loss, so the header matches the
    // rows.
    io.out << kResultsCsvHeader << (o.loss ? kResultsCsvLossColumn : "") << '\n';
    // --all starts at 0 and runs to the last step. Otherwise the first and last row step are the
    // same, either K or the last.
    const int first = o.all ? 0 : o.step.value_or(last);
    std::vector<double> lossDb;
    // The loss is computed once over every step, and its vector is handed to the writer only with
    // --loss.
    if (o.loss) lossDb = ChainLossDb(doc->Store(), doc->Chain(), doc->CharacteristicImpedance());
    const ResultsCsvOptions csv{o.normalized, o.admittance, o.loss ? &lossDb : nullptr};
    if (o.at) {
        std::vector<int> points;
        // Each frequency is mapped to the index of its nearest load in the order given, and
        // repeats are not removed.
        for (const double f : *o.at) points.push_back(NearestLoad(doc->Store(), f));
        WriteResultsCsvPointRows(doc->Store(), doc->CharacteristicImpedance(), first,
                                 o.all ? last : first, points, csv, io.out);
        return kExitOk;
    }
    WriteResultsCsvRows(doc->Store(), doc->CharacteristicImpedance(), first, o.all ? last : first,
                        csv, io.out);
    return kExitOk;
}

}  // namespace

const CliCommand kTableCommand{
    "table",
    RunTable,
    "table FILE [--step K | --all] [--at F1,F2,...] [--normalized] [--admittance]\n"
    "[--loss] [--loads LOADFILE [LOAD FILE OPTIONS]]",
    {"      Writes the results of the matching chain as CSV with the header\n"
     "      step,freq_mhz,real,imag,swr and one row per load and step.\n"
     "      --step K       the results after element K (0 = the loads);\n"
     "                     the default is the last step\n"
     "      --all          every step from 0 to the last\n"
     "      --at F1,F2,... only the row of the load nearest each frequency\n"
     "                     (MHz), in the order given, at each step written\n"
     "      --normalized   values divided by the document's Z0\n"
     "      --admittance   conductance and susceptance (siemens, or\n"
     "                     normalised with --normalized) instead of\n"
     "                     resistance and reactance (ohms)\n"
     "      Numbers are written at full precision (the shortest text that\n"
     "      reads back to the same value); infinities and undefined results\n"
     "      as inf, -inf and nan. The swr column is always the SWR of the\n"
     "      impedance against Z0.\n"
     "      --loss         a last column loss_db: the power the chain burns\n"
     "                     from the loads up to that step, -10 log10 of the\n"
     "                     fraction of the power entering there that reaches\n"
     "                     the loads (0 for ideal parts and lines)\n"
     "      --loads LOADFILE  evaluate the chain over the loads of a\n"
     "                     Touchstone or column file instead (nothing is\n"
     "                     written); these load file options apply:\n",
     kLoadFileOptionsHelp,
     "  table FILE --summary [--step K]\n"
     "      One row per step (or only step K) with the header\n"
     "      step,worst_swr,best_swr,best_freq_mhz,band_low_mhz,band_high_mhz:\n"
     "      the worst and best SWR over the loads, the frequency of the best,\n"
     "      and the widest run of loads within the SWR circle; fields that do\n"
     "      not exist are empty.\n"}};

}  // namespace vantorel
