/*
 * Implements the report command. It reads its options, checks them, opens the document and checks
 * the step against the element count. It then paints the report pages through PaintReport into an
 * in-memory PDF, built inside WithOffscreenGui. The output file is replaced only once a PDF with
 * at least one page exists in memory. The step text is kept raw during parsing and read
 * afterwards, so a bad step is reported only when no earlier problem exists.
 */
#include <QBuffer>
#include <QByteArray>
#include <QDateTime>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <optional>

#include "chart/smith_chart.h"
#include "cli_args.h"
#include "cli_commands.h"
#include "document/document.h"
#include "document/results_table.h"
#include "io/atomic_file.h"
#include "picture_output.h"
#include "report/report_caption.h"
#include "report_pages.h"

namespace vantorel {

namespace {

constexpr const char* kCommand = "vantorel-cli report";

// The caption's document name. For example, "/data/ant.vtd" gives "ant.vtd", and "-" gives
// "standard input". Only '/' counts as a separator.
std::string DocumentName(const std::string& input) {
    if (input == "-") return "standard input";
    const size_t slash = input.find_last_of('/');
    return slash == std::string::npos ? input : input.substr(slash + 1);
}

int RunReport(const std::vector<std::string>& words, CliIo& io) {
    std::string input;
    std::string output;
    std::string stepText;
    bool table = false;
    bool previous = false;
    CliArgs args(words);
    while (args.Next()) {
        if (args.Value("-o", output) || args.Value("--output", output) ||
            args.Value("--step", stepText) || args.Flag("--table", table) ||
            args.Flag("--previous", previous))
            continue;
        args.Positional(input);
    }
    std::optional<std::string> problem = args.Problem();
    std::optional<int> chosenStep;
    // An empty step text is treated as no --step, and the last step is used.
    if (!problem && !stepText.empty()) {
        chosenStep = ReadWholeNumber(stepText, 0, 32767);
        if (!chosenStep) problem = "--step '" + stepText + "' is not a step number";
    }
    if (!problem && input.empty()) problem = "no document file given";
    if (!problem && output.empty()) problem = "no output file given (-o REPORT.pdf)";
    // A PDF written over the document would lose it.
    if (!problem) problem = OutputIsInput(input, output);
    if (problem) return CliUsageError(io.err, "report", *problem);

    const std::optional<Document> opened = OpenCliDocument(input, io.in, io.err, kCommand);
    if (!opened) return kExitUnreadable;
    const Document& doc = *opened;
    // Steps run from 0 (the loads) to ElementCount, with the last as the default. A step beyond it
    // is a usage error.
    const int last = doc.ElementCount();
    const int step = chosenStep.value_or(last);
    if (step > last) {
        io.err << kCommand << ": " << input << ": step " << step << " is beyond the last step, "
               << last << "\n";
        return kExitUsage;
    }

    const std::string name = DocumentName(input);
    QByteArray pdf;
    int pages = 0;
    WithOffscreenGui([&] {
        QBuffer buffer(&pdf);
        // If the buffer cannot open, `pages` stays 0, and this is reported below as "cannot make
        // the PDF".
        if (!buffer.open(QIODevice::WriteOnly)) return;
        QPdfWriter writer(&buffer);
        writer.setTitle(QString::fromStdString(name));
        writer.setCreator(QStringLiteral("Vantorel"));
        // The report is laid out at 300 dots per inch on a portrait A4 page with 15 mm margins on
        // each side.
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        SmithChart chart;
        chart.selectedSet = step;
        chart.displayPreviousStep = previous;
        chart.swrCircle = doc.SwrCircle();
        // The local date and time, as year-month-day and hours:minutes, go into the caption.
        const std::string date =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString();
        ResultsView view;
        view.step = step;
        view.z0 = doc.CharacteristicImpedance();
        // The results table rows are passed only with --table; otherwise an empty list is passed.
        pages = PaintReport(writer, doc, chart, ReportCaption(doc, name, date, step),
                            table ? ResultsTableRows(doc.Store(), view) : std::vector<TableRow>());
    });
    std::string error;
    // `pages` is tested first, so no file is touched when nothing was painted. The write reports
    // its own error text.
    if (pages == 0 ||
        !ReplaceFileContents(
            output, std::string_view(pdf.constData(), static_cast<size_t>(pdf.size())), error)) {
        io.err << kCommand << ": " << output << ": "
               << (pages == 0 ? std::string("cannot make the PDF")
                              : "cannot write the file: " + error)
               << "\n";
        return kExitUnreadable;
    }
    return kExitOk;
}

}  // namespace

const CliCommand kReportCommand{
    "report",
    RunReport,
    "report FILE -o REPORT.pdf [--step K] [--previous] [--table]",
    {"      Writes the one-page summary of a step as PDF, as File > Print\n"
     "      Summary prints it: a caption (the document's name, the date, Z0,\n"
     "      the SWR circle, the step, the chain and the band summary), the\n"
     "      chart and the band plot. No display needed.\n"
     "      -o, --output OUT  the PDF file to write\n"
     "      --step K       step to show: 0 the loads, K after the K-th element\n"
     "                     (default the last)\n"
     "      --previous     also draw the step before it, in blue\n"
     "      --table        the step's results table on the pages after the\n"
     "                     summary\n"}};

}  // namespace vantorel
