#pragma once

#include <QString>

// Whether QSettings may open `path`: a regular file (a link to one counts)
// or nothing yet. QSettings opens whatever stands there: a named pipe would
// block the application at start-up, before any window, and a device or a
// folder holds no settings. Empty with nothing wrong; else the reason, as
// the end of a sentence about the file ("is a named pipe").
QString SettingsFileProblem(const QString& path);

// The settings file to hand to QSettings: `path` when it can be opened,
// else an empty name (the defaults are used and nothing is written), said
// once on standard error.
QString UsableSettingsFile(const QString& path);
