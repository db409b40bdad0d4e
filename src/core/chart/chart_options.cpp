// The chart's reading aids: the other grid, the constant-Q arcs, the grid
// values and the frequency marks. Each is drawn only when its option is on.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calc/constants.h"
#include "calc/impedance.h"
#include "chart/grid_values.h"
#include "chart/label_layout.h"
#include "chart/smith_chart.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

// Segments of one constant-Q arc.
constexpr int kQArcSegments = 200;
// Gap between a label and what it labels, in surface units.
constexpr double kLabelGap = 3;

// Hands every primitive on with its points mirrored through (cx, cy): the
// grid drawn through it is the grid of the reciprocal value, since
// 1 / z has the reflection coefficient -Gamma. Text keeps its anchor.
class MirroredPainter : public Painter {
  public:
    MirroredPainter(Painter& target, double cx, double cy) : t_(target), cx_(cx), cy_(cy) {}

    double Width() const override { return t_.Width(); }
    double Height() const override { return t_.Height(); }
    void SetColor(Rgb color) override { t_.SetColor(color); }
    void SetPenSize(double width, double height) override { t_.SetPenSize(width, height); }
    void FillRect(double left, double top, double width, double height) override {
        t_.FillRect(MirrorX(left + width), MirrorY(top + height), width, height);
    }
    void DrawOval(double left, double top, double width, double height) override {
        t_.DrawOval(MirrorX(left + width), MirrorY(top + height), width, height);
    }
    void FillOval(double left, double top, double width, double height) override {
        t_.FillOval(MirrorX(left + width), MirrorY(top + height), width, height);
    }
    void DrawLine(double x1, double y1, double x2, double y2) override {
        t_.DrawLine(MirrorX(x1), MirrorY(y1), MirrorX(x2), MirrorY(y2));
    }
    void DrawPolyline(const PointD* points, size_t count) override {
        buffer_.resize(count);
        for (size_t i = 0; i < count; ++i)
            buffer_[i] = {MirrorX(points[i].x), MirrorY(points[i].y)};
        t_.DrawPolyline(buffer_.data(), count);
    }
    void DrawText(std::string_view text, double x, double baselineY) override {
        t_.DrawText(text, x, baselineY);
    }
    double TextHeight() const override { return t_.TextHeight(); }
    double TextWidth(std::string_view text) const override { return t_.TextWidth(text); }
    std::unique_ptr<Picture> CreatePicture(int width, int height) override {
        return t_.CreatePicture(width, height);
    }
    std::unique_ptr<Painter> PictureContext(Picture& picture) override {
        return t_.PictureContext(picture);
    }
    void DrawPicture(const Picture& picture, double x, double y) override {
        t_.DrawPicture(picture, x, y);
    }

  private:
    double MirrorX(double x) const { return 2 * cx_ - x; }
    double MirrorY(double y) const { return 2 * cy_ - y; }

    Painter& t_;
    double cx_, cy_;
    std::vector<PointD> buffer_;
};

std::string QLabel(double q) {
    return "Q=" + GeneralNumberText(q);
}

}  // namespace

double SmithChart::LabelSize() const {
    // The unit circle's radius at the whole view: the size of the surface.
    const double base = zeroRadius / view.zoom;
    return std::clamp(base / 21.4, 8.0, 20.0);
}

void SmithChart::DrawGridOptions(Painter& g) const {
    if (!options.otherGrid && !options.qArcs && !options.gridValues) return;
    if (options.otherGrid) DrawOtherGrid(g);
    if (options.qArcs) DrawQArcCurves(g, options.qValues);
    if (options.gridValues || options.qArcs) {
        // One layout for all labels: the grid values first, then the Q
        // labels where they leave room.
        g.SetTextSize(LabelSize());
        LabelLayout labels(g);
        if (options.gridValues) DrawGridValueLabels(g, labels);
        if (options.qArcs) DrawQArcLabels(g, labels, options.qValues);
        g.SetTextSize(0);
    }
    g.SetColor(kBlack);
    g.SetPenSize(1, 1);
}

void SmithChart::DrawOtherGrid(Painter& g) const {
    g.SetColor(kOtherGridColor);
    g.SetPenSize(1, 1);
    MirroredPainter mirrored(g, centerX, centerY);
    for (double r : kResistanceGrid) DrawResistanceCircle(mirrored, r);
    for (double x : kReactanceGrid) DrawReactanceCircle(mirrored, x);
}

void SmithChart::PlaceQArc(double q, std::vector<PointD>& points) const {
    points.clear();
    if (!(q != 0) || !std::isfinite(q)) return;
    // With Gamma = u + jv, R and X are (1 - u^2 - v^2) / D and 2v / D, so
    // X = q R is the circle u^2 + (v + 1/q)^2 = 1 + 1/q^2 through -1 and 1.
    // Upper arc drawn here; the lower one (X = -q R) is it mirrored in the
    // axis.
    const double k = 1 / std::fabs(q);
    const double rho = std::sqrt(1 + k * k);
    // The ends of the arc, -1 and 1, seen from the circle's centre.
    const double right = std::atan2(k, 1.0);
    const double left = kPi - right;
    points.reserve(kQArcSegments + 1);
    for (int i = 0; i <= kQArcSegments; ++i) {
        const double phi = left + (right - left) * i / kQArcSegments;
        const double re = rho * std::cos(phi);
        const double upper = -k + rho * std::sin(phi);
        const double im = q > 0 ? upper : -upper;
        PointD p;
        PlaceGamma(re, im, p.x, p.y);
        points.push_back(p);
    }
}

void SmithChart::DrawConstantQArcs(Painter& g, const std::vector<double>& qs) const {
    DrawQArcCurves(g, qs);
    g.SetTextSize(LabelSize());
    LabelLayout labels(g);
    DrawQArcLabels(g, labels, qs);
    g.SetTextSize(0);
}

void SmithChart::DrawQArcCurves(Painter& g, const std::vector<double>& qs) const {
    g.SetColor(kQArcColor);
    g.SetPenSize(1, 1);
    std::vector<PointD> points;
    for (double q : qs) {
        if (!(q > 0) || !std::isfinite(q)) continue;
        PlaceQArc(q, points);
        g.DrawPolyline(points.data(), points.size());
        PlaceQArc(-q, points);
        g.DrawPolyline(points.data(), points.size());
    }
}

void SmithChart::DrawQArcLabels(Painter& g, LabelLayout& labels,
                                const std::vector<double>& qs) const {
    g.SetColor(kQArcColor);
    for (double q : qs) {
        if (!(q > 0) || !std::isfinite(q)) continue;
        // At the top of the upper arc, just right of the vertical through
        // the centre, above the arc.
        const double k = 1 / q;
        double px = 0, py = 0;
        PlaceGamma(0, std::sqrt(1 + k * k) - k, px, py);
        labels.Draw(QLabel(q), px + kLabelGap, py - kLabelGap - labels.Height());
    }
}

void SmithChart::DrawGridValues(Painter& g) const {
    g.SetTextSize(LabelSize());
    LabelLayout labels(g);
    DrawGridValueLabels(g, labels);
    g.SetTextSize(0);
}

void SmithChart::DrawGridValueLabels(Painter& g, LabelLayout& labels) const {
    g.SetColor(kGridValueColor);
    const double h = labels.Height();
    // Reactances outside the outer circle where their arcs meet it: the
    // label's box just clear of the circle along the radius.
    for (double x : kReactanceGrid) {
        const double d = x * x + 1;
        const double ux = (x * x - 1) / d;
        const double uy = -2 * x / d;  // surface y runs downwards
        const std::string text = GeneralNumberText(x);
        const double w = labels.Width(text);
        const double reach = zeroRadius + kLabelGap + std::fabs(ux) * w / 2 + std::fabs(uy) * h / 2;
        const double mx = centerX + reach * ux;
        const double my = centerY + reach * uy;
        labels.Draw(text, mx - w / 2, my - h / 2);
    }
    // Resistances just above the axis, left of where their circles cross
    // it.
    for (double r : kResistanceGrid) {
        double px = 0, py = 0;
        PlaceGamma((r - 1) / (r + 1), 0, px, py);
        const std::string text = GeneralNumberText(r);
        labels.Draw(text, px - kLabelGap / 2 - labels.Width(text), py - h);
    }
}

void SmithChart::DrawFrequencyMarks(Painter& g, const DataSetStore& store, int set,
                                    Rgb color) const {
    const int n = store.HighestPoint();
    if (n < 0) return;
    const double* f = store.Freqs(set);
    const double* r = store.Resistances(set);
    const double* x = store.Reactances(set);
    auto place = [&](int i, double& px, double& py) {
        double pr = r[i], pxv = x[i];
        if (chartType == ChartType::Admittance) ConvertImpedanceToAdmittance(r[i], x[i], pr, pxv);
        Place(pr, pxv, px, py);
    };
    const int marked =
        options.markedPoint >= 0 && options.markedPoint <= n ? options.markedPoint : -1;
    if (marked >= 0) {
        double px = 0, py = 0;
        place(marked, px, py);
        g.SetColor(kMarkColor);
        g.SetPenSize(2, 2);
        g.DrawOval(px - 6.5, py - 6.5, 13, 13);
        g.SetPenSize(1, 1);
    }
    // Left of the point, clear of its own frequency label on the right, on
    // a white ground so that it reads over curves and other labels.
    const double h = g.TextHeight();
    int shown[3] = {0, n, marked};
    for (int k = 0; k < 3; ++k) {
        const int i = shown[k];
        if (i < 0 || (k == 1 && i == 0) || (k == 2 && (i == 0 || i == n))) continue;
        double px = 0, py = 0;
        place(i, px, py);
        const std::string text = GeneralNumberText(f[i]) + " MHz";
        const double w = g.TextWidth(text);
        const double left = px - 6 - w;
        const double top = py - h / 2;
        g.SetColor(kWhite);
        g.FillRect(left - 1, top, w + 2, h);
        g.SetColor(color);
        g.DrawText(text, left, top + 0.8 * h);
    }
}

}  // namespace vantorel
