#include "shell/launch.h"

#include "shell/app.h"

namespace launch {

void OpenDocuments(App& app, const QStringList& files) {
    bool opened = false;
    for (const QString& file : files) opened = app.Event_OpenDocument(file) != nullptr || opened;
    if (!opened) app.Event_NewDocument();
}

QString NotRespondingMessage() {
    return QStringLiteral(
        "Vantorel is already running but does not respond. The documents were not opened "
        "here, so that no document is open twice; try again once it responds, or quit it.");
}

QString NoGuardMessage() {
    return QStringLiteral(
        "vantorel: no private folder for the guard that keeps one Vantorel running; a "
        "document opened twice will have two copies");
}

}  // namespace launch
