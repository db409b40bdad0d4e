/*
 * Runs the info command. It reads one FILE word and opens that document. It prints Z0, the SWR
 * circle and the load and element counts. It then prints the chain as rows numbered from 1 below a
 * row 0 for the load impedances, and a markers line only when the document has markers.
 * kInfoCommand binds the name and runner to the usage and help text.
 */
#include <ostream>

#include "cli_args.h"
#include "cli_commands.h"
#include "document/document_file.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

int RunInfo(const std::vector<std::string>& words, CliIo& io) {
    std::string file;
    CliArgs args(words);
    while (args.Next()) args.Positional(file);
    // A parse problem is reported before a missing FILE, so a bad word wins over an absent file.
    if (args.Problem()) return CliUsageError(io.err, "info", *args.Problem());
    if (file.empty()) return CliUsageError(io.err, "info", "FILE is missing");
    const std::optional<Document> doc = OpenCliDocument(file, io.in, io.err, kCliTool);
    if (!doc) return kExitUnreadable;

    const DataSet loads = doc->Loads();
    io.out << "Z0: " << GeneralNumberText(doc->CharacteristicImpedance()) << " ohms\n"
           << "SWR circle: " << GeneralNumberText(doc->SwrCircle()) << '\n'
           << "Loads: " << loads.size() << '\n'
           << "Elements: " << doc->ElementCount() << '\n'
           << "0 Load Impedances\n";
    // Rows start at 1 because the line above already stands as row 0 for the loads.
    int row = 1;
    for (const Element& e : doc->Chain()) io.out << row++ << ' ' << ElementRowText(e) << '\n';
    // Only a document with markers has the line, so others read as before.
    if (!doc->Markers().empty()) {
        io.out << "Markers:";
        // The first marker is preceded by a space, every later one by a comma and a space, giving
        // one line ending in MHz.
        for (size_t k = 0; k < doc->Markers().size(); ++k)
            io.out << (k == 0 ? " " : ", ") << GeneralNumberText(doc->Markers()[k]);
        io.out << " MHz\n";
    }
    return kExitOk;
}

}  // namespace

const CliCommand kInfoCommand{
    "info",
    RunInfo,
    "info FILE",
    {"      Shows Z0, the SWR circle, the number of loads and the chain;\n"
     "      a line on a real cable adds its velocity factor and its loss in\n"
     "      dB per 100 m at f MHz. A document with markers ends with the\n"
     "      line \"Markers: F1, F2, ... MHz\".\n"}};

}  // namespace vantorel
