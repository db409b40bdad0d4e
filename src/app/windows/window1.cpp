#include "windows/window1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <cmath>
#include <string_view>
#include <utility>

#include "calc/transformation_type.h"
#include "chart/pointer_readout.h"
#include "commands/command_router.h"
#include "commands/menu_bar.h"
#include "platform/app_settings.h"
#include "platform/modal_services.h"
#include "text/number_text.h"
#include "windows/band_plot_window.h"
#include "windows/band_tooltips.h"
#include "windows/chart_printer.h"
#include "windows/control_layout.h"
#include "windows/document_host.h"
#include "windows/load_ring_overlay.h"
#include "windows/marker_window.h"
#include "windows/match_entry.h"
#include "windows/points_table_model.h"
#include "windows/points_table_view.h"
#include "windows/print_summary.h"
#include "windows/smith_chart_class.h"
#include "windows/tolerance_window.h"
#include "windows/tool_tips.h"

namespace {

constexpr QSize kCreationSize{800, 509};
constexpr int kMinWidth = 750;
// The designed widths of the left pane (the tables) and of the chart.
constexpr int kLeftPaneWidth = 306;
constexpr int kChartWidth = 444;
constexpr int kMinHeight = 400;
constexpr int kMaxSize = 32000;

using A = ControlPlace::Anchor;

// Every control of the content area at the creation size, and the edges it
// follows: the chart grows with the window, the results table with its
// height; the list and the row of buttons under it stay at the bottom.
constexpr ControlPlace kLayout[] = {
    {"Canvas1", {336, 45, 444, 444}, A::Left | A::Top | A::Right | A::Bottom},
    {"StaticText1", {336, 13, 444, 20}, A::LeftTop},
    {"PointerDetails", {336, 33, 444, 12}, A::Left | A::Top | A::Right},
    {"PointsListbox", {18, 111, 306, 212}, A::Left | A::Top | A::Bottom},
    {"TransformationsListbox", {18, 335, 306, 120}, A::Left | A::Bottom},
    {"ChartTypePopup", {18, 14, 189, 20}, A::LeftTop},
    {"SWRCircleTextField", {241, 78, 46, 22}, A::LeftTop},
    {"StaticText3", {204, 80, 37, 20}, A::LeftTop},
    {"ResTypePopup", {18, 45, 189, 20}, A::LeftTop},
    {"StaticText4", {18, 79, 76, 20}, A::LeftTop},
    {"CharImpedanceTextField", {97, 77, 80, 22}, A::LeftTop},
    {"CheckBox1", {124, 469, 174, 20}, A::Left | A::Bottom},
    {"BevelButton1", {18, 467, 30, 22}, A::Left | A::Bottom},
    {"BevelButton2", {62, 467, 30, 22}, A::Left | A::Bottom},
};

quint64 g_frontClock = 0;

QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

Window1::Window1(DocumentHost* host, QWidget* parent)
    : QMainWindow(parent), host_(host != nullptr ? *host : DocumentHost::Standalone()) {
    setObjectName(QStringLiteral("Window1"));
    // "[*]" is where Qt shows the changed mark while the document has
    // unsaved changes; unchanged, the title reads as designed.
    setWindowTitle(QStringLiteral("Untitled[*]"));
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);

    menuBar_ = new MenuBar1(this, host_.Commands());
    setMenuBar(menuBar_);

    // The controls sit at fixed places in the content area, which is the
    // document window proper; the menu bar is added above it.
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("Window1Content"));
    content_->setMinimumSize(kMinWidth, kMinHeight);
    content_->setMaximumSize(kMaxSize, kMaxSize);
    setCentralWidget(content_);

    BuildControls();
    ConnectControls();
    tool_tips::Apply(*this);
    InstallKeyboardAccess();
    ConnectDocument();
    AddMenuHandlers();
    AddFileMenuHandlers();
    AddLoadExchangeMenuHandlers();
    AddTwoPortMenuHandlers();
    setAcceptDrops(true);
    content_->installEventFilter(this);

    resize(kCreationSize.width(), kCreationSize.height() + menuBar_->sizeHint().height());
    designedSize_ = size();
    LayoutControls(kCreationSize);

    PointsListbox_Open();
    TransformationsListbox_Open();
    Event_Open();
    menuBar_->UpdateEnabling();
}

Window1::~Window1() {
    // The fields lose the focus while the widgets are taken apart; what they
    // would report then reaches a window that is already gone.
    for (QLineEdit* field : {charImpedanceField_, swrCircleField_}) field->disconnect(this);
}

void Window1::closeEvent(QCloseEvent* event) {
    // The close box and quitting pass through the save prompt; a close that
    // "Close" has already confirmed does not ask a second time.
    const bool confirmed = std::exchange(closeConfirmed_, false);
    if (!confirmed && Event_CancelClose(host_.Quitting())) {
        event->ignore();
        return;
    }
    Event_Close();
    if (remembersSize_) {
        // A window made larger is remembered for the next one; one at (or
        // below) its designed size lets the next open at the designed size.
        const QSize now = isMaximized() || isFullScreen() ? normalGeometry().size() : size();
        const bool larger =
            now.width() > designedSize_.width() || now.height() > designedSize_.height();
        host_.Settings().setDocumentWindowSize(larger ? now.expandedTo(designedSize_) : QSize());
    }
    QMainWindow::closeEvent(event);
}

void Window1::RememberSize() {
    remembersSize_ = true;
    const QSize remembered = host_.Settings().documentWindowSize();
    if (remembered.isValid()) resize(remembered.expandedTo(designedSize_));
}

void Window1::BuildControls() {
    auto name = [](QWidget* w, const char* objectName) {
        w->setObjectName(QString::fromLatin1(objectName));
    };

    canvas_ = new SmithChartClass(view_, content_);
    name(canvas_, "Canvas1");

    staticText1_ = new QLabel(QStringLiteral("Untitled"), content_);
    name(staticText1_, "StaticText1");

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(100);
    connect(timer1_, &QTimer::timeout, this, &Window1::Timer1_Action);
    timer1_->start();

    pointsListbox_ = new PointsTableView(content_);
    name(pointsListbox_, "PointsListbox");
    pointsModel_ = new PointsTableModel(document_, pointsListbox_);
    pointsListbox_->setModel(pointsModel_);
    connect(pointsListbox_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { PointsListbox_SortColumn(column); });
    // A double click on a row places a marker at its load.
    connect(pointsListbox_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { AddMarkerAtRow(index.row()); });

    transformationsList_ = new TransformationsListWidget(content_);
    name(transformationsList_, "TransformationsListbox");
    transformationsList_->setSelectionMode(QAbstractItemView::SingleSelection);
    transformationsList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(transformationsList_, &QListWidget::clicked, this,
            [this](const QModelIndex& index) { TransformationsListbox_CellClick(index.row()); });
    connect(transformationsList_, &QListWidget::itemSelectionChanged, menuBar_,
            &MenuBar1::UpdateEnabling);
    connect(transformationsList_, &QListWidget::itemSelectionChanged, this,
            &Window1::UpdateDeleteButton);
    connect(transformationsList_, &QListWidget::doubleClicked, this,
            [this] { ListController().DoubleClick(TransformationsSelection()); });
    TransformationListController::InstallDragReorder(transformationsList_, [this](int position) {
        ListController().DropSelectedRowOn(*transformationsList_, position);
    });
    InstallBandTooltips(transformationsList_, document_);

    chartTypePopup_ = new QComboBox(content_);
    name(chartTypePopup_, "ChartTypePopup");
    chartTypePopup_->addItems({QStringLiteral("Impedance"), QStringLiteral("Admittance")});
    chartTypePopup_->setCurrentIndex(0);

    swrCircleField_ = new QLineEdit(content_);
    name(swrCircleField_, "SWRCircleTextField");

    staticText3_ = new QLabel(QStringLiteral("SWR:"), content_);
    name(staticText3_, "StaticText3");

    resTypePopup_ = new QComboBox(content_);
    name(resTypePopup_, "ResTypePopup");
    resTypePopup_->addItems({QStringLiteral("Absolute"), QStringLiteral("Normalized")});
    resTypePopup_->setCurrentIndex(0);

    staticText4_ = new QLabel(QStringLiteral("Impedance:"), content_);
    name(staticText4_, "StaticText4");

    charImpedanceField_ = new QLineEdit(content_);
    name(charImpedanceField_, "CharImpedanceTextField");

    checkBox1_ = new QCheckBox(QStringLiteral("Display Previous Step"), content_);
    name(checkBox1_, "CheckBox1");

    bevelButton1_ = new QPushButton(QStringLiteral("+"), content_);
    name(bevelButton1_, "BevelButton1");
    bevelButton2_ = new QPushButton(QStringLiteral("-"), content_);
    name(bevelButton2_, "BevelButton2");
    for (QPushButton* button : {bevelButton1_, bevelButton2_}) {
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::TabFocus);
    }
    bevelButton2_->setEnabled(false);
    connect(bevelButton1_, &QPushButton::clicked, this, [this] { ListController().Add(); });
    connect(bevelButton2_, &QPushButton::clicked, this,
            [this] { ListController().Delete(TransformationsSelection()); });
    connect(canvas_, &SmithChartClass::PointerChanged, this, &Window1::UpdateReadout);
    BuildChartViewControls();
}

void Window1::ConnectControls() {
    // Connected only once every control exists: filling the popups already
    // reports a selection.
    connect(chartTypePopup_, &QComboBox::currentIndexChanged, this,
            &Window1::ChartTypePopup_Change);
    connect(swrCircleField_, &QLineEdit::textChanged, this,
            &Window1::SWRCircleTextField_TextChange);
    connect(resTypePopup_, &QComboBox::currentIndexChanged, this, &Window1::ResTypePopup_Change);
    connect(charImpedanceField_, &QLineEdit::textChanged, this,
            &Window1::CharImpedanceTextField_TextChange);
    connect(checkBox1_, &QCheckBox::toggled, this, &Window1::CheckBox1_Action);
    // Typing a value is one undo step; leaving the field ends it.
    for (QLineEdit* field : {charImpedanceField_, swrCircleField_}) {
        connect(field, &QLineEdit::editingFinished, this, [this, field] {
            document_.EndBurst();
            RefuseBadSetting(field);
        });
        CommandRouter::PassDocumentUndo(field);
    }
}

void Window1::LayoutControls(QSize size) {
    ApplyLayout(*content_, kLayout, kCreationSize, size);
    // Width beyond the creation size is shared by the panes as the design
    // shares its own (306 to the tables, 444 to the chart), so the results
    // table grows with the window too; at the creation size and below, the
    // designed places stand.
    const int extra = size.width() - kCreationSize.width();
    if (extra <= 0) return;
    const int left = extra * kLeftPaneWidth / (kLeftPaneWidth + kChartWidth);
    const auto child = [this](const char* name) {
        return content_->findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    };
    for (const char* name : {"PointsListbox", "TransformationsListbox"}) {
        if (QWidget* w = child(name)) w->resize(w->width() + left, w->height());
    }
    for (const char* name : {"Canvas1", "PointerDetails", "StaticText1"}) {
        QWidget* w = child(name);
        if (w == nullptr) continue;
        // The readout keeps its designed width; the others end where they did.
        const bool stretches = std::string_view(name) != "StaticText1";
        w->setGeometry(w->x() + left, w->y(), w->width() - (stretches ? left : 0), w->height());
    }
}

bool Window1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == content_ && event->type() == QEvent::Resize) {
        LayoutControls(static_cast<QResizeEvent*>(event)->size());
    }
    return QMainWindow::eventFilter(watched, event);
}

void Window1::ConnectDocument() {
    // The chart follows the view state by itself.
    connect(&view_, &DocumentView::repaint, this, &Window1::ShowModified);
    connect(&view_, &DocumentView::resultsChanged, this, &Window1::RefillForSelection);
    // The path follows the chain, its values and the loads.
    connect(&view_, &DocumentView::resultsChanged, this, &Window1::UpdatePath);
    connect(&view_, &DocumentView::chainChanged, this, [this] {
        UpdateTransformationsListbox();
        UpdateDeleteButton();
    });
    connect(&view_, &DocumentView::selectedStepChanged, this, &Window1::FollowSelectedStep);
    connect(&view_, &DocumentView::markedPointChanged, this, &Window1::ShowMarkedPoint);
    // Show Path draws at the selected marker when there is one.
    connect(&view_, &DocumentView::markersChanged, this, &Window1::UpdatePath);
    connect(&view_, &DocumentView::selectedMarkerChanged, this, &Window1::UpdatePath);
    // A load picked in another window (the band plot) is ringed on the chart.
    connect(&view_, &DocumentView::loadPicked, this,
            [this](int load) { LoadRingOverlay::For(*canvas_, document_)->SetLoad(load); });
}

void Window1::AddMenuHandlers() {
    AddMenuHandler(QStringLiteral("EditUndo"), [this] { return UndoChange(false); });
    AddMenuHandler(QStringLiteral("EditRedo"), [this] { return UndoChange(true); });
    AddMenuHandler(QStringLiteral("EditClear"), [this] { return EditClear_Action(); });
    AddMenuHandler(QStringLiteral("EditClearAllFrequencies"),
                   [this] { return EditClearAllFrequencies_Action(); });
    AddMenuHandler(QStringLiteral("EditClearAlltransformations"),
                   [this] { return EditClearAlltransformations_Action(); });
    AddMenuHandler(QStringLiteral("ViewBandPlot"), [this] { return ViewBandPlot_Action(); });
    AddMenuHandler(QStringLiteral("ToolsMatch"), [this] { return OpenMatchDialog(*this, view_); });
    AddMenuHandler(QStringLiteral("ToolsTolerance"), [this] {
        ToleranceWindow::ShowFor(*this, view_);
        return true;
    });
    AddMenuHandler(QStringLiteral("ViewMarkers"), [this] {
        MarkerWindow::ShowFor(*this, view_);
        return true;
    });
    AddMenuHandler(QStringLiteral("ToolsAddMarker"),
                   [this] { return AddMarkerAtRow(SelectedTableRow()); });
    AddMenuHandler(QStringLiteral("FilePrint"), [this] { return FilePrint_Action(); });
    AddMenuHandler(QStringLiteral("FilePrintSummary"),
                   [this] { return FilePrintSummary_Action(); });
    AddMenuHandler(QStringLiteral("EditCopyGraph"), [this] { return EditCopyGraph_Action(); });
    AddChartViewMenuHandlers();
}

TransformationListController Window1::ListController() {
    return TransformationListController(document_, *this, editors_);
}

const CommandRouter& Window1::Commands() const {
    return host_.Commands();
}

AppSettings& Window1::Settings() {
    return host_.Settings();
}

void Window1::TrackEditor(QWidget* editor) {
    editors_.Track(editor);
}

void Window1::Event_Open() {
    const double impedance = host_.DefaultImpedance();
    const double swr = host_.DefaultSwr();
    const bool previous = host_.DisplayPreviousStep();

    charImpedanceField_->setText(ToQString(vantorel::GeneralNumberText(impedance)));
    swrCircleField_->setText(ToQString(vantorel::GeneralNumberText(swr)));
    {
        // Opening only shows the stored state; it must not write it back.
        const QSignalBlocker block(checkBox1_);
        checkBox1_->setChecked(previous);
    }
    view_.setDisplayPrevious(previous);
    // The fields' defaults are where the document starts, not a change.
    document_.ForgetHistory();
    document_.SetDirty(false);
    ShowModified();
}

// --- document operations -------------------------------------------------

void Window1::UpdatePoints(std::vector<double>& freqs, std::vector<double>& resistances,
                           std::vector<double>& reactances) {
    document_.UpdatePoints(freqs, resistances, reactances);
    ShowModified();
}

void Window1::UpdateAllTransformations() {
    document_.UpdateAllTransformations();
    // The document calls no hook for a plain re-evaluation; the chart and
    // the band plot redraw as after any change.
    emit view_.repaint();
    RefillForSelection();
}

int Window1::UpdateTransformation(int index, int type, double value, double value2) {
    const int updated = document_.UpdateTransformation(index, type, value, value2);
    ShowModified();
    return updated;
}

int Window1::TuneTransformation(int index, const vantorel::Element& element) {
    const int tuned = document_.TuneTransformation(index, element);
    ShowModified();
    return tuned;
}

bool Window1::UndoChange(bool redo) {
    const int shown = TransformationsSelection();
    const int countBefore = document_.ElementCount();
    const std::optional<vantorel::ChainEffect> effect = redo ? document_.Redo() : document_.Undo();
    if (!effect) return false;
    // The step shown stays: the end of the chain if that was shown (an
    // appended network undone and redone shows its end again), else the
    // same step as far as the chain still reaches. The refill after a
    // shorter chain would otherwise fall back to the loads.
    const int count = document_.ElementCount();
    if (shown >= 0) UpdatePointsListbox(shown == countBefore ? count : std::min(shown, count));
    ListController().Follow(*effect);
    ShowSettingFields();
    ShowModified();
    menuBar_->UpdateEnabling();
    return true;
}

std::string Window1::ChangeName(bool redo) const {
    return redo ? document_.RedoName() : document_.UndoName();
}

void Window1::ShowSettingFields() {
    // Only a field whose value differs is rewritten, and without its change
    // handler: what the user typed ("75.0") stays while it still holds.
    auto show = [](QLineEdit* field, double value) {
        const double shown = vantorel::LenientRead(field->text().toStdString());
        if (shown == value || (std::isnan(shown) && std::isnan(value))) return;
        const QSignalBlocker block(field);
        field->setText(ToQString(vantorel::GeneralNumberText(value)));
    };
    show(charImpedanceField_, document_.CharacteristicImpedance());
    show(swrCircleField_, document_.SwrCircle());
}

bool Window1::GetTransformationInfo(int index, int& type, double& value, double& value2) const {
    return document_.GetTransformationInfo(index, type, value, value2);
}

int Window1::UpdateTransformation(int index, const vantorel::Element& element) {
    const int updated = document_.UpdateTransformation(index, element);
    ShowModified();
    return updated;
}

bool Window1::GetTransformationInfo(int index, vantorel::Element& element) const {
    if (index < 0 || index >= document_.ElementCount()) return false;
    element = document_.Chain()[static_cast<size_t>(index)];
    return true;
}

void Window1::DeleteTransformation(int row) {
    document_.DeleteTransformation(row);
}

void Window1::SetTestFreq(int index, double freq) {
    document_.SetTestFreq(index, freq);
    ShowModified();
}

// --- results table -------------------------------------------------------

void Window1::PointsListbox_Open() {
    const auto headings = vantorel::ResultsOpenHeadings();
    for (int column = 0; column < vantorel::kResultsColumnCount; ++column) {
        pointsModel_->SetHeading(column, ToQString(headings[static_cast<size_t>(column)]));
    }
    pointsListbox_->FitColumns();
}

bool Window1::PointsListbox_SortColumn(int /*column*/) {
    // The rows stay in frequency order whatever heading is clicked.
    return true;
}

void Window1::UpdatePointsListbox(int step) {
    bool fellBack = false;
    vantorel::ResultsView view;
    view.step = vantorel::ResultsStepFor(document_.StoreAsShown(), step, fellBack);
    view.chartType = ShownChartType();
    view.valueType = ShownValueType();
    view.z0 = document_.CharacteristicImpedance();
    // One step everywhere: the list's selection, the table and the view
    // state's step (the chart's red one, the band plot's) are the same; a
    // step the store does not hold moves them all to the loads.
    if (view.step < transformationsList_->count() && TransformationsSelection() != view.step) {
        transformationsList_->setCurrentRow(view.step);
    }
    pointsModel_->Refill(view);
    // New numbers may be wider than the columns.
    pointsListbox_->FitColumns();
    view_.setSelectedStep(view.step);
}

void Window1::FollowSelectedStep(int step) {
    // A step chosen in another window of the document (the match dialog's
    // appended network); the window's own choices have already refilled.
    if (step != pointsModel_->View().step) UpdatePointsListbox(step);
}

void Window1::UpdateHeadings() {
    const auto headings = vantorel::ResultsValueHeadings(ShownChartType(), ShownValueType());
    pointsModel_->SetHeading(1, ToQString(headings[0]));
    pointsModel_->SetHeading(2, ToQString(headings[1]));
    // Wrapped headings size their columns: the new words may be longer.
    if (pointsListbox_->WrapsHeadings()) pointsListbox_->FitColumns();
}

void Window1::ClearPointsListbox() {
    pointsModel_->Clear();
}

void Window1::RefillForSelection() {
    UpdatePointsListbox(TransformationsSelection());
}

// --- transformation list -------------------------------------------------

void Window1::TransformationsListbox_Open() {
    transformationsList_->clear();
    transformationsList_->addItem(QStringLiteral("Load impedances"));
}

void Window1::UpdateTransformationsListbox() {
    // Rebuilding the rows clears the selection. A change that keeps every
    // element (an Apply, a new element) keeps the selected row by position;
    // after a delete or Clear All the refill that follows falls back to the
    // loads.
    const std::vector<vantorel::Element>& chain = document_.Chain();
    // The same number of rows (a tuning step, an edit, undo of one): only
    // the rows whose element changed get their text again, so a step on a
    // chain of thousands of elements does not write thousands of rows.
    if (!chain.empty() && listedChain_.size() == chain.size() &&
        transformationsList_->count() == static_cast<int>(chain.size()) + 1) {
        for (size_t i = 0; i < chain.size(); ++i) {
            if (chain[i] == listedChain_[i]) continue;
            transformationsList_->item(static_cast<int>(i) + 1)
                ->setText(ToQString(vantorel::ElementRowText(chain[i])));
        }
        listedChain_ = chain;
        return;
    }
    const int selected = TransformationsSelection();
    const int rowsBefore = transformationsList_->count();
    transformationsList_->clear();
    transformationsList_->addItem(QStringLiteral("Load Impedances"));
    for (const vantorel::Element& e : chain) {
        transformationsList_->addItem(ToQString(vantorel::ElementRowText(e)));
    }
    listedChain_ = chain;
    if (selected >= 0 && transformationsList_->count() >= rowsBefore) {
        transformationsList_->setCurrentRow(selected);
    }
}

int Window1::TransformationsSelection() const {
    // The menu bar asks while the window is still being built.
    if (transformationsList_ == nullptr) return -1;
    const QModelIndexList selected = transformationsList_->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.front().row();
}

bool Window1::TransformationsListbox_CellClick(int row) {
    UpdatePointsListbox(row);
    return false;
}

// --- chart settings --------------------------------------------------------

vantorel::ChartType Window1::ShownChartType() const {
    return view_.chartType();
}

vantorel::ValueType Window1::ShownValueType() const {
    return view_.valueType();
}

void Window1::ChartTypePopup_Change() {
    view_.setChartType(static_cast<vantorel::ChartType>(chartTypePopup_->currentIndex()));
    EnableChartViewItems(*menuBar_);
    RefillForSelection();
    UpdateHeadings();
    FollowReadout();
}

void Window1::ResTypePopup_Change() {
    view_.setValueType(static_cast<vantorel::ValueType>(resTypePopup_->currentIndex()));
    RefillForSelection();
    UpdateHeadings();
    FollowReadout();
}

void Window1::CharImpedanceTextField_TextChange() {
    const double z0 = vantorel::LenientRead(charImpedanceField_->text().toStdString());
    // Text that reads as 0 or less or not finite (an emptied field, a
    // half-typed value) is left in the field but not applied: the loads are
    // held normalised, and such a Z0 would destroy them; leaving the field
    // then restores the Z0 in force. The document counts as changed all the
    // same, as for any edit of the field.
    if (!(z0 > 0) || !document_.SetCharacteristicImpedance(z0)) document_.SetDirty(true);
    ShowModified();
    FollowReadout();
}

namespace {

// The SWR circles a document takes: a ratio of at least 1, as Preferences
// asks of the default.
bool UsableSwrCircle(double swr) {
    return swr >= 1 && std::isfinite(swr);
}

}  // namespace

void Window1::SWRCircleTextField_TextChange() {
    // Text on the way to a value ("", "1.") or a value below 1 is not
    // applied: the circle in force stays until the field is left, and then
    // the field shows it again.
    const double swr = vantorel::LenientRead(swrCircleField_->text().toStdString());
    if (UsableSwrCircle(swr)) document_.SetSwrCircle(swr);
}

void Window1::RefuseBadSetting(QLineEdit* field) {
    // Only what the user typed is checked, once: a value the program put in
    // (a file read, an undo) is the document's own.
    if (!field->isModified()) return;
    field->setModified(false);
    const double typed = vantorel::LenientRead(field->text().toStdString());
    QString message;
    if (field == swrCircleField_) {
        if (!UsableSwrCircle(typed)) message = QStringLiteral("The SWR circle must be at least 1");
    } else if (!(typed > 0) || !std::isfinite(typed)) {
        message = QStringLiteral("The characteristic impedance must be larger than zero");
    } else if (typed != document_.CharacteristicImpedance()) {
        message = QStringLiteral(
                      "The characteristic impedance must be larger than zero, and one the loads "
                      "keep their values against: %1 ohms is not")
                      .arg(field->text().trimmed());
    }
    if (message.isEmpty()) return;
    vantorel::ModalServices::Instance().ShowMessage(this, message);
    ShowSettingFields();
}

void Window1::CheckBox1_Action() {
    const bool checked = checkBox1_->isChecked();
    view_.setDisplayPrevious(checked);
    host_.SetDisplayPreviousStep(checked);
    RefillForSelection();
}

// --- menu commands ---------------------------------------------------------

bool Window1::EditClear_Action() {
    const int row = TransformationsSelection();
    // Like "-": the editors follow, and the deleted element's editor closes.
    if (row > 0) ListController().Delete(row);
    return true;
}

bool Window1::EditClearAllFrequencies_Action() {
    ListController().ClearAllFrequencies();
    UpdatePointsListbox(0);
    return true;
}

bool Window1::EditClearAlltransformations_Action() {
    ListController().ClearAllTransformations();
    UpdatePointsListbox(0);
    return true;
}

void Window1::Event_EnableMenuItems(MenuBar1& bar) {
    bar.ShowUndoRedo(document_.UndoName(), document_.RedoName());
    if (TransformationsSelection() < 1) {
        if (QAction* item = bar.Item(QStringLiteral("EditClear"))) item->setEnabled(false);
    }
    if (!CanOpenMatchDialog(view_)) {
        if (QAction* item = bar.Item(QStringLiteral("ToolsMatch"))) item->setEnabled(false);
    }
    // The menu bar asks while the window is still being built.
    if (pointsListbox_ == nullptr || SelectedTableRow() < 0 ||
        view_.markers().size() >= vantorel::kMaxMarkers) {
        if (QAction* item = bar.Item(QStringLiteral("ToolsAddMarker"))) item->setEnabled(false);
    }
    if (document_.StoreAsShown().PointCount() == 0) {
        if (QAction* item = bar.Item(QStringLiteral("ToolsRemoveFixture"))) item->setEnabled(false);
    }
    EnableChartViewItems(bar);
}

// --- printing and the chart picture ---------------------------------------

bool Window1::FilePrint_Action() {
    chart_printer::PrintDocument(
        this, *host_.PrinterSetupForPrint(this), *canvas_, document_, *pointsModel_,
        chart_printer::PrintedTableStyle(ShownChartType(), ShownValueType()), DocumentName());
    return true;
}

bool Window1::FilePrintSummary_Action() {
    print_summary::Print(this, *host_.PrinterSetupForPrint(this), canvas_->Chart().Settings(),
                         document_, DocumentName());
    return true;
}

QString Window1::DocumentName() const {
    return ourDataFile_.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(ourDataFile_).fileName();
}

bool Window1::EditCopyGraph_Action() {
    chart_printer::CopyGraph(*canvas_);
    return true;
}

bool Window1::AddMarkerAtRow(int row) {
    const vantorel::DataSetStore& store = document_.Store();
    if (store.HighestSet() < 0 || row < 0 || static_cast<size_t>(row) >= store.PointCount())
        return true;
    // The row's load: the table lists the loads in their own order at every
    // step, so row and load are the same index.
    view_.addMarker(store.Freqs(0)[row]);
    return true;
}

bool Window1::ViewBandPlot_Action() {
    BandPlotWindow::ShowFor(*this, view_);
    return true;
}

// --- pointer readout -------------------------------------------------------

QString Window1::ReadoutText() const {
    // Away from the chart the pointer values (-1, or 0 before the first
    // visit) describe no point, so nothing is shown rather than a value that
    // looks measured.
    if (!canvas_->PointerOnChart()) return QString();
    return ToQString(vantorel::PointerReadoutText(
        canvas_->mouseResistance(), canvas_->mouseReactance(), document_.CharacteristicImpedance(),
        ShownValueType(), ShownChartType()));
}

void Window1::Timer1_Action() {
    UpdateReadout();
    UpdateDeleteButton();
}

void Window1::UpdateReadout() {
    staticText1_->setText(ReadoutText());
    pointerDetails_->setText(PointerDetailsText());
}

void Window1::FollowReadout() {
    // The settings change the text only of a reading that is shown; the
    // window's first caption stays until the pointer or the tick replaces it.
    if (canvas_->PointerOnChart()) UpdateReadout();
}

void Window1::UpdateDeleteButton() {
    bevelButton2_->setEnabled(TransformationsSelection() > 0);
}

void Window1::ShowModified() {
    setWindowModified(document_.IsDirty());
}
// --- front window -----------------------------------------------------------

void Window1::NoteInFront() {
    frontOrder_ = ++g_frontClock;
}

void Window1::BringToFront() {
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
    NoteInFront();
}

void Window1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) NoteInFront();
    QMainWindow::changeEvent(event);
}
