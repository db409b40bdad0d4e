#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QWheelEvent>
#include <cstdlib>
#include <memory>
#include <vector>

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

void BM_TuningStep(benchmark::State& state) {
    Application();
    auto window = std::make_unique<Window1>(&Application());
    const vantorel::DataSet loads = evaluation_bench::Loads(static_cast<size_t>(state.range(0)));
    std::vector<double> f = loads.freqs, r = loads.resistances, x = loads.reactances;
    window->UpdatePoints(f, r, x);
    std::vector<vantorel::Element> chain = evaluation_bench::MixedChain();
    chain.resize(10);
    for (const vantorel::Element& e : chain)
        window->UpdateTransformation(-1, e.type, e.value, e.value2);
    window->show();
    // The chart grows with the window: 800 x 800 at this size.
    const QSize canvas = window->Canvas()->size();
    window->resize(window->width() + 800 - canvas.width(),
                   window->height() + 800 - canvas.height());
    QApplication::processEvents();
    if (window->Canvas()->size() != QSize(800, 800)) state.SkipWithError("chart not 800 x 800");
    window->TransformationsList()->setCurrentRow(10);
    window->UpdatePointsListbox(10);

    window->ListController().DoubleClick(1);
    TransformationEditWindow* editor = window->Editors().TransformationEditors().front();
    auto* field = editor->findChild<QLineEdit*>(QStringLiteral("TextField1"));
    editor->activateWindow();
    field->setFocus();
    QApplication::processEvents();
    auto* table = window->findChild<QTableView*>(QStringLiteral("PointsListbox"));
    int step = 0;
    for (auto _ : state) {
        // Up and down by turns, so the value stays where it started.
        Wheel(field, (step++ % 2) == 0 ? 120 : -120);
        // Both widgets marked and painted in one pass, once each, as the
        // event loop does: a repaint of one widget also paints whatever
        // else in the window is waiting, so two repaints would paint the
        // refilled table twice.
        table->viewport()->update();
        window->Canvas()->repaint();
    }
    if (window->Doc().Chain()[0].value == chain[0].value && step % 2 == 1)
        state.SkipWithError("the wheel did not tune");
    editor->close();
}
BENCHMARK(BM_TuningStep)->Arg(1001)->Arg(4501)->Arg(32767)->Unit(benchmark::kMillisecond);

// Edit > Undo and Redo by turns after a tuning step, as the window shows
// them: the change taken back or made again, the chain re-evaluated from
// the tuned element, the table refilled and the chart repainted.
void BM_UndoStepInWindow(benchmark::State& state) {
    Application();
    auto window = std::make_unique<Window1>(&Application());
    const vantorel::DataSet loads = evaluation_bench::Loads(static_cast<size_t>(state.range(0)));
    std::vector<double> f = loads.freqs, r = loads.resistances, x = loads.reactances;
    window->UpdatePoints(f, r, x);
    std::vector<vantorel::Element> chain = evaluation_bench::MixedChain();
    chain.resize(10);
    for (const vantorel::Element& e : chain)
        window->UpdateTransformation(-1, e.type, e.value, e.value2);
    window->show();
    const QSize canvas = window->Canvas()->size();
    window->resize(window->width() + 800 - canvas.width(),
                   window->height() + 800 - canvas.height());
    window->TransformationsList()->setCurrentRow(10);
    window->UpdatePointsListbox(10);
    window->ListController().DoubleClick(1);
    TransformationEditWindow* editor = window->Editors().TransformationEditors().front();
    auto* field = editor->findChild<QLineEdit*>(QStringLiteral("TextField1"));
    editor->activateWindow();
    field->setFocus();
    QApplication::processEvents();
    Wheel(field, 120);
    editor->close();
    QApplication::processEvents();
    auto* menus = window->findChild<MenuBar1*>(QStringLiteral("MenuBar1"));
    QAction* undo = menus->Item(QStringLiteral("EditUndo"));
    QAction* redo = menus->Item(QStringLiteral("EditRedo"));
    auto* table = window->findChild<QTableView*>(QStringLiteral("PointsListbox"));
    const double tuned = window->Doc().Chain()[0].value;
    int step = 0;
    for (auto _ : state) {
        ((step++ % 2) == 0 ? undo : redo)->trigger();
        table->viewport()->update();
        window->Canvas()->repaint();
    }
    if (tuned == chain[0].value ||
        window->Doc().Chain()[0].value != (step % 2 ? chain[0].value : tuned))
        state.SkipWithError("undo and redo did not take the tuning back and forth");
}
BENCHMARK(BM_UndoStepInWindow)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
