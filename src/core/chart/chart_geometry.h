#pragma once

#include <vector>

#include "chart/chart_modes.h"

namespace vantorel {

// The part of the reflection plane a chart shows: the magnification of the
// whole chart and the reflection coefficient at the surface's centre. The
// default is the whole chart, and then every placement is exactly that of
// an unzoomed chart.
struct ChartView {
    static constexpr double kMinZoom = 0.5;  // shows out to |reflection| = 2
    static constexpr double kMaxZoom = 20;

    double zoom = 1;
    double centerRe = 0;
    double centerIm = 0;

    bool IsWhole() const { return zoom == 1 && centerRe == 0 && centerIm == 0; }
    bool operator==(const ChartView&) const = default;
};

// Where the chart lies on a surface: the radius of the unit circle and its
// centre, in the surface's units. A value made from the surface's size;
// every surface (screen, page, clipboard picture, command-line output) makes
// its own.
struct ChartGeometry {
    double zeroRadius = 0;
    double centerX = 0;
    double centerY = 0;

    // The chart centred on a width x height surface, its unit circle 89.2 %
    // of the shorter side (in whole units) across.
    static ChartGeometry ForSize(double width, double height);
    // The same surface showing `view`: the unit circle magnified by its zoom
    // and moved so that its centre reflection coefficient sits at the
    // surface's centre. Everything placed or read through the result
    // (grid, points, pointer) follows the view.
    static ChartGeometry ForSize(double width, double height, const ChartView& view);

    // The reflection coefficient at a surface position, and back: the plane
    // the pointer readout and the constant-Q arcs work in.
    void GammaAt(double px, double py, double& re, double& im) const;
    void PlaceGamma(double re, double im, double& px, double& py) const;

    // Places normalised r + jx: where its resistance and reactance circles
    // meet.
    void Place(double r, double x, double& px, double& py) const;
    // Place for n points at once; each result is bit-identical to Place.
    void PlaceMany(const double* rs, const double* xs, double* pxs, double* pys, int n) const;
    // The normalised grid value under a whole-pixel pointer position: the
    // resistance (never below 0) and the reactance.
    void ReadPointer(int x, int y, double& resistance, double& reactance) const;
    // The reflection coefficient of the point ReadPointer reads at (x, y):
    // the same whole-pixel offsets from the right end of the axis, so that
    // every reading of one pointer position describes one point.
    void PointerGamma(int x, int y, double& re, double& im) const;
};

// The view `view` zoomed by `factor` (the result's zoom kept between the
// limits) so that the reflection coefficient under the surface position
// (px, py) stays where it is.
ChartView ZoomedAbout(const ChartView& view, const ChartGeometry& geometry, double factor,
                      double px, double py);
// The view moved so that what was under the pointer follows it by (dx, dy)
// surface units; its centre stays within |reflection| <= 2.
ChartView PannedBy(const ChartView& view, const ChartGeometry& geometry, double dx, double dy);

// Reading aids drawn over the grid; every one is off by default, and then the
// chart is drawn exactly as without them.
struct ChartOptions {
    // The other grid (admittance over an impedance chart, impedance over an
    // admittance chart) in a light colour.
    bool otherGrid = false;
    // Arcs of constant Q = |X| / R for each of qValues, labelled.
    bool qArcs = false;
    std::vector<double> qValues{0.5, 1, 2, 5, 10};
    // The values of the grid circles, at the real axis and the outer circle.
    bool gridValues = false;
    // The frequency (with its unit) of the first and last point of the red
    // step and of markedPoint, which is also ringed.
    bool frequencyLabels = false;
    int markedPoint = -1;
    // Every point of a step labelled with its full frequency, however many
    // there are. Off, a step of more than kLabelEveryPointUpTo points gets
    // only the labels that leave each other room.
    bool labelEveryPoint = false;

    bool operator==(const ChartOptions&) const = default;
};

// What the chart shows, independent of the surface: the step drawn in red
// (the one before it in blue when displayPreviousStep), impedance or
// admittance, and the SWR circle (none when not above 1), the reading aids
// and the part of the plane in view.
struct ChartSettings {
    int selectedSet = 0;
    ChartType chartType = ChartType::Impedance;  // only Admittance draws admittances
    double swrCircle = 0;
    bool displayPreviousStep = false;
    ChartOptions options;
    ChartView view;
};

}  // namespace vantorel
