#pragma once

#include <QString>
#include <QStringList>

// The documents opened or saved most recently, newest first, at most
// kMaxCount. They are kept in the application's settings file
// (Vantorel.conf beside the preferences), not in the preferences file, whose
// layout is fixed.
class RecentFiles {
  public:
    static constexpr int kMaxCount = 10;

    // The list of the running application.
    static RecentFiles& ForApplication();

    // `settingsFile` empty: Vantorel.conf in the user's configuration folder
    // for the application.
    explicit RecentFiles(QString settingsFile = QString());

    // Stores the list in `settingsFile` from now on (empty: the default).
    void SetSettingsFile(const QString& settingsFile) { settingsFile_ = settingsFile; }
    QString SettingsFile() const;

    QStringList Files() const;
    // Puts `file` (made absolute) at the top; an earlier entry for it goes.
    void Add(const QString& file);
    void Remove(const QString& file);
    void Clear();

  private:
    void Store(const QStringList& files) const;

    QString settingsFile_;
};
