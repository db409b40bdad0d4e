/*
 * Turns a vantorel::Document's callbacks into Qt signals and holds one window's view state. Long
 * evaluations run in slices: each repaint starts a zero-interval timer when work is pending, and
 * each timeout runs one slice until none remains. The callbacks capture this, so the destructor
 * clears them.
 */
#include "windows/document_view.h"

#include "document/document.h"

DocumentView::DocumentView(vantorel::Document& document, QObject* parent)
    : QObject(parent), document_(document) {
    setObjectName(QStringLiteral("DocumentView"));
    document_.onChainChanged = [this] { emit chainChanged(); };
    document_.onResultsChanged = [this] {
        ++generation_;
        emit resultsChanged();
    };
    document_.onRepaint = [this] { emit repaint(); };
    // A change that reaches more than a slice is left pending by the
    // document; the timer computes a slice per turn of the event loop.
    document_.SetEvaluationSlice(kEvaluationSlice);
    // Interval 0 fires once per pass of the event loop, so input and painting run between slices.
    evaluationTimer_.setInterval(0);
    connect(&evaluationTimer_, &QTimer::timeout, this, &DocumentView::continueEvaluation);
    // Every repaint checks for pending work, so any change the document leaves unfinished starts
    // the timer.
    connect(this, &DocumentView::repaint, this, &DocumentView::followEvaluation);
    document_.onMarkersChanged = [this] {
        const int count = static_cast<int>(document_.Markers().size());
        // Removing markers may leave the selection past the end; it drops to the last remaining
        // marker, and with none left count - 1 is -1, which clears it.
        if (selectedMarker_ >= count) setSelectedMarker(count - 1);
        emit markersChanged();
    };
}

DocumentView::~DocumentView() {
    // The lambdas capture this; clearing them keeps the document from calling into a destroyed
    // view.
    document_.onChainChanged = nullptr;
    document_.onResultsChanged = nullptr;
    document_.onRepaint = nullptr;
    document_.onMarkersChanged = nullptr;
}

void DocumentView::followEvaluation() {
    if (document_.EvaluationPending() && !evaluationTimer_.isActive()) evaluationTimer_.start();
}

void DocumentView::continueEvaluation() {
    // A reader may have finished the evaluation since (Store() does).
    const bool more = document_.EvaluationPending() && document_.ContinueEvaluation();
    if (more) {
        // The chart redraws every point to say how far the evaluation is: a
        // few times a second is enough to show it moves.
        if (!progressShown_.isValid() || progressShown_.elapsed() >= kProgressIntervalMs) {
            progressShown_.start();
            emit evaluationProgressed();
        }
        return;
    }
    // Finished: the progress clock is reset for the next evaluation, and results and repaint are
    // signalled once, after the last slice.
    progressShown_.invalidate();
    evaluationTimer_.stop();
    ++generation_;
    emit resultsChanged();
    emit repaint();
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
    // Kept both alone and inside options_, so the chart options carry the mark and setReadingAids
    // can restore it.
    options_.markedPoint = point;
    emit markedPointChanged(point);
    emit chartOptionsChanged();
}

void DocumentView::setReadingAids(const vantorel::ChartOptions& aids) {
    vantorel::ChartOptions options = aids;
    // The aids arrive without the marked point; copying it in first means a reading-aid change
    // never clears the mark, and equal options emit nothing.
    options.markedPoint = markedPoint_;
    if (options == options_) return;
    options_ = options;
    emit chartOptionsChanged();
}

void DocumentView::pickLoad(int load) {
    if (load < 0 || static_cast<size_t>(load) >= document_.StoreAsShown().PointCount()) return;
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
    // Only the store that set the preview can clear it, so a late clear from an earlier source
    // leaves a newer preview standing.
    if (preview_.store == nullptr || preview_.store != store) return;
    preview_ = Preview{};
    emit previewChanged();
}

void DocumentView::setBandLimit(const BandLimit& limit) {
    bandLimit_ = limit;
    emit bandLimitChanged();
}

void DocumentView::setToleranceSpread(ToleranceSpread spread) {
    toleranceSpread_ = std::move(spread);
    emit toleranceSpreadChanged();
}

void DocumentView::clearBandLimit(const void* owner) {
    if (bandLimit_.owner == nullptr || bandLimit_.owner != owner) return;
    bandLimit_ = BandLimit{};
    emit bandLimitChanged();
}

const std::vector<double>& DocumentView::markers() const {
    return document_.Markers();
}

bool DocumentView::setMarkers(const std::vector<double>& fMHz, const std::string& undoName) {
    return document_.SetMarkers(fMHz, undoName);
}

bool DocumentView::addMarker(double fMHz) {
    std::vector<double> next = markers();
    // The whole list is copied and changed so SetMarkers records it under one undo name; at
    // kMaxMarkers the add is refused.
    if (next.size() >= vantorel::kMaxMarkers) return false;
    next.push_back(fMHz);
    if (!document_.SetMarkers(next, "Add Marker")) return false;
    setSelectedMarker(static_cast<int>(next.size()) - 1);
    return true;
}

bool DocumentView::removeMarker(int index) {
    std::vector<double> next = markers();
    if (index < 0 || static_cast<size_t>(index) >= next.size()) return false;
    next.erase(next.begin() + index);
    // The selection moves before the document changes: removing index 1 while marker 2 is selected
    // selects 1, still the same frequency; removing the selected marker clears the selection.
    if (selectedMarker_ == index)
        setSelectedMarker(-1);
    else if (selectedMarker_ > index)
        setSelectedMarker(selectedMarker_ - 1);
    return document_.SetMarkers(next, "Remove Marker");
}

void DocumentView::setSelectedMarker(int index) {
    if (index < 0 || static_cast<size_t>(index) >= markers().size()) index = -1;
    if (index == selectedMarker_) return;
    selectedMarker_ = index;
    emit selectedMarkerChanged(index);
}
