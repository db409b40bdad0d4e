/*
 * Holds guarded pointers to a document window's editors. Track adds one; each query filters the
 * list by editor type and visibility when called, so deleted or closed editors drop out without
 * having to report it.
 */
#include "windows/document_editors.h"

#include <algorithm>

#include "windows/load_data_window.h"
#include "windows/transformation_edit_window.h"

void DocumentEditors::Track(QWidget* editor) {
    // Pointers to deleted editors are pruned on each Track, and an editor tracked twice is kept
    // once, so the list stays in opening order.
    std::erase_if(editors_, [](const QPointer<QWidget>& e) { return e.isNull(); });
    if (std::find(editors_.begin(), editors_.end(), editor) == editors_.end())
        editors_.emplace_back(editor);
}

template <typename Editor>
std::vector<Editor*> DocumentEditors::Open() const {
    std::vector<Editor*> found;
    for (const QPointer<QWidget>& widget : editors_) {
        // qobject_cast gives null for a deleted editor or one of another type, and both are
        // skipped.
        auto* editor = qobject_cast<Editor*>(widget.data());
        if (editor != nullptr && editor->isVisible()) found.push_back(editor);
    }
    return found;
}

LoadDataWindow* DocumentEditors::LoadEditor() const {
    const auto editors = Open<LoadDataWindow>();
    return editors.empty() ? nullptr : editors.front();
}

std::vector<TransformationEditWindow*> DocumentEditors::TransformationEditors() const {
    return Open<TransformationEditWindow>();
}

void DocumentEditors::CloseAll() {
    // The load editor first, as before: it takes its import window with it.
    for (LoadDataWindow* editor : Open<LoadDataWindow>()) editor->close();
    for (TransformationEditWindow* editor : Open<TransformationEditWindow>()) editor->close();
}
