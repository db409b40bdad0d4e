#include "platform/app_settings.h"

#include <QDir>
#include <QStandardPaths>

QString AppSettingsFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("Vantorel.conf"));
}
