#include <string>

#include "chart/smith_chart.h"
#include "chart_option_args.h"
#include "cli_commands.h"
#include "document/document.h"
#include "picture_output.h"

namespace vantorel {

namespace {

constexpr const char* kCommand = "vantorel-cli render";
constexpr PictureSize kDefaultSize{444, 444};

int RunRender(const std::vector<std::string>& words, CliIo& io) {
    PictureArgs o;
    o.size = kDefaultSize;
    ChartOptions options;
    ChartView view;
    bool admittance = false;
    CliArgs args(words);
    while (args.Next()) {
        if (TakePictureArg(args, o) || args.Flag("--admittance", admittance) ||
            TakeChartOption(args, options, view))
            continue;
        args.Positional(o.input);
    }
    std::optional<std::string> problem = args.Problem();
    if (!problem) problem = MissingPictureArg(o);
    if (problem) return CliUsageError(io.err, "render", *problem);
    return DrawPictureFile(
        o, kCommand, io.in, io.err, [&](Painter& g, const Document& doc, int step) {
            SmithChart chart;
            chart.selectedSet = step;
            chart.displayPreviousStep = o.previous;
            chart.chartType = admittance ? ChartType::Admittance : ChartType::Impedance;
            chart.swrCircle = doc.SwrCircle();
            chart.options = options;
            chart.view = view;
            chart.MakeImage(g, doc.Store());
        });
}

}  // namespace

const CliCommand kRenderCommand{
    "render",
    RunRender,
    "render FILE -o OUT.png|OUT.svg [--size WxH] [--step K] [--previous]\n"
    "[--admittance] [--overlay] [--q LIST] [--labels] [--freq-labels]\n"
    "[--zoom Z --center RE,IM]",
    {"      Draws the Smith chart of the document as the document window shows\n"
     "      it: the grid, the step in red, the SWR circle.\n"
     "      -o, --output OUT  PNG or SVG file to write, chosen by its extension\n"
     "      --size WxH     picture size in pixels (default 444x444, sides\n"
     "                     1-10000, at most 24 million pixels)\n"
     "      --step K       step to draw: 0 the loads, K after the K-th element\n"
     "                     (default the last)\n"
     "      --previous     also draw the step before it, in blue\n"
     "      --admittance   draw an admittance chart\n",
     kChartOptionHelp}};

}  // namespace vantorel
