#include "windows/band_match_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <memory>

#include "calc/element.h"
#include "document/document.h"
#include "match/match_assistant.h"
#include "text/number_text.h"
#include "windows/document_view.h"
#include "windows/preview_color.h"

namespace {

using namespace vantorel;

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QString ModelText(OneReactanceModel model) {
    switch (model) {
        case OneReactanceModel::kSeriesRC:
            return QStringLiteral("series RC");
        case OneReactanceModel::kSeriesRL:
            return QStringLiteral("series RL");
        case OneReactanceModel::kParallelRC:
            return QStringLiteral("parallel RC");
        case OneReactanceModel::kParallelRL:
            return QStringLiteral("parallel RL");
        case OneReactanceModel::kResistor:
            break;
    }
    return QStringLiteral("resistor");
}

// A note takes room only while it says something, so the list below it gets
// the height.
void Say(QLabel* label, const QString& text) {
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

// As the results table shows an SWR.
QString SwrText(double swr) {
    return Text(FormatMask(swr, "###.000"));
}

enum Column { kFamily, kParts, kElements, kWorst, kGap, kMeanLoss, kColumnCount };

}  // namespace

BandMatchPage::BandMatchPage(DocumentView& view, QWidget* parent) : QWidget(parent), view_(&view) {
    setObjectName(QStringLiteral("BandPage"));
    BuildControls();
    PrefillBand();
    SetSearching(false);
    connect(&watcher_, &QFutureWatcher<Job>::progressRangeChanged, progress_,
            &QProgressBar::setRange);
    connect(&watcher_, &QFutureWatcher<Job>::progressValueChanged, progress_,
            &QProgressBar::setValue);
    connect(&watcher_, &QFutureWatcher<Job>::finished, this, &BandMatchPage::Finished);
    Recall();
}

BandMatchPage::~BandMatchPage() {
    stop_.request_stop();
    watcher_.disconnect(this);
    watcher_.waitForFinished();
    ClearChart();
}

void BandMatchPage::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    auto* band = new QHBoxLayout;
    lowField_ = new QLineEdit(this);
    lowField_->setObjectName(QStringLiteral("BandLowField"));
    highField_ = new QLineEdit(this);
    highField_->setObjectName(QStringLiteral("BandHighField"));
    band->addWidget(lowField_);
    band->addWidget(new QLabel(QStringLiteral("to"), this));
    band->addWidget(highField_);
    form->addRow(QStringLiteral("Band (MHz):"), band);

    partsSpin_ = new QSpinBox(this);
    partsSpin_->setObjectName(QStringLiteral("BandMaxPartsSpin"));
    partsSpin_->setRange(1, kMostBandParts);
    partsSpin_->setValue(kDefaultBandParts);
    form->addRow(QStringLiteral("Maximum parts:"), partsSpin_);

    seriesPopup_ = new QComboBox(this);
    seriesPopup_->setObjectName(QStringLiteral("BandSeriesPopup"));
    seriesPopup_->addItem(QStringLiteral("None"));
    for (ESeries s : kAllESeries) seriesPopup_->addItem(Text(std::string(ESeriesName(s))));
    seriesPopup_->setCurrentIndex(1 + static_cast<int>(ESeries::E24));
    form->addRow(QStringLiteral("Standard values:"), seriesPopup_);

    auto* kinds = new QHBoxLayout;
    ladderCheck_ = new QCheckBox(QStringLiteral("Ladders of L and C"), this);
    ladderCheck_->setObjectName(QStringLiteral("BandLadderCheckBox"));
    ladderCheck_->setChecked(true);
    lineCheck_ = new QCheckBox(QStringLiteral("Z0 line, then a ladder"), this);
    lineCheck_->setObjectName(QStringLiteral("BandLineCheckBox"));
    kinds->addWidget(ladderCheck_);
    kinds->addWidget(lineCheck_);
    stubCheck_ = new QCheckBox(QStringLiteral("Shunt stub, then a ladder"), this);
    stubCheck_->setObjectName(QStringLiteral("BandStubCheckBox"));
    kinds->addWidget(stubCheck_);
    kinds->addStretch();
    form->addRow(QStringLiteral("Networks:"), kinds);

    // In the order of vantorel::BandObjective.
    objectivePopup_ = new QComboBox(this);
    objectivePopup_->setObjectName(QStringLiteral("BandObjectivePopup"));
    objectivePopup_->addItems(
        {QStringLiteral("Smallest worst SWR"), QStringLiteral("Smallest mean mismatch loss")});
    form->addRow(QStringLiteral("Best is:"), objectivePopup_);

    auto* run = new QHBoxLayout;
    optimiseButton_ = new QPushButton(QStringLiteral("Optimise"), this);
    optimiseButton_->setObjectName(QStringLiteral("OptimiseButton"));
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("BandCancelButton"));
    for (QPushButton* button : {optimiseButton_, cancelButton_}) button->setAutoDefault(false);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("BandProgressBar"));
    progress_->setRange(0, 1);
    progress_->setValue(0);
    run->addWidget(optimiseButton_);
    run->addWidget(progress_, 1);
    run->addWidget(cancelButton_);
    layout->addLayout(run);

    limitLabel_ = new QLabel(this);
    limitLabel_->setObjectName(QStringLiteral("BandLimitLabel"));
    limitLabel_->setWordWrap(true);
    layout->addWidget(limitLabel_);

    table_ = new QTableWidget(0, kColumnCount, this);
    table_->setObjectName(QStringLiteral("BandSolutionsTable"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Network"), QStringLiteral("Parts"),
                                       QStringLiteral("Elements"), QStringLiteral("Worst SWR"),
                                       QStringLiteral("Above limit"), QStringLiteral("Mean loss")});
    table_->horizontalHeaderItem(kMeanLoss)->setToolTip(
        QStringLiteral("The mean mismatch loss over the loads in the band, "
                       "-10 log10(1 - |\u0393|\u00b2)"));
    table_->horizontalHeaderItem(kGap)->setToolTip(
        QStringLiteral("How much the worst SWR lies above the Bode\u2013Fano limit, the best "
                       "SWR any lossless network could hold over the band"));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setSectionResizeMode(kElements, QHeaderView::Stretch);
    layout->addWidget(table_, 1);

    problemLabel_ = new QLabel(this);
    problemLabel_->setObjectName(QStringLiteral("BandProblemsLabel"));
    problemLabel_->setWordWrap(true);
    layout->addWidget(problemLabel_);
    limitLabel_->hide();
    problemLabel_->hide();

    // Return in a band field starts the search rather than pressing the
    // dialog's Append to Chain.
    for (QWidget* field : {static_cast<QWidget*>(lowField_), static_cast<QWidget*>(highField_),
                           static_cast<QWidget*>(partsSpin_)})
        field->installEventFilter(this);
    connect(optimiseButton_, &QPushButton::clicked, this, &BandMatchPage::Optimise);
    connect(cancelButton_, &QPushButton::clicked, this, &BandMatchPage::Cancel);
    connect(table_, &QTableWidget::itemSelectionChanged, this, &BandMatchPage::SelectionChanged);
}

bool BandMatchPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Optimise();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The widest run of loads within the SWR circle at the last step; without
// one, the loads' whole range.
void BandMatchPage::PrefillBand() {
    const Document& doc = view_->doc();
    const DataSetStore& store = doc.Store();
    const int step = StartStep();
    double low = std::nan(""), high = std::nan("");
    const auto& summaries = doc.BandSummaries();
    if (step >= 0 && static_cast<size_t>(step) < summaries.size() &&
        summaries[static_cast<size_t>(step)].HasBand()) {
        low = summaries[static_cast<size_t>(step)].bandLowMHz;
        high = summaries[static_cast<size_t>(step)].bandHighMHz;
    }
    if (!(high > low)) {
        low = std::nan(""), high = std::nan("");
        const double* f = store.PointCount() > 0 ? store.Freqs(0) : nullptr;
        for (size_t i = 0; i < store.PointCount(); ++i) {
            if (!std::isfinite(f[i])) continue;
            if (!(f[i] >= low)) low = f[i];
            if (!(f[i] <= high)) high = f[i];
        }
    }
    if (std::isnan(low)) return;
    lowField_->setText(Text(GeneralNumberText(low)));
    highField_->setText(Text(GeneralNumberText(high)));
}

int BandMatchPage::StartStep() const {
    return view_ ? view_->doc().Store().HighestSet() : 0;
}

const BandSolution* BandMatchPage::Selected() const {
    const QList<QTableWidgetItem*> selected = table_->selectedItems();
    if (selected.isEmpty()) return nullptr;
    const auto row = static_cast<size_t>(selected.front()->row());
    return row < result_.solutions.size() ? &result_.solutions[row] : nullptr;
}

void BandMatchPage::SetSearching(bool searching) {
    searching_ = searching;
    optimiseButton_->setEnabled(!searching);
    cancelButton_->setEnabled(searching);
    for (QWidget* w :
         std::initializer_list<QWidget*>{lowField_, highField_, partsSpin_, seriesPopup_,
                                         ladderCheck_, lineCheck_, stubCheck_, objectivePopup_})
        w->setEnabled(!searching);
}

void BandMatchPage::Optimise() {
    if (!view_ || Searching()) return;
    ClearChart();
    {
        const QSignalBlocker block(table_);
        table_->setRowCount(0);
    }
    result_ = BandOptimizeResult{};
    bound_ = BandBound{};
    Say(limitLabel_, {});
    emit selectionChanged();

    const Document& doc = view_->doc();
    const DataSetStore& store = doc.Store();
    const int step = StartStep();
    // The search reads a copy of the step, so nothing it reads can change
    // under it; the values are copied exactly (a Z0 of 1 divides by 1).
    auto copy = std::make_shared<DataSetStore>();
    if (step >= 0 && store.PointCount() > 0) {
        DataSet points;
        const size_t n = store.PointCount();
        points.freqs.assign(store.Freqs(step), store.Freqs(step) + n);
        points.resistances.assign(store.Resistances(step), store.Resistances(step) + n);
        points.reactances.assign(store.Reactances(step), store.Reactances(step) + n);
        copy->SetDataArraysForSet(0, points, 1.0);
    }
    BandOptimizeRequest q;
    q.store = copy.get();
    q.startStep = 0;
    q.z0 = doc.CharacteristicImpedance();
    q.bands = {{LenientRead(lowField_->text().toStdString()),
                LenientRead(highField_->text().toStdString())}};
    q.maxParts = partsSpin_->value();
    if (seriesPopup_->currentIndex() > 0)
        q.series.push_back(static_cast<ESeries>(seriesPopup_->currentIndex() - 1));
    q.lumped = ladderCheck_->isChecked();
    q.lines = lineCheck_->isChecked();
    q.stubs = stubCheck_->isChecked();
    q.objective = static_cast<BandObjective>(objectivePopup_->currentIndex());
    const std::string problem = !q.lumped && !q.lines && !q.stubs
                                    ? std::string("choose at least one kind of network")
                                    : BandRequestProblem(q);
    if (!problem.empty()) {
        Say(problemLabel_, QStringLiteral("Cannot optimise: ") + Text(problem));
        return;
    }
    Say(problemLabel_, {});
    bands_ = q.bands;
    searchedAt_ = view_->generation();

    stop_ = std::stop_source();
    progress_->setRange(0, 0);  // busy until the first shape is counted
    SetSearching(true);
    watcher_.setFuture(
        QtConcurrent::run([copy, q, token = stop_.get_token()](QPromise<Job>& promise) {
            Job job;
            job.bound = ComputeBandBound(*copy, 0, q.z0, q.bands);
            job.result = OptimizeBand(
                q,
                [&promise](int done, int total) {
                    promise.setProgressRange(0, total);
                    promise.setProgressValue(done);
                },
                token);
            promise.addResult(std::move(job));
        }));
}

void BandMatchPage::Cancel() {
    stop_.request_stop();
}

void BandMatchPage::Finished() {
    SetSearching(false);
    progress_->setRange(0, 1);
    const QFuture<Job> future = watcher_.future();
    if (future.resultCount() == 0) return;
    ShowFound(future.result());
}

void BandMatchPage::ShowFound(Job job) {
    result_ = std::move(job.result);
    bound_ = std::move(job.bound);
    progress_->setValue(result_.cancelled ? 0 : 1);
    if (result_.cancelled) {
        Say(problemLabel_, QStringLiteral("Search cancelled."));
    } else if (!result_.error.empty()) {
        Say(problemLabel_, QStringLiteral("Cannot optimise: ") + Text(result_.error));
    }
    if (!bound_.error.empty() || bound_.fits.empty()) {
        Say(limitLabel_, QStringLiteral("No Bode\u2013Fano limit: ") + Text(bound_.error));
    } else if (TrustedFit(bound_) == nullptr) {
        const OneReactanceFit& fit = bound_.fits.front();
        Say(limitLabel_,
            QStringLiteral("No Bode\u2013Fano limit: the loads are not of a one-reactance kind "
                           "(the best fit, %1, is off by %2 %)")
                .arg(ModelText(fit.model))
                .arg(Text(FormatMask(100 * fit.fitError, "##0.0"))));
        limitLabel_->setToolTip({});
    } else {
        const OneReactanceFit& fit = bound_.fits.front();
        Say(limitLabel_,
            QStringLiteral("Bode\u2013Fano limit: SWR %1 over %2 loads (the loads fitted as %3, "
                           "error %4 %)")
                .arg(SwrText(fit.boundSwr))
                .arg(result_.loadsInBand)
                .arg(ModelText(fit.model))
                .arg(Text(FormatMask(100 * fit.fitError, "##0.0"))));
        limitLabel_->setToolTip(QStringLiteral("SWR %1, |\u0393| %2")
                                    .arg(Text(GeneralNumberText(fit.boundSwr)),
                                         Text(GeneralNumberText(fit.boundGamma))));
    }
    FillTable();
    ShowLimit();
    emit searchFinished();
}

double BandMatchPage::BoundSwr() const {
    const OneReactanceFit* fit = TrustedFit(bound_);
    return fit != nullptr ? fit->boundSwr : std::nan("");
}

void BandMatchPage::FillTable() {
    const double limit = BoundSwr();
    const QSignalBlocker block(table_);
    table_->setRowCount(static_cast<int>(result_.solutions.size()));
    int row = 0;
    for (const BandSolution& s : result_.solutions) {
        QStringList parts, exact;
        for (const Element& e : s.elements) {
            parts << Text(ElementResultText(e));
            exact << Text(ElementRowText(e));
        }
        const double gap = s.worstSwr - limit;
        const QString cells[kColumnCount] = {
            Text(BandSolutionName(s)),
            QString::number(s.parts),
            parts.join(QStringLiteral("; ")),
            SwrText(s.worstSwr),
            std::isfinite(gap) ? Text(FormatMask(gap, "-##0.000")) : QString(),
            Text(FormatMask(s.meanMismatchLossDb, "##0.000")) + QStringLiteral(" dB")};
        for (int column = 0; column < kColumnCount; ++column)
            table_->setItem(row, column, new QTableWidgetItem(cells[column]));
        // The exact values, as the transformation list and the file keep them.
        table_->item(row, kElements)->setToolTip(exact.join(QStringLiteral("; ")));
        table_->item(row, kWorst)->setToolTip(Text(GeneralNumberText(s.worstSwr)));
        if (std::isfinite(gap)) table_->item(row, kGap)->setToolTip(Text(GeneralNumberText(gap)));
        table_->item(row, kMeanLoss)
            ->setToolTip(Text(GeneralNumberText(s.meanMismatchLossDb)) + QStringLiteral(" dB"));
        ++row;
    }
    table_->resizeColumnToContents(kFamily);
    table_->resizeColumnToContents(kParts);
}

void BandMatchPage::SelectionChanged() {
    ShowPreview();
    emit selectionChanged();
}

void BandMatchPage::ShowPreview() {
    const BandSolution* s = Selected();
    if (s == nullptr || !view_ || !shown_) {
        if (view_) view_->clearPreview(&preview_);
        return;
    }
    const Document& doc = view_->doc();
    preview_.ClearArrays();
    // The points come normalised; a Z0 of 1 stores them unchanged.
    preview_.SetDataArraysForSet(
        0,
        EvaluateNetworkPoints(s->elements, doc.Store(), StartStep(), doc.CharacteristicImpedance()),
        1.0);
    view_->setPreview({&preview_, 0, kProposalPreviewColor});
}

void BandMatchPage::ShowLimit() {
    if (!view_) return;
    const double limit = BoundSwr();
    if (!shown_ || !std::isfinite(limit) || bands_.empty()) {
        view_->clearBandLimit(this);
        return;
    }
    DocumentView::BandLimit band;
    band.owner = this;
    band.step = StartStep();
    for (const FrequencyBand& b : JoinBands(bands_)) band.spans.push_back({b.lowMHz, b.highMHz});
    view_->setBandLimit(band);
}

void BandMatchPage::KeepLimit() {
    if (!view_ || view_->bandLimit().owner != this) return;
    DocumentView::BandLimit kept = view_->bandLimit();
    kept.owner = view_.data();
    view_->setBandLimit(kept);
}

void BandMatchPage::ShowOnChart(bool shown) {
    shown_ = shown;
    ShowPreview();
    ShowLimit();
}

void BandMatchPage::Remember() const {
    if (!view_ || result_.solutions.empty() || searchedAt_ != view_->generation()) return;
    auto memory = std::make_shared<BandSearchMemory>();
    memory->generation = searchedAt_;
    memory->result = result_;
    memory->bound = bound_;
    memory->bands = bands_;
    memory->low = lowField_->text();
    memory->high = highField_->text();
    memory->parts = partsSpin_->value();
    memory->series = seriesPopup_->currentIndex();
    memory->ladders = ladderCheck_->isChecked();
    memory->lines = lineCheck_->isChecked();
    memory->stubs = stubCheck_->isChecked();
    memory->objective = objectivePopup_->currentIndex();
    const QList<QTableWidgetItem*> selected = table_->selectedItems();
    memory->selectedRow = selected.isEmpty() ? -1 : selected.front()->row();
    view_->setBandSearch(std::move(memory));
}

void BandMatchPage::Recall() {
    const std::shared_ptr<const BandSearchMemory> memory = view_ ? view_->bandSearch() : nullptr;
    if (!memory || memory->generation != view_->generation()) return;
    lowField_->setText(memory->low);
    highField_->setText(memory->high);
    partsSpin_->setValue(memory->parts);
    seriesPopup_->setCurrentIndex(memory->series);
    ladderCheck_->setChecked(memory->ladders);
    lineCheck_->setChecked(memory->lines);
    stubCheck_->setChecked(memory->stubs);
    objectivePopup_->setCurrentIndex(memory->objective);
    bands_ = memory->bands;
    searchedAt_ = memory->generation;
    // The dialog opens on its other page: the preview and the limit go up
    // when this one is shown.
    shown_ = false;
    ShowFound({memory->result, memory->bound});
    if (memory->selectedRow >= 0 && memory->selectedRow < table_->rowCount())
        table_->selectRow(memory->selectedRow);
}

void BandMatchPage::ClearChart() {
    if (!view_) return;
    view_->clearPreview(&preview_);
    view_->clearBandLimit(this);
}
