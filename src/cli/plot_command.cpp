#include "plot_command.h"

#include <iostream>
#include <optional>

#include "band/response_plot.h"
#include "cli_commands.h"
#include "document/document.h"
#include "picture_output.h"

namespace vantorel {

namespace {

constexpr const char* kCommand = "vantorel-cli plot";

struct PlotOptions {
    std::string input;
    std::string output;
    PictureSize size{static_cast<int>(ResponsePlot::kDefaultWidth),
                     static_cast<int>(ResponsePlot::kDefaultHeight)};
    std::optional<int> step;
    bool previous = false;
    bool returnLoss = false;
    bool gamma = false;
    bool log = false;
    bool help = false;
};

std::optional<std::string> ParseArgs(const std::vector<std::string>& args, PlotOptions& o) {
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
            o.size = *size;
        } else if (a == "--step") {
            auto v = value();
            if (!v) return "--step needs a step number";
            o.step = ReadWholeNumber(*v, 0, 32767);
            if (!o.step) return "--step '" + *v + "' is not a step number";
        } else if (a == "--previous") {
            o.previous = true;
        } else if (a == "--rl") {
            o.returnLoss = true;
        } else if (a == "--gamma") {
            o.gamma = true;
        } else if (a == "--log") {
            o.log = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return "unknown option '" + a + "'";
        } else if (o.input.empty()) {
            o.input = a;
        } else {
            return "more than one input file ('" + o.input + "', '" + a + "')";
        }
    }
    if (o.help) return std::nullopt;
    if (o.returnLoss && o.gamma) return std::string("--rl and --gamma exclude each other");
    if (o.log && (o.returnLoss || o.gamma)) return std::string("--log is for the SWR only");
    if (o.input.empty()) return std::string("no document file given");
    if (o.output.empty()) return std::string("no output file given (-o OUT.png or OUT.svg)");
    return std::nullopt;
}

}  // namespace

const char* PlotCommandUsage() {
    return "usage: vantorel-cli plot FILE -o OUT.png|OUT.svg [--step K] [--previous]\n"
           "                         [--rl | --gamma] [--log] [--size WxH]\n"
           "Draws the SWR of a step against frequency as the band plot window shows it:\n"
           "the step in red, the SWR circle as a dashed line, the band within it shaded.\n"
           "  -o, --output OUT  PNG or SVG file to write, chosen by its extension\n"
           "  --step K          step to draw: 0 the loads, K after the K-th element\n"
           "                    (default the last)\n"
           "  --previous        also draw the step before it, in blue\n"
           "  --rl              return loss in dB instead of the SWR\n"
           "  --gamma           |Gamma| instead of the SWR\n"
           "  --log             SWR on a logarithmic axis\n"
           "  --size WxH        picture size in pixels (default 800x400, sides 1-10000)\n"
           "Exit status: 0 done, 1 usage error, 2 unreadable document or unwritable output.\n";
}

int RunPlotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    PlotOptions o;
    if (auto problem = ParseArgs(args, o)) {
        err << kCommand << ": " << *problem << " (see vantorel-cli plot --help)\n";
        return kExitUsage;
    }
    if (o.help) {
        out << PlotCommandUsage();
        return kExitOk;
    }
    const std::optional<PictureFormat> format = PictureFormatOf(o.output);
    if (!format) {
        err << kCommand << ": " << o.output << ": the output must end in .png or .svg\n";
        return kExitUsage;
    }
    const std::optional<Document> opened = OpenCliDocument(o.input, std::cin, err, kCommand);
    if (!opened) return kExitUnreadable;
    const Document& doc = *opened;

    const int last = doc.ElementCount();
    const int step = o.step.value_or(last);
    if (step > last) {
        err << kCommand << ": " << o.input << ": step " << step << " is beyond the last step, "
            << last << "\n";
        return kExitUsage;
    }

    ResponsePlot plot;
    plot.selectedSet = step;
    plot.displayPreviousStep = o.previous;
    plot.logScale = o.log;
    plot.quantity = o.returnLoss ? ResponseQuantity::ReturnLoss
                    : o.gamma    ? ResponseQuantity::Gamma
                                 : ResponseQuantity::Swr;
    if (!WritePicture(o.output, *format, o.size, [&](Painter& g) { plot.Draw(g, doc); })) {
        err << kCommand << ": " << o.output << ": cannot write the file\n";
        return kExitUnreadable;
    }
    return kExitOk;
}

}  // namespace vantorel
