#include "render_command.h"

#include <iostream>
#include <optional>

#include "chart/smith_chart.h"
#include "cli_commands.h"
#include "document/document.h"
#include "picture_output.h"

namespace vantorel {

namespace {

struct RenderOptions {
    std::string input;
    std::string output;
    int width = 444;
    int height = 444;
    std::optional<int> step;
    bool previous = false;
    bool admittance = false;
    bool help = false;
};

// Fills `o`, or returns the usage problem.
std::optional<std::string> ParseArgs(const std::vector<std::string>& args, RenderOptions& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "-o" || a == "--output") {
            auto v = value();
            if (!v) return a + " needs a file name";
            o.output = *v;
        } else if (a == "--size") {
            auto v = value();
            if (!v) return "--size needs WIDTHxHEIGHT";
            const std::optional<PictureSize> size = ReadPictureSize(*v);
            if (!size) {
                return "--size '" + *v + "' is not WIDTHxHEIGHT with sides from 1 to " +
                       std::to_string(kMaxPictureSide);
            }
            o.width = size->width;
            o.height = size->height;
        } else if (a == "--step") {
            auto v = value();
            if (!v) return "--step needs a step number";
            o.step = ReadWholeNumber(*v, 0, 32767);
            if (!o.step) return "--step '" + *v + "' is not a step number";
        } else if (a == "--previous") {
            o.previous = true;
        } else if (a == "--admittance") {
            o.admittance = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return "unknown option '" + a + "'";
        } else if (o.input.empty()) {
            o.input = a;
        } else {
            return "more than one input file ('" + o.input + "', '" + a + "')";
        }
    }
    if (o.help) return std::nullopt;
    if (o.input.empty()) return std::string("no document file given");
    if (o.output.empty()) return std::string("no output file given (-o OUT.png or OUT.svg)");
    return std::nullopt;
}

}  // namespace

const char* RenderCommandUsage() {
    return "usage: vantorel-cli render FILE -o OUT.png|OUT.svg [--size WxH] [--step K]\n"
           "                           [--previous] [--admittance]\n"
           "Draws the Smith chart of the document FILE ('-' reads standard input) as the\n"
           "document window shows it: the grid, the step in red, the SWR circle.\n"
           "  -o, --output OUT  PNG or SVG file to write, chosen by its extension\n"
           "  --size WxH        picture size in pixels (default 444x444, sides 1-10000)\n"
           "  --step K          step to draw: 0 the loads, K after the K-th element\n"
           "                    (default the last)\n"
           "  --previous        also draw the step before it, in blue\n"
           "  --admittance      draw an admittance chart\n"
           "Exit status: 0 done, 1 usage error, 2 unreadable document or unwritable output.\n";
}

int RunRenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    RenderOptions o;
    if (auto problem = ParseArgs(args, o)) {
        err << "vantorel-cli render: " << *problem << " (see vantorel-cli render --help)\n";
        return kExitUsage;
    }
    if (o.help) {
        out << RenderCommandUsage();
        return kExitOk;
    }
    const std::optional<PictureFormat> format = PictureFormatOf(o.output);
    if (!format) {
        err << "vantorel-cli render: " << o.output << ": the output must end in .png or .svg\n";
        return kExitUsage;
    }

    const std::optional<Document> opened =
        OpenCliDocument(o.input, std::cin, err, "vantorel-cli render");
    if (!opened) return kExitUnreadable;
    const Document& doc = *opened;

    const int last = doc.ElementCount();
    const int step = o.step.value_or(last);
    if (step > last) {
        err << "vantorel-cli render: " << o.input << ": step " << step
            << " is beyond the last step, " << last << "\n";
        return kExitUsage;
    }

    SmithChart chart;
    chart.selectedSet = step;
    chart.displayPreviousStep = o.previous;
    chart.chartType = o.admittance ? 1 : 0;
    chart.swrCircle = doc.SwrCircle();

    const bool written = WritePicture(o.output, *format, {o.width, o.height},
                                      [&](Painter& g) { chart.MakeImage(g, doc.Store()); });
    if (!written) {
        err << "vantorel-cli render: " << o.output << ": cannot write the file\n";
        return kExitUnreadable;
    }
    return kExitOk;
}

}  // namespace vantorel
