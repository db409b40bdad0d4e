#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <vector>

// The load editor's working copy: one row of three cell texts per load
// (frequency, resistance, reactance), kept as typed until OK reads them.
// A plain vector keeps tens of thousands of rows cheap to fill and read.
class LoadTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    using Row = std::array<QString, 3>;

    explicit LoadTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void SetRows(std::vector<Row> rows);
    void AppendRow(Row row);
    void RemoveRowAt(int row);
    const std::vector<Row>& Rows() const { return rows_; }

  private:
    std::vector<Row> rows_;
};
