#pragma once

#include <QWidget>
#include <functional>
#include <limits>
#include <vector>

#include "band/response_plot.h"

namespace vantorel {
class Document;
}

// The frequency-response plot of a document: paints the core plot through
// the QPainter adapter and reports the load under the pointer and the load
// clicked. What to show (step, previous step) is asked for at every paint,
// so the plot never holds a stale copy of the window's state.
class BandPlotCanvas : public QWidget {
    Q_OBJECT
  public:
    struct Steps {
        int selected = 0;
        bool previous = false;
        // A proposal drawn over the steps, and the Bode-Fano limit of a
        // band search (see ResponsePlot); none by default.
        const vantorel::DataSetStore* preview = nullptr;
        int previewSet = 0;
        vantorel::Rgb previewColor{};
        double limitGamma = std::numeric_limits<double>::quiet_NaN();
        std::vector<vantorel::PlotSpan> limitSpans;
        std::vector<double> markers;  // MHz
    };

    BandPlotCanvas(const vantorel::Document& document, std::function<Steps()> steps,
                   QWidget* parent = nullptr);

    vantorel::ResponsePlot& Plot() { return plot_; }
    const vantorel::ResponsePlot& Plot() const { return plot_; }

    // The plot's default size, 800 x 400.
    QSize sizeHint() const override;

    // The readout of the load under the pointer; empty when there is none.
    const QString& Readout() const { return readout_; }

  signals:
    void ReadoutChanged(const QString& text);
    // A click over the plot chose this load (its results-table row).
    void LoadClicked(int load);
    // A double click placed a marker at this load.
    void LoadDoubleClicked(int load);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void SetPointer(std::optional<vantorel::PlotHit> hit);

    const vantorel::Document& document_;
    std::function<Steps()> steps_;
    vantorel::ResponsePlot plot_;
    QString readout_;
};
