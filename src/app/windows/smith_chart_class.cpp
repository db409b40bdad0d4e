#include "windows/smith_chart_class.h"

#include <QMouseEvent>
#include <QPainter>
#include <utility>

#include "document/document.h"
#include "qpainter_adapter.h"

SmithChartClass::SmithChartClass(const vantorel::Document& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SmithChartClass::Event_MouseEnter() {
    setCursor(crossCursor1());
}

void SmithChartClass::Event_MouseExit() {
    const bool wasOver = std::exchange(pointerOver_, false);
    chart_.Event_MouseExit();
    unsetCursor();
    // Values away from the chart are never shown: only leaving changes
    // what the readout shows.
    if (wasOver) emit PointerChanged();
}

void SmithChartClass::Event_MouseMove(int x, int y) {
    if (!pointerOver_) Event_MouseEnter();
    pointerOver_ = true;
    chart_.Event_MouseMove(x, y);
    emit PointerChanged();
}

void SmithChartClass::paintEvent(QPaintEvent* /*event*/) {
    chart_.swrCircle = document_.SwrCircle();
    QPainter painter(this);
    vantorel::QPainterAdapter adapter(painter, width(), height());
    chart_.MakeImage(adapter, document_.Store());
}

void SmithChartClass::resizeEvent(QResizeEvent* event) {
    // The grid picture is rebuilt at the next paint; the geometry is taken
    // now so pointer readings before that paint already match the new size.
    chart_.ComputeSizes(width(), height());
    QWidget::resizeEvent(event);
}

void SmithChartClass::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    Event_MouseMove(p.x(), p.y());
}

void SmithChartClass::enterEvent(QEnterEvent* /*event*/) {
    Event_MouseEnter();
}

void SmithChartClass::leaveEvent(QEvent* /*event*/) {
    Event_MouseExit();
}
