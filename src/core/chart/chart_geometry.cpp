#include "chart/chart_geometry.h"

#include <cmath>

namespace vantorel {

namespace {

// The placement of n points: normalised r + jx is where its resistance and
// reactance circles meet (besides the right end of the axis, where all
// meet). The two branches are written as selections so that the compiler
// places several points per instruction. Division and square root
// are correctly rounded in vector form too, and contraction into fused
// multiply-adds is off, so a point placed alone and the same point placed
// in a batch agree to the bit (the tests compare them). A curve costs 101
// placements.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void PlaceBatch(double rz, double cx, double cy, const double* rs, const double* xs, double* pxs,
                double* pys, int n) {
    for (int i = 0; i < n; ++i) {
        const double r = rs[i];
        const double x = xs[i];
        const double a = r / (1 + r);
        const double b = (1 - a) / 1;
        const double e = cx - rz + a * rz * 2;
        const double rhoR = b * rz;
        const double qx = e + rhoR;
        const double gx = rz + cx;
        const double gy = cy - (1 / x) * rz;
        const double rhoX = (1 / std::fabs(x)) * rz;
        const double d = std::sqrt((qx - gx) * (qx - gx) + (cy - gy) * (cy - gy));
        const double l = (rhoR * rhoR - rhoX * rhoX + d * d) / (2 * d);
        const double h = std::sqrt(rhoR * rhoR - l * l);
        const double mx = qx + l * (gx - qx) / d;
        const double my = cy + l * (gy - cy) / d;
        // m - t is m + (-t) to the bit.
        const double t = h * (gy - cy) / d;
        const double u = h * (gx - qx) / d;
        // Of the two intersections, the one that is not the right end of
        // the axis: for r < -1 the resistance circle's centre lies beyond
        // that end and the other side is the one.
        const bool upper = (x > 0) != (r < -1);
        const double px = mx + (upper ? t : -t);
        const double py = my + (upper ? -u : u);
        pxs[i] = x == 0 ? e : px;
        pys[i] = x == 0 ? cy : py;
    }
}

}  // namespace

ChartGeometry ChartGeometry::ForSize(double width, double height) {
    const double side = std::trunc(width < height ? width : height);
    ChartGeometry g;
    g.centerX = width / 2;
    g.centerY = height / 2;
    g.zeroRadius = 0.892 * side / 2;
    return g;
}

ChartGeometry ChartGeometry::ForSize(double width, double height, const ChartView& view) {
    ChartGeometry g = ForSize(width, height);
    if (view.IsWhole()) return g;
    g.zeroRadius *= view.zoom;
    g.centerX -= g.zeroRadius * view.centerRe;
    g.centerY += g.zeroRadius * view.centerIm;
    return g;
}

void ChartGeometry::GammaAt(double px, double py, double& re, double& im) const {
    re = (px - centerX) / zeroRadius;
    im = (centerY - py) / zeroRadius;
}

void ChartGeometry::PlaceGamma(double re, double im, double& px, double& py) const {
    px = centerX + zeroRadius * re;
    py = centerY - zeroRadius * im;
}

namespace {

// The surface's centre: where the view's centre coefficient is placed.
void SurfaceCentre(const ChartView& view, const ChartGeometry& g, double& sx, double& sy) {
    g.PlaceGamma(view.centerRe, view.centerIm, sx, sy);
}

}  // namespace

ChartView ZoomedAbout(const ChartView& view, const ChartGeometry& geometry, double factor,
                      double px, double py) {
    if (!(factor > 0) || !(geometry.zeroRadius > 0)) return view;
    double zoom = view.zoom * factor;
    if (!(zoom >= ChartView::kMinZoom)) zoom = ChartView::kMinZoom;
    if (zoom > ChartView::kMaxZoom) zoom = ChartView::kMaxZoom;
    if (std::fabs(zoom - 1) < 1e-9) zoom = 1;
    double re = 0, im = 0, sx = 0, sy = 0;
    geometry.GammaAt(px, py, re, im);
    SurfaceCentre(view, geometry, sx, sy);
    // Radius of the unit circle at zoom 1.
    const double base = geometry.zeroRadius / view.zoom;
    ChartView next = view;
    next.zoom = zoom;
    next.centerRe = re - (px - sx) / (base * zoom);
    next.centerIm = im + (py - sy) / (base * zoom);
    if (zoom == 1 && std::fabs(next.centerRe) < 1e-9 && std::fabs(next.centerIm) < 1e-9)
        next = ChartView{};
    return next;
}

ChartView PannedBy(const ChartView& view, const ChartGeometry& geometry, double dx, double dy) {
    if (!(geometry.zeroRadius > 0) || !std::isfinite(dx) || !std::isfinite(dy)) return view;
    ChartView next = view;
    next.centerRe -= dx / geometry.zeroRadius;
    next.centerIm += dy / geometry.zeroRadius;
    const double m = std::hypot(next.centerRe, next.centerIm);
    if (m > 2) {
        next.centerRe *= 2 / m;
        next.centerIm *= 2 / m;
    }
    return next;
}

void ChartGeometry::Place(double r, double x, double& px, double& py) const {
    PlaceBatch(zeroRadius, centerX, centerY, &r, &x, &px, &py, 1);
}

void ChartGeometry::PlaceMany(const double* rs, const double* xs, double* pxs, double* pys,
                              int n) const {
    PlaceBatch(zeroRadius, centerX, centerY, rs, xs, pxs, pys, n);
}

namespace {

// Whole pixels from the right end of the axis to the pointer, leftwards (u)
// and upwards (v).
void PointerOffsets(const ChartGeometry& g, int x, int y, double& u, double& v) {
    u = std::trunc(g.centerX + g.zeroRadius - x);
    v = std::trunc(g.centerY - y);
}

}  // namespace

void ChartGeometry::PointerGamma(int x, int y, double& re, double& im) const {
    double u = 0, v = 0;
    PointerOffsets(*this, x, y, u, v);
    re = 1 - u / zeroRadius;
    im = v / zeroRadius;
}

void ChartGeometry::ReadPointer(int x, int y, double& resistance, double& reactance) const {
    const double rz = zeroRadius;
    double u = 0, v = 0;
    PointerOffsets(*this, x, y, u, v);
    const double s = u * u + v * v;

    const double k = s / (2 * u) / rz;
    if (k <= 0) {
        resistance = 0;
    } else {
        resistance = 1 / (k / (1 - k));
        if (resistance < 0) resistance = 0;
    }
    const double q = s / (2 * v) / rz;
    reactance = 1 / q;
}

}  // namespace vantorel
