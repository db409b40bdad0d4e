#include "shell/recent_files_menu.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "commands/menu_bar.h"
#include "platform/app_settings.h"
#include "platform/modal_services.h"
#include "windows/document_host.h"
#include "windows/document_windows.h"

namespace recent_files_menu {

namespace {

// "&1 match.vtdc"; the folder too where two entries share a name.
QString EntryText(int index, const QString& file, const QStringList& files) {
    const QString name = QFileInfo(file).fileName();
    int sameName = 0;
    for (const QString& other : files) sameName += QFileInfo(other).fileName() == name;
    QString text = name;
    text.replace(u'&', QStringLiteral("&&"));
    if (sameName > 1) {
        text += QStringLiteral(" (%1)").arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath())
                                                .replace(u'&', QStringLiteral("&&")));
    }
    // Entries 1 to 9 and 0 for the tenth are their access keys.
    return QStringLiteral("&%1 %2").arg((index + 1) % 10).arg(text);
}

void Fill(QMenu& menu, DocumentHost& host) {
    menu.clear();
    const QStringList files = host.Settings().recentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString& file = files[i];
        QAction* entry = menu.addAction(EntryText(i, file, files));
        entry->setObjectName(QStringLiteral("FileOpenRecentEntry"));
        entry->setData(file);
        entry->setToolTip(QDir::toNativeSeparators(file));
        entry->setStatusTip(QDir::toNativeSeparators(file));
        // Queued: the menu is rebuilt while it shows, and opening may show a
        // message box.
        QObject::connect(
            entry, &QAction::triggered, &menu, [file, &host] { OpenEntry(host, file); },
            Qt::QueuedConnection);
    }
    if (!files.isEmpty()) menu.addSeparator();
    QAction* clear = menu.addAction(QStringLiteral("Clear Menu"));
    clear->setObjectName(QStringLiteral("FileOpenRecentClear"));
    clear->setEnabled(!files.isEmpty());
    QObject::connect(clear, &QAction::triggered, &menu,
                     [&host] { host.Settings().clearRecentFiles(); });
}

}  // namespace

void Install(MenuBar1& bar, DocumentHost& host) {
    QMenu* file = bar.Menu(QStringLiteral("FileMenu"));
    QAction* open = bar.Item(QStringLiteral("FileOpen"));
    if (file == nullptr || open == nullptr) return;
    const QList<QAction*> actions = file->actions();
    const qsizetype at = actions.indexOf(open);
    QAction* before = at + 1 < actions.size() ? actions[at + 1] : nullptr;

    auto* menu = new QMenu(QStringLiteral("Open &Recent"), file);
    menu->setObjectName(QStringLiteral("FileOpenRecentMenu"));
    menu->menuAction()->setObjectName(QStringLiteral("FileOpenRecent"));
    file->insertMenu(before, menu);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, &host] { Fill(*menu, host); });
    Fill(*menu, host);
}

void OpenEntry(DocumentHost& host, const QString& file) {
    if (!QFileInfo::exists(file)) {
        host.Settings().removeRecentFile(file);
        vantorel::ModalServices::Instance().ShowMessage(
            QApplication::activeWindow(),
            QStringLiteral("The document \"%1\" is no longer in %2. It has been removed from "
                           "Open Recent.")
                .arg(QFileInfo(file).fileName(),
                     QDir::toNativeSeparators(QFileInfo(file).absolutePath())));
        return;
    }
    DocumentWindows::Open(host, file, true);
}

}  // namespace recent_files_menu
