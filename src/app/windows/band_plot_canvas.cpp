/*
 * Paints the core response plot through a QPainter adapter and turns pointer moves, clicks and
 * double clicks into a marked point, a readout and load signals. Each paint copies the caller's
 * current Steps from the steps_ callback into plot_ before drawing, so the selection, preview,
 * limit and markers are never kept here between paints. All pointer handling goes through
 * SetPointer, which repaints only when the marked point changes and emits ReadoutChanged only when
 * the text changes.
 */
#include "windows/band_plot_canvas.h"

#include <QMouseEvent>
#include <QPainter>

#include "document/document.h"
#include "document/response_source.h"
#include "qpainter_adapter.h"

BandPlotCanvas::BandPlotCanvas(const vantorel::Document& document, std::function<Steps()> steps,
                               QWidget* parent)
    : QWidget(parent), document_(document), steps_(std::move(steps)) {
    setObjectName(QStringLiteral("BandPlotCanvas"));
    setMouseTracking(true);
    // Opaque paint events tell Qt that paintEvent covers the whole widget, so Qt skips clearing
    // the background before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
}

QSize BandPlotCanvas::sizeHint() const {
    return {static_cast<int>(vantorel::ResponsePlot::kDefaultWidth),
            static_cast<int>(vantorel::ResponsePlot::kDefaultHeight)};
}

void BandPlotCanvas::paintEvent(QPaintEvent* /*event*/) {
    Steps steps = steps_();
    plot_.selectedSet = steps.selected;
    plot_.displayPreviousStep = steps.previous;
    plot_.preview = steps.preview;
    plot_.previewSet = steps.previewSet;
    plot_.previewColor = steps.previewColor;
    plot_.limitGamma = steps.limitGamma;
    plot_.limitSpans = std::move(steps.limitSpans);
    plot_.markers = steps.markers;
    QPainter painter(this);
    vantorel::QPainterAdapter adapter(painter, width(), height());
    // The response source's second argument is true only while the plot's quantity is transducer
    // loss.
    plot_.Draw(adapter,
               vantorel::ResponseSourceOf(
                   document_, plot_.quantity == vantorel::ResponseQuantity::TransducerLoss));
}

void BandPlotCanvas::SetPointer(std::optional<vantorel::PlotHit> hit) {
    const int marked = hit ? hit->point : -1;
    const QString text =
        hit ? QString::fromStdString(vantorel::ResponseReadoutText(plot_.quantity, *hit))
            : QString();
    // Both comparisons keep a pointer resting on one point from repainting or re-emitting the
    // readout on every move; -1 stands for no marked point.
    if (marked != plot_.markedPoint) {
        plot_.markedPoint = marked;
        update();
    }
    if (text != readout_) {
        readout_ = text;
        emit ReadoutChanged(readout_);
    }
}

void BandPlotCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    SetPointer(plot_.HitTest(p.x(), p.y()));
}

void BandPlotCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPointF p = event->position();
    const std::optional<vantorel::PlotHit> hit = plot_.HitTest(p.x(), p.y());
    SetPointer(hit);
    if (hit) emit LoadClicked(hit->point);
}

void BandPlotCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPointF p = event->position();
    if (const std::optional<vantorel::PlotHit> hit = plot_.HitTest(p.x(), p.y()))
        emit LoadDoubleClicked(hit->point);
}

// Leaving the widget unmarks the point and empties the readout, emitting an empty ReadoutChanged
// if one was showing.
void BandPlotCanvas::leaveEvent(QEvent* /*event*/) {
    SetPointer(std::nullopt);
}
