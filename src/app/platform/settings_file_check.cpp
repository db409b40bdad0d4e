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
    if (S_ISREG(info.st_mode)) return {};
    return QString::fromUtf8(vantorel::NotRegularText(info.st_mode));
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
