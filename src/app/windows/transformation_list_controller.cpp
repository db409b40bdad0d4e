#include "windows/transformation_list_controller.h"

#include <QApplication>
#include <QDropEvent>
#include <QListWidget>
#include <QPointer>

#include "calc/transformation_type.h"
#include "document/document.h"
#include "windows/load_data_window.h"
#include "windows/transformation_edit_window.h"
#include "windows/window1.h"

namespace {

template <typename Editor>
std::vector<Editor*> EditorsOf(const Window1* window) {
    std::vector<Editor*> found;
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget* widget : widgets) {
        auto* editor = qobject_cast<Editor*>(widget);
        // A closed editor lingers until its deferred deletion: skip it.
        if (editor != nullptr && editor->isVisible() && editor->wind == window)
            found.push_back(editor);
    }
    return found;
}

// The element rows after a move: same count, new order; the load row stays.
void ShowChainTexts(const vantorel::Document& doc, QListWidget& list) {
    const auto& chain = doc.Chain();
    for (size_t i = 0; i < chain.size() && static_cast<int>(i) + 1 < list.count(); ++i) {
        const vantorel::Element& e = chain[i];
        list.item(static_cast<int>(i) + 1)
            ->setText(QString::fromStdString(vantorel::ElementRowText(e)));
    }
}

void BringToFront(QWidget* window) {
    window->showNormal();
    window->raise();
    window->activateWindow();
}

// Turns a drop on the list's viewport into a row move of the chain. The list
// never moves rows itself: the chain is moved and the list rebuilt from it.
class DragReorderFilter : public QObject {
  public:
    DragReorderFilter(Window1* window, QListWidget* list)
        : QObject(list), window_(window), list_(list) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Drop || !window_) return QObject::eventFilter(watched, event);
        auto* drop = static_cast<QDropEvent*>(event);
        // Only the list's own rows are moved; a drop from elsewhere is refused.
        if (drop->source() == list_) {
            const QModelIndex target = list_->indexAt(drop->position().toPoint());
            const int position = target.isValid() ? target.row() : list_->count() - 1;
            TransformationListController(*window_).DropSelectedRowOn(*list_, position);
        }
        // Not a move for the drag source, which would otherwise remove the
        // dragged row from the rebuilt list.
        drop->setDropAction(Qt::IgnoreAction);
        drop->accept();
        return true;
    }

  private:
    QPointer<Window1> window_;
    QListWidget* list_;
};

}  // namespace

LoadDataWindow* TransformationListController::FindLoadEditor(const Window1* window) {
    const auto editors = EditorsOf<LoadDataWindow>(window);
    return editors.empty() ? nullptr : editors.front();
}

std::vector<TransformationEditWindow*> TransformationListController::FindTransformationEditors(
    const Window1* window) {
    return EditorsOf<TransformationEditWindow>(window);
}

void TransformationListController::CloseEditors(const Window1* window) {
    for (LoadDataWindow* editor : EditorsOf<LoadDataWindow>(window)) editor->close();
    for (TransformationEditWindow* editor : EditorsOf<TransformationEditWindow>(window))
        editor->close();
}

void TransformationListController::DoubleClick(int selection) {
    vantorel::Document& doc = window_.Doc();
    if (selection < 1) {
        if (LoadDataWindow* open = FindLoadEditor(&window_)) {
            BringToFront(open);
            return;
        }
        const vantorel::DataSet loads = doc.Loads();
        auto* editor = new LoadDataWindow();
        editor->init(&window_, loads.freqs, loads.resistances, loads.reactances);
        return;
    }
    if (selection > doc.ElementCount()) return;
    const int index = selection - 1;
    for (TransformationEditWindow* open : FindTransformationEditors(&window_)) {
        if (open->transNumber == index) {
            BringToFront(open);
            return;
        }
    }
    doc.EnsureTestFreqs(selection);
    auto* editor = new TransformationEditWindow();
    editor->init(&window_, doc.CharacteristicImpedance(), doc.TestFreq(index), index);
}

TransformationEditWindow* TransformationListController::Add() {
    auto* editor = new TransformationEditWindow();
    editor->init(&window_, window_.Doc().CharacteristicImpedance(), -1.0, -1);
    return editor;
}

void TransformationListController::Delete(int selection) {
    vantorel::Document& doc = window_.Doc();
    if (selection < 1 || selection > doc.ElementCount()) return;
    const int index = selection - 1;
    // Only remembered during the walk: closing changes the window list.
    std::vector<TransformationEditWindow*> toClose;
    for (TransformationEditWindow* editor : FindTransformationEditors(&window_)) {
        if (editor->transNumber > index)
            editor->ChangeTransitionNumber(editor->transNumber - 1);
        else if (editor->transNumber == index)
            toClose.push_back(editor);
    }
    for (TransformationEditWindow* editor : toClose) editor->close();
    doc.DeleteTransformation(selection);
}

bool TransformationListController::DragReorderRows(int selection, int newPosition) {
    vantorel::Document& doc = window_.Doc();
    const int rows = doc.ElementCount();
    if (selection < 1 || newPosition < 1 || selection == newPosition || selection > rows ||
        newPosition > rows)
        return true;
    std::vector<int> indexMap;
    if (!doc.MoveTransformation(selection, newPosition, indexMap)) return true;
    for (TransformationEditWindow* editor : FindTransformationEditors(&window_)) {
        const int n = editor->transNumber;
        if (n >= 0 && n < static_cast<int>(indexMap.size()))
            editor->ChangeTransitionNumber(indexMap[static_cast<size_t>(n)]);
    }
    return false;
}

void TransformationListController::ClearAllFrequencies() {
    window_.Doc().ClearAllFrequencies();
}

void TransformationListController::ClearAllTransformations() {
    // Left on their old indices, two editors could later write one element;
    // as editors of new elements each appends its own on the next Apply.
    for (TransformationEditWindow* editor : FindTransformationEditors(&window_))
        editor->ChangeTransitionNumber(-1);
    window_.Doc().ClearAllTransformations();
}

bool TransformationListController::DropSelectedRowOn(QListWidget& list, int position) {
    const int selection = list.currentRow();
    // The moved row is selected before the chain changes, so the results
    // refilled on the change are those of the row the user sees selected.
    const bool plausible = selection >= 1 && position >= 1 && selection != position;
    if (plausible) list.setCurrentRow(position);
    const bool refused = DragReorderRows(selection, position);
    if (refused) {
        if (plausible) list.setCurrentRow(selection);
    } else {
        ShowChainTexts(window_.Doc(), list);
    }
    return refused;
}

void TransformationListController::InstallDragReorder(QListWidget* list) {
    list->setDragDropMode(QAbstractItemView::InternalMove);
    list->setDefaultDropAction(Qt::MoveAction);
    // Drops are only delivered (and so filtered) where they are accepted.
    list->setDragEnabled(true);
    list->setAcceptDrops(true);
    list->viewport()->setAcceptDrops(true);
    list->setDropIndicatorShown(true);
    list->viewport()->installEventFilter(new DragReorderFilter(&window_, list));
}
