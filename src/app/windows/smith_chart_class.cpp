/*
 * Runs the chart control of a document window. The constructor wires the view state's signals to
 * FollowView and FollowPreview, which copy the step, chart type, options, markers, SWR circle and
 * preview overlay into the owned chart and request a repaint. Pointer moves go through
 * Event_MouseMove, which records the position and has the chart read the value under it. Wheel and
 * drag changes go through ZoomAbout and PanBy to MoveView, which defers the grid rebuild and
 * restarts a single-shot timer, so the grid is rebuilt only once the view has rested; ResetZoom
 * and Picture end that deferral at once.
 */
#include "windows/smith_chart_class.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>
#include <utility>

#include "chart_image.h"
#include "document/document.h"
#include "qpainter_adapter.h"
#include "windows/document_view.h"

SmithChartClass::SmithChartClass(DocumentView& view, QWidget* parent)
    : QWidget(parent), view_(view), document_(view.doc()) {
    // Tracking delivers moves with no button held, so the readout follows a bare pointer.
    setMouseTracking(true);
    // The chart paints every pixel itself, so Qt skips erasing the background before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    viewSettled_.setSingleShot(true);
    viewSettled_.setInterval(kViewSettleMs);
    // Each MoveView restarts the timer, pushing this back; when it finally fires, the next paint
    // builds the grid exactly for the settled view.
    connect(&viewSettled_, &QTimer::timeout, this, [this] {
        chart_.deferViewRebuild = false;
        update();
    });
    // The view state is taken once before the signals are connected, so the first paint already
    // matches it.
    FollowView();
    FollowPreview();
    for (auto signal : {&DocumentView::chartOptionsChanged, &DocumentView::repaint})
        connect(&view_, signal, this, &SmithChartClass::FollowView);
    connect(&view_, &DocumentView::selectedStepChanged, this, &SmithChartClass::FollowView);
    connect(&view_, &DocumentView::chartTypeChanged, this, &SmithChartClass::FollowView);
    connect(&view_, &DocumentView::displayPreviousChanged, this, &SmithChartClass::FollowView);
    connect(&view_, &DocumentView::markersChanged, this, &SmithChartClass::FollowView);
    connect(&view_, &DocumentView::previewChanged, this, &SmithChartClass::FollowPreview);
    // Progress changes nothing in the chart's state, only the pending notice painted over it, so a
    // repaint is enough.
    connect(&view_, &DocumentView::evaluationProgressed, this, qOverload<>(&QWidget::update));
}

void SmithChartClass::FollowView() {
    chart_.selectedSet = view_.selectedStep();
    chart_.chartType = view_.chartType();
    chart_.displayPreviousStep = view_.displayPrevious();
    chart_.options = view_.chartOptions();
    chart_.swrCircle = document_.SwrCircle();
    chart_.markers = view_.markers();
    update();
}

void SmithChartClass::FollowPreview() {
    const DocumentView::Preview& preview = view_.preview();
    chart_.overlay = preview.store;
    chart_.overlaySet = preview.set;
    chart_.overlayColor = preview.color;
    update();
}

QImage SmithChartClass::Picture() {
    chart_.swrCircle = document_.SwrCircle();
    chart_.deferViewRebuild = false;
    // At the control's size and pixel density the cached grid is reused.
    return vantorel::RenderChartImage(chart_, document_.Store(), width(), height(),
                                      devicePixelRatioF());
}

void SmithChartClass::Event_MouseEnter() {
    setCursor(crossCursor1());
    // An application-wide filter sees Space presses whatever control has the keyboard;
    // Event_MouseExit removes it again.
    qApp->installEventFilter(this);
}

void SmithChartClass::Event_MouseExit() {
    const bool wasOver = std::exchange(pointerOver_, false);
    qApp->removeEventFilter(this);
    spaceHeld_ = false;
    chart_.Event_MouseExit();
    unsetCursor();
    // Values away from the chart are never shown: only leaving changes
    // what the readout shows.
    if (wasOver) emit PointerChanged();
}

void SmithChartClass::Event_MouseMove(int x, int y) {
    // If no move has been seen since the last exit, the enter steps run here, so the cursor and
    // key filter are in place even when the move arrives before Qt's enter event.
    if (!pointerOver_) Event_MouseEnter();
    pointerOver_ = true;
    pointer_ = QPoint(x, y);
    chart_.Event_MouseMove(x, y);
    emit PointerChanged();
}

void SmithChartClass::paintEvent(QPaintEvent* /*event*/) {
    chart_.swrCircle = document_.SwrCircle();
    QPainter painter(this);
    vantorel::QPainterAdapter adapter(painter, width(), height());
    chart_.MakeImage(adapter, document_.StoreAsShown());
    // A long evaluation runs in slices; the steps it has not reached still
    // show what they showed before the change, and the chart says so.
    if (document_.EvaluationPending() && view_.selectedStep() > document_.PendingStep()) {
        // The cast truncates, so a progress of 0.379 reads 37 %.
        const int percent = static_cast<int>(document_.EvaluationProgress() * 100);
        painter.setPen(Qt::black);
        painter.drawText(rect().adjusted(6, 4, -6, -4), Qt::AlignRight | Qt::AlignBottom,
                         QStringLiteral("Evaluating\u2026 %1 %").arg(percent));
    }
}

void SmithChartClass::resizeEvent(QResizeEvent* event) {
    // The grid picture is rebuilt at the next paint; the geometry is taken
    // now so pointer readings before that paint already match the new size.
    chart_.ComputeSizes(width(), height());
    QWidget::resizeEvent(event);
}

void SmithChartClass::mouseMoveEvent(QMouseEvent* event) {
    // While panning, each move shifts the view by the pointer's travel since the last event, and
    // panFrom_ follows so no travel is counted twice.
    if (panning_) {
        const QPointF at = event->position();
        PanBy(at.x() - panFrom_.x(), at.y() - panFrom_.y());
        panFrom_ = at;
    }
    const QPoint p = event->position().toPoint();
    Event_MouseMove(p.x(), p.y());
}

void SmithChartClass::SetView(const vantorel::ChartView& view) {
    // An unchanged view returns early, so neither a repaint nor ViewChanged follows.
    if (view == chart_.view) return;
    chart_.view = view;
    // Geometry follows the new view at once so the pointer reading just below uses it.
    chart_.ComputeSizes(width(), height());
    // What is under a still pointer changed with the view.
    if (pointerOver_) Event_MouseMove(pointer_.x(), pointer_.y());
    update();
    emit ViewChanged();
}

void SmithChartClass::MoveView(const vantorel::ChartView& view) {
    // Deferral and timer are set before SetView, so the repaint it requests reuses the last grid
    // instead of building one per wheel step.
    chart_.deferViewRebuild = true;
    viewSettled_.start();
    SetView(view);
}

void SmithChartClass::ZoomAbout(double factor, double x, double y) {
    MoveView(vantorel::ZoomedAbout(chart_.view, chart_, factor, x, y));
}

void SmithChartClass::PanBy(double dx, double dy) {
    MoveView(vantorel::PannedBy(chart_.view, chart_, dx, dy));
}

void SmithChartClass::ResetZoom() {
    // Stopping the timer and clearing the deferral make the next paint build the reset view's grid
    // at once, not after the settle interval.
    viewSettled_.stop();
    chart_.deferViewRebuild = false;
    SetView(vantorel::ChartView{});
}

void SmithChartClass::wheelEvent(QWheelEvent* event) {
    // One notch (120) zooms by a quarter; a fine-grained wheel in
    // proportion.
    const double notches = event->angleDelta().y() / 120.0;
    // A purely horizontal wheel event has no vertical delta; ignoring it lets the parent handle
    // it.
    if (notches == 0) {
        event->ignore();
        return;
    }
    const QPointF at = event->position();
    ZoomAbout(std::pow(1.25, notches), at.x(), at.y());
    event->accept();
}

void SmithChartClass::mousePressEvent(QMouseEvent* event) {
    // A middle press, or a left press while Space is held, starts a pan and is not passed on to
    // the base class.
    if (event->button() == Qt::MiddleButton || (event->button() == Qt::LeftButton && spaceHeld_)) {
        panning_ = true;
        panFrom_ = event->position();
        setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void SmithChartClass::mouseReleaseEvent(QMouseEvent* event) {
    // Panning ends only when neither the middle nor the left button is still down, so releasing
    // one while the other drags keeps the pan going.
    if (panning_ && (event->buttons() & (Qt::MiddleButton | Qt::LeftButton)) == 0) {
        panning_ = false;
        setCursor(crossCursor1());
    }
    QWidget::mouseReleaseEvent(event);
}

bool SmithChartClass::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeated presses are skipped, so only the real press and release change the flag.
        if (key->key() == Qt::Key_Space && !key->isAutoRepeat())
            spaceHeld_ = event->type() == QEvent::KeyPress;
    }
    // The base filter returns false, so the key event still reaches its own target.
    return QWidget::eventFilter(watched, event);
}

void SmithChartClass::enterEvent(QEnterEvent* /*event*/) {
    Event_MouseEnter();
}

void SmithChartClass::leaveEvent(QEvent* /*event*/) {
    Event_MouseExit();
}
