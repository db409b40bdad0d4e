#include "windows/document_windows.h"

#include <QApplication>
#include <QFileInfo>
#include <algorithm>

#include "platform/file_types.h"
#include "windows/window1.h"

std::vector<Window1*> DocumentWindows::FrontToBack() {
    std::vector<Window1*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<Window1*>(widget);
        // A closed window lingers until its deferred deletion: skip it.
        if (window != nullptr && window->isVisible()) windows.push_back(window);
    }
    std::stable_sort(windows.begin(), windows.end(), [](const Window1* a, const Window1* b) {
        return a->FrontOrder() > b->FrontOrder();
    });
    return windows;
}

Window1* DocumentWindows::ShowingFile(const QString& file) {
    const QString wanted = QFileInfo(file).canonicalFilePath();
    if (wanted.isEmpty()) return nullptr;
    for (Window1* window : FrontToBack()) {
        if (window->DataFile().isEmpty()) continue;
        if (QFileInfo(window->DataFile()).canonicalFilePath() == wanted) return window;
    }
    return nullptr;
}

Window1* DocumentWindows::Create(DocumentHost& host) {
    auto* window = new Window1(&host);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->RememberSize();
    return window;
}

Window1* DocumentWindows::Open(DocumentHost& host, const QString& file, bool reuseUntouched) {
    const QString path = QFileInfo(file).absoluteFilePath();
    // A second window on the same file would let two copies overwrite each
    // other: the one already open comes forward instead.
    if (Window1* open = ShowingFile(path)) {
        open->BringToFront();
        return open;
    }
    // A file of loads becomes a new document through the import dialog; a
    // cancelled import leaves no window behind.
    const bool loads = FileTypes1::IsLoadFile(path);
    const auto fill = [&](Window1* window) {
        return loads ? window->ImportLoadsFile(path) : window->OpenFile(path);
    };
    if (reuseUntouched) {
        const std::vector<Window1*> windows = FrontToBack();
        const auto fileless = std::find_if(windows.begin(), windows.end(), [](const Window1* w) {
            return w->DataFile().isEmpty();
        });
        // Only an untouched window is filled; one with changes keeps them
        // and the document gets a window of its own.
        if (fileless != windows.end() && (*fileless)->IsUntouchedWindow()) {
            Window1* window = *fileless;
            if (!fill(window)) return nullptr;
            window->BringToFront();
            return window;
        }
    }
    // The file is read before the window is shown, so a file that cannot be
    // read leaves no empty window behind.
    Window1* window = Create(host);
    if (!fill(window)) {
        delete window;
        return nullptr;
    }
    window->BringToFront();
    return window;
}
