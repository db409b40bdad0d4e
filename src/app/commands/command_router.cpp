#include "commands/command_router.h"

#include <QClipboard>
#include <QGuiApplication>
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
    if (item == u"EditCut") field.cut();
    if (item == u"EditCopy") field.copy();
    if (item == u"EditPaste") field.paste();
    if (item == u"EditClear") field.del();
    if (item == u"EditSelectAll") field.selectAll();
}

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

bool CommandRouter::FieldEdits(const QString& itemName, QWidget* front) {
    const QLineEdit* field = EditingField(front);
    return field != nullptr && FieldCan(*field, itemName);
}
