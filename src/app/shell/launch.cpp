#include "shell/launch.h"

#include "shell/app.h"

namespace launch {

void OpenDocuments(App& app, const QStringList& files) {
    bool opened = false;
    for (const QString& file : files) opened = app.Event_OpenDocument(file) != nullptr || opened;
    if (!opened) app.Event_NewDocument();
}

}  // namespace launch
