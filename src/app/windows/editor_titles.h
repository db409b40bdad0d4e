#pragma once

#include <QString>
#include <functional>

class QWidget;

// An editor's title names the document it belongs to, "Load Impedances —
// match.vtdc", and follows the document window's title when a Save As gives
// the document a new name.
namespace editor_titles {

// `base` + " — " + the document window's title (without its changed mark);
// the document's name alone when `base` is empty.
QString Compose(const QString& base, const QWidget* documentWindow);

// Titles `editor` with Compose(base(), documentWindow) now and whenever the
// document window's title changes. A second call replaces the first.
void Follow(QWidget& editor, QWidget* documentWindow, std::function<QString()> base);

// Recomputes the title after what `base` reads has changed.
void Refresh(QWidget& editor);

}  // namespace editor_titles
