#pragma once

#include "chart/chart_modes.h"

namespace vantorel {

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

    // Places normalised r + jx: where its resistance and reactance circles
    // meet.
    void Place(double r, double x, double& px, double& py) const;
    // Place for n points at once; each result is bit-identical to Place.
    void PlaceMany(const double* rs, const double* xs, double* pxs, double* pys, int n) const;
    // The normalised grid value under a whole-pixel pointer position: the
    // resistance (never below 0) and the reactance.
    void ReadPointer(int x, int y, double& resistance, double& reactance) const;
};

// What the chart shows, independent of the surface: the step drawn in red
// (the one before it in blue when displayPreviousStep), impedance or
// admittance, and the SWR circle (none when not above 1).
struct ChartSettings {
    int selectedSet = 0;
    ChartType chartType = ChartType::Impedance;  // only Admittance draws admittances
    double swrCircle = 0;
    bool displayPreviousStep = false;
};

}  // namespace vantorel
