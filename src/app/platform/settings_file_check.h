#pragma once

#include <QString>

// The largest settings file read: recent files, window places, the chart's
// aids and a few dozen cables take a few KiB.
inline constexpr long long kMaxSettingsFileBytes = 256LL * 1024;

// Whether QSettings may open `path`: a regular file (a link to one counts)
// of at most kMaxSettingsFileBytes, or nothing yet. QSettings opens whatever
// stands there: a named pipe would block the application at start-up,
// before any window, a device or a folder holds no settings, and a huge file
// keeps it busy for minutes. Empty with nothing wrong; else the reason, as
// the end of a sentence about the file ("is a named pipe").
QString SettingsFileProblem(const QString& path);

// The settings file to hand to QSettings: `path` when it can be opened,
// else an empty name (the defaults are used and nothing is written), said
// once on standard error.
QString UsableSettingsFile(const QString& path);
