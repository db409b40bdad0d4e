/*
 * Reads the view and reading-aid options of the drawing commands into ChartOptions and ChartView,
 * and the marker list into its own optional. Each reader returns true once it has taken its word,
 * even with a bad value. The fault is recorded on the CliArgs, so the caller's next call to Next
 * stops the reading.
 */
#include "chart_option_args.h"

#include <cmath>
#include <string>

#include "chart/q_values.h"
#include "cli_support.h"
#include "document/marker_block.h"

namespace vantorel {

bool TakeChartOption(CliArgs& args, ChartOptions& options, ChartView& view) {
    std::string v;
    // These flags only switch on; an absent flag leaves the caller's setting unchanged.
    if (args.Flag("--overlay", options.otherGrid) || args.Flag("--labels", options.gridValues) ||
        args.Flag("--freq-labels", options.frequencyLabels))
        return true;
    if (args.Value("--q", v)) {
        if (args.Problem()) return true;
        const std::optional<std::vector<double>> qs = ReadQValues(v);
        if (!qs) {
            // Text longer than 40 characters is cut to 40 plus "..." so the one-line message stays
            // short.
            args.Fail("--q '" + (v.size() > 40 ? v.substr(0, 40) + "..." : v) +
                      "' is not a list of at most " + std::to_string(kMaxQValues) +
                      " Q values above 0 (e.g. 0.5,1,2)");
        } else {
            // A good list also turns the arcs on, so --q alone is enough to draw them.
            options.qArcs = true;
            options.qValues = *qs;
        }
        return true;
    }
    if (args.Value("--zoom", v)) {
        if (args.Problem()) return true;
        const std::optional<double> z = ReadRealNumber(v);
        // The negated comparisons also reject NaN, which fails both tests.
        if (!z || !(*z >= ChartView::kMinZoom) || !(*z <= ChartView::kMaxZoom)) {
            args.Fail("--zoom '" + v + "' is not a zoom from 0.5 to 20");
        } else {
            view.zoom = *z;
        }
        return true;
    }
    if (args.Value("--center", v)) {
        if (args.Problem()) return true;
        // The text is split at the first comma; with no comma both parts count as unreadable.
        const size_t comma = v.find(',');
        const std::optional<double> re =
            comma == std::string::npos ? std::nullopt : ReadRealNumber(v.substr(0, comma));
        const std::optional<double> im =
            comma == std::string::npos ? std::nullopt : ReadRealNumber(v.substr(comma + 1));
        // "0.3,-0.4" has magnitude 0.5 and is accepted; "2,1" has about 2.24 and is refused.
        if (!re || !im || !(std::hypot(*re, *im) <= 2)) {
            args.Fail("--center '" + v + "' is not RE,IM of a reflection coefficient within 2");
        } else {
            view.centerRe = *re;
            view.centerIm = *im;
        }
        return true;
    }
    return false;
}

bool TakeMarkersOption(CliArgs& args, std::optional<std::vector<double>>& markersMHz) {
    std::string v;
    if (!args.Value("--markers", v)) return false;
    if (args.Problem()) return true;
    // On failure `markersMHz` is left empty and the problem is recorded.
    markersMHz = ReadFrequencyList(v, kMaxMarkers);
    if (!markersMHz)
        args.Fail("--markers '" + v + "' is not a list of 1 to " + std::to_string(kMaxMarkers) +
                  " frequencies in MHz above 0");
    return true;
}

}  // namespace vantorel
