#include "plot_command.h"

#include <optional>

#include "band/response_plot.h"
#include "cli_commands.h"
#include "document/document.h"
#include "document/response_source.h"
#include "picture_output.h"

namespace vantorel {

namespace {

constexpr const char* kCommand = "vantorel-cli plot";

// The plot's own words beside the shared ones.
struct PlotOptions {
    bool returnLoss = false;
    bool gamma = false;
    bool log = false;

    bool Read(const std::string& a) {
        bool* flag = a == "--rl"      ? &returnLoss
                     : a == "--gamma" ? &gamma
                     : a == "--log"   ? &log
                                      : nullptr;
        if (flag != nullptr) *flag = true;
        return flag != nullptr;
    }
    std::optional<std::string> Problem() const {
        if (returnLoss && gamma) return std::string("--rl and --gamma exclude each other");
        if (log && (returnLoss || gamma)) return std::string("--log is for the SWR only");
        return std::nullopt;
    }
};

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
    PictureArgs o;
    o.size = {static_cast<int>(ResponsePlot::kDefaultWidth),
              static_cast<int>(ResponsePlot::kDefaultHeight)};
    PlotOptions plotOptions;
    std::optional<std::string> problem =
        ParsePictureArgs(args, o, [&](const std::string& a) { return plotOptions.Read(a); });
    if (!problem && !o.help) problem = plotOptions.Problem();
    if (problem) {
        err << kCommand << ": " << *problem << " (see vantorel-cli plot --help)\n";
        return kExitUsage;
    }
    if (o.help) {
        out << PlotCommandUsage();
        return kExitOk;
    }
    return DrawPictureFile(o, kCommand, err, [&](Painter& g, const Document& doc, int step) {
        ResponsePlot plot;
        plot.selectedSet = step;
        plot.displayPreviousStep = o.previous;
        plot.logScale = plotOptions.log;
        plot.quantity = plotOptions.returnLoss ? ResponseQuantity::ReturnLoss
                        : plotOptions.gamma    ? ResponseQuantity::Gamma
                                               : ResponseQuantity::Swr;
        plot.Draw(g, ResponseSourceOf(doc));
    });
}

}  // namespace vantorel
