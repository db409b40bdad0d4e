#pragma once

#include <QWidget>

class SmithChartClass;

namespace vantorel {
class Document;
}

// A ring around one load's point of the chart's selected step, drawn over
// the chart control without touching it: the band plot marks there the load
// the user clicked. The overlay covers the chart, lets the pointer through
// and places the ring with the chart's own mapping at every paint.
class LoadRingOverlay : public QWidget {
    Q_OBJECT
  public:
    LoadRingOverlay(SmithChartClass& chart, const vantorel::Document& document);

    // The overlay of `chart` (which draws `document`), made on first use.
    static LoadRingOverlay* For(SmithChartClass& chart, const vantorel::Document& document);

    // The load to ring (an index into the chart's sets); -1 for none.
    void SetLoad(int load);
    int Load() const { return load_; }
    // Where the ring is drawn; false when there is nothing to ring.
    bool RingCentre(QPointF& centre) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    SmithChartClass& chart_;
    const vantorel::Document& document_;
    int load_ = -1;
};
