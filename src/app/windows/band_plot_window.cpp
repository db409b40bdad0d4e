/*
 * Builds a document's band plot window: a quantity popup, log-scale and Bode-Fano limit check
 * boxes, the canvas, a pointer readout and a step summary. The canvas pulls its Steps through a
 * lambda that reads the view at every paint, while Refresh computes what that lambda cannot read
 * directly: the summary text, the limit's gamma and a tolerance spread that still fits the loads.
 * Changes of step, previous-step display, repaint, band limit and spread all lead to Refresh;
 * preview, marker and limit-box changes only repaint. ShowFor keeps one window per owner as its
 * direct child, created on first use.
 */
#include "windows/band_plot_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "band/band_summary.h"
#include "document/document.h"
#include "match/bode_fano.h"
#include "windows/band_plot_canvas.h"
#include "windows/document_view.h"
#include "windows/place_beside.h"

BandPlotWindow::BandPlotWindow(DocumentView& view, QWidget& owner)
    : QWidget(&owner, Qt::Window), view_(view), owner_(owner) {
    setObjectName(QStringLiteral("BandPlotWindow"));

    quantityPopup_ = new QComboBox(this);
    quantityPopup_->setObjectName(QStringLiteral("BandQuantityPopup"));
    // In the order of vantorel::ResponseQuantity.
    quantityPopup_->addItems({QStringLiteral("SWR"), QStringLiteral("Return Loss (dB)"),
                              QStringLiteral("|\u0393|"), QStringLiteral("Transducer Loss (dB)")});
    logCheckBox_ = new QCheckBox(QStringLiteral("Log Scale"), this);
    logCheckBox_->setObjectName(QStringLiteral("BandLogScaleCheckBox"));
    // Shown while a band search of the matching assistant has given a band.
    limitCheckBox_ = new QCheckBox(QStringLiteral("Bode\u2013Fano Limit"), this);
    limitCheckBox_->setObjectName(QStringLiteral("BandLimitCheckBox"));
    limitCheckBox_->setChecked(true);
    limitCheckBox_->setVisible(false);
    // NaN stands for no limit until Refresh fits one.
    limitGamma_ = std::nan("");

    canvas_ = new BandPlotCanvas(
        view.doc(),
        [this] {
            BandPlotCanvas::Steps steps;
            steps.selected = view_.selectedStep();
            steps.previous = view_.displayPrevious();
            const DocumentView::Preview& preview = view_.preview();
            steps.preview = preview.store;
            steps.previewSet = preview.set;
            steps.previewColor = preview.color;
            // An unchecked box leaves limitGamma NaN and the spans empty, the Steps defaults, so
            // nothing of the limit reaches the plot.
            if (limitCheckBox_->isChecked()) {
                steps.limitGamma = limitGamma_;
                steps.limitSpans = view_.bandLimit().spans;
            }
            steps.markers = view_.markers();
            return steps;
        },
        this);
    // The canvas may shrink to half its default size in each direction, no further.
    canvas_->setMinimumSize(canvas_->sizeHint() / 2);

    readout_ = new QLabel(this);
    readout_->setObjectName(QStringLiteral("BandReadoutLabel"));
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("BandSummaryLabel"));
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* settings = new QHBoxLayout;
    settings->addWidget(quantityPopup_);
    settings->addWidget(logCheckBox_);
    settings->addWidget(limitCheckBox_);
    settings->addStretch(1);
    settings->addWidget(readout_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(settings);
    column->addWidget(canvas_, 1);
    column->addWidget(summary_);

    connect(quantityPopup_, &QComboBox::currentIndexChanged, this,
            &BandPlotWindow::QuantityChanged);
    // The box sets the plot directly here; QuantityChanged recomputes logScale from the box again
    // whenever the quantity changes.
    connect(logCheckBox_, &QCheckBox::toggled, this, [this](bool on) {
        canvas_->Plot().logScale = on;
        canvas_->update();
    });
    connect(canvas_, &BandPlotCanvas::ReadoutChanged, readout_, &QLabel::setText);
    connect(canvas_, &BandPlotCanvas::LoadClicked, &view_, &DocumentView::pickLoad);
    canvas_->setToolTip(QStringLiteral("Double-click a load to place a marker there"));
    connect(canvas_, &BandPlotCanvas::LoadDoubleClicked, this, [this](int load) {
        const vantorel::DataSetStore& store = view_.doc().Store();
        // The marker goes at the load's frequency in set 0's list; a load out of range, or a store
        // with no set (HighestSet below 0), places no marker.
        if (store.HighestSet() >= 0 && load >= 0 && static_cast<size_t>(load) < store.PointCount())
            view_.addMarker(store.Freqs(0)[load]);
    });
    connect(&view_, &DocumentView::markersChanged, canvas_, qOverload<>(&QWidget::update));
    // The summary names the selected step and reads the document's
    // summaries and SWR circle; the plot draws the selected and previous
    // steps.
    connect(&view_, &DocumentView::selectedStepChanged, this, &BandPlotWindow::Refresh);
    connect(&view_, &DocumentView::displayPreviousChanged, this, &BandPlotWindow::Refresh);
    connect(&view_, &DocumentView::repaint, this, &BandPlotWindow::Refresh);
    // A proposal of the matching assistant and the limit of its band search.
    connect(&view_, &DocumentView::previewChanged, canvas_, qOverload<>(&QWidget::update));
    connect(&view_, &DocumentView::bandLimitChanged, this, &BandPlotWindow::Refresh);
    connect(&view_, &DocumentView::toleranceSpreadChanged, this, &BandPlotWindow::Refresh);
    connect(limitCheckBox_, &QCheckBox::toggled, canvas_, qOverload<>(&QWidget::update));
    connect(&owner_, &QWidget::windowTitleChanged, this, &BandPlotWindow::FollowTitle);
    FollowTitle();
    // The plot at its default size; adjustSize would hold the window to a
    // part of a small screen.
    resize(sizeHint());
    Refresh();
}

BandPlotWindow* BandPlotWindow::ShowFor(QWidget& owner, DocumentView& view) {
    // Only direct children are searched, so each owner has at most one band plot, reused on later
    // calls.
    auto* plot = owner.findChild<BandPlotWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (plot == nullptr) {
        plot = new BandPlotWindow(view, owner);
        // Placement runs only for a new window; a reused one is refreshed, shown and raised where
        // it already is.
        PlaceNewWindow(*plot, owner);
    }
    plot->Refresh();
    plot->show();
    plot->raise();
    plot->activateWindow();
    return plot;
}

void BandPlotWindow::Refresh() {
    const vantorel::Document& doc = view_.doc();
    const int step = view_.selectedStep();
    const auto& summaries = doc.BandSummaries();
    QString text;
    QString exact;
    // Three cases: no loads at all, a selected step past the summaries (step 3 with 3 summaries,
    // indexes 0 to 2), or the step's summary as label text with its other form, made with true as
    // third argument, as tooltip.
    if (doc.Store().PointCount() == 0) {
        text = QStringLiteral("No loads");
    } else if (step < 0 || step >= static_cast<int>(summaries.size())) {
        text = QStringLiteral("Step %1 has no results").arg(step);
    } else {
        const vantorel::BandSummary& summary = summaries[static_cast<size_t>(step)];
        text = QStringLiteral("Step %1: ").arg(step) +
               QString::fromStdString(vantorel::BandSummaryText(summary, doc.SwrCircle()));
        exact = QString::fromStdString(vantorel::BandSummaryText(summary, doc.SwrCircle(), true));
    }
    summary_->setText(text);
    summary_->setToolTip(exact);
    // The limit follows the loads: it is fitted again after every change.
    limitGamma_ = std::nan("");
    const DocumentView::BandLimit& limit = view_.bandLimit();
    // The limit is fitted only when the view has spans and its step is still a set of the store; a
    // step above HighestSet leaves limitGamma_ NaN.
    if (!limit.spans.empty() && limit.step >= 0 && limit.step <= doc.Store().HighestSet()) {
        std::vector<vantorel::FrequencyBand> bands;
        for (const vantorel::PlotSpan& span : limit.spans)
            bands.push_back({span.lowMHz, span.highMHz});
        const vantorel::BandBound bound = vantorel::ComputeBandBound(
            doc.Store(), limit.step, doc.CharacteristicImpedance(), bands);
        // Only a fit that TrustedFit returns gives a gamma; a null result leaves limitGamma_ NaN.
        if (const vantorel::OneReactanceFit* fit = vantorel::TrustedFit(bound))
            limitGamma_ = fit->boundGamma;
    }
    // The box shows whenever the view holds spans, even when no trusted fit gave a gamma.
    limitCheckBox_->setVisible(!limit.spans.empty());
    // A tolerance analysis' spread, behind its step's curve, while the loads
    // are still the ones it was drawn over.
    const DocumentView::ToleranceSpread& spread = view_.toleranceSpread();
    const size_t n = doc.Store().PointCount();
    // The spread is used only for the selected step and only while its frequencies equal set 0's
    // point for point; with no points or any mismatch all four spread vectors are emptied.
    const bool sameLoads =
        spread.step == step && spread.freqs.size() == n && n > 0 &&
        std::equal(spread.freqs.begin(), spread.freqs.end(), doc.Store().Freqs(0));
    canvas_->Plot().spreadLow = sameLoads ? spread.low : std::vector<double>{};
    canvas_->Plot().spreadHigh = sameLoads ? spread.high : std::vector<double>{};
    canvas_->Plot().spreadLossLowDb = sameLoads ? spread.lossLowDb : std::vector<double>{};
    canvas_->Plot().spreadLossHighDb = sameLoads ? spread.lossHighDb : std::vector<double>{};
    canvas_->update();
}

void BandPlotWindow::FollowTitle() {
    QString title = owner_.windowTitle();
    // Drops Qt's modified-marker placeholder, which would otherwise appear literally in this
    // window's title.
    title.remove(QStringLiteral("[*]"));
    setWindowTitle(QStringLiteral("Band Plot - ") + title);
}

void BandPlotWindow::QuantityChanged() {
    const int index = quantityPopup_->currentIndex();
    canvas_->Plot().quantity = static_cast<vantorel::ResponseQuantity>(index);
    // A logarithmic axis is offered for the SWR only.
    logCheckBox_->setEnabled(index == static_cast<int>(vantorel::ResponseQuantity::Swr));
    // Log scale applies only while the box is enabled, so leaving SWR turns it off on the plot but
    // keeps the box checked for a return to SWR.
    canvas_->Plot().logScale = logCheckBox_->isEnabled() && logCheckBox_->isChecked();
    canvas_->update();
}
