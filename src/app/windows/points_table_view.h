#pragma once

#include <QTableView>

// The results table's view: four columns at 20 %, 30 %, 30 % and 20 % of the
// visible width, no row header, single-row selection, no sorting, no user
// resizing of columns.
class PointsTableView : public QTableView {
    Q_OBJECT
  public:
    explicit PointsTableView(QWidget* parent = nullptr);

    void FitColumns();

  protected:
    void resizeEvent(QResizeEvent* event) override;
};
