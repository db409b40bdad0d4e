#include "chart/smith_chart.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calc/constants.h"
#include "calc/impedance.h"
#include "calc/vector_state.h"
#include "chart/grid_values.h"
#include "chart/label_layout.h"
#include "chart/marker_readout.h"
#include "chart/placement.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

// A marker's triangle, pointing down at its point.
constexpr double kMarkerHalfWidth = 5;
constexpr double kMarkerHeight = 9;
constexpr int kCurveSegments = 100;
constexpr double kCircleStep = 0.01;
constexpr double kArcStep = 0.001;
constexpr double kArcTolerance = 0.00001;
constexpr int kArcMaxSteps = 10001;

// The polyline of a full circle as the grid draws it: angles 0, 0.01, ...
// while not above 2 pi, the step added to the running angle, starting with a
// zero-length line at angle 0 and leaving the last small gap open.
void CircleWalk(double cx, double cy, double radius, std::vector<PointD>& points) {
    const double twoPi = 2 * kPi;
    points.clear();
    // The first line runs from P(0) to P(0).
    points.push_back({cx + radius * std::cos(0.0), cy + radius * std::sin(0.0)});
    for (double theta = 0; theta <= twoPi; theta += kCircleStep) {
        points.push_back({cx + radius * std::cos(theta), cy + radius * std::sin(theta)});
    }
}

// A surface size truncated to whole pixels; sizes that no picture could have
// (negative, non-finite, beyond int) become 0 rather than undefined.
int WholePixels(double size) {
    if (!(size >= 0) || size >= 2147483647.0) return 0;
    return static_cast<int>(std::trunc(size));
}

}  // namespace

void SmithChart::ComputeSizes(double width, double height) {
    Geometry() = ChartGeometry::ForSize(width, height, view);
}

void SmithChart::CalcImpedanceLocation(double r, double x, double& px, double& py) const {
    Place(r, x, px, py);
}

void SmithChart::Event_MouseMove(int x, int y) {
    ReadPointer(x, y, mouseResistance, mouseReactance);
}

void SmithChart::Event_MouseExit() {
    mouseResistance = -1;
    mouseReactance = -1;
}

void SmithChart::CreateChartBackground(Painter& g, int width, int height) {
    chartBackground_ = g.CreatePicture(width, height);
    std::unique_ptr<Painter> pg = g.PictureContext(*chartBackground_);
    ++backgroundBuilds_;
    ComputeSizes(pg->Width(), pg->Height());
    const double cx = centerX;
    const double cy = centerY;
    const double rz = zeroRadius;

    pg->SetColor(kWhite);
    pg->FillRect(0, 0, chartBackground_->Width(), chartBackground_->Height());

    pg->SetColor(kBlack);
    pg->SetPenSize(1, 1);
    pg->SetPenSize(2, 2);
    pg->DrawOval(cx - rz, cy - rz, 2 * rz, 2 * rz);

    pg->SetPenSize(1, 1);
    pg->DrawLine(cx - rz, cy, cx + rz, cy);

    for (double r : kResistanceGrid) DrawResistanceCircle(*pg, r);
    for (double x : kReactanceGrid) DrawReactanceCircle(*pg, x);

    // The centre mark and the dots are centred on their point, as the
    // curves through them are.
    pg->DrawOval(cx - 2.5, cy - 2.5, 5, 5);

    DrawGridOptions(*pg);
    backgroundKey_ = {options.otherGrid, options.qArcs,
                      options.qArcs ? options.qValues : std::vector<double>{}, options.gridValues,
                      view};
}

void SmithChart::DrawResistanceCircle(Painter& g, double r) const {
    const double a = r / (1 + r);
    const double rho = (1 - a) / 1 * zeroRadius;
    const double qx = centerX - zeroRadius + a * zeroRadius * 2 + rho;
    std::vector<PointD>& points = scratch_;
    CircleWalk(qx, centerY, rho, points);
    g.DrawPolyline(points.data(), points.size());
}

void SmithChart::DrawReactanceCircle(Painter& g, double x) const {
    if (x == 0) return;
    const double rz = zeroRadius;
    const double cx = centerX;
    const double cy = centerY;
    const double rho = (1 / std::fabs(x)) * rz;
    const double gx = rz + cx;
    const double gy = cy - (1 / x) * rz;

    double theta = x > 0 ? kPi / 2 : -kPi / 2;
    const double step = x > 0 ? kArcStep : -kArcStep;
    const double limit = rz + kArcTolerance;

    std::vector<PointD>& points = scratch_;
    points.clear();
    points.push_back({gx + rho * std::cos(theta), gy + rho * std::sin(theta)});
    for (int i = 0; i < kArcMaxSteps; ++i) {
        const double next = theta + step;
        const PointD p{gx + rho * std::cos(next), gy + rho * std::sin(next)};
        const double dx = p.x - cx;
        const double dy = p.y - cy;
        // Not "< limit": a NaN distance ends the walk too.
        if (!(std::sqrt(dx * dx + dy * dy) < limit)) break;
        points.push_back(p);
        theta = next;
    }
    if (points.size() > 1) g.DrawPolyline(points.data(), points.size());
}

void SmithChart::PlotImpedance(Painter& g, double r, double x, Rgb color) const {
    double px = 0, py = 0;
    CalcImpedanceLocation(r, x, px, py);
    g.SetColor(color);
    g.FillOval(px - 2.5, py - 2.5, 5, 5);
}

void SmithChart::DrawFrequency(Painter& g, double freq, double r, double x, Rgb color) const {
    double px = 0, py = 0;
    CalcImpedanceLocation(r, x, px, py);
    g.SetColor(color);
    g.DrawText(GeneralNumberText(freq), px + 6, py);
}

void SmithChart::PlotPointWithFrequencyText(Painter& g, double freq, double r, double x, Rgb color,
                                            int type) const {
    if (type == 1) {
        double gr = 0, b = 0;
        ConvertImpedanceToAdmittance(r, x, gr, b);
        r = gr;
        x = b;
    }
    PlotImpedance(g, r, x, color);
    DrawFrequency(g, freq, r, x, color);
}

void SmithChart::DrawChartCurve(Painter& g, double r1, double x1, double r2, double x2) const {
    PointD points[kCurveSegments + 1];
    PlaceCurve(r1, x1, r2, x2, points);
    g.DrawPolyline(points, kCurveSegments + 1);
}

size_t SmithChart::PlaceCurve(double r1, double x1, double r2, double x2, PointD* points,
                              double tolerance) const {
    if (chartType == ChartType::Admittance) {
        double a = 0, b = 0;
        ConvertImpedanceToAdmittance(r1, x1, a, b);
        r1 = a;
        x1 = b;
        ConvertImpedanceToAdmittance(r2, x2, a, b);
        r2 = a;
        x2 = b;
    }
    const double dr = (r2 - r1) / kCurveSegments;
    const double dx = (x2 - x1) / kCurveSegments;
    if (tolerance > 0 && StraysLessThan(r1, x1, r2, x2, tolerance)) {
        // The ends exactly as the full curve places them.
        const double rs[2] = {r1 + 0 * dr, r1 + kCurveSegments * dr};
        const double xs[2] = {x1 + 0 * dx, x1 + kCurveSegments * dx};
        double pxs[2], pys[2];
        PlaceMany(rs, xs, pxs, pys, 2);
        points[0] = {pxs[0], pys[0]};
        points[1] = {pxs[1], pys[1]};
        return 2;
    }
    // Segment K runs from point K to point K + 1; each point is placed once
    // and shared by the two segments that meet there.
    constexpr int n = kCurveSegments + 1;
    double rs[n], xs[n], pxs[n], pys[n];
    for (int k = 0; k < n; ++k) {
        rs[k] = r1 + k * dr;
        xs[k] = x1 + k * dx;
    }
    PlaceMany(rs, xs, pxs, pys, n);
    for (int k = 0; k < n; ++k) points[k] = {pxs[k], pys[k]};
    return n;
}

bool SmithChart::StraysLessThan(double r1, double x1, double r2, double x2,
                                double tolerance) const {
    // The curve is R * Gamma(z1 + t (z2 - z1)), Gamma(z) = 1 - 2 / (z + 1).
    // A curve strays from its chord by at most an eighth of its largest
    // second derivative, here 4 R |dz|^2 / |z + 1|^3; with r >= 0 all along,
    // |z + 1| >= 1 + the smaller r.
    if (!(r1 >= 0 && r2 >= 0) || !std::isfinite(r1 + r2 + x1 + x2)) return false;
    const double dr = r2 - r1;
    const double dx = x2 - x1;
    const double d = 1 + std::min(r1, r2);
    return zeroRadius * (dr * dr + dx * dx) / (2 * d * d * d) < tolerance;
}

void SmithChart::DrawSWRCircle(Painter& g, double swr) const {
    if (swr <= 1) return;
    g.SetColor(kSwrGreen);
    g.SetPenSize(2, 2);
    const double half = swr / 2 - 0.5;
    const double rho = (half / (1 + half)) * zeroRadius;
    std::vector<PointD>& points = scratch_;
    CircleWalk(centerX, centerY, rho, points);
    g.DrawPolyline(points.data(), points.size());
    g.SetPenSize(1, 1);
}

void SmithChart::DrawSet(Painter& g, const DataSetStore& store, int set, Rgb color) const {
    const int n = store.HighestPoint();
    const double* f = store.Freqs(set);
    const double* r = store.Resistances(set);
    const double* x = store.Reactances(set);
    // The curves are handed over in batches rather than one call each: a
    // painter call costs far more than placing a curve. Within a set every
    // primitive has the same colour, so drawing a batch's dots, then its
    // labels, then its curves covers the same pixels the same way, and lets
    // a painter draw runs of labels together.
    constexpr int kCurvesPerBatch = 64;
    constexpr size_t kCurvePoints = kCurveSegments + 1;
    std::vector<PointD>& points = curveScratch_;
    points.resize(kCurvesPerBatch * kCurvePoints);
    const double tolerance = g.CurveTolerance();
    size_t counts[kCurvesPerBatch];
    double pr[kCurvesPerBatch], px[kCurvesPerBatch];
    const bool everyLabel = n < kLabelEveryPointUpTo || options.labelEveryPoint;
    for (int first = 0; first <= n; first += kCurvesPerBatch) {
        const int last = n - first < kCurvesPerBatch ? n : first + kCurvesPerBatch - 1;
        const int size = last - first + 1;
        // What is plotted: the impedance, or on the admittance chart its
        // reciprocal.
        for (int k = 0; k < size; ++k) {
            pr[k] = r[first + k];
            px[k] = x[first + k];
            if (chartType == ChartType::Admittance)
                ConvertImpedanceToAdmittance(r[first + k], x[first + k], pr[k], px[k]);
        }
        for (int k = 0; k < size; ++k) PlotImpedance(g, pr[k], px[k], color);
        if (everyLabel) {
            for (int k = 0; k < size; ++k) DrawFrequency(g, f[first + k], pr[k], px[k], color);
        }
        size_t curves = 0;
        size_t used = 0;
        for (int i = first; i <= last; ++i) {
            if (i > 0) {
                counts[curves] =
                    PlaceCurve(r[i - 1], x[i - 1], r[i], x[i], points.data() + used, tolerance);
                used += counts[curves++];
            }
        }
        if (curves > 0) g.DrawPolylines(points.data(), counts, curves);
    }
    if (!everyLabel) DrawSparseLabels(g, store, set, color);
}

void SmithChart::DrawSparseLabels(Painter& g, const DataSetStore& store, int set, Rgb color) const {
    const int count = store.HighestPoint() + 1;
    const double* f = store.Freqs(set);
    const double* r = store.Resistances(set);
    const double* x = store.Reactances(set);
    LabelLayout layout(g);
    const double h = layout.Height();
    // Every label starts with one of these: a box this wide at a label's
    // place is covered by any label there, and an overlap found with it
    // spares making the text.
    double probe = HUGE_VAL;
    for (const char* c : {"0", "1", "-", ".", "i", "n"}) probe = std::min(probe, g.TextWidth(c));
    const double width = g.Width();
    const double height = g.Height();
    g.SetColor(color);
    // The selected step's markers are drawn over its labels: a label they
    // would cover is left out.
    if (set == selectedSet) {
        for (size_t k = 0; k < markers.size(); ++k) {
            PointD p;
            LabelBox triangle{}, number{};
            if (!PlaceMarker(g, store, set, k, p, triangle, number)) continue;
            layout.Take(triangle);
            layout.Take(number);
        }
    }
    const auto label = [&](int i, bool always) {
        double pr = r[i], px = x[i];
        if (chartType == ChartType::Admittance) ConvertImpedanceToAdmittance(r[i], x[i], pr, px);
        double sx = 0, sy = 0;
        Place(pr, px, sx, sy);
        // Where DrawFrequency puts it: from px + 6, on the baseline py, the
        // baseline at four fifths of the line.
        const double left = sx + 6;
        const double top = sy - 0.8 * h;
        if (!always) {
            // A label that cannot show takes no room from those that can.
            if (!Placeable(left) || !Placeable(sy) || left > width || top > height || top + h < 0)
                return;
            if (!layout.Fits({left, top, left + probe, top + h})) return;
        }
        const std::string text = RoundedFrequencyText(f, count, i);
        const LabelBox box{left, top, left + g.TextWidth(text), top + h};
        if (!always && (box.right < 0 || !layout.Fits(box))) return;
        layout.Take(box);
        g.DrawText(text, left, sy);
    };
    label(0, true);
    if (count > 1) label(count - 1, true);
    for (int i = 1; i + 1 < count; ++i) label(i, false);
}

Rgb ElementColor(int element) {
    static constexpr Rgb kColors[] = {{230, 120, 0}, {150, 0, 200}, {0, 150, 150}, {200, 0, 120},
                                      {120, 90, 0},  {0, 130, 0},   {0, 100, 210}, {100, 100, 100}};
    constexpr int n = static_cast<int>(std::size(kColors));
    return kColors[((element % n) + n) % n];
}

void SmithChart::DrawPath(Painter& g, const std::vector<PathArc>& arcs) const {
    constexpr double kArrowLength = 8;
    constexpr double kArrowSpread = 0.45;  // radians either side
    std::vector<PointD> points;
    g.SetPenSize(2, 2);
    for (const PathArc& arc : arcs) {
        if (selectedSet >= 0 && arc.element >= selectedSet) continue;
        points.clear();
        for (const std::complex<double>& z : arc.z) {
            double r = z.real(), x = z.imag();
            if (chartType == ChartType::Admittance)
                ConvertImpedanceToAdmittance(z.real(), z.imag(), r, x);
            PointD p;
            Place(r, x, p.x, p.y);
            points.push_back(p);
        }
        if (points.size() < 2) continue;
        g.SetColor(ElementColor(arc.element));
        g.DrawPolyline(points.data(), points.size());
        // The arrow points along the arc's last stretch of a few units.
        const PointD tip = points.back();
        size_t from = points.size() - 2;
        while (from > 0 && std::hypot(tip.x - points[from].x, tip.y - points[from].y) < 4) --from;
        const double dx = tip.x - points[from].x, dy = tip.y - points[from].y;
        const double length = std::hypot(dx, dy);
        if (!(length > 0) || !std::isfinite(length)) continue;
        const double angle = std::atan2(dy, dx);
        for (const double side : {-kArrowSpread, kArrowSpread}) {
            g.DrawLine(tip.x, tip.y, tip.x - kArrowLength * std::cos(angle + side),
                       tip.y - kArrowLength * std::sin(angle + side));
        }
    }
    g.SetPenSize(1, 1);
    if (std::isfinite(pathMHz)) {
        g.SetColor(kBlack);
        g.DrawText("Path at " + FrequencyText(pathMHz, 6), 4, 4 + 0.8 * g.TextHeight());
    }
}

bool SmithChart::DrawBackgroundMoved(Painter& g) const {
    // The picture's view and this one differ by a scale about some point:
    // two points of the axis (the chart's centre and its left end) placed
    // in both give it.
    const ChartGeometry old = ChartGeometry::ForSize(
        chartBackground_->Width(), chartBackground_->Height(), backgroundKey_.view);
    double ox0 = 0, oy0 = 0, ox1 = 0, oy1 = 0, nx0 = 0, ny0 = 0, nx1 = 0, ny1 = 0;
    old.Place(1, 0, ox0, oy0);
    old.Place(0, 0, ox1, oy1);
    Place(1, 0, nx0, ny0);
    Place(0, 0, nx1, ny1);
    const double scale = (nx1 - nx0) / (ox1 - ox0);
    // Far from its own view a picture is too coarse or too small to stand
    // in: the grid is built afresh and stands in for the views after it.
    if (!(scale >= 0.25 && scale <= 4)) return false;
    return g.DrawPictureScaled(*chartBackground_, scale, nx0 - scale * ox0, ny0 - scale * oy0);
}

void SmithChart::MakeImage(Painter& g, const DataSetStore& store) {
    // A paint may follow any toolkit code (see ClearUpperVectorState).
    ClearUpperVectorState();
    // An exact comparison of the picture's whole-pixel size with g's size.
    // A picture that g cannot draw (made by another kind of painter, or for
    // another pixel density) is replaced too.
    const bool fits = chartBackground_ && chartBackground_->Width() == g.Width() &&
                      chartBackground_->Height() == g.Height() &&
                      g.AcceptsPicture(*chartBackground_);
    if (fits && BackgroundMatches()) {
        g.DrawPicture(*chartBackground_, 0, 0);
    } else if (!(fits && deferViewRebuild && BackgroundMatches(true) && DrawBackgroundMoved(g))) {
        CreateChartBackground(g, WholePixels(g.Width()), WholePixels(g.Height()));
        g.DrawPicture(*chartBackground_, 0, 0);
    }

    const int s = store.HighestSet();
    // selectedSet - 1 written as a comparison so no value of selectedSet
    // can overflow.
    if (displayPreviousStep && selectedSet >= 1 && selectedSet - 1 <= s) {
        DrawSet(g, store, selectedSet - 1, kBlue);
    }
    if (selectedSet >= 0 && selectedSet <= s) DrawSet(g, store, selectedSet, kRed);
    if (overlay != nullptr && overlaySet >= 0 && overlaySet <= overlay->HighestSet())
        DrawSet(g, *overlay, overlaySet, overlayColor);
    if (path != nullptr) DrawPath(g, *path);
    if (swrCircle > 0) DrawSWRCircle(g, swrCircle);
    if (options.frequencyLabels && selectedSet >= 0 && selectedSet <= s)
        DrawFrequencyMarks(g, store, selectedSet, kRed);
    if (!markers.empty() && selectedSet >= 0 && selectedSet <= s)
        DrawMarkers(g, store, selectedSet);
    g.Flush();
}

bool SmithChart::PlaceMarker(const Painter& g, const DataSetStore& store, int set, size_t k,
                             PointD& p, LabelBox& triangle, LabelBox& number) const {
    const int i = NearestLoad(store, markers[k]);
    if (i < 0) return false;
    double r = store.Resistances(set)[i], x = store.Reactances(set)[i];
    if (chartType == ChartType::Admittance)
        ConvertImpedanceToAdmittance(store.Resistances(set)[i], store.Reactances(set)[i], r, x);
    Place(r, x, p.x, p.y);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    const double h = g.TextHeight();
    const double w = g.TextWidth(std::to_string(k + 1));
    const double top = p.y - kMarkerHeight - 2 - h;
    triangle = {p.x - kMarkerHalfWidth, p.y - kMarkerHeight, p.x + kMarkerHalfWidth, p.y};
    number = {p.x - w / 2 - 1, top, p.x + w / 2 + 1, top + h};
    return true;
}

void SmithChart::DrawMarkers(Painter& g, const DataSetStore& store, int set) const {
    const double h = g.TextHeight();
    for (size_t k = 0; k < markers.size(); ++k) {
        PointD p;
        LabelBox triangleBox{}, numberBox{};
        if (!PlaceMarker(g, store, set, k, p, triangleBox, numberBox)) continue;
        const PointD triangle[4] = {{p.x, p.y},
                                    {p.x - kMarkerHalfWidth, p.y - kMarkerHeight},
                                    {p.x + kMarkerHalfWidth, p.y - kMarkerHeight},
                                    {p.x, p.y}};
        g.SetColor(kMarkerColor);
        g.SetPenSize(2, 2);
        g.DrawPolyline(triangle, 4);
        g.SetPenSize(1, 1);
        const std::string number = std::to_string(k + 1);
        const double w = g.TextWidth(number);
        const double top = numberBox.top;
        g.SetColor(kWhite);
        g.FillRect(p.x - w / 2 - 1, top, w + 2, h);
        g.SetColor(kMarkerColor);
        g.DrawText(number, p.x - w / 2, top + 0.8 * h);
    }
}

}  // namespace vantorel
