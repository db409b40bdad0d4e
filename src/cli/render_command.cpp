/*
 * Implements the render command. It gathers the shared picture options, the chart options and
 * view, the chart kind, label and marker choices and an optional --path frequency, then draws a
 * SmithChart through DrawPictureFile for the chosen step. With --path, the load nearest the
 * frequency is looked up in set 0. ComputeMatchPath then gives the arcs of the chain from that
 * load's impedance, and the chart draws them over the grid.
 */
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "chart/match_path.h"
#include "chart/smith_chart.h"
#include "chart_option_args.h"
#include "cli_commands.h"
#include "document/document.h"
#include "picture_output.h"

namespace vantorel {

namespace {

constexpr const char* kCommand = "vantorel-cli render";
// A square picture, unlike the wide default of the band plot.
constexpr PictureSize kDefaultSize{444, 444};

int RunRender(const std::vector<std::string>& words, CliIo& io) {
    PictureArgs o;
    o.size = kDefaultSize;
    ChartOptions options;
    ChartView view;
    bool admittance = false;
    std::optional<double> pathMHz;
    std::optional<std::vector<double>> markers;
    std::string v;
    CliArgs args(words);
    while (args.Next()) {
        if (TakePictureArg(args, o) || args.Flag("--admittance", admittance) ||
            args.Flag("--every-label", options.labelEveryPoint) ||
            TakeChartOption(args, options, view) || TakeMarkersOption(args, markers))
            continue;
        if (args.Value("--path", v)) {
            // When a problem is already recorded, for example a missing value, the value is not
            // read, so that first problem is the one reported.
            if (args.Problem()) continue;
            pathMHz = ReadRealNumber(v);
            // Values that do not read as numbers are refused, and so are infinities and NaN.
            if (!pathMHz || !std::isfinite(*pathMHz))
                args.Fail("--path '" + v + "' is not a frequency in MHz");
            continue;
        }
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
            // The document's own markers unless others are asked for.
            chart.markers = markers.value_or(doc.Markers());
            // The arcs live outside the `if` so that the pointer stored in chart.path stays valid
            // until MakeImage below.
            std::vector<PathArc> arcs;
            const DataSetStore& store = doc.Store();
            // Needs at least set 0. The nearest load is sought among the first HighestPoint()+1
            // frequencies of set 0, and a negative index means none was found, so no path is
            // drawn.
            if (pathMHz && store.HighestSet() >= 0) {
                const int i = NearestPoint(store.Freqs(0), store.HighestPoint() + 1, *pathMHz);
                if (i >= 0) {
                    arcs = ComputeMatchPath(doc.Chain(), doc.CharacteristicImpedance(),
                                            store.Freqs(0)[i],
                                            {store.Resistances(0)[i], store.Reactances(0)[i]});
                    chart.path = &arcs;
                    // The chart is told the chosen load's own frequency, not the one asked for.
                    chart.pathMHz = store.Freqs(0)[i];
                }
            }
            chart.MakeImage(g, store);
        });
}

}  // namespace

const CliCommand kRenderCommand{
    "render",
    RunRender,
    "render FILE -o OUT.png|OUT.svg [--size WxH] [--step K] [--previous]\n"
    "[--admittance] [--overlay] [--q LIST] [--labels] [--freq-labels]\n"
    "[--zoom Z --center RE,IM] [--every-label] [--path F] [--markers LIST]",
    {"      Draws the Smith chart of the document as the document window shows\n"
     "      it: the grid, the step in red, the SWR circle.\n"
     "      -o, --output OUT  PNG or SVG file to write, chosen by its extension\n"
     "      --size WxH     picture size in pixels (default 444x444, sides\n"
     "                     1-10000, at most 24 million pixels)\n"
     "      --step K       step to draw: 0 the loads, K after the K-th element\n"
     "                     (default the last)\n"
     "      --previous     also draw the step before it, in blue\n"
     "      --admittance   draw an admittance chart\n"
     "      --every-label  label every point with its full frequency (by default\n"
     "                     a step of more than 30 points gets only the labels\n"
     "                     that leave each other room)\n"
     "      --path F       draw the path of the match at the load nearest F MHz:\n"
     "                     the arc each element moves the impedance along, in\n"
     "                     its colour\n",
     kMarkersOptionHelp, kChartOptionHelp}};

}  // namespace vantorel
