#pragma once

#include <QStringList>

class App;

namespace launch {

// The documents a launch asked for, each in a window of its own (a document
// already open comes to the front instead); a launch without a readable
// document gets an empty one to work in. Serves the first launch and every
// later one handed over by SingleInstance.
void OpenDocuments(App& app, const QStringList& files);

}  // namespace launch
