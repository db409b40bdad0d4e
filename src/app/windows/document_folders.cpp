#include "windows/document_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace document_folders {

namespace {

QString& LastFolder() {
    static QString folder;
    return folder;
}

QString DefaultFolder() {
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

}  // namespace

QString SaveDialogProposal(const QString& documentFile, const QString& proposedName) {
    QString folder;
    if (!documentFile.isEmpty()) folder = QFileInfo(documentFile).absolutePath();
    // A folder removed since it was used would make the dialog fall back to
    // the working folder again.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = LastFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = DefaultFolder();
    return QDir(folder).filePath(proposedName);
}

void NoteUsed(const QString& file) {
    if (!file.isEmpty()) LastFolder() = QFileInfo(file).absolutePath();
}

void Forget() {
    LastFolder().clear();
}

}  // namespace document_folders
