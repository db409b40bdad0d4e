#include "shell/recent_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString kKey = QStringLiteral("RecentFiles/files");

}  // namespace

RecentFiles& RecentFiles::ForApplication() {
    static RecentFiles recent;
    return recent;
}

RecentFiles::RecentFiles(QString settingsFile) : settingsFile_(std::move(settingsFile)) {}

QString RecentFiles::SettingsFile() const {
    if (!settingsFile_.isEmpty()) return settingsFile_;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("Vantorel.conf"));
}

QStringList RecentFiles::Files() const {
    const QSettings settings(SettingsFile(), QSettings::IniFormat);
    QStringList files = settings.value(kKey).toStringList();
    files.removeAll(QString());
    files.removeDuplicates();
    // A file edited by hand may hold more than the menu shows.
    if (files.size() > kMaxCount) files.resize(kMaxCount);
    return files;
}

void RecentFiles::Add(const QString& file) {
    if (file.isEmpty()) return;
    const QString path = QFileInfo(file).absoluteFilePath();
    QStringList files = Files();
    files.removeAll(path);
    files.prepend(path);
    if (files.size() > kMaxCount) files.resize(kMaxCount);
    Store(files);
}

void RecentFiles::Remove(const QString& file) {
    QStringList files = Files();
    if (files.removeAll(QFileInfo(file).absoluteFilePath()) > 0) Store(files);
}

void RecentFiles::Clear() {
    Store({});
}

void RecentFiles::Store(const QStringList& files) const {
    QSettings settings(SettingsFile(), QSettings::IniFormat);
    settings.setValue(kKey, files);
}
