// What the chart's reading aids and zoom cost through the QPainter adapter
// on an 800 x 800 surface: a repaint of a 1,000-point step with each aid on
// (grid cached, as a window repaints), and a wheel-zoom repaint of 4,501
// points, where every step of the wheel rebuilds the grid picture.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "chart/smith_chart.h"
#include "chart_bench_support.h"
#include "document/document.h"
#include "qpainter_adapter.h"

namespace {

using vantorel::ChartOptions;
using vantorel::SmithChart;

enum Aid { kNone, kOtherGrid, kQArcs, kGridValues, kFrequencyLabels, kAll };

ChartOptions OptionsFor(int aid) {
    ChartOptions o;
    o.otherGrid = aid == kOtherGrid || aid == kAll;
    o.qArcs = aid == kQArcs || aid == kAll;
    o.gridValues = aid == kGridValues || aid == kAll;
    o.frequencyLabels = aid == kFrequencyLabels || aid == kAll;
    o.markedPoint = 500;
    return o;
}

// The chart of the step after the shunt capacitor with aid `aid` on.
SmithChart ChartFor(const vantorel::Document& doc, int aid) {
    SmithChart chart;
    chart.selectedSet = 1;
    chart.swrCircle = doc.SwrCircle();
    chart.options = OptionsFor(aid);
    return chart;
}

// One repaint of the red step over the cached grid with aid state.range(0).
void BM_Repaint1000With(benchmark::State& state) {
    chart_bench::EnsureApplication();
    const std::unique_ptr<vantorel::Document> doc = chart_bench::SweptDocument(1000);
    SmithChart chart = ChartFor(*doc, static_cast<int>(state.range(0)));
    QImage target(800, 800, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&target);
        vantorel::QPainterAdapter g(painter);
        chart.MakeImage(g, doc->Store());
    }
    for (auto _ : state) {
        QPainter painter(&target);
        vantorel::QPainterAdapter g(painter);
        chart.MakeImage(g, doc->Store());
    }
    if (chart.BackgroundBuilds() != 1) state.SkipWithError("the grid was rebuilt");
}
BENCHMARK(BM_Repaint1000With)
    ->ArgName("aid")
    ->DenseRange(kNone, kAll)
    ->Unit(benchmark::kMillisecond);

// One wheel step of a burst and the repaint that follows: the view changes,
// the last grid picture is drawn scaled (or built again once it is too far
// off), then 4,501 points are drawn over it. Thirteen steps go in about a
// point off the centre, to ~18x, and thirteen come back out.
// range(0): the aids (none or all), range(1): the side of the surface.
void BM_WheelZoomRepaint4501(benchmark::State& state) {
    chart_bench::EnsureApplication();
    const std::unique_ptr<vantorel::Document> doc = chart_bench::SweptDocument(4501);
    SmithChart chart = ChartFor(*doc, static_cast<int>(state.range(0)));
    const int side = static_cast<int>(state.range(1));
    QImage target(side, side, QImage::Format_ARGB32_Premultiplied);
    chart.ComputeSizes(side, side);
    // As the chart control does while the wheel turns: the last grid stands
    // in, scaled, until it is more than four times off the view.
    chart.deferViewRebuild = true;
    int step = 0;
    for (auto _ : state) {
        const double factor = (step++ / 13) % 2 == 0 ? 1.25 : 0.8;
        chart.view = vantorel::ZoomedAbout(chart.view, chart, factor, side * 0.65, side * 0.375);
        chart.ComputeSizes(side, side);
        QPainter painter(&target);
        vantorel::QPainterAdapter g(painter);
        chart.MakeImage(g, doc->Store());
    }
    state.counters["grids"] = chart.BackgroundBuilds();
}
BENCHMARK(BM_WheelZoomRepaint4501)
    ->ArgNames({"aid", "side"})
    ->ArgsProduct({{kNone, kAll}, {444, 800}})
    ->Unit(benchmark::kMillisecond);

// The two parts of a wheel step on their own: the grid picture of a zoomed
// view (range(0) is the zoom in tenths), and the 4,501 points drawn over a
// cached zoomed grid.
void BM_ZoomedGrid800(benchmark::State& state) {
    chart_bench::EnsureApplication();
    QImage target(800, 800, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    vantorel::QPainterAdapter g(painter);
    SmithChart chart;
    chart.view = vantorel::ChartView{static_cast<double>(state.range(0)) / 10, 0.3, 0.2};
    for (auto _ : state) {
        chart.CreateChartBackground(g, 800, 800);
        benchmark::DoNotOptimize(chart.Background());
    }
}
BENCHMARK(BM_ZoomedGrid800)
    ->ArgName("zoom10")
    ->Arg(10)
    ->Arg(30)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond);

void BM_ZoomedPoints4501(benchmark::State& state) {
    chart_bench::EnsureApplication();
    const std::unique_ptr<vantorel::Document> doc = chart_bench::SweptDocument(4501);
    SmithChart chart = ChartFor(*doc, kNone);
    chart.view = vantorel::ChartView{static_cast<double>(state.range(0)) / 10, 0.3, 0.2};
    QImage target(800, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&target);
        vantorel::QPainterAdapter g(painter);
        chart.MakeImage(g, doc->Store());
    }
}
BENCHMARK(BM_ZoomedPoints4501)->ArgName("zoom10")->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
