// The application's document commands: New, Open and the documents the
// desktop hands over.
#include <QApplication>

#include "platform/file_types.h"
#include "platform/modal_services.h"
#include "shell/app.h"
#include "windows/document_windows.h"
#include "windows/window1.h"

Window1* App::Event_NewDocument() {
    Window1* window = DocumentWindows::Create(*this);
    window->BringToFront();
    return window;
}

void App::AddFileMenuHandlers() {
    AddMenuHandler(QStringLiteral("FileNew"), [this] { return FileNew_Action(); });
    AddMenuHandler(QStringLiteral("FileOpen"), [this] { return FileOpen_Action(); });
}

Window1* App::Event_OpenDocument(const QString& file) {
    // An empty name returns null at once, without involving DocumentWindows.
    if (file.isEmpty()) return nullptr;
    // Passes false as the third argument, where FileOpen_Action passes true for a file chosen in
    // the dialog.
    return DocumentWindows::Open(*this, file, false);
}

bool App::FileNew_Action() {
    Event_NewDocument();
    return true;
}

bool App::FileOpen_Action() {
    // The dialog is parented to the active window, which is null when no application window has
    // focus.
    const QString file = vantorel::ModalServices::Instance().GetOpenFileName(
        QApplication::activeWindow(), FileTypes1::OpenDialogFilter());
    if (!file.isEmpty()) DocumentWindows::Open(*this, file, true);
    // Returns true whether a file was chosen or the dialog was cancelled.
    return true;
}
