#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "calc/step_budget.h"
#include "commands/menu_bar.h"
#include "evaluation_bench_support.h"
#include "shell/app.h"
#include "windows/smith_chart_class.h"
#include "windows/transformation_edit_window.h"
#include "windows/window1.h"

// One tuning step as the user makes it: a wheel notch on the value field of
// the first element's editor (the element whose change reaches every step),
// which applies the value, re-evaluates the chain, refills the results table
// and repaints the 800 x 800 chart.
namespace {

App& Application() {
    static int argc = 1;
    static char name[] = "bench_tuning_qt";
    static char* argv[] = {name, nullptr};
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication application(argc, argv);
    static App app;
    return app;
}

void Wheel(QWidget* field, int eighths) {
    const QPointF at(5, 5);
    QWheelEvent wheel(at, field->mapToGlobal(at), QPoint(), QPoint(0, eighths), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(field, &wheel);
}

// A window of `loads` loads through the 10-element chain, its chart 800 x
// 800 and showing the last step, and the first element's editor open with
// its value field focused.
struct TuningWindow {
    std::unique_ptr<Window1> window = std::make_unique<Window1>(&Application());
    std::vector<vantorel::Element> chain = evaluation_bench::MixedChain();
    TransformationEditWindow* editor = nullptr;
    QLineEdit* field = nullptr;
    QTableView* table = nullptr;

    TuningWindow(benchmark::State& state, size_t loads) {
        const vantorel::DataSet set = evaluation_bench::Loads(loads);
        std::vector<double> f = set.freqs, r = set.resistances, x = set.reactances;
        window->UpdatePoints(f, r, x);
        chain.resize(10);
        for (const vantorel::Element& e : chain)
            window->UpdateTransformation(-1, e.type, e.value, e.value2);
        window->show();
        // The chart grows with the window, though not pixel for pixel (the
        // panes share the width): a few rounds bring it to 800 x 800.
        for (int round = 0; round < 8 && window->Canvas()->size() != QSize(800, 800); ++round) {
            const QSize canvas = window->Canvas()->size();
            window->resize(window->width() + 800 - canvas.width(),
                           window->height() + 800 - canvas.height());
            QApplication::processEvents();
        }
        if (window->Canvas()->size() != QSize(800, 800)) state.SkipWithError("chart not 800 x 800");
        window->TransformationsList()->setCurrentRow(10);
        window->UpdatePointsListbox(10);
        window->ListController().DoubleClick(1);
        editor = window->Editors().TransformationEditors().front();
        field = editor->findChild<QLineEdit*>(QStringLiteral("TextField1"));
        editor->activateWindow();
        field->setFocus();
        QApplication::processEvents();
        table = window->findChild<QTableView*>(QStringLiteral("PointsListbox"));
    }

    // Both widgets marked and painted in one pass, once each, as the event
    // loop does: a repaint of one widget also paints whatever else in the
    // window is waiting, so two repaints would paint the refilled table
    // twice.
    void Repaint() const {
        table->viewport()->update();
        window->Canvas()->repaint();
    }
};

void BM_TuningStep(benchmark::State& state) {
    TuningWindow w(state, static_cast<size_t>(state.range(0)));
    int step = 0;
    for (auto _ : state) {
        // Up and down by turns, so the value stays where it started.
        Wheel(w.field, (step++ % 2) == 0 ? 120 : -120);
        w.Repaint();
    }
    if (w.window->Doc().Chain()[0].value == w.chain[0].value && step % 2 == 1)
        state.SkipWithError("the wheel did not tune");
    w.editor->close();
}
BENCHMARK(BM_TuningStep)->Arg(1001)->Arg(4501)->Arg(32767)->Unit(benchmark::kMillisecond);

// The same wheel step on a document at the step budget: `state.range(0)`
// loads through as many elements as a gigabyte of results holds. The step is
// answered (value, list, table, chart) before the chain is evaluated; the
// counter "settled_ms" is the time until the evaluation, run in slices by
// the event loop, has reached the chain's end and the chart shows it.
void BM_TuningStepAtTheStepBudget(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    const uint64_t elements = vantorel::kStepDataBudgetBytes / vantorel::StepDataBytes(n, 0) - 1;
    const std::vector<vantorel::Element> mixed = evaluation_bench::MixedChain();
    std::vector<vantorel::Element> chain;
    for (uint64_t i = 0; i < elements; ++i) chain.push_back(mixed[i % mixed.size()]);
    auto window = std::make_unique<Window1>(&Application());
    if (!window->Doc().LoadFromFile(50, 2, evaluation_bench::Loads(n), chain)) {
        state.SkipWithError("refused at the budget");
        return;
    }
    window->show();
    window->UpdatePointsListbox(static_cast<int>(elements));
    QApplication::processEvents();
    window->ListController().DoubleClick(1);
    TransformationEditWindow* editor = window->Editors().TransformationEditors().front();
    auto* field = editor->findChild<QLineEdit*>(QStringLiteral("TextField1"));
    window->UpdatePointsListbox(static_cast<int>(elements));
    editor->activateWindow();
    field->setFocus();
    QApplication::processEvents();
    auto* table = window->findChild<QTableView*>(QStringLiteral("PointsListbox"));
    int step = 0;
    double settled = 0;
    for (auto _ : state) {
        Wheel(field, (step++ % 2) == 0 ? 120 : -120);
        table->viewport()->update();
        window->Canvas()->repaint();
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        while (window->Doc().EvaluationPending()) QApplication::processEvents();
        QApplication::processEvents();
        settled +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        state.ResumeTiming();
    }
    state.counters["elements"] = static_cast<double>(elements);
    state.counters["settled_ms"] = settled / static_cast<double>(std::max(step, 1));
    editor->close();
}
BENCHMARK(BM_TuningStepAtTheStepBudget)
    ->Arg(32767)
    ->Arg(1001)
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

// Edit > Undo and Redo by turns after a tuning step, as the window shows
// them: the change taken back or made again, the chain re-evaluated from
// the tuned element, the table refilled and the chart repainted.
void BM_UndoStepInWindow(benchmark::State& state) {
    TuningWindow w(state, static_cast<size_t>(state.range(0)));
    Wheel(w.field, 120);
    w.editor->close();
    QApplication::processEvents();
    auto* menus = w.window->findChild<MenuBar1*>(QStringLiteral("MenuBar1"));
    QAction* undo = menus->Item(QStringLiteral("EditUndo"));
    QAction* redo = menus->Item(QStringLiteral("EditRedo"));
    const double before = w.chain[0].value;
    const double tuned = w.window->Doc().Chain()[0].value;
    int step = 0;
    for (auto _ : state) {
        ((step++ % 2) == 0 ? undo : redo)->trigger();
        w.Repaint();
    }
    if (tuned == before || w.window->Doc().Chain()[0].value != (step % 2 ? before : tuned))
        state.SkipWithError("undo and redo did not take the tuning back and forth");
}
BENCHMARK(BM_UndoStepInWindow)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
