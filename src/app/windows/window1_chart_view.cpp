// The document window's chart reading aids (View menu), the zoom, and the
// second readout line.
#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFont>
#include <QFormLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "chart/marker_readout.h"
#include "chart/pointer_details.h"
#include "chart/q_values.h"
#include "commands/menu_bar.h"
#include "platform/app_settings.h"
#include "platform/modal_services.h"
#include "windows/document_host.h"
#include "windows/points_table_model.h"
#include "windows/points_table_view.h"
#include "windows/smith_chart_class.h"
#include "windows/window1.h"

namespace {

using Aid = AppSettings::Aid;
using vantorel::ModalServices;

struct AidItem {
    const char* itemName;
    Aid aid;
};

constexpr AidItem kAidItems[] = {
    {"ViewOtherGrid", Aid::OtherGrid},
    {"ViewQArcs", Aid::QArcs},
    {"ViewGridValues", Aid::GridValues},
    {"ViewFrequencyLabels", Aid::FrequencyLabels},
    {"ViewLabelEveryPoint", Aid::LabelEveryPoint},
};

}  // namespace

void Window1::BuildChartViewControls() {
    // In the gap between the readout line and the chart; small type, so
    // the designed controls keep their places.
    pointerDetails_ = new QLabel(content_);
    pointerDetails_->setObjectName(QStringLiteral("PointerDetails"));
    QFont font = pointerDetails_->font();
    font.setPixelSize(10);
    pointerDetails_->setFont(font);

    connect(&host_.Settings(), &AppSettings::chartAidsChanged, this, [this] {
        ApplyChartOptions();
        EnableChartViewItems(*menuBar_);
    });
    // A row chosen in the table is ringed on the chart, and its frequency is
    // the one the readout's equivalent is given at.
    connect(pointsListbox_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        ApplyChartOptions();
        FollowReadout();
    });
    connect(pointsListbox_->model(), &QAbstractItemModel::modelReset, this,
            &Window1::ApplyChartOptions);
    ApplyChartOptions();
}

void Window1::AddChartViewMenuHandlers() {
    for (const AidItem& item : kAidItems) {
        const int aid = static_cast<int>(item.aid);
        AddMenuHandler(QString::fromLatin1(item.itemName),
                       [this, aid] { return ToggleChartAid(aid); });
    }
    AddMenuHandler(QStringLiteral("ViewQValues"), [this] { return ViewQValues_Action(); });
    AddMenuHandler(QStringLiteral("ViewShowPath"), [this] { return ViewShowPath_Action(); });
    AddMenuHandler(QStringLiteral("ViewResetZoom"), [this] {
        canvas_->ResetZoom();
        return true;
    });
}

int Window1::SelectedTableRow() const {
    const QModelIndexList rows = pointsListbox_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void Window1::ApplyChartOptions() {
    UpdatePath();
    view_.setReadingAids(host_.Settings().chartAids());
    view_.setMarkedPoint(SelectedTableRow());
}

void Window1::ShowMarkedPoint(int point) {
    if (point == SelectedTableRow()) return;
    if (point < 0 || point >= pointsModel_->rowCount()) {
        pointsListbox_->clearSelection();
        return;
    }
    pointsListbox_->selectRow(point);
    pointsListbox_->scrollTo(pointsModel_->index(point, 0));
}

void Window1::EnableChartViewItems(MenuBar1& bar) {
    const AppSettings& settings = host_.Settings();
    for (const AidItem& item : kAidItems) {
        if (QAction* action = bar.Item(QString::fromLatin1(item.itemName)))
            action->setChecked(settings.isAidOn(item.aid));
    }
    if (QAction* path = bar.Item(QStringLiteral("ViewShowPath"))) path->setChecked(showPath_);
    // The menu bar asks while the window is still being built.
    if (chartTypePopup_ == nullptr) return;
    if (QAction* other = bar.Item(QStringLiteral("ViewOtherGrid"))) {
        other->setText(ShownChartType() == vantorel::ChartType::Admittance
                           ? QStringLiteral("Show Impedance Grid Too")
                           : QStringLiteral("Show Admittance Grid Too"));
    }
}

bool Window1::ToggleChartAid(int aid) {
    AppSettings& settings = host_.Settings();
    const auto which = static_cast<Aid>(aid);
    settings.setAid(which, !settings.isAidOn(which));
    // The check mark follows the setting, not the click alone.
    EnableChartViewItems(*menuBar_);
    return true;
}

bool Window1::ViewShowPath_Action() {
    showPath_ = !showPath_;
    // The path reaches as far as the step shown: from the loads that is
    // nowhere, so it is shown to the end of the chain.
    if (showPath_ && view_.selectedStep() == 0 && document_.ElementCount() > 0)
        UpdatePointsListbox(document_.ElementCount());
    UpdatePath();
    EnableChartViewItems(*menuBar_);
    return true;
}

void Window1::UpdatePath() {
    std::vector<vantorel::PathArc> path;
    const vantorel::DataSetStore& store = document_.StoreAsShown();
    const int count = store.HighestPoint() + 1;
    // At the selected marker's load, else at the selected row's, else at
    // the first marker's, else at the load nearest the middle of the loads'
    // span: the path shows as soon as it is asked for.
    int row = -1;
    if (view_.selectedMarker() >= 0) {
        row = vantorel::NearestLoad(store, view_.markers()[view_.selectedMarker()]);
    } else if (SelectedTableRow() >= 0) {
        row = SelectedTableRow();
    } else if (!view_.markers().empty()) {
        row = vantorel::NearestLoad(store, view_.markers().front());
    } else if (count > 0 && store.HighestSet() >= 0) {
        const auto [low, high] = std::minmax_element(store.Freqs(0), store.Freqs(0) + count);
        row = vantorel::NearestPoint(store.Freqs(0), count, (*low + *high) / 2);
    }
    double fMHz = 0;
    if (showPath_ && row >= 0 && row < count && store.HighestSet() >= 0) {
        fMHz = store.Freqs(0)[row];
        path =
            vantorel::ComputeMatchPath(document_.Chain(), document_.CharacteristicImpedance(), fMHz,
                                       {store.Resistances(0)[row], store.Reactances(0)[row]});
    }
    const bool had = !path_.empty();
    path_ = std::move(path);
    if (had || !path_.empty()) canvas_->SetPath(path_.empty() ? nullptr : &path_, fMHz);
}

bool Window1::ViewQValues_Action() {
    AppSettings& settings = host_.Settings();
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("QValuesDialog"));
    dialog.setWindowTitle(QStringLiteral("Constant-Q Values"));
    auto* field = new QLineEdit(
        QString::fromStdString(vantorel::QValuesText(settings.chartAids().qValues)), &dialog);
    field->setObjectName(QStringLiteral("QValuesField"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    auto* layout = new QFormLayout(&dialog);
    // Says which entry is refused while OK is off.
    auto* problem = new QLabel(&dialog);
    problem->setObjectName(QStringLiteral("QValuesProblem"));
    layout->addRow(QStringLiteral("Q values:"), field);
    layout->addRow(problem);
    layout->addRow(buttons);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // OK only for a list that reads: values above 0, separated by commas.
    auto check = [field, ok, problem] {
        const std::string why = vantorel::QValuesProblem(field->text().toStdString());
        ok->setEnabled(why.empty());
        problem->setText(QString::fromStdString(why));
        problem->setVisible(!why.empty());
    };
    connect(field, &QLineEdit::textChanged, &dialog, check);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    check();
    if (!ModalServices::Instance().ExecDialog(dialog)) return true;
    if (const auto qs = vantorel::ReadQValues(field->text().toStdString())) {
        settings.setQValues(*qs);
        // Values are asked for to be seen.
        settings.setAid(Aid::QArcs, true);
    }
    return true;
}

QString Window1::PointerDetailsText() const {
    if (!canvas_->PointerOnChart()) return QString();
    const vantorel::SmithChart& chart = canvas_->Chart();
    const QPoint p = canvas_->PointerPosition();
    double re = 0, im = 0;
    // The point the line above reads, to the pixel: both lines describe it.
    chart.PointerGamma(p.x(), p.y(), re, im);
    double freq = 0;
    const int row = SelectedTableRow();
    const vantorel::DataSetStore& store = document_.StoreAsShown();
    if (row >= 0 && row <= store.HighestPoint() && store.HighestSet() >= 0)
        freq = store.Freqs(0)[row];
    return QString::fromStdString(vantorel::PointerDetailsText(vantorel::ComputePointerDetails(
        re, im, ShownChartType(), document_.CharacteristicImpedance(), freq)));
}
