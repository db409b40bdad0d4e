#include "windows/document_view.h"

#include "document/document.h"

DocumentView::DocumentView(vantorel::Document& document, QObject* parent)
    : QObject(parent), document_(document) {
    setObjectName(QStringLiteral("DocumentView"));
    document_.onChainChanged = [this] { emit chainChanged(); };
    document_.onResultsChanged = [this] { emit resultsChanged(); };
    document_.onRepaint = [this] { emit repaint(); };
}

DocumentView::~DocumentView() {
    document_.onChainChanged = nullptr;
    document_.onResultsChanged = nullptr;
    document_.onRepaint = nullptr;
}

void DocumentView::setSelectedStep(int step) {
    if (step == selectedStep_) return;
    selectedStep_ = step;
    emit selectedStepChanged(step);
}

void DocumentView::setChartType(vantorel::ChartType type) {
    if (type == chartType_) return;
    chartType_ = type;
    emit chartTypeChanged(type);
}

void DocumentView::setValueType(vantorel::ValueType type) {
    if (type == valueType_) return;
    valueType_ = type;
    emit valueTypeChanged(type);
}

void DocumentView::setMarkedPoint(int point) {
    if (point < 0) point = -1;
    if (point == markedPoint_) return;
    markedPoint_ = point;
    options_.markedPoint = point;
    emit markedPointChanged(point);
    emit chartOptionsChanged();
}

void DocumentView::setReadingAids(const vantorel::ChartOptions& aids) {
    vantorel::ChartOptions options = aids;
    options.markedPoint = markedPoint_;
    if (options == options_) return;
    options_ = options;
    emit chartOptionsChanged();
}

void DocumentView::pickLoad(int load) {
    if (load < 0 || static_cast<size_t>(load) >= document_.Store().PointCount()) return;
    setMarkedPoint(load);
    emit loadPicked(load);
}

void DocumentView::setDisplayPrevious(bool on) {
    if (on == displayPrevious_) return;
    displayPrevious_ = on;
    emit displayPreviousChanged(on);
}

void DocumentView::setPreview(const Preview& preview) {
    preview_ = preview;
    emit previewChanged();
}

void DocumentView::clearPreview(const vantorel::DataSetStore* store) {
    if (preview_.store == nullptr || preview_.store != store) return;
    preview_ = Preview{};
    emit previewChanged();
}

void DocumentView::setBandLimit(const BandLimit& limit) {
    bandLimit_ = limit;
    emit bandLimitChanged();
}

void DocumentView::clearBandLimit(const void* owner) {
    if (bandLimit_.owner == nullptr || bandLimit_.owner != owner) return;
    bandLimit_ = BandLimit{};
    emit bandLimitChanged();
}

void DocumentView::setMarkers(const std::vector<double>& fMHz) {
    if (fMHz == markers_) return;
    markers_ = fMHz;
    emit markersChanged();
}
