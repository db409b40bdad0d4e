#include "chart_option_args.h"

#include <cmath>
#include <string>

#include "chart/q_values.h"
#include "cli_commands.h"

namespace vantorel {

std::optional<std::string> TakeChartOptionArgs(std::vector<std::string>& args,
                                               ChartOptions& options, ChartView& view) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool takesValue = a == "--q" || a == "--zoom" || a == "--center";
        if (takesValue && i + 1 == args.size()) return a + " needs a value";
        if (a == "--overlay") {
            options.otherGrid = true;
        } else if (a == "--labels") {
            options.gridValues = true;
        } else if (a == "--freq-labels") {
            options.frequencyLabels = true;
        } else if (a == "--q") {
            const std::string& v = args[++i];
            const std::optional<std::vector<double>> qs = ReadQValues(v);
            if (!qs) return "--q '" + v + "' is not a list of Q values above 0 (e.g. 0.5,1,2)";
            options.qArcs = true;
            options.qValues = *qs;
        } else if (a == "--zoom") {
            const std::string& v = args[++i];
            const std::optional<double> z = ReadRealNumber(v);
            if (!z || !(*z >= ChartView::kMinZoom) || !(*z <= ChartView::kMaxZoom))
                return "--zoom '" + v + "' is not a zoom from 0.5 to 20";
            view.zoom = *z;
        } else if (a == "--center") {
            const std::string& v = args[++i];
            const size_t comma = v.find(',');
            const std::optional<double> re =
                comma == std::string::npos ? std::nullopt : ReadRealNumber(v.substr(0, comma));
            const std::optional<double> im =
                comma == std::string::npos ? std::nullopt : ReadRealNumber(v.substr(comma + 1));
            if (!re || !im || !(std::hypot(*re, *im) <= 2))
                return "--center '" + v + "' is not RE,IM of a reflection coefficient within 2";
            view.centerRe = *re;
            view.centerIm = *im;
        } else {
            rest.push_back(a);
        }
    }
    args = std::move(rest);
    return std::nullopt;
}

const char* ChartOptionUsage() {
    return "  --overlay         also draw the other grid (admittance over impedance and\n"
           "                    the reverse) in a light colour\n"
           "  --q LIST          arcs of constant Q for the comma-separated values, e.g.\n"
           "                    0.5,1,2,5,10\n"
           "  --labels          write the values of the grid circles\n"
           "  --freq-labels     write the frequencies of the first and last point\n"
           "  --zoom Z          magnify the chart Z times (0.5 to 20)\n"
           "  --center RE,IM    reflection coefficient at the picture's centre (default\n"
           "                    0,0), within 2 of 0\n";
}

}  // namespace vantorel
