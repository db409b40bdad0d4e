#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

#include "document/results_table.h"

namespace vantorel {
class Document;
}

// The results table as a model over the document's store: no copy of the
// data, every cell's text is made when the view asks for it. While the
// chain has a part that burns power (a Q, a resistor, a lossy cable) a
// fifth column "Loss dB" shows the chain's dissipation from the loads up to
// the step; a chain of ideal parts keeps the designed four columns.
class PointsTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit PointsTableModel(const vantorel::Document& document, QObject* parent = nullptr);

    // Shows `view` (its step already checked against the store).
    void Refill(const vantorel::ResultsView& view);
    // No rows until the next refill.
    void Clear();
    void SetHeading(int column, const QString& text);

    const vantorel::ResultsView& View() const { return view_; }
    bool ShowsLoss() const { return showsLoss_; }
    static constexpr int kLossColumn = vantorel::kResultsColumnCount;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    const vantorel::Document& document_;
    vantorel::ResultsView view_;
    bool empty_ = true;
    QStringList headings_;
    bool showsLoss_ = false;
    std::vector<double> lossDb_;  // of view_.step, while showsLoss_
};
