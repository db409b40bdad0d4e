#include "commands/command_router.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "commands/command_target.h"

namespace {

// The text field that standard editing acts on in `front`: the one that has
// (or, for a window not yet active, will have) the keyboard focus.
QLineEdit* EditingField(QWidget* front) {
    if (front == nullptr) return nullptr;
    return qobject_cast<QLineEdit*>(front->window()->focusWidget());
}

bool FieldCan(const QLineEdit& field, const QString& item) {
    const bool writable = !field.isReadOnly();
    if (item == u"EditUndo") return writable && field.isUndoAvailable();
    if (item == u"EditRedo") return writable && field.isRedoAvailable();
    if (item == u"EditCut" || item == u"EditClear") return writable && field.hasSelectedText();
    if (item == u"EditCopy") return field.hasSelectedText();
    if (item == u"EditPaste") {
        return writable && !QGuiApplication::clipboard()->text().isEmpty();
    }
    if (item == u"EditSelectAll") return !field.text().isEmpty();
    return false;
}

void FieldDo(QLineEdit& field, const QString& item) {
    if (item == u"EditUndo") field.undo();
    if (item == u"EditRedo") field.redo();
    if (item == u"EditCut") field.cut();
    if (item == u"EditCopy") field.copy();
    if (item == u"EditPaste") field.paste();
    if (item == u"EditClear") field.del();
    if (item == u"EditSelectAll") field.selectAll();
}

// Lets the field's own undo and redo keys go to the menu when the field has
// nothing to undo or redo.
class UndoKeyPass : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (field == nullptr || event->type() != QEvent::ShortcutOverride) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeyCombination combo = key->keyCombination();
        const bool undo = key->matches(QKeySequence::Undo) ||
                          combo == QKeyCombination(Qt::ControlModifier, Qt::Key_Z);
        const bool redo =
            key->matches(QKeySequence::Redo) ||
            combo == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z) ||
            combo == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
        if ((undo && !field->isUndoAvailable()) || (redo && !field->isRedoAvailable())) {
            // Not claimed by the field: the menu's shortcut takes the key.
            event->ignore();
            return true;
        }
        return false;
    }
};

const CommandTarget* TargetOf(QWidget* front) {
    return front != nullptr ? dynamic_cast<const CommandTarget*>(front->window()) : nullptr;
}

}  // namespace

CommandRouter::CommandRouter(const CommandTarget* application, std::function<void()> quit)
    : application_(application), quit_(std::move(quit)) {}

bool CommandRouter::Route(const QString& itemName, QWidget* front) const {
    // A focused field edits its own text; for Delete this means a selection
    // in a field wins over deleting a transformation.
    if (QLineEdit* field = EditingField(front); field != nullptr && FieldCan(*field, itemName)) {
        FieldDo(*field, itemName);
        return true;
    }
    // A window handler that returns false passes the command on.
    if (const CommandTarget* target = TargetOf(front)) {
        if (const auto* handler = target->FindMenuHandler(itemName); handler && (*handler)()) {
            return true;
        }
    }
    if (application_ != nullptr) {
        if (const auto* handler = application_->FindMenuHandler(itemName);
            handler && (*handler)()) {
            return true;
        }
    }
    if (itemName == QuitItem() && quit_) {
        quit_();
        return true;
    }
    return false;
}

bool CommandRouter::HasHandler(const QString& itemName, QWidget* front) const {
    if (itemName == QuitItem()) return true;
    if (const CommandTarget* target = TargetOf(front)) {
        if (target->FindMenuHandler(itemName) != nullptr) return true;
    }
    return application_ != nullptr && application_->FindMenuHandler(itemName) != nullptr;
}

void CommandRouter::PassDocumentUndo(QLineEdit* field) {
    field->installEventFilter(new UndoKeyPass(field));
}

bool CommandRouter::FieldEdits(const QString& itemName, QWidget* front) {
    const QLineEdit* field = EditingField(front);
    return field != nullptr && FieldCan(*field, itemName);
}
