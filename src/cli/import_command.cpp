/*
 * The import command builds a new document from a load file: Touchstone one-port or column text,
 * read with the load file options. All words and both inputs' relation to the output are checked
 * first; then the document is set up with Z0 50 and SWR circle 2 or with the settings and chain of
 * --chain-from, the loads are read and checked against the step budget, and only then is OUT
 * written. Any failure along the way stops before the write.
 */
#include <optional>
#include <ostream>

#include "cli_args.h"
#include "cli_commands.h"
#include "document/document_file.h"
#include "load_file_options.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

int RunImport(const std::vector<std::string>& words, CliIo& io) {
    std::string file;
    std::string output;
    std::string z0Text;
    std::string chainFrom;
    LoadFileOptions options;
    CliArgs args(words);
    while (args.Next()) {
        if (args.Value("-o", output) || args.Value("--output", output) ||
            args.Value("--z0", z0Text) || args.Value("--chain-from", chainFrom) ||
            TakeLoadFileOption(args, options))
            continue;
        // Words no option claims, including the load file options of TakeLoadFileOption, go to
        // Positional as FILE.
        args.Positional(file);
    }
    if (args.Problem()) return CliUsageError(io.err, "import", *args.Problem());
    if (file.empty()) return CliUsageError(io.err, "import", "FILE is missing");
    if (output.empty()) return CliUsageError(io.err, "import", "-o OUT is missing");
    // When --chain-from is absent its path is empty, stat fails on it and OutputIsInput gives
    // none, so only FILE is compared with OUT.
    for (const std::string* input : {&file, &chainFrom}) {
        if (const std::optional<std::string> same = OutputIsInput(*input, output))
            return CliUsageError(io.err, "import", *same);
    }
    double z0 = 50;
    // ReadDecimal must read the text and `!(z0 > 0)` refuses zero, negatives and NaN; with no
    // --z0, Z0 stays 50 or comes from OTHER.
    if (!z0Text.empty() && (!ReadDecimal(z0Text, z0) || !(z0 > 0)))
        return CliUsageError(io.err, "import",
                             "--z0 needs a positive number of ohms, not '" + z0Text + "'");

    Document doc;
    if (!chainFrom.empty()) {
        const std::optional<Document> other = OpenCliDocument(chainFrom, io.in, io.err, kCliTool);
        if (!other) return kExitUnreadable;
        // OTHER gives SWR circle and chain, and its Z0 unless --z0 was given; its loads are
        // dropped, since FILE supplies the new ones.
        doc.LoadFromFile(z0Text.empty() ? other->CharacteristicImpedance() : z0, other->SwrCircle(),
                         DataSet{}, other->Chain());
    } else {
        doc.LoadFromFile(z0, 2, DataSet{}, {});
    }
    // ReadCliLoads writes its own error line, so only the exit status is returned here.
    std::optional<DataSet> loads = ReadCliLoads(file, options, io.err);
    if (!loads) return kExitUnreadable;
    // Loads the chain cannot carry within the step budget: said, nothing written.
    if (const std::string problem = doc.LoadsBudgetProblem(loads->size()); !problem.empty())
        return CliFileError(io.err, file, problem);
    if (!doc.UpdatePoints(loads->freqs, loads->resistances, loads->reactances))
        return CliFileError(io.err, file, "the loads cannot be taken");
    const WriteResult written = SaveDataFile(doc, output);
    if (!written.ok()) return CliFileError(io.err, output, written.detail);
    return kExitOk;
}

}  // namespace

const CliCommand kImportCommand{
    "import",
    RunImport,
    "import FILE -o DOC.vtdc [--z0 OHMS] [--chain-from OTHER.vtdc]\n"
    "[LOAD FILE OPTIONS]",
    {"      Writes a document whose loads are those of a one-port Touchstone\n"
     "      file (.s1p, .z1p, .y1p, .ts; versions 1.x and 2.0) or of column\n"
     "      text (CSV, semicolons, tabs or aligned columns of frequency,\n"
     "      resistance and reactance). Z0 50 and SWR circle 2, or those and\n"
     "      the chain of OTHER.vtdc; --z0 sets Z0. More than 32767 points\n"
     "      need --every or --range.\n"
     "      -o, --output DOC.vtdc  the document to write\n",
     kLoadFileOptionsHelp}};

}  // namespace vantorel
