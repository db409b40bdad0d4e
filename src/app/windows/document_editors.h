#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

class LoadDataWindow;
class TransformationEditWindow;

// The editors that write into one document window: the window tracks them
// here, so it can renumber, find and close exactly its own editors without
// searching the application's windows.
class DocumentEditors {
  public:
    void Track(QWidget* editor);
    // The open load editor; null when none.
    LoadDataWindow* LoadEditor() const;
    // The open element editors, in the order they were opened.
    std::vector<TransformationEditWindow*> TransformationEditors() const;
    // Closes every open editor (when the window closes).
    void CloseAll();

  private:
    // Closed editors linger until their deferred deletion: only the visible
    // ones count.
    template <typename Editor>
    std::vector<Editor*> Open() const;

    std::vector<QPointer<QWidget>> editors_;
};
