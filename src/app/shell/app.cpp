#include "shell/app.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include "shell/menu_bar.h"
#include "windows/document_lifecycle.h"
#include "windows/window1.h"

namespace {

App* g_app = nullptr;
bool g_quitting = false;

const QString kQuitItem = QStringLiteral("FileQuit");

// The text field that standard editing acts on in `front`: the one that has
// (or, for a window not yet active, will have) the keyboard focus.
QLineEdit* EditingField(QWidget* front) {
    if (front == nullptr) return nullptr;
    return qobject_cast<QLineEdit*>(front->focusWidget());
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

const CommandTarget::MenuHandler* FindHandler(const QString& item, QWidget* front) {
    if (auto* target = dynamic_cast<CommandTarget*>(front)) {
        if (const auto* handler = target->FindMenuHandler(item)) return handler;
    }
    if (g_app != nullptr) return g_app->FindMenuHandler(item);
    return nullptr;
}

}  // namespace

App::App(QObject* parent) : QObject(parent) {
    g_app = this;
    QCoreApplication::setApplicationName(QStringLiteral("Vantorel"));
    QCoreApplication::setApplicationVersion(ShortVersion());
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vantorel"));
    if (auto* gui = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        connect(gui, &QApplication::focusChanged, this, &App::FocusChanged);
    }
    AddShellMenuHandlers();
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &App::Event_Close);
}

App::~App() {
    if (g_app == this) g_app = nullptr;
}

App* App::Instance() {
    return g_app;
}

void App::EnableHighDensityDisplays() {
    // Fractional scale factors are passed through, so a 150 % screen draws
    // the chart at its real resolution instead of rounding to 1x or 2x.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

Window1* App::Event_NewDocument() {
    auto* window = new Window1();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->BringToFront();
    return window;
}

bool App::Route(const QString& itemName, QWidget* front) {
    if (front != nullptr) front = front->window();
    // A focused field edits its own text; for Delete this means a selection
    // in a field wins over deleting a transformation.
    if (QLineEdit* field = EditingField(front); field != nullptr && FieldCan(*field, itemName)) {
        FieldDo(*field, itemName);
        return true;
    }
    // A window handler that returns false passes the command on.
    if (auto* target = dynamic_cast<CommandTarget*>(front)) {
        if (const auto* handler = target->FindMenuHandler(itemName); handler && (*handler)()) {
            return true;
        }
    }
    if (g_app != nullptr) {
        if (const auto* handler = g_app->FindMenuHandler(itemName); handler && (*handler)()) {
            return true;
        }
    }
    if (itemName == kQuitItem) {
        Quit();
        return true;
    }
    return false;
}

void App::UpdateMenuItems(MenuBar1& bar) {
    QWidget* front = bar.OwnerWindow();
    for (const MenuBar1::ItemSpec& entry : MenuBar1::Items()) {
        if (entry.kind == MenuBar1::Kind::Separator) continue;
        const QString item = QString::fromLatin1(entry.itemName);
        if (QAction* action = bar.Item(item)) {
            action->setEnabled(item == kQuitItem || FindHandler(item, front) != nullptr);
        }
    }
    if (auto* target = dynamic_cast<CommandTarget*>(front)) target->Event_EnableMenuItems(bar);
    if (QLineEdit* field = EditingField(front)) {
        for (const char* name :
             {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"}) {
            const QString item = QString::fromLatin1(name);
            if (!FieldCan(*field, item)) continue;
            if (QAction* action = bar.Item(item)) action->setEnabled(true);
        }
    }
}

void App::Quit() {
    g_quitting = true;
    // The documents are asked first, front to back: a cancelled save prompt
    // stops the quit before any editor window has been closed.
    bool cancelled = false;
    for (Window1* window : DocumentWindows::FrontToBack()) {
        if (!window->close()) {
            cancelled = true;
            break;
        }
    }
    if (!cancelled) QApplication::closeAllWindows();
    g_quitting = false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->isWindow() && !widget->isHidden()) return;
    }
    QCoreApplication::quit();
}

bool App::Quitting() {
    return g_quitting;
}

void App::FocusChanged(QWidget* old, QWidget* now) {
    // Shortcuts obey the enabled state, so it must follow the focus and not
    // wait until a menu is opened.
    for (QWidget* widget : {old, now}) {
        if (widget == nullptr) continue;
        if (auto* bar =
                widget->window()->findChild<MenuBar1*>(QString(), Qt::FindDirectChildrenOnly)) {
            bar->UpdateEnabling();
        }
    }
}
