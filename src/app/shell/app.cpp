#include "shell/app.h"

#include <QApplication>

#include "commands/menu_bar.h"
#include "shell/recent_files_menu.h"
#include "windows/document_windows.h"
#include "windows/window1.h"

namespace {

// Quitting is one state of the running application, whichever object asks.
bool g_quitting = false;

}  // namespace

App::App(QObject* parent) : QObject(parent), router_(this, [] { Quit(); }) {
    router_.decorateMenuBar = [this](MenuBar1& bar) { recent_files_menu::Install(bar, *this); };
    QCoreApplication::setApplicationName(QStringLiteral("Vantorel"));
    QCoreApplication::setApplicationVersion(ShortVersion());
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vantorel"));
    // The settings file's folder is named after the application, known only
    // now.
    settings_.reloadChartAids();
    if (auto* gui = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        connect(gui, &QApplication::focusChanged, this, &App::FocusChanged);
    }
    AddShellMenuHandlers();
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &App::Event_Close);
}

App::~App() = default;

void App::EnableHighDensityDisplays() {
    // Fractional scale factors are passed through, so a 150 % screen draws
    // the chart at its real resolution instead of rounding to 1x or 2x.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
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

bool App::Quitting() const {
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
