#pragma once

#include <optional>
#include <vector>

#include "chart/chart_geometry.h"
#include "cli_args.h"

namespace vantorel {

// The chart's reading aids and view as words of a drawing command:
// --overlay, --q LIST, --labels, --freq-labels, --zoom Z, --center RE,IM.
// Takes the word `args` stands at (and its value) when it is one of them; a
// wrong value is the reader's problem.
bool TakeChartOption(CliArgs& args, ChartOptions& options, ChartView& view);

// --markers LIST: the frequencies (MHz, at most 8) a picture draws numbered
// markers at instead of the document's own. Takes the word as above.
bool TakeMarkersOption(CliArgs& args, std::optional<std::vector<double>>& markersMHz);
inline constexpr const char* kMarkersOptionHelp =
    "      --markers LIST numbered markers at the loads nearest the\n"
    "                     comma-separated frequencies in MHz (at most 8),\n"
    "                     e.g. 2400,2450,2500, instead of the document's own\n";

// The help lines of the chart's words.
inline constexpr const char* kChartOptionHelp =
    "      --overlay      also draw the other grid (admittance over impedance\n"
    "                     and the reverse) in a light colour\n"
    "      --q LIST       arcs of constant Q for the comma-separated values,\n"
    "                     e.g. 0.5,1,2,5,10\n"
    "      --labels       write the values of the grid circles\n"
    "      --freq-labels  write the frequencies of the first and last point\n"
    "      --zoom Z       magnify the chart Z times (0.5 to 20)\n"
    "      --center RE,IM  reflection coefficient at the picture's centre\n"
    "                     (default 0,0), within 2 of 0\n";

}  // namespace vantorel
