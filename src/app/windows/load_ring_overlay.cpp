/*
 * Draws a ring around one load's point on a Smith chart widget, on a transparent child laid over
 * the chart, so the chart's own drawing is left alone. The overlay lets mouse events pass to the
 * chart. An event filter on the chart keeps it the chart's size. At every paint it works out the
 * ring's position again from the document's shown store and the chart's selected set and chart
 * type. For() reuses an overlay already parented to the chart or makes one. SetLoad stores the
 * load index and asks for a repaint.
 */
#include "windows/load_ring_overlay.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

#include "calc/impedance.h"
#include "document/document.h"
#include "qpainter_adapter.h"
#include "windows/smith_chart_class.h"

namespace {

// The ring's radius and pen width, in the units the chart's painter adapter takes; the ring's box
// is therefore a 14 by 14 square centred on the point.
constexpr double kRingRadius = 7;
constexpr double kRingPen = 2;

}  // namespace

LoadRingOverlay::LoadRingOverlay(SmithChartClass& chart, const vantorel::Document& document)
    : QWidget(&chart), chart_(chart), document_(document) {
    setObjectName(QStringLiteral("LoadRingOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // The overlay starts out covering the whole chart; eventFilter keeps it that way when the
    // chart is resized later.
    setGeometry(chart.rect());
    chart.installEventFilter(this);
    show();
}

LoadRingOverlay* LoadRingOverlay::For(SmithChartClass& chart, const vantorel::Document& document) {
    // Only the chart's direct children are searched, so repeated calls for the same chart return
    // the overlay made the first time.
    auto* overlay = chart.findChild<LoadRingOverlay*>(QString(), Qt::FindDirectChildrenOnly);
    return overlay != nullptr ? overlay : new LoadRingOverlay(chart, document);
}

void LoadRingOverlay::SetLoad(int load) {
    load_ = load;
    // Only a repaint is scheduled here; the ring's position is worked out in paintEvent, so the
    // chart's current state at paint time decides where it goes.
    update();
}

bool LoadRingOverlay::RingCentre(QPointF& centre) const {
    const vantorel::DataSetStore& store = document_.StoreAsShown();
    const vantorel::SmithChart& chart = chart_.Chart();
    const int set = chart.selectedSet;
    // A negative load (-1 means none), a load index at or past the shown store's point count, or a
    // selected set outside 0..HighestSet all leave nothing to ring.
    if (load_ < 0 || static_cast<size_t>(load_) >= store.PointCount() || set < 0 ||
        set > store.HighestSet())
        return false;
    // The load indexes the point arrays of the selected set: load 3 takes the fourth resistance
    // and reactance of that set.
    double r = store.Resistances(set)[static_cast<size_t>(load_)];
    double x = store.Reactances(set)[static_cast<size_t>(load_)];
    // The chart draws admittances on its admittance chart.
    if (chart.chartType == vantorel::ChartType::Admittance)
        vantorel::ConvertImpedanceToAdmittance(r, x, r, x);
    double px = 0, py = 0;
    chart.CalcImpedanceLocation(r, x, px, py);
    // Non-finite coordinates from the chart's mapping are treated as nothing to ring, so no ring
    // is drawn at a position that is not a number.
    if (!std::isfinite(px) || !std::isfinite(py)) return false;
    centre = QPointF(px, py);
    return true;
}

bool LoadRingOverlay::eventFilter(QObject* watched, QEvent* event) {
    // Only the chart's resize is acted on; the base filter returns false, so the chart still gets
    // every event.
    if (watched == &chart_ && event->type() == QEvent::Resize) setGeometry(chart_.rect());
    return QWidget::eventFilter(watched, event);
}

void LoadRingOverlay::paintEvent(QPaintEvent* /*event*/) {
    QPointF centre;
    // With no valid centre nothing is painted, so after SetLoad(-1) the next update removes the
    // old ring.
    if (!RingCentre(centre)) return;
    QPainter painter(this);
    // Through the chart's own painter, so the ring sits on the pixels of the
    // dot it surrounds.
    vantorel::QPainterAdapter adapter(painter, width(), height());
    adapter.SetColor(vantorel::kBlack);
    adapter.SetPenSize(kRingPen, kRingPen);
    // DrawOval takes the box's top-left corner and its size: a centre of (100, 50) gives a box at
    // (93, 43) that is 14 wide and 14 high.
    adapter.DrawOval(centre.x() - kRingRadius, centre.y() - kRingRadius, 2 * kRingRadius,
                     2 * kRingRadius);
}
