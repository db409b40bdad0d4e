#pragma once

#include <QWidget>

class DocumentView;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The markers of one document window, in a window of its own so the
// document window keeps its layout: a frequency field to place a marker
// by typing, and the marker table, which reads every marker at the selected
// step (frequency, R, X, |Gamma|, SWR, return loss, the series equivalent L
// or C) in engineering units with the exact values in tooltips. It belongs
// to its document window, closes with it, and follows the document's view
// state: a new step, a marker placed anywhere (the band plot, the results
// table) and every change of the document show at once. Choosing a row
// selects that marker for every window (Show Path draws at it).
class MarkerWindow : public QWidget {
    Q_OBJECT
  public:
    MarkerWindow(DocumentView& view, QWidget& owner);

    // The owner's marker window, made on first use, shown and raised.
    static MarkerWindow* ShowFor(QWidget& owner, DocumentView& view);

    // Brings the table up to date.
    void Refresh();

  private:
    void FollowTitle();
    void AddTyped();
    void FollowSelection();
    void EnableButtons();

    DocumentView& view_;
    QWidget& owner_;
    QLineEdit* frequencyField_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* addRowButton_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* stepLabel_ = nullptr;
    bool refreshing_ = false;
};
