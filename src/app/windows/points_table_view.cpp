#include "windows/points_table_view.h"

#include <QHeaderView>

PointsTableView::PointsTableView(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setShowGrid(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragEnabled(false);
    setWordWrap(false);
    verticalHeader()->hide();
    // Fixed row heights keep a refill of tens of thousands of rows cheap:
    // the view never measures rows it does not show.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setHighlightSections(false);
}

void PointsTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    FitColumns();
}

void PointsTableView::FitColumns() {
    if (model() == nullptr || model()->columnCount() < 4) return;
    const int width = viewport()->width();
    const int a = width * 20 / 100;
    const int b = width * 30 / 100;
    setColumnWidth(0, a);
    setColumnWidth(1, b);
    setColumnWidth(2, b);
    setColumnWidth(3, width - a - 2 * b);
}
