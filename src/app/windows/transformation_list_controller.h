#pragma once

#include <vector>

class QListWidget;
class LoadDataWindow;
class TransformationEditWindow;
class Window1;

// What the transformation list of a document window does with the editors:
// opening or bringing forward the load editor and element editors, adding,
// deleting, reordering and clearing while keeping every open editor on its
// own element. Editors are found by walking the application's windows; no
// list of them is kept here. The window forwards its list events here.
class TransformationListController {
  public:
    explicit TransformationListController(Window1& window) : window_(window) {}

    // Double click with list selection `selection`: the load editor for the
    // load row (or no selection), else the editor of that row's element;
    // an editor already open for it is brought forward instead.
    void DoubleClick(int selection);
    // "+": a new editor for a new element, every time.
    TransformationEditWindow* Add();
    // "-" and the menu's Delete: deletes the element of row `selection`,
    // closes its editors and renumbers the editors of the elements after it.
    void Delete(int selection);
    // Moves the element of row `selection` to row `newPosition`, keeping the
    // editors on their elements and re-evaluating at once. Returns true when
    // the move is refused (the load row, onto the load row, the same row).
    bool DragReorderRows(int selection, int newPosition);
    // Removes every load; the chain and the editors stay.
    void ClearAllFrequencies();
    // Removes every element. The editors stay open; what they apply next is
    // appended as a new element, which they then edit.
    void ClearAllTransformations();

    // A drop of the selected row of `list` (the window's list) on row
    // `position`: DragReorderRows, then the row texts follow the chain and
    // the moved row stays selected. Returns true when refused.
    bool DropSelectedRowOn(QListWidget& list, int position);
    // Lets the user drag rows of `list` (the window's TransformationsListbox)
    // to a new place: a drop on row P moves the dragged (selected) row there
    // through DragReorderRows, after which the moved row is selected.
    void InstallDragReorder(QListWidget* list);

    // Open editors serving `window`.
    static LoadDataWindow* FindLoadEditor(const Window1* window);
    static std::vector<TransformationEditWindow*> FindTransformationEditors(const Window1* window);
    // Closes every editor serving `window` (when the window closes).
    static void CloseEditors(const Window1* window);

  private:
    Window1& window_;
};
