#pragma once

#include <QCursor>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <limits>

#include "chart/smith_chart.h"

class DocumentView;

namespace vantorel {
class Document;
}

// The chart control of a document window: paints the document's store
// through the core chart as the window's view state says (step, chart kind,
// previous step, reading aids, preview) and records the value under the
// pointer. It follows the view state's signals; nobody else writes its
// chart.
class SmithChartClass : public QWidget {
    Q_OBJECT
  public:
    // How long the view must rest after a wheel step or a pan before the
    // grid is built exactly for it; until then the last grid stands in.
    static constexpr int kViewSettleMs = 150;

    SmithChartClass(DocumentView& view, QWidget* parent);

    const vantorel::SmithChart& Chart() const { return chart_; }
    // The path of the match at fMHz drawn over the steps (View > Show
    // Path), owned by the caller; null draws none.
    void SetPath(const std::vector<vantorel::PathArc>* path, double fMHz) {
        chart_.path = path;
        chart_.pathMHz = path != nullptr ? fMHz : std::numeric_limits<double>::quiet_NaN();
        update();
    }

    // The chart as drawn now, at the control's size and pixel density, with
    // the grid built exactly for the view even in the middle of a wheel
    // burst (Copy Graph).
    QImage Picture();
    // Drops the cached grid: the next paint builds it anew.
    void InvalidateBackground() { chart_.InvalidateBackground(); }

    double mouseResistance() const { return chart_.mouseResistance; }
    double mouseReactance() const { return chart_.mouseReactance; }
    // True from the first pointer move over the control until it leaves:
    // only then do the pointer values describe a point under it (entering
    // alone has not read anything yet).
    bool PointerOnChart() const { return pointerOver_; }

    // The cross-hair shown while the pointer is over the chart.
    static QCursor crossCursor1() { return QCursor(Qt::CrossCursor); }

    void Event_MouseEnter();
    void Event_MouseExit();
    void Event_MouseMove(int x, int y);

    // --- zoom (the chart's view; not kept anywhere) -----------------------
    // The wheel zooms about the pointer, the middle button (or the left one
    // with Space held) pans; all go through these.
    void ZoomAbout(double factor, double x, double y);
    void PanBy(double dx, double dy);
    void ResetZoom();
    const vantorel::ChartView& View() const { return chart_.view; }
    // The last pointer position over the chart, in the control's pixels.
    QPoint PointerPosition() const { return pointer_; }

  signals:
    // The pointer values or PointerOnChart() changed.
    void PointerChanged();
    // The part of the chart in view changed.
    void ViewChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Space held while the pointer is over the chart turns a left drag into
    // a pan, whatever control has the keyboard.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The chart takes what the view state shows now.
    void FollowView();
    void FollowPreview();
    void SetView(const vantorel::ChartView& view);
    // A step of a burst of view changes: the grid follows when it settles.
    void MoveView(const vantorel::ChartView& view);

    DocumentView& view_;
    const vantorel::Document& document_;
    vantorel::SmithChart chart_;
    bool pointerOver_ = false;
    QPoint pointer_;
    bool panning_ = false;
    bool spaceHeld_ = false;
    QPointF panFrom_;
    QTimer viewSettled_;
};
