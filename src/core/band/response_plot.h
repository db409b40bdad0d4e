#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "band/band_summary.h"
#include "band/plot_axis.h"
#include "calc/data_set_store.h"
#include "chart/painter.h"

namespace vantorel {

// What the frequency-response plot shows against frequency.
// TransducerLoss is the mismatch loss -10 log10(1 - |Gamma|^2) plus what the
// chain burns up to the step (calc/dissipation.h): the power a matched
// generator does not deliver to the loads, in dB.
enum class ResponseQuantity { Swr = 0, ReturnLoss = 1, Gamma = 2, TransducerLoss = 3 };

inline constexpr Rgb kBandShade{222, 246, 222};
// The 5 % to 95 % spread of a tolerance analysis behind the curves: a bar
// with end ticks per load, strong enough to read beside the red curve, and
// its legend.
inline constexpr Rgb kSpreadShade{235, 130, 130};
inline constexpr std::string_view kSpreadLegend = "5 %\u201395 % of draws";
inline constexpr Rgb kLimitGreen{0, 150, 0};
inline constexpr Rgb kGridGray{222, 222, 222};
// The Bode-Fano limit's dotted line and its label.
inline constexpr Rgb kBoundViolet{120, 40, 160};
inline constexpr std::string_view kBoundLabel = "Bode\u2013Fano limit";

// The quantity of normalised r + jx against Z0: the SWR as the results table
// computes it, |Gamma|, the return loss -20 log10 |Gamma| in dB, or the
// mismatch loss alone for the transducer loss (the plot adds the chain's
// dissipation).
double ResponseValue(ResponseQuantity quantity, double r, double x, double z0);
// The value the SWR circle of `swr` has in `quantity`.
double SwrLimitIn(ResponseQuantity quantity, double swr);
// The value a reflection of magnitude `gamma` has in `quantity`.
double GammaIn(ResponseQuantity quantity, double gamma);

// What one plot draws from: the document's steps, their band summaries, its
// Z0 (ohms) and its SWR circle (1 or less: none). The plot keeps none of it.
struct ResponseSource {
    const DataSetStore& store;
    const std::vector<BandSummary>& summaries;
    double z0 = 50;
    double swrCircle = 0;
    // The chain's dissipation per step and load (ChainLossDb), for the
    // transducer loss; empty for a chain that burns nothing.
    std::vector<double> chainLossDb = {};
};

// A span of frequencies (MHz), edges included.
struct PlotSpan {
    double lowMHz = 0;
    double highMHz = 0;
};

// A plot position rectangle in surface units.
struct PlotRect {
    double left = 0, top = 0, width = 0, height = 0;
    double Right() const { return left + width; }
    double Bottom() const { return top + height; }
};

// The load under the pointer, from the last drawing.
struct PlotHit {
    int point = -1;  // load index: the results table's row
    double freqMHz = 0;
    double value = 0;     // of the selected step
    double previous = 0;  // of the step before, when it is drawn
    bool hasPrevious = false;
    double x = 0, y = 0;  // where the selected step's point is drawn
};

// The selected step's SWR, return loss or |Gamma| against frequency, drawn
// through the chart's painter interface so that it shows on screen, in PNG
// and SVG files and in a recorder alike: the step in red, the step before in
// blue when asked, the SWR circle as a dashed limit line, the band where the
// selected step stays within it shaded; a previewed network and the
// Bode-Fano limit over its band when given. Points are joined in frequency
// order; a value that cannot be placed (not a number, infinite, an SWR below
// 1) leaves a gap. Values beyond the axis are clipped at the frame.
class ResponsePlot {
  public:
    static constexpr double kDefaultWidth = 800;
    static constexpr double kDefaultHeight = 400;

    // --- settings --------------------------------------------------------
    ResponseQuantity quantity = ResponseQuantity::Swr;
    bool logScale = false;  // SWR only
    int selectedSet = 0;
    bool displayPreviousStep = false;
    // A load of the selected step to ring (the pointer's), -1 for none.
    int markedPoint = -1;
    // A network previewed over the steps (the matching assistant's
    // proposal): set `previewSet` of `preview`, whose points are the loads
    // in the document's order, drawn in `previewColor` over the steps. Null
    // draws none.
    const DataSetStore* preview = nullptr;
    int previewSet = 0;
    Rgb previewColor{};
    // The Bode-Fano limit: the smallest |Gamma| a lossless network of any
    // size can hold over `limitSpans`, drawn dotted over each span and
    // labelled "Bode-Fano limit". NaN draws none.
    double limitGamma = std::numeric_limits<double>::quiet_NaN();
    std::vector<PlotSpan> limitSpans;
    // Marker frequencies (MHz): each drawn at the selected step's load
    // nearest it as a numbered triangle. None by default.
    std::vector<double> markers;
    // The spread of a tolerance analysis: per load (in the document's
    // order), the SWR that 5 % and 95 % of the draws stay below, drawn as a
    // bar at every load behind the curves of the SWR, |Gamma| and return
    // loss, with a legend. Empty draws none.
    std::vector<double> spreadLow;
    std::vector<double> spreadHigh;
    // The same for the transducer loss in dB (each draw's mismatch and
    // dissipation), drawn in that view.
    std::vector<double> spreadLossLowDb;
    std::vector<double> spreadLossHighDb;

    // Lays the plot out for g's size and fonts and draws it.
    void Draw(Painter& g, const ResponseSource& source);

    // --- geometry of the last drawing --------------------------------------
    const PlotRect& Area() const { return area_; }
    const std::vector<AxisTick>& XTicks() const { return xTicks_; }
    const std::vector<AxisTick>& YTicks() const { return yTicks_; }
    double XOf(double freqMHz) const;
    // NaN for a value the axis cannot place.
    double YOf(double value) const;
    // The load nearest in frequency to surface point (x, y), when the point
    // lies over the plot area (or within a few units of it).
    std::optional<PlotHit> HitTest(double x, double y) const;

  private:
    struct Axis {
        double lo = 0, hi = 1;
        bool log = false;
        bool downwards = false;  // the larger values lower down (return loss)
    };

    bool Placeable(double value) const;
    void LayOut(Painter& g, const ResponseSource& source);
    void ChooseValueAxis(double limit);
    void DrawFrame(Painter& g) const;
    void DrawSeries(Painter& g, const std::vector<double>& values, Rgb color);
    void DrawLimit(Painter& g, double limit, double swrCircle) const;
    // `text` above the line at height y, its right end at `right` and
    // inside the frame; below the line where there is no room above.
    void DrawLineLabel(Painter& g, std::string_view text, double right, double y) const;
    void DrawBound(Painter& g) const;
    void DrawMarkers(Painter& g) const;
    void DrawSpread(Painter& g) const;

    PlotRect area_;
    Axis xAxis_, yAxis_;
    std::vector<AxisTick> xTicks_, yTicks_;
    std::string yTitle_;
    bool drawable_ = false;

    // Of the last drawing: the loads' frequencies, their frequency order and
    // the values of the selected step and the one before (empty when not
    // drawn).
    std::vector<double> freqs_;
    std::vector<size_t> order_;
    std::vector<double> selected_, previous_, previewed_;
    // Reused buffers for the polylines.
    std::vector<PointD> run_, thinned_, lines_;
    std::vector<size_t> counts_;
};

// "14.2 MHz   SWR 1.234" (return loss "RL 18.40 dB", "|Gamma| 0.0830"),
// with the previous step's value in parentheses when it is drawn.
std::string ResponseReadoutText(ResponseQuantity quantity, const PlotHit& hit);

}  // namespace vantorel
