/*
 * Serves the load editor's rows as a flat, three-column Qt table model backed by a plain vector of
 * string triples. Every valid cell can be edited, and it stores whatever text is entered, with no
 * parsing. SetRows replaces all rows inside a model reset. AppendRow and RemoveRowAt change one
 * row at a time, wrapped in Qt's insert and remove notifications, so attached views stay in step
 * without a full reset.
 */
#include "windows/load_table_model.h"

#include <utility>

LoadTableModel::LoadTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int LoadTableModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: only the invisible root has rows, and any valid parent has none.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int LoadTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant LoadTableModel::data(const QModelIndex& index, int role) const {
    // Display and edit roles return the same stored text, so an editor opens on exactly what the
    // cell shows.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return rows_[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())];
}

bool LoadTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    // The value is stored as its string form; dataChanged reports both roles so views redraw and
    // editors reload.
    rows_[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())] = value.toString();
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags LoadTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

QVariant LoadTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case 0:
            return QStringLiteral("Frequency (MHz)");
        case 1:
            return QStringLiteral("Resistance (ohms)");
        case 2:
            return QStringLiteral("Reactance (ohms)");
        default:
            return {};
    }
}

void LoadTableModel::SetRows(std::vector<Row> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void LoadTableModel::AppendRow(Row row) {
    // The new row's index is the current row count: with 5 rows, the new row goes in at 5.
    const int at = static_cast<int>(rows_.size());
    beginInsertRows(QModelIndex(), at, at);
    rows_.push_back(std::move(row));
    endInsertRows();
}

void LoadTableModel::RemoveRowAt(int row) {
    // A row out of range is ignored, and no notification is sent.
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}
