#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTableView>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "shell/app.h"
#include "windows/smith_chart_class.h"
#include "windows/window1.h"

namespace {

// The application, and the application object its windows belong to.
App& Application() {
    static int argc = 1;
    static char name[] = "bench_window_qt";
    static char* argv[] = {name, nullptr};
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication application(argc, argv);
    static App app;
    return app;
}

// A shown window holding `count` loads swept from 1 MHz upwards through a
// series RLC around 50 ohms, with a shunt capacitor and a line after them.
std::unique_ptr<Window1> WindowWithLoads(int count) {
    auto window = std::make_unique<Window1>(&Application());
    std::vector<double> f(static_cast<size_t>(count)), r(f.size()), x(f.size());
    for (size_t i = 0; i < f.size(); ++i) {
        f[i] = 1 + static_cast<double>(i) * 0.01;
        r[i] = 50 + 10 * std::sin(static_cast<double>(i) * 0.001);
        x[i] = 2 * M_PI * f[i] * 0.5 - 1 / (2 * M_PI * f[i] * 1e-4);
    }
    window->UpdatePoints(f, r, x);
    window->UpdateTransformation(-1, 1, 100, 0);
    window->UpdateTransformation(-1, 4, 50, 0.3);
    window->show();
    QApplication::processEvents();
    return window;
}

// Refilling the results table: the model reset and the paint of the
// visible cells, which is all a model/view table does for 32,767 rows.
void BM_RefillResultsTable(benchmark::State& state) {
    auto window = WindowWithLoads(static_cast<int>(state.range(0)));
    auto* table = window->findChild<QTableView*>(QStringLiteral("PointsListbox"));
    for (auto _ : state) {
        window->UpdatePointsListbox(2);
        table->viewport()->repaint();
    }
    benchmark::DoNotOptimize(table->model()->rowCount());
}
BENCHMARK(BM_RefillResultsTable)->Arg(32767)->Unit(benchmark::kMillisecond);

// One tick of the 100 ms readout timer with the pointer over the chart.
void BM_ReadoutTick(benchmark::State& state) {
    auto window = WindowWithLoads(10);
    SmithChartClass* chart = window->Canvas();
    const QPointF at(200, 150);
    QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(chart, &move);
    for (auto _ : state) window->Timer1_Action();
}
BENCHMARK(BM_ReadoutTick)->Unit(benchmark::kMicrosecond);

struct PaintCounter : QObject {
    int count = 0;
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

// A resize step with a 1,000-load sweep shown (selected step and the one
// before it): layout, grid rebuilt for the new size, both steps plotted, the
// whole window painted.
void BM_ResizeRepaint(benchmark::State& state) {
    auto window = WindowWithLoads(static_cast<int>(state.range(0)));
    window->TransformationsList()->setCurrentRow(2);
    window->Canvas()->Chart().selectedSet = 2;
    window->Canvas()->Chart().displayPreviousStep = true;
    const int menu = window->menuBar()->height();
    PaintCounter paints;
    window->Canvas()->installEventFilter(&paints);
    int step = 0;
    for (auto _ : state) {
        const int grow = (step++ % 20) * 4;
        window->resize(800 + grow, 509 + grow + menu);
        // Layout and the window system's repaint request, handled at once.
        QApplication::sendPostedEvents();
        if (paints.count == 0) window->repaint();
        paints.count = 0;
    }
}
BENCHMARK(BM_ResizeRepaint)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
