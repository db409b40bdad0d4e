/*
 * Runs the matching assistant for one document. It proposes networks that match the chosen start
 * step at a chosen load frequency, previews the selected network on the chart, and appends it to
 * the chain. The single-frequency page is built here; the band page is a BandMatchPage in a second
 * tab. Any change of step, frequency, families, standard-value series or cable runs Match again
 * and rebuilds the solutions table. Selecting a row evaluates that network over the loads into
 * preview_ and passes it to the view. Appending needs the last step as the start and closes the
 * dialog. done clears the preview and settles the band page however the dialog closes.
 */
#include "windows/match_dialog.h"
#include "windows/match_entry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "calc/cable_list.h"
#include "calc/transformation_type.h"
#include "document/document.h"
#include "text/number_text.h"
#include "windows/band_match_page.h"
#include "windows/document_view.h"
#include "windows/place_beside.h"

namespace {

using namespace vantorel;

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// The view need not end in a null character, so its explicit size is passed.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString FamilyText(const MatchSolution& s) {
    return Text(MatchSolutionName(s));
}

// The elements as results for a person (engineering units), or with
// `exact` as the transformation list shows them; first element (touching
// the start step) first.
QString ElementsText(const Network& elements, bool exact = false) {
    // The elements are joined with "; ", e.g. "C 12 pF; L 1.5 uH", in chain order.
    QStringList rows;
    for (const Element& e : elements)
        rows << Text(exact ? ElementRowText(e) : ElementResultText(e));
    return rows.join(QStringLiteral("; "));
}

// As the results table shows an SWR.
QString SwrText(double swr) {
    // The "###.000" mask gives three decimal places, as in the results table.
    return Text(FormatMask(swr, "###.000"));
}

// With engineering prefixes and four digits; `exact` as the file keeps it.
QString BandText(const MatchSolution& s, bool exact = false) {
    // A solution without a band shows "none" in both forms.
    if (!s.hasBand) return QStringLiteral("none");
    if (exact) {
        return Text(GeneralNumberText(s.bandLowMHz)) + QStringLiteral(" to ") +
               Text(GeneralNumberText(s.bandHighMHz)) + QStringLiteral(" MHz");
    }
    return Text(FrequencyText(s.bandLowMHz)) + QStringLiteral(" to ") +
           Text(FrequencyText(s.bandHighMHz));
}

// These indices follow the header labels set in BuildControls and the cell order in Recompute; all
// three must change together.
enum Column { kFamily, kElements, kSwrAtF0, kWorst, kBest, kBand, kColumnCount };

}  // namespace

bool MatchDialog::Open(QWidget& owner, DocumentView& view) {
    // With no loads there is nothing to match; the function returns true in every case.
    if (!CanOpen(view)) return true;
    // A closed assistant may still wait for its deletion; only an open one
    // is brought back.
    MatchDialog* dialog = nullptr;
    for (MatchDialog* open :
         owner.findChildren<MatchDialog*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Of several visible dialogs, the last one found is reused.
        if (open->isVisible()) dialog = open;
    }
    if (dialog == nullptr) {
        dialog = new MatchDialog(view, &owner);
        // Beside the chart, which shows the preview, rather than over it.
        const QWidget* chart = owner.findChild<QWidget*>(QStringLiteral("Canvas1"));
        const QRect avoid = chart != nullptr
                                ? QRect(chart->mapToGlobal(QPoint(0, 0)), chart->size())
                                : owner.frameGeometry();
        const QScreen* screen =
            owner.screen() != nullptr ? owner.screen() : QGuiApplication::primaryScreen();
        if (screen != nullptr) {
            // The frame is not known before the first show; allow for a
            // usual one.
            const QSize frame = dialog->size() + QSize(16, 40);
            // PlaceBeside puts the window's frame within the screen's available area and beside
            // the rectangle to avoid.
            const QRect placed = PlaceBeside(frame, avoid, screen->availableGeometry());
            dialog->move(placed.topLeft());
        }
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return true;
}

bool MatchDialog::CanOpen(const DocumentView& view) {
    return view.doc().StoreAsShown().PointCount() > 0;
}

MatchDialog::MatchDialog(DocumentView& view, QWidget* owner) : QDialog(owner), view_(&view) {
    setObjectName(QStringLiteral("MatchDialog"));
    setWindowTitle(QStringLiteral("Match"));
    // Modal for the whole application: neither this document nor an open
    // element editor can change the chain the proposals were made for.
    setWindowModality(Qt::ApplicationModal);
    // The dialog deletes itself on close, which is why Open looks for a visible dialog and not
    // just any child.
    setAttribute(Qt::WA_DeleteOnClose);
    // The controls must exist before filling. Both fill steps block their popup's signals, so
    // Recompute runs once, at the end.
    BuildControls();
    FillSteps();
    FillFrequencies();
    Recompute();
    resize(780, 540);
}

MatchDialog::~MatchDialog() {
    // The view is told to stop showing preview_, a member that is about to be destroyed.
    ClearPreview();
}

void MatchDialog::BuildControls() {
    auto* outer = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("MatchPages"));
    outer->addWidget(pages_, 1);
    auto* frequencyPage = new QWidget(pages_);
    frequencyPage->setObjectName(QStringLiteral("FrequencyPage"));
    pages_->addTab(frequencyPage, QStringLiteral("Single Frequency"));
    bandPage_ = new BandMatchPage(*view_, pages_);
    pages_->addTab(bandPage_, QStringLiteral("Band"));

    auto* layout = new QVBoxLayout(frequencyPage);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    stepPopup_ = new QComboBox(this);
    stepPopup_->setObjectName(QStringLiteral("StartStepPopup"));
    form->addRow(QStringLiteral("Start step:"), stepPopup_);

    freqPopup_ = new QComboBox(this);
    freqPopup_->setObjectName(QStringLiteral("DesignFreqPopup"));
    // A popup sized to its longest entry measures every entry: with tens of
    // thousands of loads (or elements) that alone would stall the dialog.
    for (QComboBox* popup : {stepPopup_, freqPopup_}) {
        popup->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        popup->setMinimumContentsLength(16);
    }
    // A frequency may be typed too: the nearest load is taken, and said so.
    freqPopup_->setEditable(true);
    freqPopup_->setInsertPolicy(QComboBox::NoInsert);
    // With no completer and NoInsert, typed text never becomes a new entry and is not completed;
    // ChooseTypedFrequency maps it to the nearest load.
    freqPopup_->setCompleter(nullptr);
    // Filtered so that Return in the field picks a frequency instead of pressing the default
    // Append button.
    freqPopup_->lineEdit()->installEventFilter(this);
    connect(freqPopup_->lineEdit(), &QLineEdit::editingFinished, this,
            &MatchDialog::ChooseTypedFrequency);
    freqNote_ = new QLabel(this);
    freqNote_->setObjectName(QStringLiteral("DesignFreqNote"));
    auto* freqRow = new QHBoxLayout;
    freqRow->addWidget(freqPopup_);
    freqRow->addWidget(freqNote_, 1);
    form->addRow(QStringLiteral("Design frequency (MHz):"), freqRow);

    auto* families = new QHBoxLayout;
    lCheck_ = new QCheckBox(QStringLiteral("L-networks"), this);
    lCheck_->setObjectName(QStringLiteral("FamilyLCheckBox"));
    stubCheck_ = new QCheckBox(QStringLiteral("Single stub"), this);
    stubCheck_->setObjectName(QStringLiteral("FamilyStubCheckBox"));
    qwCheck_ = new QCheckBox(QStringLiteral("Quarter-wave transformer"), this);
    qwCheck_->setObjectName(QStringLiteral("FamilyQwCheckBox"));
    for (QCheckBox* box : {lCheck_, stubCheck_, qwCheck_}) {
        box->setChecked(true);
        families->addWidget(box);
    }
    families->addStretch();
    form->addRow(QStringLiteral("Families:"), families);

    seriesPopup_ = new QComboBox(this);
    seriesPopup_->setObjectName(QStringLiteral("SeriesPopup"));
    seriesPopup_->addItem(QStringLiteral("None"));
    for (ESeries s : kAllESeries) seriesPopup_->addItem(Text(ESeriesName(s)));
    // Index 0 is "None", so series s sits at index 1 + s; E24 is preselected.
    seriesPopup_->setCurrentIndex(1 + static_cast<int>(ESeries::E24));
    form->addRow(QStringLiteral("Standard values:"), seriesPopup_);

    // The lines and stubs in physical metres of a real cable; "Ideal" keeps
    // the free-space lengths.
    cablePopup_ = new QComboBox(this);
    cablePopup_->setObjectName(QStringLiteral("MatchCablePopup"));
    // Index 0 is taken as no cable: Recompute sets a cable only for indices above 0.
    for (const CableType& cable : BuiltInCables()) cablePopup_->addItem(Text(cable.name));
    form->addRow(QStringLiteral("Lines cut from:"), cablePopup_);

    table_ = new QTableWidget(0, kColumnCount, this);
    table_->setObjectName(QStringLiteral("SolutionsTable"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Family"), QStringLiteral("Elements"),
                                       QStringLiteral("SWR at f0"), QStringLiteral("Worst SWR"),
                                       QStringLiteral("Best SWR"), QStringLiteral("Band")});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setSectionResizeMode(kElements, QHeaderView::Stretch);
    layout->addWidget(table_, 1);

    problemsLabel_ = new QLabel(this);
    problemsLabel_->setObjectName(QStringLiteral("ProblemsLabel"));
    problemsLabel_->setWordWrap(true);
    layout->addWidget(problemsLabel_);

    appendNote_ = new QLabel(this);
    appendNote_->setObjectName(QStringLiteral("AppendNoteLabel"));
    appendNote_->setWordWrap(true);
    layout->addWidget(appendNote_);

    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    buttons->addStretch();
    appendButton_ = new QPushButton(QStringLiteral("Append to Chain"), this);
    appendButton_->setObjectName(QStringLiteral("AppendButton"));
    closeButton_ = new QPushButton(QStringLiteral("Close"), this);
    closeButton_->setObjectName(QStringLiteral("CloseButton"));
    // Neither button becomes default by focus, so Return always goes to Append, the one explicit
    // default.
    appendButton_->setAutoDefault(false);
    closeButton_->setAutoDefault(false);
    // Return anywhere but in a field that takes it appends the chosen
    // network.
    appendButton_->setDefault(true);
    buttons->addWidget(appendButton_);
    buttons->addWidget(closeButton_);

    connect(stepPopup_, &QComboBox::currentIndexChanged, this, &MatchDialog::Recompute);
    connect(freqPopup_, &QComboBox::currentIndexChanged, this, &MatchDialog::Recompute);
    connect(seriesPopup_, &QComboBox::currentIndexChanged, this, &MatchDialog::Recompute);
    connect(cablePopup_, &QComboBox::currentIndexChanged, this, &MatchDialog::Recompute);
    for (QCheckBox* box : {lCheck_, stubCheck_, qwCheck_})
        connect(box, &QCheckBox::toggled, this, &MatchDialog::Recompute);
    connect(table_, &QTableWidget::itemSelectionChanged, this, &MatchDialog::SelectionChanged);
    connect(appendButton_, &QPushButton::clicked, this, &MatchDialog::AppendToChain);
    // A tab switch swaps which page's proposal is shown on the chart and how Append is enabled.
    connect(pages_, &QTabWidget::currentChanged, this, &MatchDialog::PageChanged);
    connect(bandPage_, &BandMatchPage::selectionChanged, this, &MatchDialog::UpdateAppendButton);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void MatchDialog::FillSteps() {
    const Document& doc = view_->doc();
    // Blocked so that adding items does not run Recompute before the frequency popup is filled.
    const QSignalBlocker block(stepPopup_);
    stepPopup_->addItem(QStringLiteral("0 Load Impedances"));
    int row = 1;
    for (const Element& e : doc.Chain()) {
        // Row 0 is the loads and element k is row k, so the popup's index is the step number.
        stepPopup_->addItem(QString::number(row++) + QLatin1Char(' ') + Text(ElementRowText(e)));
    }
    // The step the window shows, else the last one.
    const int last = doc.Store().HighestSet();
    const int selected = view_->selectedStep();
    // The view's selected step is used if it lies within 0..last; otherwise, e.g. -1, the last
    // step is used.
    stepPopup_->setCurrentIndex(selected >= 0 && selected <= last ? selected : last);
}

void MatchDialog::FillFrequencies() {
    const DataSetStore& store = view_->doc().Store();
    const size_t n = store.PointCount();
    const double* freqs = store.Freqs(0);
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(n));
    // The texts are built first and added in one call, which keeps tens of thousands of loads
    // quick to list.
    for (size_t i = 0; i < n; ++i) texts << Text(GeneralNumberText(freqs[i]));
    const QSignalBlocker block(freqPopup_);
    freqPopup_->addItems(texts);
    freqPopup_->setCurrentIndex(MiddleDesignPoint(freqs, n));
}

int MatchDialog::StartStep() const {
    return stepPopup_->currentIndex();
}

void MatchDialog::Recompute() {
    // The old preview and selection belong to the previous results, so both are cleared before
    // matching again.
    ClearPreview();
    table_->clearSelection();
    const Document& doc = view_->doc();
    const int last = doc.Store().HighestSet();
    // MatchRequestFor gives the base request; its families and series are then replaced with what
    // the controls show.
    MatchRequest q = MatchRequestFor(doc, StartStep(), freqPopup_->currentIndex());
    q.families.clear();
    if (lCheck_->isChecked()) q.families.push_back(MatchFamily::L);
    if (stubCheck_->isChecked()) q.families.push_back(MatchFamily::Stub);
    if (qwCheck_->isChecked()) q.families.push_back(MatchFamily::QuarterWave);
    q.series.clear();
    if (seriesPopup_->currentIndex() > 0)
        q.series.push_back(static_cast<ESeries>(seriesPopup_->currentIndex() - 1));
    if (const auto cables = BuiltInCables();
        cablePopup_->currentIndex() > 0 &&
        static_cast<size_t>(cablePopup_->currentIndex()) < cables.size())
        q.cable = CableLine(cables[static_cast<size_t>(cablePopup_->currentIndex())]);
    // Match is rerun from the finished request, and its results replace the previous ones.
    result_ = Match(q);

    {
        // Blocked so that filling rows does not run SelectionChanged for a half-built table.
        const QSignalBlocker block(table_);
        table_->setRowCount(static_cast<int>(result_.solutions.size()));
        int row = 0;
        for (const MatchSolution& s : result_.solutions) {
            const QString cells[kColumnCount] = {FamilyText(s),      ElementsText(s.elements),
                                                 SwrText(s.swrAtF0), SwrText(s.worstSwr),
                                                 SwrText(s.bestSwr), BandText(s)};
            for (int column = 0; column < kColumnCount; ++column)
                table_->setItem(row, column, new QTableWidgetItem(cells[column]));
            // Full-precision values rarely fit the column.
            table_->item(row, kElements)->setToolTip(ElementsText(s.elements, true));
            table_->item(row, kSwrAtF0)->setToolTip(Text(GeneralNumberText(s.swrAtF0)));
            table_->item(row, kWorst)->setToolTip(Text(GeneralNumberText(s.worstSwr)));
            table_->item(row, kBest)->setToolTip(Text(GeneralNumberText(s.bestSwr)));
            table_->item(row, kBand)->setToolTip(BandText(s, true));
            ++row;
        }
    }
    // Only the Family column is sized to its content; Elements stretches to take up the rest.
    table_->resizeColumnToContents(kFamily);

    QStringList problems;
    if (!result_.error.empty()) problems << Text(result_.error);
    for (const MatchFamilyProblem& p : result_.problems)
        problems << Text(MatchFamilyTitle(p.family)) + QStringLiteral(": ") + Text(p.reason);
    // The overall error comes first, then one line per family problem, as "Family: reason".
    problemsLabel_->setText(problems.join(QLatin1Char('\n')));
    // Empty notes take no room from the list.
    problemsLabel_->setVisible(!problemsLabel_->text().isEmpty());

    // With three elements and start step 1, the note asks the user to choose step 3.
    appendNote_->setText(
        StartStep() == last
            ? QString()
            : QStringLiteral("Only the last step can be extended: choose step %1 as the start "
                             "to append a network.")
                  .arg(last));
    appendNote_->setVisible(!appendNote_->text().isEmpty());
    UpdateAppendButton();
}

void MatchDialog::SelectionChanged() {
    const QList<QTableWidgetItem*> selected = table_->selectedItems();
    // With rows selected whole, the first selected item's row is the chosen solution.
    const int row = selected.isEmpty() ? -1 : selected.front()->row();
    if (row < 0 || row >= static_cast<int>(result_.solutions.size()) || !view_) {
        ClearPreview();
        UpdateAppendButton();
        return;
    }
    const Document& doc = view_->doc();
    preview_.ClearArrays();
    // The points come normalised; a Z0 of 1 stores them unchanged (x / 1 is x).
    preview_.SetDataArraysForSet(
        0,
        EvaluateNetworkPoints(result_.solutions[static_cast<size_t>(row)].elements, doc.Store(),
                              StartStep(), doc.CharacteristicImpedance()),
        1.0);
    // The view shows set 0 of preview_ in the preview colour until clearPreview is called with the
    // same pointer.
    view_->setPreview({&preview_, 0, kPreviewColor});
    UpdateAppendButton();
}

void MatchDialog::UpdateAppendButton() {
    if (!view_) return;
    const bool onBand = pages_->currentWidget() == bandPage_;
    if (onBand) {
        // On the band page, Append depends only on a band solution being chosen there.
        appendButton_->setEnabled(bandPage_->Selected() != nullptr);
        return;
    }
    const bool chosen = !table_->selectedItems().isEmpty();
    // A network can be appended only from the last step, the same rule AppendToChain checks again.
    appendButton_->setEnabled(chosen && StartStep() == view_->doc().Store().HighestSet());
}

void MatchDialog::PageChanged() {
    // Each page shows its own proposal; the band page also its limit.
    const bool onBand = pages_->currentWidget() == bandPage_;
    // The band page draws its own proposal and limit only while its tab is current.
    bandPage_->ShowOnChart(onBand);
    if (onBand) {
        ClearPreview();
    } else {
        // Back on the single-frequency page, the selected row's preview is drawn again.
        SelectionChanged();
    }
    UpdateAppendButton();
}

bool MatchDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == freqPopup_->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return in the field takes the typed frequency; it does not append.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ChooseTypedFrequency();
            // Returning true consumes the key, so the dialog never sees Return and Append is not
            // pressed.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void MatchDialog::ChooseTypedFrequency() {
    const DataSetStore& store = view_->doc().Store();
    const size_t n = store.PointCount();
    if (n == 0) return;
    const QString typed = freqPopup_->currentText();
    const int current = freqPopup_->currentIndex();
    // Text equal to the current entry's text means nothing new was typed, and the note is left as
    // it is.
    if (current >= 0 && typed == freqPopup_->itemText(current)) return;
    const double f = LenientRead(typed.toStdString());
    const double* freqs = store.Freqs(0);
    size_t nearest = n;
    for (size_t i = 0; i < n; ++i) {
        // Non-finite load frequencies are skipped, so they can never be taken as the nearest.
        if (!std::isfinite(freqs[i])) continue;
        // The strict < keeps the earlier load on a tie: with loads at 10 and 20, a typed 15 takes
        // 10.
        if (nearest == n || std::fabs(freqs[i] - f) < std::fabs(freqs[nearest] - f)) nearest = i;
    }
    // With no finite frequency at all, the popup stays as it was.
    if (nearest == n) return;
    const int index = static_cast<int>(nearest);
    // A new index runs Recompute through currentIndexChanged; the same index only puts the entry's
    // text back in place of what was typed.
    if (index != current) {
        freqPopup_->setCurrentIndex(index);
    } else {
        freqPopup_->setEditText(freqPopup_->itemText(index));
    }
    // The note is empty on an exact hit; typing 14.2 with the nearest load at 14.25 shows "nearest
    // load to 14.2 MHz".
    freqNote_->setText(
        freqs[nearest] == f
            ? QString()
            : QStringLiteral("nearest load to %1 MHz").arg(Text(GeneralNumberText(f))));
}

void MatchDialog::ClearPreview() {
    if (view_) view_->clearPreview(&preview_);
}

void MatchDialog::AppendToChain() {
    if (!appendButton_->isEnabled() || !view_) return;
    if (pages_->currentWidget() == bandPage_) {
        const vantorel::BandSolution* chosen = bandPage_->Selected();
        if (chosen == nullptr) return;
        Document& doc = view_->doc();
        // Copied before the band page is told to keep its limit and hide, so the pointer is not
        // used after those calls.
        const vantorel::BandSolution solution = *chosen;
        bandPage_->KeepLimit();
        bandPage_->ShowOnChart(false);
        // One undo step takes the whole network back.
        doc.AppendElements(solution.elements, BandSolutionName(solution));
        // After appending, the element count is the new last step, so every window moves to the
        // matched result.
        view_->setSelectedStep(doc.ElementCount());
        // accept goes through done, which clears the preview and settles the band page.
        accept();
        return;
    }
    const QList<QTableWidgetItem*> selected = table_->selectedItems();
    if (selected.isEmpty() || !view_) return;
    const auto row = static_cast<size_t>(selected.front()->row());
    if (row >= result_.solutions.size()) return;
    Document& doc = view_->doc();
    // The start must be the last step; the button's enabled state is not relied on alone.
    if (StartStep() != doc.Store().HighestSet()) return;
    ClearPreview();
    const MatchSolution& solution = result_.solutions[row];
    // One undo step takes the whole network back.
    doc.AppendElements(solution.elements, MatchSolutionName(solution));
    // Every window of the document shows the matched step.
    view_->setSelectedStep(doc.ElementCount());
    accept();
}

void MatchDialog::done(int result) {
    // Runs for accept, reject and closing alike. The band page remembers its settings, cancels any
    // pending work and hides, in that order.
    ClearPreview();
    bandPage_->Remember();
    bandPage_->Cancel();
    bandPage_->ShowOnChart(false);
    QDialog::done(result);
}

// These free functions let callers open or test the dialog without including its class.
bool OpenMatchDialog(QWidget& owner, DocumentView& view) {
    return MatchDialog::Open(owner, view);
}

bool CanOpenMatchDialog(const DocumentView& view) {
    return MatchDialog::CanOpen(view);
}
