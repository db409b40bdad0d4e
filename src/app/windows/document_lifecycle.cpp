#include "windows/document_lifecycle.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <algorithm>

#include "document/document_file.h"
#include "platform/file_names.h"
#include "platform/modal_services.h"
#include "shell/app.h"
#include "shell/file_types.h"
#include "text/number_text.h"
#include "windows/document_folders.h"
#include "windows/transformation_list_controller.h"
#include "windows/window1.h"

namespace {

const QString kProposedName = QStringLiteral("Untitled.vtdc");

quint64 g_frontClock = 0;

vantorel::ModalServices& Services() {
    return vantorel::ModalServices::Instance();
}

std::string LocalPath(const QString& file) {
    return vantorel::app::FileNameBytes(file);
}

QString AbsolutePath(const QString& file) {
    // QFileInfo makes a path absolute through Qt's own encoding, which
    // loses bytes that are not UTF-8; an absolute path stays as it is.
    return QDir::isAbsolutePath(file) ? file : QFileInfo(file).absoluteFilePath();
}

// A message box needs a visible parent; a window still hidden (a new one
// that is being read into) lends the front window instead.
QWidget* MessageParent(QWidget* window) {
    return window->isVisible() ? window : QApplication::activeWindow();
}

QString FailureMessage(const QString& file, const char* verb, const std::string& reason) {
    return QStringLiteral("The document \"%1\" could not be %2: %3.")
        .arg(QFileInfo(file).fileName(), QLatin1String(verb), QString::fromStdString(reason));
}

}  // namespace

// --- document windows ------------------------------------------------------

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
        if (window->ourDataFile.isEmpty()) continue;
        if (QFileInfo(window->ourDataFile).canonicalFilePath() == wanted) return window;
    }
    return nullptr;
}

Window1* DocumentWindows::Create() {
    auto* window = new Window1();
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
}

Window1* DocumentWindows::Open(const QString& file, bool reuseUntouched) {
    const QString path = AbsolutePath(file);
    // A second window on the same file would let two copies overwrite each
    // other: the one already open comes forward instead.
    if (Window1* open = ShowingFile(path)) {
        open->BringToFront();
        return open;
    }
    if (reuseUntouched) {
        const std::vector<Window1*> windows = FrontToBack();
        const auto fileless = std::find_if(windows.begin(), windows.end(), [](const Window1* w) {
            return w->ourDataFile.isEmpty();
        });
        // Only an untouched window is filled; one with changes keeps them
        // and the document gets a window of its own.
        if (fileless != windows.end() && (*fileless)->IsUntouchedWindow()) {
            Window1* window = *fileless;
            if (!window->OpenFile(path)) return nullptr;
            window->BringToFront();
            return window;
        }
    }
    // The file is read before the window is shown, so a file that cannot be
    // read leaves no empty window behind.
    Window1* window = Create();
    if (!window->OpenFile(path)) {
        delete window;
        return nullptr;
    }
    window->BringToFront();
    return window;
}

// --- application commands --------------------------------------------------

void App::AddFileMenuHandlers() {
    AddMenuHandler(QStringLiteral("FileNew"), [this] { return _FileNew_Action(); });
    AddMenuHandler(QStringLiteral("FileOpen"), [this] { return _FileOpen_Action(); });
}

Window1* App::Event_OpenDocument(const QString& file) {
    if (file.isEmpty()) return nullptr;
    return DocumentWindows::Open(file, false);
}

bool App::_FileNew_Action() {
    Event_NewDocument();
    return true;
}

bool App::_FileOpen_Action() {
    const QString file =
        Services().GetOpenFileName(QApplication::activeWindow(), FileTypes1::DialogFilter());
    if (!file.isEmpty()) DocumentWindows::Open(file, true);
    return true;
}

void App::CloseAnyDaughterWindows(const Window1* window) {
    TransformationListController::CloseEditors(window);
}

// --- the document window's file commands -----------------------------------

void Window1::AddLifecycleMenuHandlers() {
    AddMenuHandler(QStringLiteral("FileSave"), [this] { return _FileSave_Action(); });
    AddMenuHandler(QStringLiteral("FileSaveAs"), [this] { return _FileSaveAs_Action(); });
    AddMenuHandler(QStringLiteral("FileClose"), [this] { return _FileClose_Action(); });
}

bool Window1::IsUntouchedWindow() const {
    return document_.IsUntouched();
}

bool Window1::ReadDataFile(const QString& file) {
    if (file.isEmpty()) return false;
    // The whole file is read and checked before anything is applied: a file
    // that is missing, truncated or corrupt leaves the document as it was.
    const vantorel::ReadResult read = vantorel::ReadDocumentFile(LocalPath(file));
    if (!read.ok()) {
        Services().ShowMessage(MessageParent(this), FailureMessage(file, "opened", read.detail));
        return false;
    }
    const vantorel::DocumentFileData& data = read.data;
    // The fields show the values in force and their change handlers run, as
    // when they are typed; loading the file then leaves the document
    // unchanged. A Z0 that cannot be used is replaced by the same one the
    // command-line tool takes, and the user is told which and why.
    const vantorel::DocumentZ0 z0 = vantorel::ChooseDocumentZ0(data.z0, data.loads);
    charImpedanceField_->setText(QString::fromStdString(vantorel::GeneralNumberText(z0.z0)));
    swrCircleField_->setText(QString::fromStdString(vantorel::GeneralNumberText(data.swrCircle)));
    document_.LoadFromFile(z0.z0, data.swrCircle, data.loads, data.chain);
    if (z0.substituted) {
        Services().ShowMessage(MessageParent(this), QStringLiteral("In the document \"%1\", %2.")
                                                        .arg(QFileInfo(file).fileName(),
                                                             QString::fromStdString(z0.reason)));
    }
    return true;
}

bool Window1::SaveDataFile(const QString& file) {
    if (file.isEmpty()) return false;
    const vantorel::WriteResult written = vantorel::SaveDataFile(document_, LocalPath(file));
    if (!written.ok()) {
        Services().ShowMessage(MessageParent(this), FailureMessage(file, "saved", written.detail));
        return false;
    }
    return true;
}

bool Window1::OpenFile(const QString& file) {
    if (!ReadDataFile(file)) return false;
    ourDataFile = AbsolutePath(file);
    document_folders::NoteUsed(ourDataFile);
    setWindowTitle(QFileInfo(file).fileName());
    return true;
}

bool Window1::SaveToFile(const QString& file) {
    if (!SaveDataFile(file)) return false;
    ourDataFile = AbsolutePath(file);
    document_folders::NoteUsed(ourDataFile);
    setWindowTitle(QFileInfo(file).fileName());
    return true;
}

bool Window1::DoSaveAs() {
    const QString file = Services().GetSaveFileName(
        this, document_folders::SaveDialogProposal(ourDataFile, kProposedName),
        FileTypes1::DialogFilter());
    if (file.isEmpty()) return false;
    return SaveToFile(file);
}

bool Window1::_FileSave_Action() {
    if (ourDataFile.isEmpty()) {
        DoSaveAs();
    } else {
        SaveToFile(ourDataFile);
    }
    return true;
}

bool Window1::_FileSaveAs_Action() {
    DoSaveAs();
    // The window takes the focus back from the dialog, also after a cancel.
    BringToFront();
    return true;
}

bool Window1::TryToSaveDirtyFile() {
    // The user sees which document the question is about.
    BringToFront();
    switch (Services().AskSaveChanges(this)) {
        case vantorel::ModalServices::SavePromptAnswer::Save:
            // A save that is cancelled or fails calls the close off: the
            // changes are never lost by answering "Save".
            return !(ourDataFile.isEmpty() ? DoSaveAs() : SaveToFile(ourDataFile));
        case vantorel::ModalServices::SavePromptAnswer::DontSave:
            return false;
        case vantorel::ModalServices::SavePromptAnswer::Cancel:
            break;
    }
    return true;
}

bool Window1::_FileClose_Action() {
    if (document_.IsDirty() && TryToSaveDirtyFile()) return true;
    closeConfirmed_ = true;
    close();
    closeConfirmed_ = false;
    return true;
}

bool Window1::Event_CancelClose(bool /*appQuitting*/) {
    // Quitting or the close box: the same question either way.
    return document_.IsDirty() && TryToSaveDirtyFile();
}

void Window1::Event_Close() {
    App::CloseAnyDaughterWindows(this);
}

// --- front window ----------------------------------------------------------

void Window1::NoteInFront() {
    frontOrder_ = ++g_frontClock;
}

void Window1::BringToFront() {
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
    NoteInFront();
}

void Window1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) NoteInFront();
    QMainWindow::changeEvent(event);
}
