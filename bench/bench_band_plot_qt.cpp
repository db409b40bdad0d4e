// One paint of the band plot as the plot window makes it: a new QPainter and
// adapter over an 800 x 400 surface, the selected step and the one before.
// Goal: under 30 ms for 32,767 loads.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "band/response_plot.h"
#include "chart_bench_support.h"
#include "document/document.h"
#include "document/response_source.h"
#include "qpainter_adapter.h"

namespace {

void PaintPlot(benchmark::State& state, int points) {
    chart_bench::EnsureApplication();
    const std::unique_ptr<vantorel::Document> doc = chart_bench::SweptDocument(points);
    vantorel::ResponsePlot plot;
    plot.selectedSet = 1;
    plot.displayPreviousStep = true;
    QImage target(static_cast<int>(vantorel::ResponsePlot::kDefaultWidth),
                  static_cast<int>(vantorel::ResponsePlot::kDefaultHeight),
                  QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&target);
        vantorel::QPainterAdapter g(painter);
        plot.Draw(g, ResponseSourceOf(*doc));
    }
    state.counters["points"] = 2.0 * points;
}

void BM_BandPlotPaint32767WithPrevious(benchmark::State& state) {
    PaintPlot(state, 32767);
}
BENCHMARK(BM_BandPlotPaint32767WithPrevious)->Unit(benchmark::kMillisecond);

void BM_BandPlotPaint201WithPrevious(benchmark::State& state) {
    PaintPlot(state, 201);
}
BENCHMARK(BM_BandPlotPaint201WithPrevious)->Unit(benchmark::kMillisecond);

}  // namespace
