// Where a paint's time goes: the chart drawn over the cached grid with only
// some kinds of primitive passed on to the QPainter adapter. The first
// argument is a mask: 1 dots, 2 curves and circles, 4 labels, 8 the grid
// picture; 0 leaves the placement and label text alone. The second is the
// number of loads (the step and its previous step are both drawn).
#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <memory>
#include "calc/transformation_type.h"
#include "chart/smith_chart.h"
#include "chart_bench_support.h"
#include "document/document.h"
#include "qpainter_adapter.h"
using namespace vantorel;
namespace {
using chart_bench::EnsureApplication;
using chart_bench::SweptDocument;
// Passes on only the primitives selected by the mask.
struct Filter : Painter {
    Painter& p;
    int mask;
    Filter(Painter& q, int m) : p(q), mask(m) {}
    double Width() const override { return p.Width(); }
    double Height() const override { return p.Height(); }
    void SetColor(Rgb c) override { p.SetColor(c); }
    void SetPenSize(double w, double h) override { p.SetPenSize(w, h); }
    void FillRect(double a, double b, double c, double d) override { p.FillRect(a, b, c, d); }
    void DrawOval(double a, double b, double c, double d) override { p.DrawOval(a, b, c, d); }
    void FillOval(double a, double b, double c, double d) override {
        if (mask & 1) p.FillOval(a, b, c, d);
    }
    void DrawLine(double a, double b, double c, double d) override { p.DrawLine(a, b, c, d); }
    void DrawPolyline(const PointD* q, size_t n) override {
        if (mask & 2) p.DrawPolyline(q, n);
    }
    void DrawPolylines(const PointD* q, const size_t* counts, size_t n) override {
        if (mask & 2) p.DrawPolylines(q, counts, n);
    }
    double CurveTolerance() const override { return p.CurveTolerance(); }
    void Flush() override { p.Flush(); }
    void DrawText(std::string_view t, double x, double y) override {
        if (mask & 4) p.DrawText(t, x, y);
    }
    double TextHeight() const override { return 12; }
    std::unique_ptr<Picture> CreatePicture(int w, int h) override { return p.CreatePicture(w, h); }
    std::unique_ptr<Painter> PictureContext(Picture& q) override { return p.PictureContext(q); }
    void DrawPicture(const Picture& q, double x, double y) override {
        if (mask & 8) p.DrawPicture(q, x, y);
    }
    bool AcceptsPicture(const Picture& q) const override { return p.AcceptsPicture(q); }
};
void BM_PaintParts(benchmark::State& state) {
    EnsureApplication();
    const int mask = static_cast<int>(state.range(0));
    auto doc = SweptDocument(static_cast<int>(state.range(1)));
    SmithChart chart;
    chart.selectedSet = 1;
    chart.displayPreviousStep = true;
    QImage target(800, 800, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&target);
        QPainterAdapter g(painter);
        chart.MakeImage(g, doc->Store());
    }
    for (auto _ : state) {
        QPainter painter(&target);
        QPainterAdapter g(painter);
        Filter f(g, mask);
        chart.MakeImage(f, doc->Store());
    }
}
BENCHMARK(BM_PaintParts)
    ->ArgsProduct({{0, 1, 2, 4, 8, 15}, {1000, 32767}})
    ->Unit(benchmark::kMillisecond);
}  // namespace
