#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <memory>
#include <vector>

#include "windows/load_data_window.h"
#include "windows/match_dialog.h"
#include "windows/smith_chart_class.h"
#include "windows/transformation_list_controller.h"
#include "windows/window1.h"

namespace {

QApplication& Application() {
    static int argc = 1;
    static char name[] = "bench_editors_qt";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Left to the end of the process: destroyed among the static
    // destructors it would outlive parts of Qt (the dialogs' input devices).
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

std::unique_ptr<Window1> DocumentWithLoads(size_t count) {
    auto window = std::make_unique<Window1>();
    window->show();
    std::vector<double> f(count), r(count), x(count);
    for (size_t i = 0; i < count; ++i) {
        f[i] = 1 + 0.001 * static_cast<double>(i);
        r[i] = 25 + static_cast<double>(i % 50);
        x[i] = -10 + static_cast<double>(i % 30);
    }
    window->UpdatePoints(f, r, x);
    window->UpdateTransformation(-1, 1, 100, 0);
    window->UpdateTransformation(-1, 4, 50, 0.25);
    QApplication::processEvents();
    return window;
}

// Double-click on the load row, the editor's first paint, OK: everything up
// to the document window's repaint (UpdatePoints with its re-evaluation and
// table refill included). With `repaint` set, the window's repaint of chart
// and table that follows is timed too.
void LoadEditorOpenAndOk(benchmark::State& state, bool repaint) {
    Application();
    auto window = DocumentWithLoads(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        window->ListController().DoubleClick(0);
        LoadDataWindow* editor = window->Editors().LoadEditor();
        QApplication::processEvents();
        editor->findChild<QPushButton*>(QStringLiteral("PushButton1"))->click();
        if (repaint) {
            QApplication::processEvents();
        } else {
            state.PauseTiming();
            QApplication::processEvents();
            state.ResumeTiming();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["loads"] = static_cast<double>(window->Doc().Loads().size());
}

void BM_LoadEditorOpenAndOk(benchmark::State& state) {
    LoadEditorOpenAndOk(state, false);
}
void BM_LoadEditorOpenAndOkWithRepaint(benchmark::State& state) {
    LoadEditorOpenAndOk(state, true);
}
BENCHMARK(BM_LoadEditorOpenAndOk)->Arg(32767)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadEditorOpenAndOkWithRepaint)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Tools > Match... on the same document: the dialog opening (with its
// proposals), another design frequency, and the preview of a proposal up
// to the chart's repaint.
MatchDialog* OpenDialog(Window1& window) {
    MatchDialog::Open(window);
    QApplication::processEvents();
    return window.findChild<MatchDialog*>();
}

void BM_MatchDialogOpen(benchmark::State& state) {
    Application();
    auto window = DocumentWithLoads(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        MatchDialog* dialog = OpenDialog(*window);
        state.PauseTiming();
        dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MatchDialogOpen)->Arg(32767)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MatchDialogNewDesignFrequency(benchmark::State& state) {
    Application();
    auto window = DocumentWithLoads(static_cast<size_t>(state.range(0)));
    MatchDialog* dialog = OpenDialog(*window);
    auto* freqs = dialog->findChild<QComboBox*>(QStringLiteral("DesignFreqPopup"));
    int index = 0;
    for (auto _ : state) {
        freqs->setCurrentIndex(index);
        index = (index + 997) % freqs->count();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_MatchDialogNewDesignFrequency)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// With `preview` off the same repaint with the dialog open and nothing
// chosen: the difference is what the preview costs.
void MatchDialogRepaint(benchmark::State& state, bool preview) {
    Application();
    auto window = DocumentWithLoads(static_cast<size_t>(state.range(0)));
    MatchDialog* dialog = OpenDialog(*window);
    auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("SolutionsTable"));
    int row = 0;
    for (auto _ : state) {
        if (preview) table->selectRow(row);
        row = (row + 1) % table->rowCount();
        window->Canvas()->update();
        QApplication::processEvents();
    }
}

void BM_MatchDialogPreviewAndRepaint(benchmark::State& state) {
    MatchDialogRepaint(state, true);
}
void BM_MatchDialogRepaintWithoutPreview(benchmark::State& state) {
    MatchDialogRepaint(state, false);
}
BENCHMARK(BM_MatchDialogRepaintWithoutPreview)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_MatchDialogPreviewAndRepaint)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
