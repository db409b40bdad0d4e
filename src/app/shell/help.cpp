#include "shell/help.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/modal_services.h"
#include "shell/private_folder.h"

namespace help {

QStringList ResourceFolders() {
    const QString exeDir = QCoreApplication::applicationDirPath();
    return {QDir::cleanPath(exeDir + QStringLiteral("/../Resources")),
            QDir::cleanPath(exeDir + QStringLiteral("/../share/vantorel/Resources"))};
}

QByteArray ReadDocs(const QStringList& folders) {
    for (const QString& folder : folders) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(kDocsName)));
        if (file.open(QIODevice::ReadOnly)) return file.readAll();
    }
    return {};
}

QString FindHtmlManual(const QStringList& folders) {
    for (const QString& folder : folders) {
        QString path = QDir(folder).filePath(QString::fromLatin1(kHtmlManual));
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

Outcome ShowCopy(const QString& tempFolder, const std::function<QByteArray()>& docs) {
    // In a folder others can write to, the copy could be replaced or
    // planted under our name before the viewer opens it.
    if (!private_folder::IsPrivate(tempFolder)) return Outcome::CouldNotDisplay;
    const QString path = QDir(tempFolder).filePath(QString::fromLatin1(kCopyName));
    QFileInfo info(path);
    if (info.exists() || info.isSymLink()) QFile::remove(path);
    info.refresh();
    // What cannot be deleted (someone else's file, a viewer holding it) is
    // shown as it is.
    if (!info.exists() && !info.isSymLink()) {
        QFile copy(path);
        if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return Outcome::CouldNotDisplay;
        const QByteArray bytes = docs();
        if (copy.write(bytes) != bytes.size() || !copy.flush()) {
            copy.close();
            return Outcome::Failed;
        }
        copy.close();
        if (copy.error() != QFileDevice::NoError) return Outcome::Failed;
    }
    return vantorel::ModalServices::Instance().OpenFileExternally(path) ? Outcome::Shown
                                                                        : Outcome::ViewerFailed;
}

}  // namespace help
