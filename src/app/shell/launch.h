#pragma once

#include <QStringList>

class App;

namespace launch {

// The documents a launch asked for, each in a window of its own (a document
// already open comes to the front instead); a launch without a readable
// document gets an empty one to work in. Serves the first launch and every
// later one handed over by SingleInstance.
void OpenDocuments(App& app, const QStringList& files);

// What a launch says, on standard error and in a message box, when the copy
// already running does not answer: the documents are not opened here, or
// each copy would save over the other's.
QString NotRespondingMessage();

// What a launch says on standard error when it finds no private folder for
// the socket that keeps one copy running per user.
QString NoGuardMessage();

}  // namespace launch
