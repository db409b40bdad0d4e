#include "windows/transformation_list_controller.h"

#include <QDropEvent>
#include <QListWidget>
#include <utility>

#include "calc/transformation_type.h"
#include "document/document.h"
#include "platform/modal_services.h"
#include "windows/document_editors.h"
#include "windows/editor_host.h"
#include "windows/load_data_window.h"
#include "windows/transformation_edit_window.h"
#include "windows/two_port_dialogs.h"

namespace {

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
    DragReorderFilter(TransformationsListWidget* list, std::function<void(int)> dropOn)
        : QObject(list), list_(list), dropOn_(std::move(dropOn)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Drop) return QObject::eventFilter(watched, event);
        auto* drop = static_cast<QDropEvent*>(event);
        // Only the list's own rows are moved; a drop from elsewhere is refused.
        if (drop->source() == list_) {
            // The drop goes where the indicator of the last move showed it.
            const QModelIndex target = list_->indexAt(drop->position().toPoint());
            dropOn_(TransformationListController::DropPosition(list_->currentRow(),
                                                               target.isValid() ? target.row() : -1,
                                                               list_->Indicator(), list_->count()));
        }
        // Not a move for the drag source, which would otherwise remove the
        // dragged row from the rebuilt list.
        drop->setDropAction(Qt::IgnoreAction);
        drop->accept();
        return true;
    }

  private:
    TransformationsListWidget* list_;
    std::function<void(int)> dropOn_;
};

}  // namespace

void TransformationListController::DoubleClick(int selection) {
    vantorel::Document& doc = document_;
    if (selection < 1) {
        if (LoadDataWindow* open = editors_.LoadEditor()) {
            BringToFront(open);
            return;
        }
        const vantorel::DataSet loads = doc.Loads();
        auto* editor = new LoadDataWindow();
        editor->init(&host_, loads.freqs, loads.resistances, loads.reactances);
        return;
    }
    if (selection > doc.ElementCount()) return;
    const int index = selection - 1;
    for (TransformationEditWindow* open : editors_.TransformationEditors()) {
        if (open->transNumber == index) {
            BringToFront(open);
            return;
        }
    }
    // A measured two-port has no values to type: its own dialog shows its
    // table and turns or reloads it, as one change.
    vantorel::Element element;
    if (index < doc.ElementCount() && doc.Chain()[static_cast<size_t>(index)].IsTwoPort()) {
        element = doc.Chain()[static_cast<size_t>(index)];
        TwoPortDialog dialog(element, nullptr);
        if (vantorel::ModalServices::Instance().ExecDialog(dialog) &&
            !(dialog.Element() == element))
            doc.UpdateTransformation(index, dialog.Element());
        return;
    }
    doc.EnsureTestFreqs(selection);
    auto* editor = new TransformationEditWindow();
    editor->init(&host_, doc.CharacteristicImpedance(), doc.TestFreq(index), index);
}

TransformationEditWindow* TransformationListController::Add() {
    auto* editor = new TransformationEditWindow();
    editor->init(&host_, document_.CharacteristicImpedance(), -1.0, -1);
    return editor;
}

void TransformationListController::Delete(int selection) {
    vantorel::Document& doc = document_;
    if (selection < 1 || selection > doc.ElementCount()) return;
    const int index = selection - 1;
    // Only remembered during the walk: closing changes the window list.
    std::vector<TransformationEditWindow*> toClose;
    for (TransformationEditWindow* editor : editors_.TransformationEditors()) {
        if (editor->transNumber > index)
            editor->ChangeTransitionNumber(editor->transNumber - 1);
        else if (editor->transNumber == index)
            toClose.push_back(editor);
    }
    for (TransformationEditWindow* editor : toClose) editor->close();
    doc.DeleteTransformation(selection);
}

bool TransformationListController::DragReorderRows(int selection, int newPosition) {
    vantorel::Document& doc = document_;
    const int rows = doc.ElementCount();
    if (selection < 1 || newPosition < 1 || selection == newPosition || selection > rows ||
        newPosition > rows)
        return true;
    std::vector<int> indexMap;
    if (!doc.MoveTransformation(selection, newPosition, indexMap)) return true;
    for (TransformationEditWindow* editor : editors_.TransformationEditors()) {
        const int n = editor->transNumber;
        if (n >= 0 && n < static_cast<int>(indexMap.size()))
            editor->ChangeTransitionNumber(indexMap[static_cast<size_t>(n)]);
    }
    return false;
}

void TransformationListController::ClearAllFrequencies() {
    document_.ClearAllFrequencies();
}

void TransformationListController::ClearAllTransformations() {
    // Left on their old indices, two editors could later write one element;
    // as editors of new elements each appends its own on the next Apply.
    const std::uint64_t before = document_.UndoSerial();
    document_.ClearAllTransformations();
    // Undoing the Clear All gives each editor its element back.
    const std::uint64_t change = document_.UndoSerial();
    for (TransformationEditWindow* editor : editors_.TransformationEditors()) {
        if (change != before)
            editor->Detach(change);
        else
            editor->ChangeTransitionNumber(-1);
    }
}

void TransformationListController::Follow(const vantorel::ChainEffect& effect) {
    using Kind = vantorel::ChainEffect::Kind;
    const std::vector<int> moved =
        effect.kind == Kind::Moved
            ? vantorel::MoveIndexMap(effect.index, effect.toIndex, document_.ElementCount())
            : std::vector<int>();
    for (TransformationEditWindow* editor : editors_.TransformationEditors()) {
        const int n = editor->transNumber;
        if (n < 0) {
            // The reverse of the change that took an editor's element out
            // brings that element back: the editor follows it, rather than
            // appending a second one on its next step.
            if (effect.change == 0 || editor->DetachedBy() != effect.change) continue;
            const int back = effect.kind == Kind::Inserted   ? effect.index
                             : effect.kind == Kind::Refilled ? editor->DetachedIndex()
                                                             : -1;
            if (back >= 0 && back < document_.ElementCount()) editor->Reattach(back);
            continue;
        }
        switch (effect.kind) {
            case Kind::Edited:
                if (n == effect.index) editor->ShowElement();
                break;
            case Kind::Inserted:
                if (n >= effect.index) editor->ChangeTransitionNumber(n + 1);
                break;
            case Kind::Removed:
                if (n == effect.index)
                    editor->Detach(effect.change);
                else if (n > effect.index)
                    editor->ChangeTransitionNumber(n - 1);
                break;
            case Kind::Moved:
                if (n < static_cast<int>(moved.size()))
                    editor->ChangeTransitionNumber(moved[static_cast<size_t>(n)]);
                break;
            case Kind::Emptied:
                editor->Detach(effect.change);
                break;
            case Kind::Cut:
                if (n >= effect.index) editor->ChangeTransitionNumber(-1);
                break;
            case Kind::None:
            case Kind::Refilled:
            case Kind::Extended:
                break;
        }
    }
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
        ShowChainTexts(document_, list);
    }
    return refused;
}

int TransformationListController::DropPosition(int selection, int target, DropAt at, int rowCount) {
    // The row before which the dragged row is inserted.
    int before = rowCount;
    if (target >= 0) {
        switch (at) {
            case DropAt::Above:
                before = target;
                break;
            case DropAt::Below:
                before = target + 1;
                break;
            case DropAt::On:
                return target;
            case DropAt::End:
                break;
        }
    }
    // Taking the dragged row out shifts the rows after it up by one.
    int position = before > selection ? before - 1 : before;
    if (position < 1) position = 1;
    if (position > rowCount - 1) position = rowCount - 1;
    return position;
}

TransformationListController::DropAt TransformationsListWidget::Indicator() const {
    using DropAt = TransformationListController::DropAt;
    switch (dropIndicatorPosition()) {
        case AboveItem:
            return DropAt::Above;
        case BelowItem:
            return DropAt::Below;
        case OnItem:
            return DropAt::On;
        case OnViewport:
            break;
    }
    return DropAt::End;
}

void TransformationListController::InstallDragReorder(TransformationsListWidget* list,
                                                      std::function<void(int)> dropOn) {
    list->setDragDropMode(QAbstractItemView::InternalMove);
    list->setDefaultDropAction(Qt::MoveAction);
    // Drops are only delivered (and so filtered) where they are accepted.
    list->setDragEnabled(true);
    list->setAcceptDrops(true);
    list->viewport()->setAcceptDrops(true);
    list->setDropIndicatorShown(true);
    list->viewport()->installEventFilter(new DragReorderFilter(list, std::move(dropOn)));
}
