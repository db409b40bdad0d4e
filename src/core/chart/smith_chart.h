#pragma once

#include <memory>
#include <string>
#include <vector>

#include "calc/data_set_store.h"
#include "chart/painter.h"

namespace vantorel {

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kSwrGreen{90, 255, 90};

// The Smith chart without any toolkit: geometry, the cached grid picture, the
// plotted steps and the pointer reading. The chart widget of the application
// and the command-line renderer both draw through this class.
class SmithChart {
  public:
    // --- geometry (set by ComputeSizes) ----------------------------------
    double zeroRadius = 0;
    double centerX = 0;
    double centerY = 0;

    // --- pointer values, normalised; -1 after the pointer left -------------
    double mouseResistance = 0;
    double mouseReactance = 0;

    // --- display settings --------------------------------------------------
    int selectedSet = 0;
    int chartType = 0;  // 1 admittance, anything else impedance
    double swrCircle = 0;
    bool displayPreviousStep = false;
    // A set drawn over the document's steps, below the SWR circle: the
    // matching assistant's proposal. None by default, and then the chart is
    // drawn exactly as without it.
    const DataSetStore* overlay = nullptr;
    int overlaySet = 0;
    Rgb overlayColor = kBlack;

    void ComputeSizes(double width, double height);
    // Places normalised r + jx by intersecting its resistance and reactance
    // circles.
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

    const Picture* Background() const { return chartBackground_.get(); }
    // Drops the cached grid, for a painter of another kind (screen -> print).
    void InvalidateBackground() { chartBackground_.reset(); }

    // How many times the grid picture was built, for tests and diagnostics.
    int BackgroundBuilds() const { return backgroundBuilds_; }

  private:
    // Draws every point of one set with its label and the curves joining it
    // to the point before.
    void DrawSet(Painter& g, const DataSetStore& store, int set, Rgb color) const;
    // The points of the curve from r1 + jx1 to r2 + jx2 (one more than its
    // segments), placed as DrawChartCurve draws them.
    void PlaceCurve(double r1, double x1, double r2, double x2, PointD* points) const;

    std::unique_ptr<Picture> chartBackground_;
    int backgroundBuilds_ = 0;
    // Reused point buffer for the grid walks: no allocation per circle.
    mutable std::vector<PointD> scratch_;
    // Reused buffer for a batch of data curves.
    mutable std::vector<PointD> curveScratch_;
};

}  // namespace vantorel
