#include "shell/private_folder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace private_folder {

#ifdef Q_OS_UNIX

bool IsPrivate(const QString& folder) {
    if (folder.isEmpty()) return false;
    struct stat info {};
    // lstat: a link to a private folder is not one, since whoever made the
    // link can point it elsewhere.
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

QString Make(const QString& parent, const QString& name) {
    if (parent.isEmpty()) return {};
    const QString folder = QDir(parent).filePath(name);
    // Made in one step with its final mode, so there is no moment in which
    // others could write to it; an existing folder must pass the check.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) return {};
    return IsPrivate(folder) ? folder : QString();
}

QString ForUser() {
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && IsPrivate(runtime)) {
        if (QString folder = Make(runtime, QStringLiteral("vantorel")); !folder.isEmpty()) {
            return folder;
        }
    }
    // Not a folder in the shared temporary folder: another local user could
    // make it first, and the guard it holds would be off. The user's own
    // cache folder is theirs alone to make.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache) || !QDir().mkpath(cache)) return {};
    return Make(cache, QStringLiteral("vantorel-run"));
}

#else

// Elsewhere the per-user application data folder is private to the user.
bool IsPrivate(const QString& folder) {
    return !folder.isEmpty() && QDir(folder).exists();
}

QString Make(const QString& parent, const QString& name) {
    if (parent.isEmpty()) return {};
    const QString folder = QDir(parent).filePath(name);
    return QDir().mkpath(folder) ? folder : QString();
}

QString ForUser() {
    return Make(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation),
                QStringLiteral("run"));
}

#endif

}  // namespace private_folder
