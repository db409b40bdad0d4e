#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "calc/data_set_store.h"
#include "chart/chart_geometry.h"
#include "chart/match_path.h"
#include "chart/painter.h"

namespace vantorel {

class LabelLayout;
struct LabelBox;

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kSwrGreen{90, 255, 90};
// The reading aids: light enough to stay behind the data.
inline constexpr Rgb kOtherGridColor{235, 170, 200};
inline constexpr Rgb kQArcColor{0, 150, 160};
inline constexpr Rgb kGridValueColor{70, 70, 70};
inline constexpr Rgb kMarkColor{0, 0, 0};
// The user's markers, apart from every step's and element's colour.
inline constexpr Rgb kMarkerColor{120, 0, 170};

// The colour of element k of the chain wherever its part of the match is
// shown (its arc of the path, its row of the list): one of eight that
// stand apart from the steps' red and blue and the SWR circle's green.
Rgb ElementColor(int element);

// The drawing of the Smith chart on one surface, without any toolkit: the
// grid (kept as a picture for that surface), the plotted steps and the
// pointer reading. The geometry is that of the surface last drawn on, the
// settings are handed in. Each surface has a chart of its own: the chart
// widget keeps one with its grid, a printout or the command-line renderer
// make theirs.
class SmithChart : public ChartGeometry, public ChartSettings {
  public:
    SmithChart() = default;
    explicit SmithChart(const ChartSettings& settings) : ChartSettings(settings) {}

    ChartGeometry& Geometry() { return *this; }
    const ChartGeometry& Geometry() const { return *this; }
    ChartSettings& Settings() { return *this; }
    const ChartSettings& Settings() const { return *this; }

    // --- pointer values, normalised; -1 after the pointer left -------------
    double mouseResistance = 0;
    double mouseReactance = 0;

    // A set drawn over the document's steps, below the SWR circle: the
    // matching assistant's proposal. None by default, and then the chart is
    // drawn exactly as without it.
    const DataSetStore* overlay = nullptr;
    int overlaySet = 0;
    Rgb overlayColor = kBlack;

    // The path of the match at one frequency, drawn over the steps: each
    // element's arc in its colour with an arrow at its end, up to the
    // selected step (the elements after it have not acted there yet). None
    // by default.
    const std::vector<PathArc>* path = nullptr;
    // The frequency the path is drawn at, said in the chart's top left
    // corner ("Path at 14.1479 MHz"); not said when not finite.
    double pathMHz = std::numeric_limits<double>::quiet_NaN();

    // Marker frequencies (MHz): each is drawn at the selected step's load
    // nearest it as a numbered triangle, topmost. None by default.
    std::vector<double> markers;

    // While the view moves in a burst (the wheel turning, a pan), a grid
    // picture of another view is drawn moved and scaled onto the new view
    // instead of being built again for every step, when the painter can
    // scale pictures. The caller turns it off and repaints when the burst
    // settles, and the grid is then built exactly for the view.
    bool deferViewRebuild = false;

    void ComputeSizes(double width, double height);
    // ChartGeometry::Place under the name the chart's callers know.
    void CalcImpedanceLocation(double r, double x, double& px, double& py) const;
    // Reads the normalised grid value under a whole-pixel pointer position.
    void Event_MouseMove(int x, int y);
    void Event_MouseExit();

    // Draws the whole chart: the cached grid (rebuilt when g's size differs),
    // the previous step in blue if asked, the selected step in red, the SWR
    // circle.
    void MakeImage(Painter& g, const DataSetStore& store);

    void CreateChartBackground(Painter& g, int width, int height);
    void DrawResistanceCircle(Painter& g, double r) const;
    void DrawReactanceCircle(Painter& g, double x) const;
    void PlotPointWithFrequencyText(Painter& g, double freq, double r, double x, Rgb color,
                                    int type) const;
    void PlotImpedance(Painter& g, double r, double x, Rgb color) const;
    void DrawFrequency(Painter& g, double freq, double r, double x, Rgb color) const;
    void DrawChartCurve(Painter& g, double r1, double x1, double r2, double x2) const;
    void DrawSWRCircle(Painter& g, double swr) const;
    // The arcs of `arcs` (normalised impedances), each in its element's
    // colour, with an arrow where it ends.
    void DrawPath(Painter& g, const std::vector<PathArc>& arcs) const;
    // The markers at the loads of `set` nearest their frequencies: a
    // triangle pointing at the point with the marker's number above it.
    void DrawMarkers(Painter& g, const DataSetStore& store, int set) const;
    // Where marker k is drawn on `set`: the point it marks, and the boxes
    // of its triangle and its number; false when it marks no point that can
    // be placed.
    bool PlaceMarker(const Painter& g, const DataSetStore& store, int set, size_t k, PointD& p,
                     LabelBox& triangle, LabelBox& number) const;

    // --- reading aids (chart_options.cpp), each drawn only when its option
    // is on ---------------------------------------------------------------
    // The other grid, the constant-Q arcs and the grid values, in that
    // order; part of the grid picture.
    void DrawGridOptions(Painter& g) const;
    // The resistance and reactance circles of the grid, mirrored through
    // the centre: the grid of the reciprocal value.
    void DrawOtherGrid(Painter& g) const;
    void DrawConstantQArcs(Painter& g, const std::vector<double>& qs) const;
    void DrawGridValues(Painter& g) const;
    // The frequencies, with their unit, of the first and last point of `set`
    // and of options.markedPoint, which is ringed.
    void DrawFrequencyMarks(Painter& g, const DataSetStore& store, int set, Rgb color) const;
    // The points of the arc of constant Q (upper half for q > 0, lower half
    // for q < 0), from the left end of the axis to the right.
    void PlaceQArc(double q, std::vector<PointD>& points) const;
    // Pixel size of the labels of the reading aids on a surface of this
    // chart's size: they grow with the chart, not with the zoom.
    double LabelSize() const;

    const Picture* Background() const { return chartBackground_.get(); }
    // Drops the cached grid.
    void InvalidateBackground() { chartBackground_.reset(); }

    // How many times the grid picture was built, for tests and diagnostics.
    int BackgroundBuilds() const { return backgroundBuilds_; }

  private:
    // The parts of the aids, labels placed through one layout so that they
    // never overlap.
    void DrawQArcCurves(Painter& g, const std::vector<double>& qs) const;
    void DrawQArcLabels(Painter& g, LabelLayout& labels, const std::vector<double>& qs) const;
    void DrawGridValueLabels(Painter& g, LabelLayout& labels) const;
    // Draws every point of one set with its label and the curves joining it
    // to the point before.
    void DrawSet(Painter& g, const DataSetStore& store, int set, Rgb color) const;
    // The frequency labels of a set of more than kLabelEveryPointUpTo
    // points: in frequency order, each where it overlaps no label placed
    // before it, the first and last point's always.
    void DrawSparseLabels(Painter& g, const DataSetStore& store, int set, Rgb color) const;
    // The points of the curve from r1 + jx1 to r2 + jx2 (one more than its
    // segments), placed as DrawChartCurve draws them. With a tolerance, a
    // curve that strays less than that from the line between its ends is
    // placed as those two ends only. Returns the number of points.
    size_t PlaceCurve(double r1, double x1, double r2, double x2, PointD* points,
                      double tolerance = 0) const;

    // Whether the curve from r1 + jx1 to r2 + jx2 (as plotted) strays less
    // than `tolerance` from the line between its ends.
    bool StraysLessThan(double r1, double x1, double r2, double x2, double tolerance) const;

    // What the grid picture shows besides the plain grid: a change of any of
    // it rebuilds the picture.
    struct BackgroundKey {
        bool otherGrid = false;
        bool qArcs = false;
        std::vector<double> qValues;
        bool gridValues = false;
        ChartView view;
        bool operator==(const BackgroundKey&) const = default;
    };
    // Whether the grid picture shows what the settings ask for now; with
    // `anyView`, apart from the view.
    bool BackgroundMatches(bool anyView = false) const {
        const BackgroundKey& k = backgroundKey_;
        return k.otherGrid == options.otherGrid && k.qArcs == options.qArcs &&
               (!options.qArcs || k.qValues == options.qValues) &&
               k.gridValues == options.gridValues && (anyView || k.view == view);
    }
    // Draws the grid picture of another view where its grid lies in this
    // one; false when g cannot scale pictures.
    bool DrawBackgroundMoved(Painter& g) const;

    std::unique_ptr<Picture> chartBackground_;
    BackgroundKey backgroundKey_;
    int backgroundBuilds_ = 0;
    // Reused point buffer for the grid walks: no allocation per circle.
    mutable std::vector<PointD> scratch_;
    // Reused buffer for a batch of data curves.
    mutable std::vector<PointD> curveScratch_;
};

}  // namespace vantorel
