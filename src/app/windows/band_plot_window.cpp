#include "windows/band_plot_window.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "band/band_summary.h"
#include "windows/band_plot_canvas.h"
#include "windows/load_ring_overlay.h"
#include "windows/smith_chart_class.h"
#include "windows/window1.h"

namespace {

QTableView* ResultsTable(Window1& window) {
    return window.findChild<QTableView*>(QStringLiteral("PointsListbox"));
}

}  // namespace

BandPlotWindow::BandPlotWindow(Window1& window) : QWidget(&window, Qt::Window), window_(window) {
    setObjectName(QStringLiteral("BandPlotWindow"));

    quantityPopup_ = new QComboBox(this);
    quantityPopup_->setObjectName(QStringLiteral("BandQuantityPopup"));
    // In the order of vantorel::ResponseQuantity.
    quantityPopup_->addItems(
        {QStringLiteral("SWR"), QStringLiteral("Return Loss (dB)"), QStringLiteral("|\u0393|")});
    logCheckBox_ = new QCheckBox(QStringLiteral("Log Scale"), this);
    logCheckBox_->setObjectName(QStringLiteral("BandLogScaleCheckBox"));

    canvas_ = new BandPlotCanvas(
        window.Doc(),
        [&window] {
            const vantorel::SmithChart& chart = window.Canvas()->Chart();
            return BandPlotCanvas::Steps{chart.selectedSet, chart.displayPreviousStep};
        },
        this);
    canvas_->setMinimumSize(canvas_->sizeHint() / 2);

    readout_ = new QLabel(this);
    readout_->setObjectName(QStringLiteral("BandReadoutLabel"));
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("BandSummaryLabel"));
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* settings = new QHBoxLayout;
    settings->addWidget(quantityPopup_);
    settings->addWidget(logCheckBox_);
    settings->addStretch(1);
    settings->addWidget(readout_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(settings);
    column->addWidget(canvas_, 1);
    column->addWidget(summary_);

    connect(quantityPopup_, &QComboBox::currentIndexChanged, this,
            &BandPlotWindow::QuantityChanged);
    connect(logCheckBox_, &QCheckBox::toggled, this, [this](bool on) {
        canvas_->Plot().logScale = on;
        canvas_->update();
    });
    connect(canvas_, &BandPlotCanvas::ReadoutChanged, readout_, &QLabel::setText);
    connect(canvas_, &BandPlotCanvas::LoadClicked, this, &BandPlotWindow::SelectLoad);
    // The window refills its results table after every change of the
    // document, of the selected step and of the display settings: the plot
    // follows that refill. The chart's step is set just after the refill on
    // a click, so the plot reads it a moment later.
    if (QTableView* table = ResultsTable(window)) {
        connect(table->model(), &QAbstractItemModel::modelReset, this,
                &BandPlotWindow::ScheduleRefresh);
    }
    connect(&window, &QWidget::windowTitleChanged, this, &BandPlotWindow::FollowTitle);
    FollowTitle();
    // The plot at its default size; adjustSize would hold the window to a
    // part of a small screen.
    resize(sizeHint());
    Refresh();
}

BandPlotWindow* BandPlotWindow::ShowFor(Window1& window) {
    auto* plot = window.findChild<BandPlotWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (plot == nullptr) plot = new BandPlotWindow(window);
    plot->Refresh();
    plot->show();
    plot->raise();
    plot->activateWindow();
    return plot;
}

void BandPlotWindow::ScheduleRefresh() {
    if (refreshQueued_) return;
    refreshQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        if (refreshQueued_) Refresh();
    });
}

void BandPlotWindow::Refresh() {
    refreshQueued_ = false;
    const vantorel::Document& doc = window_.Doc();
    const int step = window_.Canvas()->Chart().selectedSet;
    const auto& summaries = doc.BandSummaries();
    QString text;
    if (doc.Store().PointCount() == 0) {
        text = QStringLiteral("No loads");
    } else if (step < 0 || step >= static_cast<int>(summaries.size())) {
        text = QStringLiteral("Step %1 has no results").arg(step);
    } else {
        text = QStringLiteral("Step %1: ").arg(step) +
               QString::fromStdString(vantorel::BandSummaryText(
                   summaries[static_cast<size_t>(step)], doc.SwrCircle()));
    }
    summary_->setText(text);
    canvas_->update();
}

void BandPlotWindow::FollowTitle() {
    QString title = window_.windowTitle();
    title.remove(QStringLiteral("[*]"));
    setWindowTitle(QStringLiteral("Band Plot - ") + title);
}

void BandPlotWindow::SelectLoad(int load) {
    QTableView* table = ResultsTable(window_);
    if (table == nullptr || load < 0 || load >= table->model()->rowCount()) return;
    table->selectRow(load);
    table->scrollTo(table->model()->index(load, 0));
    LoadRingOverlay::For(*window_.Canvas(), window_.Doc())->SetLoad(load);
}

void BandPlotWindow::QuantityChanged() {
    const int index = quantityPopup_->currentIndex();
    canvas_->Plot().quantity = static_cast<vantorel::ResponseQuantity>(index);
    // A logarithmic axis is offered for the SWR only.
    logCheckBox_->setEnabled(index == static_cast<int>(vantorel::ResponseQuantity::Swr));
    canvas_->Plot().logScale = logCheckBox_->isEnabled() && logCheckBox_->isChecked();
    canvas_->update();
}

bool Window1::ViewBandPlot_Action() {
    BandPlotWindow::ShowFor(*this);
    return true;
}
