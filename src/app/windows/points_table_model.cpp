#include "windows/points_table_model.h"

#include "calc/dissipation.h"
#include "document/document.h"
#include "text/number_text.h"

PointsTableModel::PointsTableModel(const vantorel::Document& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {
    for (const std::string& heading : vantorel::ResultsOpenHeadings()) {
        headings_ << QString::fromStdString(heading);
    }
}

void PointsTableModel::Refill(const vantorel::ResultsView& view) {
    beginResetModel();
    view_ = view;
    empty_ = false;
    showsLoss_ = vantorel::ChainCanDissipate(document_.Chain());
    lossDb_.clear();
    // While the chain is still being evaluated the loss waits for its steps;
    // the refill that follows the evaluation fills it.
    if (showsLoss_ && !document_.EvaluationPending())
        lossDb_ = vantorel::StepLossDb(document_.Store(), document_.Chain(), view.z0, view.step);
    endResetModel();
}

void PointsTableModel::Clear() {
    beginResetModel();
    empty_ = true;
    endResetModel();
}

void PointsTableModel::SetHeading(int column, const QString& text) {
    if (column < 0 || column >= headings_.size() || headings_[column] == text) return;
    headings_[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int PointsTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || empty_) return 0;
    return vantorel::ResultsRowCount(document_.StoreAsShown(), view_.step);
}

int PointsTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return vantorel::kResultsColumnCount + (showsLoss_ ? 1 : 0);
}

QVariant PointsTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || empty_) return {};
    if (index.column() == kLossColumn) {
        const size_t row = static_cast<size_t>(index.row());
        if (!showsLoss_ || row >= lossDb_.size()) return QString();
        return QString::fromStdString(vantorel::FormatMask(lossDb_[row], "##0.000"));
    }
    // The store may have changed since the last refill (the refill follows
    // every change); the cell function answers empty for what is gone.
    // While a long evaluation runs in slices the table shows the step as it
    // stands, as the chart does, and is refilled when the evaluation ends.
    return QString::fromStdString(
        vantorel::ResultsCellText(document_.StoreAsShown(), view_, index.row(), index.column()));
}

QVariant PointsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section == kLossColumn && showsLoss_) return QStringLiteral("Loss dB");
    if (section < 0 || section >= headings_.size()) return {};
    return headings_[section];
}
