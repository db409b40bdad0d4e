// The chart's drawing costs through the QPainter adapter: building the grid
// picture and drawing a step over the cached grid, as a window paint does.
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

namespace {

using vantorel::Document;
using vantorel::SmithChart;

using chart_bench::EnsureApplication;
using chart_bench::SweptDocument;

void BM_GridPicture800(benchmark::State& state) {
    EnsureApplication();
    QImage target(800, 800, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    vantorel::QPainterAdapter g(painter);
    SmithChart chart;
    for (auto _ : state) {
        chart.CreateChartBackground(g, 800, 800);
        benchmark::DoNotOptimize(chart.Background());
    }
}
BENCHMARK(BM_GridPicture800)->Unit(benchmark::kMillisecond);

// One paint of an 800 x 800 surface with the grid already cached: a new
// QPainter and adapter per paint, as a paint event makes them.
void PaintStep(benchmark::State& state, int points, bool previous) {
    EnsureApplication();
    const std::unique_ptr<Document> doc = SweptDocument(points);
    SmithChart chart;
    chart.selectedSet = 1;
    chart.displayPreviousStep = previous;
    chart.swrCircle = doc->SwrCircle();
    QImage target(800, 800, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&target);
        vantorel::QPainterAdapter g(painter);
        chart.MakeImage(g, doc->Store());  // builds the grid once
    }
    for (auto _ : state) {
        QPainter painter(&target);
        vantorel::QPainterAdapter g(painter);
        chart.MakeImage(g, doc->Store());
    }
    if (chart.BackgroundBuilds() != 1) state.SkipWithError("the grid was rebuilt");
    state.counters["points"] = points * (previous ? 2 : 1);
}

void BM_MakeImage1000WithPrevious(benchmark::State& state) {
    PaintStep(state, 1000, true);
}
BENCHMARK(BM_MakeImage1000WithPrevious)->Unit(benchmark::kMillisecond);

void BM_MakeImage32767(benchmark::State& state) {
    PaintStep(state, 32767, false);
}
BENCHMARK(BM_MakeImage32767)->Unit(benchmark::kMillisecond);

}  // namespace
