// The document window's file commands: save, save as, close and the save
// prompt, and reading and writing its document file.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include "document/document_file.h"
#include "platform/app_settings.h"
#include "platform/file_names.h"
#include "platform/file_types.h"
#include "platform/modal_services.h"
#include "text/number_text.h"
#include "windows/document_folders.h"
#include "windows/document_host.h"
#include "windows/window1.h"

namespace {

const QString kProposedName = QStringLiteral("Untitled.vtdc");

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

void Window1::AddFileMenuHandlers() {
    AddMenuHandler(QStringLiteral("FileSave"), [this] { return FileSave_Action(); });
    AddMenuHandler(QStringLiteral("FileSaveAs"), [this] { return FileSaveAs_Action(); });
    AddMenuHandler(QStringLiteral("FileClose"), [this] { return FileClose_Action(); });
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
    document_.LoadFromFile(z0.z0, data.swrCircle, data.loads, data.chain, data.markers);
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
    SetDataFile(AbsolutePath(file));
    return true;
}

bool Window1::SaveToFile(const QString& file) {
    if (!SaveDataFile(file)) return false;
    SetDataFile(AbsolutePath(file));
    return true;
}

void Window1::SetDataFile(const QString& file) {
    ourDataFile_ = file;
    document_folders::NoteUsed(file);
    host_.Settings().addRecentFile(file);
    // The title is the file's name as the design shows it; the file path
    // lets the desktop offer the file's own icon and folder menu.
    setWindowTitle(QFileInfo(file).fileName() + QStringLiteral("[*]"));
    setWindowFilePath(file);
    ShowModified();
}

QString Window1::SaveProposal() const {
    if (ourDataFile_.isEmpty() && !sweepFile_.isEmpty()) {
        const QFileInfo sweep(sweepFile_);
        const QString name = sweep.completeBaseName() + FileTypes1::VTDC().extension;
        if (sweep.absoluteDir().exists()) return sweep.absoluteDir().filePath(name);
        return document_folders::SaveDialogProposal(QString(), name);
    }
    return document_folders::SaveDialogProposal(ourDataFile_, kProposedName);
}

bool Window1::DoSaveAs() {
    const QString file =
        Services().GetSaveFileName(this, SaveProposal(), FileTypes1::DialogFilter());
    if (file.isEmpty()) return false;
    return SaveToFile(file);
}

bool Window1::FileSave_Action() {
    if (ourDataFile_.isEmpty()) {
        DoSaveAs();
    } else {
        SaveToFile(ourDataFile_);
    }
    return true;
}

bool Window1::FileSaveAs_Action() {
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
            return !(ourDataFile_.isEmpty() ? DoSaveAs() : SaveToFile(ourDataFile_));
        case vantorel::ModalServices::SavePromptAnswer::DontSave:
            return false;
        case vantorel::ModalServices::SavePromptAnswer::Cancel:
            break;
    }
    return true;
}

bool Window1::FileClose_Action() {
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
    editors_.CloseAll();
}
