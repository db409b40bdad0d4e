#include "windows/window1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <cmath>
#include <utility>

#include "calc/transformation_type.h"
#include "chart/pointer_readout.h"
#include "shell/app.h"
#include "shell/menu_bar.h"
#include "text/number_text.h"
#include "windows/chart_printer.h"
#include "windows/match_dialog.h"
#include "windows/points_table_model.h"
#include "windows/points_table_view.h"
#include "windows/smith_chart_class.h"
#include "windows/transformation_list_controller.h"

namespace {

constexpr int kCreationWidth = 800;
constexpr int kCreationHeight = 509;
constexpr int kMinWidth = 750;
constexpr int kMinHeight = 400;
constexpr int kMaxSize = 32000;

QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

Window1::Window1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Window1"));
    setWindowTitle(QStringLiteral("Untitled"));
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);

    menuBar_ = new MenuBar1(this);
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
    ConnectDocument();
    AddMenuHandlers();
    AddLifecycleMenuHandlers();
    AddPrintMenuHandlers();
    content_->installEventFilter(this);

    resize(kCreationWidth, kCreationHeight + menuBar_->sizeHint().height());
    LayoutControls(kCreationWidth, kCreationHeight);

    PointsListbox_Open();
    TransformationsListbox_Open();
    Event_Open();
    menuBar_->UpdateEnabling();
}

Window1::~Window1() {
    // The widgets go after the document's hooks could still reach them.
    document_.onRepaint = nullptr;
    document_.onResultsChanged = nullptr;
    document_.onChainChanged = nullptr;
}

void Window1::closeEvent(QCloseEvent* event) {
    // The close box and quitting pass through the save prompt; a close that
    // "Close" has already confirmed does not ask a second time.
    const bool confirmed = std::exchange(closeConfirmed_, false);
    if (!confirmed && Event_CancelClose(App::Quitting())) {
        event->ignore();
        return;
    }
    Event_Close();
    QMainWindow::closeEvent(event);
}

void Window1::BuildControls() {
    auto name = [](QWidget* w, const char* objectName) {
        w->setObjectName(QString::fromLatin1(objectName));
    };

    canvas_ = new SmithChartClass(document_, content_);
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

    transformationsList_ = new QListWidget(content_);
    name(transformationsList_, "TransformationsListbox");
    transformationsList_->setSelectionMode(QAbstractItemView::SingleSelection);
    transformationsList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(transformationsList_, &QListWidget::clicked, this,
            [this](const QModelIndex& index) { TransformationsListbox_CellClick(index.row()); });
    connect(transformationsList_, &QListWidget::itemSelectionChanged, menuBar_,
            &MenuBar1::UpdateEnabling);
    connect(transformationsList_, &QListWidget::doubleClicked, this, [this] {
        TransformationListController(*this).DoubleClick(TransformationsSelection());
    });
    TransformationListController(*this).InstallDragReorder(transformationsList_);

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
    connect(bevelButton1_, &QPushButton::clicked, this,
            [this] { TransformationListController(*this).Add(); });
    connect(bevelButton2_, &QPushButton::clicked, this,
            [this] { TransformationListController(*this).Delete(TransformationsSelection()); });

    // Controls without anchors keep their creation places.
    staticText1_->setGeometry(336, 13, 444, 20);
    chartTypePopup_->setGeometry(18, 14, 189, 20);
    swrCircleField_->setGeometry(241, 78, 46, 22);
    staticText3_->setGeometry(204, 80, 37, 20);
    resTypePopup_->setGeometry(18, 45, 189, 20);
    staticText4_->setGeometry(18, 79, 76, 20);
    charImpedanceField_->setGeometry(97, 77, 80, 22);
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
}

void Window1::LayoutControls(int width, int height) {
    canvas_->setGeometry(336, 45, width - 356, height - 65);
    pointsListbox_->setGeometry(18, 111, 306, height - 297);
    transformationsList_->setGeometry(18, height - 174, 306, 120);
    bevelButton1_->setGeometry(18, height - 42, 30, 22);
    bevelButton2_->setGeometry(62, height - 42, 30, 22);
    checkBox1_->setGeometry(124, height - 40, 174, 20);
}

bool Window1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == content_ && event->type() == QEvent::Resize) {
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        LayoutControls(size.width(), size.height());
    }
    return QMainWindow::eventFilter(watched, event);
}

void Window1::ConnectDocument() {
    document_.onRepaint = [this] { canvas_->update(); };
    document_.onResultsChanged = [this] { RefillForSelection(); };
    document_.onChainChanged = [this] { UpdateTransformationsListbox(); };
}

void Window1::AddMenuHandlers() {
    AddMenuHandler(QStringLiteral("EditClear"), [this] { return _EditClear_Action(); });
    AddMenuHandler(QStringLiteral("EditClearAllFrequencies"),
                   [this] { return _EditClearAllFrequencies_Action(); });
    AddMenuHandler(QStringLiteral("EditClearAlltransformations"),
                   [this] { return _EditClearAlltransformations_Action(); });
    AddMenuHandler(QStringLiteral("ToolsMatch"), [this] { return MatchDialog::Open(*this); });
}

void Window1::AddPrintMenuHandlers() {
    AddMenuHandler(QStringLiteral("FilePrint"), [this] { return _FilePrint_Action(); });
    AddMenuHandler(QStringLiteral("EditCopyGraph"), [this] { return _EditCopyGraph_Action(); });
}

void Window1::Event_Open() {
    const App* app = App::Instance();
    const double impedance = app != nullptr ? app->prefsDefaultImpedance : 50;
    const double swr = app != nullptr ? app->prefsDefaultSWR : 2;
    const bool previous = app != nullptr && app->prefsDisplayPreviousStep;

    charImpedanceField_->setText(ToQString(vantorel::GeneralNumberText(impedance)));
    swrCircleField_->setText(ToQString(vantorel::GeneralNumberText(swr)));
    {
        // Opening only shows the stored state; it must not write it back.
        const QSignalBlocker block(checkBox1_);
        checkBox1_->setChecked(previous);
    }
    canvas_->Chart().displayPreviousStep = previous;
    document_.SetDirty(false);
}

// --- document operations -------------------------------------------------

void Window1::UpdatePoints(std::vector<double>& freqs, std::vector<double>& resistances,
                           std::vector<double>& reactances) {
    document_.UpdatePoints(freqs, resistances, reactances);
}

void Window1::UpdateAllTransformations() {
    document_.UpdateAllTransformations();
    canvas_->update();
    RefillForSelection();
}

int Window1::UpdateTransformation(int index, int type, double value, double value2) {
    return document_.UpdateTransformation(index, type, value, value2);
}

bool Window1::GetTransformationInfo(int index, int& type, double& value, double& value2) const {
    return document_.GetTransformationInfo(index, type, value, value2);
}

int Window1::UpdateTransformationWithCable(int index, const vantorel::Element& element) {
    return document_.UpdateTransformation(index, element);
}

bool Window1::GetTransformationCable(int index, vantorel::LineProperties& line) const {
    if (index < 0 || index >= document_.ElementCount()) return false;
    line = document_.Chain()[static_cast<size_t>(index)].line;
    return true;
}

void Window1::DeleteTransformation(int row) {
    document_.DeleteTransformation(row);
}

void Window1::SetTestFreq(int index, double freq) {
    document_.SetTestFreq(index, freq);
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
    view.step = vantorel::ResultsStepFor(document_.Store(), step, fellBack);
    view.chartType = chartTypePopup_->currentIndex();
    view.valueType = resTypePopup_->currentIndex();
    view.z0 = document_.CharacteristicImpedance();
    if (fellBack && transformationsList_->count() > 0) transformationsList_->setCurrentRow(0);
    pointsModel_->Refill(view);
}

void Window1::UpdateHeadings() {
    const auto headings = vantorel::ResultsValueHeadings(chartTypePopup_->currentIndex(),
                                                         resTypePopup_->currentIndex());
    pointsModel_->SetHeading(1, ToQString(headings[0]));
    pointsModel_->SetHeading(2, ToQString(headings[1]));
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
    transformationsList_->clear();
    transformationsList_->addItem(QStringLiteral("Load Impedances"));
    for (const vantorel::Element& e : document_.Chain()) {
        transformationsList_->addItem(ToQString(vantorel::ElementRowText(e)));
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
    canvas_->Chart().selectedSet = row;
    canvas_->update();
    return false;
}

// --- chart settings --------------------------------------------------------

void Window1::ChartTypePopup_Change() {
    canvas_->Chart().chartType = chartTypePopup_->currentIndex();
    canvas_->update();
    RefillForSelection();
    UpdateHeadings();
}

void Window1::ResTypePopup_Change() {
    RefillForSelection();
    UpdateHeadings();
}

void Window1::CharImpedanceTextField_TextChange() {
    const double z0 = vantorel::LenientRead(charImpedanceField_->text().toStdString());
    // Text that reads as 0 or not finite (an emptied field, a half-typed
    // value) is left in the field but not applied: the loads are held
    // normalised, and such a Z0 would destroy them. The document counts as
    // changed all the same, as for any edit of the field.
    if (!document_.SetCharacteristicImpedance(z0)) document_.SetDirty(true);
}

void Window1::SWRCircleTextField_TextChange() {
    document_.SetSwrCircle(vantorel::LenientRead(swrCircleField_->text().toStdString()));
}

void Window1::CheckBox1_Action() {
    const bool checked = checkBox1_->isChecked();
    canvas_->Chart().displayPreviousStep = checked;
    if (App* app = App::Instance()) app->prefsDisplayPreviousStep = checked;
    canvas_->update();
    RefillForSelection();
}

// --- menu commands ---------------------------------------------------------

bool Window1::_EditClear_Action() {
    const int row = TransformationsSelection();
    // Like "-": the editors follow, and the deleted element's editor closes.
    if (row > 0) TransformationListController(*this).Delete(row);
    return true;
}

bool Window1::_EditClearAllFrequencies_Action() {
    TransformationListController(*this).ClearAllFrequencies();
    UpdatePointsListbox(0);
    return true;
}

bool Window1::_EditClearAlltransformations_Action() {
    TransformationListController(*this).ClearAllTransformations();
    UpdatePointsListbox(0);
    return true;
}

void Window1::Event_EnableMenuItems(MenuBar1& bar) {
    if (TransformationsSelection() < 1) {
        if (QAction* item = bar.Item(QStringLiteral("EditClear"))) item->setEnabled(false);
    }
    if (!MatchDialog::CanOpen(*this)) {
        if (QAction* item = bar.Item(QStringLiteral("ToolsMatch"))) item->setEnabled(false);
    }
}

// --- printing and the chart picture ---------------------------------------

bool Window1::_FilePrint_Action() {
    chart_printer::PrintDocument(this, *canvas_, document_, *pointsModel_);
    return true;
}

bool Window1::_EditCopyGraph_Action() {
    chart_printer::CopyGraph(*canvas_, document_);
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
        resTypePopup_->currentIndex(), chartTypePopup_->currentIndex()));
}

void Window1::Timer1_Action() {
    staticText1_->setText(ReadoutText());
    bevelButton2_->setEnabled(TransformationsSelection() > 0);
}
