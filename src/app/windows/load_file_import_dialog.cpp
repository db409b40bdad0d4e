#include "windows/load_file_import_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "document/document_file.h"
#include "text/number_text.h"

namespace {

using namespace vantorel;

QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

QString Number(double v) {
    return Text(GeneralNumberText(v));
}

constexpr double kUnitsHz[] = {1, 1e3, 1e6, 1e9};
constexpr int kMHzIndex = 2;

QString KindText(const ImportedLoads& d) {
    switch (d.kind) {
        case LoadFileKind::Touchstone1:
        case LoadFileKind::Touchstone2:
            return QStringLiteral("Touchstone %1 (%2 parameters, %3, %4)")
                .arg(d.kind == LoadFileKind::Touchstone1 ? QStringLiteral("1.x")
                                                         : QStringLiteral("2.0"),
                     Text(d.parameter), Text(d.format), Text(d.unit));
        case LoadFileKind::ColumnText:
            break;
    }
    return QStringLiteral("Column text (%1 columns)").arg(d.columns);
}

}  // namespace

LoadFileImportDialog::LoadFileImportDialog(const QString& path, std::string text, QWidget* parent)
    : QDialog(parent), path_(path), text_(std::move(text)) {
    setObjectName(QStringLiteral("LoadFileImportDialog"));
    setWindowTitle(QStringLiteral("Import Loads"));
    columnText_ = DetectLoadFileKind(text_, path_.toStdString()) == LoadFileKind::ColumnText;

    auto* layout = new QVBoxLayout(this);
    auto* facts = new QFormLayout;
    auto* fileLabel = new QLabel(QFileInfo(path_).fileName(), this);
    fileLabel->setObjectName(QStringLiteral("ImportFileLabel"));
    kindLabel_ = new QLabel(this);
    kindLabel_->setObjectName(QStringLiteral("ImportKindLabel"));
    pointsLabel_ = new QLabel(this);
    pointsLabel_->setObjectName(QStringLiteral("ImportPointsLabel"));
    rangeLabel_ = new QLabel(this);
    rangeLabel_->setObjectName(QStringLiteral("ImportRangeLabel"));
    referenceLabel_ = new QLabel(this);
    referenceLabel_->setObjectName(QStringLiteral("ImportReferenceLabel"));
    facts->addRow(QStringLiteral("File:"), fileLabel);
    facts->addRow(QStringLiteral("Kind:"), kindLabel_);
    facts->addRow(QStringLiteral("Points:"), pointsLabel_);
    facts->addRow(QStringLiteral("Frequencies:"), rangeLabel_);
    facts->addRow(QStringLiteral("Reference:"), referenceLabel_);
    layout->addLayout(facts);

    auto* columnsBox = new QGroupBox(QStringLiteral("Columns"), this);
    columnsBox->setObjectName(QStringLiteral("ImportColumnsBox"));
    auto* columnsLayout = new QHBoxLayout(columnsBox);
    unitPopup_ = new QComboBox(columnsBox);
    unitPopup_->setObjectName(QStringLiteral("ImportUnitPopup"));
    unitPopup_->addItems({QStringLiteral("Hz"), QStringLiteral("kHz"), QStringLiteral("MHz"),
                          QStringLiteral("GHz")});
    unitPopup_->setCurrentIndex(kMHzIndex);
    columnsLayout->addWidget(new QLabel(QStringLiteral("Frequency unit:"), columnsBox));
    columnsLayout->addWidget(unitPopup_);
    static const char* const kColumnNames[] = {"ImportFreqColumn", "ImportResistanceColumn",
                                               "ImportReactanceColumn"};
    static const char* const kColumnCaptions[] = {"f", "R", "X"};
    for (int k = 0; k < 3; ++k) {
        columns_[k] = new QSpinBox(columnsBox);
        columns_[k]->setObjectName(QString::fromLatin1(kColumnNames[k]));
        columns_[k]->setRange(1, 99);
        columns_[k]->setValue(k + 1);
        columnsLayout->addWidget(new QLabel(QString::fromLatin1(kColumnCaptions[k]), columnsBox));
        columnsLayout->addWidget(columns_[k]);
        connect(columns_[k], &QSpinBox::valueChanged, this, &LoadFileImportDialog::Reread);
    }
    connect(unitPopup_, &QComboBox::currentIndexChanged, this, &LoadFileImportDialog::Reread);
    columnsBox->setVisible(columnText_);
    layout->addWidget(columnsBox);

    auto* keepBox = new QGroupBox(QStringLiteral("Points to keep"), this);
    auto* keepLayout = new QGridLayout(keepBox);
    allRadio_ = new QRadioButton(QStringLiteral("All"), keepBox);
    allRadio_->setObjectName(QStringLiteral("ImportAllRadio"));
    everyRadio_ = new QRadioButton(QStringLiteral("Every n-th point, n ="), keepBox);
    everyRadio_->setObjectName(QStringLiteral("ImportEveryRadio"));
    everySpin_ = new QSpinBox(keepBox);
    everySpin_->setObjectName(QStringLiteral("ImportEverySpin"));
    everySpin_->setRange(1, 1000000);
    rangeRadio_ = new QRadioButton(QStringLiteral("From (MHz)"), keepBox);
    rangeRadio_->setObjectName(QStringLiteral("ImportRangeRadio"));
    fromField_ = new QLineEdit(keepBox);
    fromField_->setObjectName(QStringLiteral("ImportFromField"));
    toField_ = new QLineEdit(keepBox);
    toField_->setObjectName(QStringLiteral("ImportToField"));
    keepLayout->addWidget(allRadio_, 0, 0);
    keepLayout->addWidget(everyRadio_, 1, 0);
    keepLayout->addWidget(everySpin_, 1, 1);
    keepLayout->addWidget(rangeRadio_, 2, 0);
    keepLayout->addWidget(fromField_, 2, 1);
    keepLayout->addWidget(new QLabel(QStringLiteral("to"), keepBox), 2, 2);
    keepLayout->addWidget(toField_, 2, 3);
    allRadio_->setChecked(true);
    for (QRadioButton* radio : {allRadio_, everyRadio_, rangeRadio_})
        connect(radio, &QRadioButton::toggled, this, &LoadFileImportDialog::Refresh);
    connect(everySpin_, &QSpinBox::valueChanged, this, &LoadFileImportDialog::Refresh);
    connect(fromField_, &QLineEdit::textChanged, this, &LoadFileImportDialog::Refresh);
    connect(toField_, &QLineEdit::textChanged, this, &LoadFileImportDialog::Refresh);
    layout->addWidget(keepBox);

    preview_ = new QTableWidget(0, 3, this);
    preview_->setObjectName(QStringLiteral("ImportPreview"));
    preview_->setHorizontalHeaderLabels({QStringLiteral("Frequency (MHz)"),
                                         QStringLiteral("Resistance (ohms)"),
                                         QStringLiteral("Reactance (ohms)")});
    preview_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(preview_);

    errorLabel_ = new QLabel(this);
    errorLabel_->setObjectName(QStringLiteral("ImportErrorLabel"));
    errorLabel_->setWordWrap(true);
    layout->addWidget(errorLabel_);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ImportOkButton"));
    buttons_->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ImportCancelButton"));
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons_);

    resize(560, 520);
    Reread();
}

void LoadFileImportDialog::Reread() {
    ColumnOptions options;
    options.unitHz = kUnitsHz[std::clamp(unitPopup_->currentIndex(), 0, 3)];
    options.freqColumn = columns_[0]->value() - 1;
    options.resistanceColumn = columns_[1]->value() - 1;
    options.reactanceColumn = columns_[2]->value() - 1;
    reading_ = ParseLoadFile(text_, path_.toStdString(), options);
    const DataSet& loads = reading_.data.loads;
    const bool tooMany = loads.size() > kMaxDocumentItems;
    {
        const QSignalBlocker a(allRadio_), b(everyRadio_), c(everySpin_), d(fromField_),
            e(toField_);
        everySpin_->setValue(EveryNeededFor(loads.size(), kMaxDocumentItems));
        if (loads.size() > 0) {
            fromField_->setText(Number(*std::min_element(loads.freqs.begin(), loads.freqs.end())));
            toField_->setText(Number(*std::max_element(loads.freqs.begin(), loads.freqs.end())));
        }
        // Too many points: propose the every-n-th that fits.
        if (tooMany && allRadio_->isChecked()) everyRadio_->setChecked(true);
    }
    if (reading_.ok) {
        kindLabel_->setText(KindText(reading_.data));
        rangeLabel_->setText(
            QStringLiteral("%1 to %2 MHz").arg(fromField_->text(), toField_->text()));
        referenceLabel_->setText(
            reading_.data.referenceOhms > 0
                ? QStringLiteral("%1 ohms").arg(Number(reading_.data.referenceOhms))
                : QStringLiteral("none (values in ohms)"));
    } else {
        kindLabel_->setText(columnText_ ? QStringLiteral("Column text")
                                        : QStringLiteral("Touchstone"));
        rangeLabel_->clear();
        referenceLabel_->clear();
    }
    Refresh();
}

PointSelection LoadFileImportDialog::Selection() const {
    PointSelection s;
    if (everyRadio_->isChecked()) s.every = everySpin_->value();
    if (rangeRadio_->isChecked()) {
        s.fromMHz = LenientRead(fromField_->text().toStdString());
        s.toMHz = LenientRead(toField_->text().toStdString());
    }
    return s;
}

vantorel::DataSet LoadFileImportDialog::SelectedLoads() const {
    if (!reading_.ok) return {};
    return SelectPoints(reading_.data.loads, Selection());
}

void LoadFileImportDialog::Refresh() {
    const DataSet kept = SelectedLoads();
    QString problem;
    if (!reading_.ok) {
        problem =
            QStringLiteral("%1: %2").arg(QFileInfo(path_).fileName(), Text(reading_.error.Text()));
    } else if (kept.size() > kMaxDocumentItems) {
        problem = QStringLiteral(
                      "%1 points: a document holds at most %2; keep every n-th point "
                      "or a frequency range.")
                      .arg(kept.size())
                      .arg(kMaxDocumentItems);
    } else if (kept.size() == 0) {
        problem = QStringLiteral("No point lies in the chosen range.");
    }
    QString points;
    if (reading_.ok) {
        points = QStringLiteral("%1 in the file, %2 kept")
                     .arg(reading_.data.loads.size())
                     .arg(kept.size());
        // Header and comment lines of column text are no points, and said so.
        if (const size_t skipped = reading_.data.skippedLines; skipped > 0) {
            points += skipped == 1
                          ? QStringLiteral("; 1 line that is not a point skipped")
                          : QStringLiteral("; %1 lines that are not points skipped").arg(skipped);
        }
    }
    pointsLabel_->setText(points);
    errorLabel_->setText(problem);
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(problem.isEmpty());

    const int rows = static_cast<int>(std::min<size_t>(kept.size(), kPreviewRows));
    preview_->setRowCount(rows);
    for (int i = 0; i < rows; ++i) {
        const auto at = static_cast<size_t>(i);
        const double values[3] = {kept.freqs[at], kept.resistances[at], kept.reactances[at]};
        for (int c = 0; c < 3; ++c)
            preview_->setItem(i, c, new QTableWidgetItem(Number(values[c])));
    }
}
