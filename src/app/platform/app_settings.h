#pragma once

#include <QString>

// The application's own settings beyond the preferences file (recent files,
// the tuning step): one INI file in the user's configuration folder.
QString AppSettingsFile();
