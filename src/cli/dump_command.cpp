/*
 * The dump command prints a document file as JSON on standard output. It reads the raw file data
 * rather than opening a Document, so the Z0 check and substitution OpenCliDocument would report
 * are skipped and every value appears as stored.
 */
#include <ostream>

#include "cli_args.h"
#include "cli_commands.h"
#include "document/document_file.h"
#include "exchange/document_json.h"

namespace vantorel {

namespace {

int RunDump(const std::vector<std::string>& words, CliIo& io) {
    std::string file;
    CliArgs args(words);
    while (args.Next()) args.Positional(file);
    if (args.Problem()) return CliUsageError(io.err, "dump", *args.Problem());
    if (file.empty()) return CliUsageError(io.err, "dump", "FILE is missing");
    // The file's own values, not a document's: Z0 and the loads exactly as
    // stored, in the stored order.
    const ReadResult read = file == "-" ? ReadDocumentStream(io.in) : ReadDocumentFile(file);
    if (!read.ok()) return CliFileError(io.err, CliInputName(file), read.detail);
    io.out << DocumentToJson(read.data);
    return kExitOk;
}

}  // namespace

const CliCommand kDumpCommand{
    "dump",
    RunDump,
    "dump DOC.vtdc",
    {"      Prints the document as JSON: {\"z0\", \"swr\", \"loads\": [[freq_mhz,\n"
     "      r_ohm, x_ohm], ...], \"chain\": [{\"kind\", \"value\", \"value2\"}, ...]}.\n"
     "      A line on a real cable adds \"vf\" (velocity factor, above 0 and at\n"
     "      most 1), \"k1\" and \"k2\" (loss k1 sqrt(f) + k2 f dB per 100 m, f in\n"
     "      MHz); absent, they are those of the ideal line (1, 0, 0).\n"}};

}  // namespace vantorel
