#include "windows/load_file_import_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QFutureWatcher>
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
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cstddef>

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

LoadFileImportDialog::LoadFileImportDialog(const QString& path, std::string text, QWidget* parent,
                                           LoadFileImportLimits limits)
    : QDialog(parent), path_(path), text_(std::move(text)), limits_(limits) {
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

LoadFileImportDialog::~LoadFileImportDialog() {
    // The readings in the background read text_: they end before it goes.
    for (std::stop_source& stop : stops_) stop.request_stop();
    for (QFuture<Job>& running : running_) running.waitForFinished();
}

ColumnOptions LoadFileImportDialog::Options() const {
    ColumnOptions options;
    options.unitHz = kUnitsHz[std::clamp(unitPopup_->currentIndex(), 0, 3)];
    options.freqColumn = columns_[0]->value() - 1;
    options.resistanceColumn = columns_[1]->value() - 1;
    options.reactanceColumn = columns_[2]->value() - 1;
    return options;
}

void LoadFileImportDialog::Reread() {
    Start(true);
}

void LoadFileImportDialog::Start(bool whole) {
    const int generation = ++generation_;
    const ColumnOptions options = Options();
    const PointSelection keep = whole ? PointSelection{} : Selection();
    const size_t limit = whole ? limits_.heldPoints : kMaxDocumentItems;
    if (whole) wholePending_ = true;
    if (text_.size() <= limits_.readAtOnceBytes) {
        Finish(
            {generation, whole, ParseLoadFile(text_, path_.toStdString(), options, keep, limit)});
        return;
    }
    // Only the newest reading counts: the others stop.
    for (std::stop_source& stop : stops_) stop.request_stop();
    for (size_t i = running_.size(); i-- > 0;) {
        if (running_[i].isFinished()) {
            running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
            stops_.erase(stops_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    std::stop_source stop;
    const std::string* text = &text_;
    QFuture<Job> future = QtConcurrent::run([text, path = path_.toStdString(), options, keep, limit,
                                             whole, generation, token = stop.get_token()] {
        return Job{generation, whole, ParseLoadFile(*text, path, options, keep, limit, token)};
    });
    running_.push_back(future);
    stops_.push_back(std::move(stop));
    ++pending_;
    auto* watcher = new QFutureWatcher<Job>(this);
    connect(watcher, &QFutureWatcher<Job>::finished, this, [this, watcher] {
        --pending_;
        Job job = watcher->result();
        watcher->deleteLater();
        if (job.generation == generation_) Finish(std::move(job));
    });
    watcher->setFuture(future);
    Show();
}

void LoadFileImportDialog::Finish(Job job) {
    if (!job.whole) {
        selected_ = std::move(job.result);
        Show();
        return;
    }
    wholePending_ = false;
    TakeWholeReading(std::move(job.result));
    // A file with more points than are held reads again for the points to
    // keep.
    if (reading_.ok && !complete_) {
        Start(false);
        return;
    }
    Show();
}

void LoadFileImportDialog::TakeWholeReading(ImportResult reading) {
    reading_ = std::move(reading);
    const ImportedLoads& data = reading_.data;
    complete_ = data.keptCount == data.loads.size();
    const bool tooMany = data.pointCount > kMaxDocumentItems;
    {
        const QSignalBlocker a(allRadio_), b(everyRadio_), c(everySpin_), d(fromField_),
            e(toField_);
        everySpin_->setValue(EveryNeededFor(data.pointCount, kMaxDocumentItems));
        if (data.pointCount > 0) {
            fromField_->setText(Number(data.lowMHz));
            toField_->setText(Number(data.highMHz));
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
    if (!reading_.ok || Busy()) return {};
    if (complete_) return SelectPoints(reading_.data.loads, Selection());
    return selected_.ok ? selected_.data.loads : DataSet{};
}

void LoadFileImportDialog::Refresh() {
    // A reading of the whole file under way chooses the points when it ends.
    if (wholePending_) return;
    if (reading_.ok && !complete_) {
        Start(false);
        return;
    }
    Show();
}

void LoadFileImportDialog::Show() {
    if (Busy()) {
        pointsLabel_->setText(QStringLiteral("Reading\u2026"));
        errorLabel_->clear();
        buttons_->button(QDialogButtonBox::Ok)->setEnabled(false);
        return;
    }
    const DataSet kept = SelectedLoads();
    size_t keptCount = kept.size();
    if (reading_.ok && !complete_) keptCount = selected_.ok ? selected_.data.keptCount : 0;
    QString problem;
    if (!reading_.ok) {
        problem =
            QStringLiteral("%1: %2").arg(QFileInfo(path_).fileName(), Text(reading_.error.Text()));
    } else if (!complete_ && !selected_.ok) {
        problem =
            QStringLiteral("%1: %2").arg(QFileInfo(path_).fileName(), Text(selected_.error.Text()));
    } else if (keptCount > kMaxDocumentItems) {
        problem = QStringLiteral(
                      "%1 points: a document holds at most %2; keep every n-th point "
                      "or a frequency range.")
                      .arg(keptCount)
                      .arg(kMaxDocumentItems);
    } else if (keptCount == 0) {
        problem = QStringLiteral("No point lies in the chosen range.");
    }
    QString points;
    if (reading_.ok) {
        points =
            QStringLiteral("%1 in the file, %2 kept").arg(reading_.data.pointCount).arg(keptCount);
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
