#pragma once

#include <QDialog>
#include <QFuture>
#include <QString>
#include <cstddef>
#include <stop_token>
#include <string>
#include <vector>

#include "exchange/load_file.h"

class QButtonGroup;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTableWidget;

// How much the import dialog reads at once and holds.
struct LoadFileImportLimits {
    // Text up to this size is read at once, on the user-interface thread
    // (a few hundredths of a second); longer text in the background.
    size_t readAtOnceBytes = size_t{4} * 1024 * 1024;
    // Most points held from a reading of the whole file (24 bytes each).
    size_t heldPoints = 1'000'000;
};

// Shows what a file of measured loads holds before it replaces a
// document's loads: the file's name, the kind found, the number of points,
// their frequency range, the reference impedance and the first rows in ohms.
// Column text offers its frequency unit and columns; more points than a
// document holds offer every n-th point or a frequency range. OK is only
// enabled when the file reads and the points chosen fit a document.
//
// A large file is read off the user-interface thread ("Reading..." shows,
// OK waits), and only so many of its points are held: beyond that, a change
// of the points to keep reads the file again, storing only those.
class LoadFileImportDialog : public QDialog {
    Q_OBJECT
  public:
    // `text` is the file's decoded content.
    LoadFileImportDialog(const QString& path, std::string text, QWidget* parent = nullptr,
                         LoadFileImportLimits limits = {});
    ~LoadFileImportDialog() override;

    // Whether a reading is under way.
    bool Busy() const { return pending_ != 0; }

    // The loads OK hands over (MHz, ohms), in the file's order.
    vantorel::DataSet SelectedLoads() const;
    // The reading of the whole file as it stands (ok, or the line and
    // reason; its loads may hold only the first LoadFileImportLimits::heldPoints).
    const vantorel::ImportResult& Reading() const { return reading_; }

    static constexpr int kPreviewRows = 10;

  private:
    struct Job {
        int generation = 0;
        bool whole = true;
        vantorel::ImportResult result;
    };

    void Reread();
    void Refresh();
    // Reads the whole file, or (whole false) only the points the selection
    // keeps; at once or in the background, as the text's size says.
    void Start(bool whole);
    void Finish(Job job);
    void TakeWholeReading(vantorel::ImportResult reading);
    void Show();
    vantorel::ColumnOptions Options() const;
    vantorel::PointSelection Selection() const;

    QString path_;
    std::string text_;
    LoadFileImportLimits limits_;
    // The whole file's reading; `complete_` when it holds every point.
    vantorel::ImportResult reading_;
    bool complete_ = true;
    // Otherwise the reading of the points the selection keeps.
    vantorel::ImportResult selected_;
    bool columnText_ = false;
    // Readings started and not yet shown; only the newest counts.
    int generation_ = 0;
    int pending_ = 0;
    bool wholePending_ = false;
    std::vector<QFuture<Job>> running_;
    std::vector<std::stop_source> stops_;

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
