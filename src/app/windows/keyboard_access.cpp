#include "windows/keyboard_access.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

#include "windows/load_data_window.h"
#include "windows/points_table_view.h"
#include "windows/transformation_list_controller.h"
#include "windows/window1.h"

namespace keyboard_access {

namespace {

class KeyFilter : public QObject {
  public:
    KeyFilter(QAbstractItemView* view, QList<int> keys, std::function<void()> command)
        : QObject(view), view_(view), keys_(std::move(keys)), command_(std::move(command)) {
        view->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != view_ || event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers held =
            key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        if (held != Qt::NoModifier || !keys_.contains(key->key())) return false;
        // A cell being edited has the focus and keeps its keys (Backspace
        // deletes text), also those it passes on to the view.
        const QWidget* focus = view_->window()->focusWidget();
        if (focus != nullptr && focus != view_ && focus != view_->viewport() &&
            view_->isAncestorOf(focus))
            return false;
        command_();
        return true;
    }

  private:
    QAbstractItemView* view_;
    QList<int> keys_;
    std::function<void()> command_;
};

// Tab moves through `order`, which follows the window from top left to
// bottom right.
void ChainTabOrder(std::initializer_list<QWidget*> order) {
    QWidget* previous = nullptr;
    for (QWidget* widget : order) {
        if (previous != nullptr) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

}  // namespace

void OnKeys(QAbstractItemView* view, QList<int> keys, std::function<void()> command) {
    new KeyFilter(view, std::move(keys), std::move(command));
}

}  // namespace keyboard_access

void Window1::InstallKeyboardAccess() {
    using namespace keyboard_access;
    // Delete and Backspace do what "-" does; Return what a double click does;
    // Space shows the step of the selected row, as a click does (moving the
    // selection with the arrow keys alone leaves the table and chart as
    // they are).
    OnKeys(transformationsList_, kDeleteKeys,
           [this] { ListController().Delete(TransformationsSelection()); });
    OnKeys(transformationsList_, kOpenKeys,
           [this] { ListController().DoubleClick(TransformationsSelection()); });
    OnKeys(transformationsList_, {Qt::Key_Space}, [this] {
        if (const int row = TransformationsSelection(); row >= 0)
            TransformationsListbox_CellClick(row);
    });
    // Tab leaves the tables instead of walking their cells.
    pointsListbox_->setTabKeyNavigation(false);
    ChainTabOrder({chartTypePopup_, resTypePopup_, charImpedanceField_, swrCircleField_,
                   pointsListbox_, transformationsList_, bevelButton1_, bevelButton2_, checkBox1_});
}

void LoadDataWindow::InstallKeyboardAccess() {
    using namespace keyboard_access;
    OnKeys(Listbox1, kDeleteKeys, [this] { EditClear_Action(); });
    // Tab leaves the table; while a cell is edited it still moves to the
    // next cell.
    Listbox1->setTabKeyNavigation(false);
    ChainTabOrder({Listbox1, PushButton4, PushButton2, PushButton3, PushButton1});
}
