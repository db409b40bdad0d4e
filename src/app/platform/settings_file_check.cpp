#include "platform/settings_file_check.h"

#include <QFile>
#include <QSet>
#include <cstdio>

#include "io/read_file.h"

#include <sys/stat.h>

QString SettingsFileProblem(const QString& path) {
    struct stat info {};
    // stat, not lstat: a link to the file is fine, a link to a pipe is not.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return {};
    if (!S_ISREG(info.st_mode)) return QString::fromUtf8(vantorel::NotRegularText(info.st_mode));
    // QSettings reads the whole file and writes it back on every change; a
    // hand-edited list of a hundred thousand values keeps it busy for minutes.
    if (info.st_size > kMaxSettingsFileBytes)
        return QStringLiteral("is larger than %1 KiB, more than settings ever take")
            .arg(kMaxSettingsFileBytes / 1024);
    return {};
}

QString UsableSettingsFile(const QString& path) {
    const QString problem = SettingsFileProblem(path);
    if (problem.isEmpty()) return path;
    static QSet<QString> said;
    if (!said.contains(path)) {
        said.insert(path);
        std::fprintf(stderr, "vantorel: %s %s; the settings are not read or kept\n",
                     QFile::encodeName(path).constData(), qPrintable(problem));
    }
    return {};
}
