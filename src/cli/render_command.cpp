#include "render_command.h"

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

}  // namespace

const char* RenderCommandUsage() {
    static const std::string usage =
        std::string(
            "usage: vantorel-cli render FILE -o OUT.png|OUT.svg [--size WxH] [--step K]\n"
            "                           [--previous] [--admittance] [--overlay] [--q LIST]\n"
            "                           [--labels] [--freq-labels] [--zoom Z --center RE,IM]\n"
            "Draws the Smith chart of the document FILE ('-' reads standard input) as the\n"
            "document window shows it: the grid, the step in red, the SWR circle.\n"
            "  -o, --output OUT  PNG or SVG file to write, chosen by its extension\n"
            "  --size WxH        picture size in pixels (default 444x444, sides 1-10000)\n"
            "  --step K          step to draw: 0 the loads, K after the K-th element\n"
            "                    (default the last)\n"
            "  --previous        also draw the step before it, in blue\n"
            "  --admittance      draw an admittance chart\n") +
        ChartOptionUsage() +
        "Exit status: 0 done, 1 usage error, 2 unreadable document or unwritable output.\n";
    return usage.c_str();
}

int RunRenderCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = words;
    ChartOptions options;
    ChartView view;
    if (auto problem = TakeChartOptionArgs(args, options, view)) {
        err << kCommand << ": " << *problem << " (see vantorel-cli render --help)\n";
        return kExitUsage;
    }
    PictureArgs o;
    o.size = kDefaultSize;
    bool admittance = false;
    const auto own = [&admittance](const std::string& a) {
        if (a != "--admittance") return false;
        admittance = true;
        return true;
    };
    if (auto problem = ParsePictureArgs(args, o, own)) {
        err << kCommand << ": " << *problem << " (see vantorel-cli render --help)\n";
        return kExitUsage;
    }
    if (o.help) {
        out << RenderCommandUsage();
        return kExitOk;
    }
    return DrawPictureFile(o, kCommand, err, [&](Painter& g, const Document& doc, int step) {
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

}  // namespace vantorel
