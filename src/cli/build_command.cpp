/*
 * Implements `build`. It reads a JSON description from a file or from standard input, converts it
 * to document data and writes it as OUT. No document object is opened: the data goes straight from
 * DocumentFromJson to WriteDocumentFile.
 */
#include <ostream>

#include "cli_args.h"
#include "cli_commands.h"
#include "document/document_file.h"
#include "exchange/document_json.h"
#include "exchange/load_file.h"
#include "io/text_file.h"

namespace vantorel {

namespace {

int RunBuild(const std::vector<std::string>& words, CliIo& io) {
    std::string file;
    std::string output;
    CliArgs args(words);
    while (args.Next()) {
        if (args.Value("-o", output) || args.Value("--output", output)) continue;
        args.Positional(file);
    }
    if (args.Problem()) return CliUsageError(io.err, "build", *args.Problem());
    if (file.empty()) return CliUsageError(io.err, "build", "FILE is missing");
    if (output.empty()) return CliUsageError(io.err, "build", "-o OUT is missing");
    // Writing onto the input is refused before anything is read.
    if (const std::optional<std::string> same = OutputIsInput(file, output))
        return CliUsageError(io.err, "build", *same);
    std::string bytes;
    std::string error;
    // Standard input is held to the bound of a file.
    if (file == "-" ? !ReadStreamBounded(io.in, kMaxMeasuredFileBytes, bytes, error)
                    : !ReadFileBounded(file, kMaxMeasuredFileBytes, bytes, error)) {
        return CliFileError(io.err, CliInputName(file), error);
    }
    DocumentFileData data;
    // Read failures and JSON failures both exit as file errors, named after the input.
    if (!DocumentFromJson(bytes, data, error))
        return CliFileError(io.err, CliInputName(file), error);
    // A write failure names the output path instead.
    const WriteResult written = WriteDocumentFile(output, data);
    if (!written.ok()) return CliFileError(io.err, output, written.detail);
    return kExitOk;
}

}  // namespace

const CliCommand kBuildCommand{"build",
                               RunBuild,
                               "build DOC.json -o DOC.vtdc",
                               {"      Writes the document that such JSON describes, exactly.\n"
                                "      -o, --output DOC.vtdc  the document to write\n"}};

}  // namespace vantorel
