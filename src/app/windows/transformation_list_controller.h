#pragma once

#include <QListWidget>
#include <functional>

class DocumentEditors;
class EditorHost;
class TransformationEditWindow;

namespace vantorel {
class Document;
}

// What the transformation list of a document window does with the editors:
// opening or bringing forward the load editor and element editors, adding,
// deleting, reordering and clearing while keeping every open editor on its
// own element. The editors are those the document window tracks; the
// window forwards its list events here.
class TransformationsListWidget;

class TransformationListController {
  public:
    TransformationListController(vantorel::Document& document, EditorHost& host,
                                 DocumentEditors& editors)
        : document_(document), host_(host), editors_(editors) {}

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
    // Where the list's drop indicator shows a drop: above, below or on the
    // row under the pointer, or after the last row.
    enum class DropAt { Above, Below, On, End };
    // The row a dragged row `selection` ends on when dropped `at` row
    // `target` (-1: none) of `rowCount` rows. The load row stays first.
    static int DropPosition(int selection, int target, DropAt at, int rowCount);
    // Lets the user drag rows of `list` (the window's TransformationsListbox)
    // to a new place: a drop on row P calls `dropOn(P)`, which the window
    // turns into DropSelectedRowOn.
    static void InstallDragReorder(TransformationsListWidget* list,
                                   std::function<void(int)> dropOn);

  private:
    vantorel::Document& document_;
    EditorHost& host_;
    DocumentEditors& editors_;
};

// The document window's TransformationsListbox: a list that also tells
// where its drop indicator showed the last drag move.
class TransformationsListWidget : public QListWidget {
    Q_OBJECT
  public:
    using QListWidget::QListWidget;
    TransformationListController::DropAt Indicator() const;
};
