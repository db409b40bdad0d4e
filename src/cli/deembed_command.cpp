/*
 * The deembed command reads a document and a fixture's two-port Touchstone file, moves every load
 * through the fixture with RemoveTwoPort, and writes the result as a new document. All words are
 * checked first, then both inputs are compared with the output, and only then are the files read,
 * so any failure stops before anything is written. Usage problems give kExitUsage; unreadable
 * inputs, a refused de-embedding or a failed write give kExitUnreadable through CliFileError.
 */
#include <optional>
#include <ostream>

#include "calc/fixture_removal.h"
#include "cli_args.h"
#include "cli_commands.h"
#include "document/document_file.h"
#include "exchange/two_port_reader.h"

namespace vantorel {

namespace {

int RunDeembed(const std::vector<std::string>& words, CliIo& io) {
    std::string file;
    std::string output;
    std::string fixtureFile;
    bool reversed = false;
    CliArgs args(words);
    while (args.Next()) {
        if (args.Value("-o", output) || args.Value("--output", output) ||
            args.Value("--s2p", fixtureFile) || args.Flag("--reversed", reversed))
            continue;
        // A word that no option claims goes to Positional as DOC.
        args.Positional(file);
    }
    if (args.Problem()) return CliUsageError(io.err, "deembed", *args.Problem());
    if (file.empty()) return CliUsageError(io.err, "deembed", "DOC is missing");
    if (fixtureFile.empty()) return CliUsageError(io.err, "deembed", "--s2p FIXTURE is missing");
    if (output.empty()) return CliUsageError(io.err, "deembed", "-o OUT is missing");
    // Both DOC and FIXTURE are compared with OUT, since writing over either would destroy a file
    // this command reads.
    for (const std::string* input : {&file, &fixtureFile}) {
        if (const std::optional<std::string> same = OutputIsInput(*input, output))
            return CliUsageError(io.err, "deembed", *same);
    }
    std::optional<Document> doc = OpenCliDocument(file, io.in, io.err, kCliTool);
    if (!doc) return kExitUnreadable;
    const TwoPortImportResult fixture = ReadTwoPortFile(fixtureFile);
    if (!fixture.ok) return CliFileError(io.err, fixtureFile, fixture.error.Text());
    DataSet loads;
    std::string error;
    // RemoveTwoPort fills `loads` from the document's loads and the fixture's table, with
    // `reversed` choosing which port they were measured at; its reason is reported against the
    // fixture file, since that is where the frequencies or S values come from.
    if (!RemoveTwoPort(doc->Loads(), fixture.data.table, reversed, loads, error))
        return CliFileError(io.err, fixtureFile, error);
    // The moved loads replace the document's own before saving; if they are refused, OUT is not
    // written.
    if (!doc->UpdatePoints(loads.freqs, loads.resistances, loads.reactances))
        return CliFileError(io.err, file, "the loads cannot be taken");
    const WriteResult written = SaveDataFile(*doc, output);
    if (!written.ok()) return CliFileError(io.err, output, written.detail);
    return kExitOk;
}

}  // namespace

const CliCommand kDeembedCommand{
    "deembed",
    RunDeembed,
    "deembed DOC.vtdc --s2p FIXTURE.s2p [--reversed] -o OUT.vtdc",
    {"      Writes the document with its loads moved to the far side of a\n"
     "      fixture: the loads were measured at the fixture's port 2 and\n"
     "      become the impedances at its port 1. S is interpolated linearly\n"
     "      between the file's frequencies; a load outside them is refused.\n"
     "      --s2p FIXTURE   the fixture's two-port Touchstone file\n"
     "      --reversed      the loads were measured at port 1 instead\n"
     "      -o, --output OUT.vtdc  the document to write\n"}};

}  // namespace vantorel
