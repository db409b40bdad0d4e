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
#include "document/document.h"
#include "qpainter_adapter.h"

namespace {

using vantorel::DataSet;
using vantorel::Document;
using vantorel::Element;
using vantorel::SmithChart;

// Labels need a QGuiApplication; benchmarks run without a display. The
// application is left to the end of the process on purpose: destroying it
// among the static destructors would outlive parts of Qt.
void EnsureApplication() {
    static QGuiApplication* app = nullptr;
    if (app != nullptr) return;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "bench_chart_qt";
    static char* argv[] = {name, nullptr};
    app = new QGuiApplication(argc, argv);
}

// A load swept from 1 to 1000 MHz that circles the chart a few times, and
// the step after a shunt capacitor of 20 pF.
std::unique_ptr<Document> SweptDocument(int points) {
    DataSet loads;
    for (int i = 0; i < points; ++i) {
        const double t = static_cast<double>(i) / points;
        loads.freqs.push_back(1 + 999 * t);
        loads.resistances.push_back(60 + 40 * std::sin(12 * t));
        loads.reactances.push_back(70 * std::cos(17 * t));
    }
    auto doc = std::make_unique<Document>();
    doc->SetPi(2 * std::asin(1.0));
    doc->LoadFromFile(50, 2, loads, {Element{vantorel::kShuntCapacitor, 20, 0}});
    return doc;
}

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
