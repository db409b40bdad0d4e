#pragma once

#include <QDialog>
#include <QString>
#include <string>

#include "exchange/load_file.h"

class QButtonGroup;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTableWidget;

// Shows what a file of measured loads holds before it replaces a
// document's loads: the file's name, the kind found, the number of points,
// their frequency range, the reference impedance and the first rows in ohms.
// Column text offers its frequency unit and columns; more points than a
// document holds offer every n-th point or a frequency range. OK is only
// enabled when the file reads and the points chosen fit a document.
class LoadFileImportDialog : public QDialog {
    Q_OBJECT
  public:
    // `text` is the file's decoded content.
    LoadFileImportDialog(const QString& path, std::string text, QWidget* parent = nullptr);

    // The loads OK hands over (MHz, ohms), in the file's order.
    vantorel::DataSet SelectedLoads() const;
    // The reading as it stands (ok, or the line and reason).
    const vantorel::ImportResult& Reading() const { return reading_; }

    static constexpr int kPreviewRows = 10;

  private:
    void Reread();
    void Refresh();
    vantorel::PointSelection Selection() const;

    QString path_;
    std::string text_;
    vantorel::ImportResult reading_;
    bool columnText_ = false;

    QLabel* kindLabel_ = nullptr;
    QLabel* pointsLabel_ = nullptr;
    QLabel* rangeLabel_ = nullptr;
    QLabel* referenceLabel_ = nullptr;
    QLabel* errorLabel_ = nullptr;
    QComboBox* unitPopup_ = nullptr;
    QSpinBox* columns_[3] = {};
    QRadioButton* allRadio_ = nullptr;
    QRadioButton* everyRadio_ = nullptr;
    QRadioButton* rangeRadio_ = nullptr;
    QSpinBox* everySpin_ = nullptr;
    QLineEdit* fromField_ = nullptr;
    QLineEdit* toField_ = nullptr;
    QTableWidget* preview_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};
