#pragma once

#include <QWidget>

class BandPlotCanvas;
class QCheckBox;
class QComboBox;
class QLabel;
class Window1;

// The band plot of one document window, in a window of its own so the
// document window keeps its layout: the selected step's SWR (or return
// loss, or |Gamma|) against frequency, the pointer's readout and the step's
// band summary. It belongs to its document window, closes with it, and
// redraws whenever the window refills its results table, which the window
// does after every change of the document, the selection or the display.
class BandPlotWindow : public QWidget {
    Q_OBJECT
  public:
    explicit BandPlotWindow(Window1& window);

    // The window's band plot, made on first use, shown and raised.
    static BandPlotWindow* ShowFor(Window1& window);

    BandPlotCanvas* Canvas() const { return canvas_; }
    // Brings the labels and the plot up to date now (normally queued).
    void Refresh();

  private:
    void ScheduleRefresh();
    void FollowTitle();
    void SelectLoad(int load);
    void QuantityChanged();

    Window1& window_;
    BandPlotCanvas* canvas_ = nullptr;
    QComboBox* quantityPopup_ = nullptr;
    QCheckBox* logCheckBox_ = nullptr;
    QLabel* readout_ = nullptr;
    QLabel* summary_ = nullptr;
    bool refreshQueued_ = false;
};
