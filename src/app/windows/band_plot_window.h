#pragma once

#include <QWidget>

class BandPlotCanvas;
class QCheckBox;
class QComboBox;
class DocumentView;
class QLabel;

// The band plot of one document window, in a window of its own so the
// document window keeps its layout: the selected step's SWR (or return
// loss, or |Gamma|) against frequency, the pointer's readout and the step's
// band summary. It belongs to its document window, closes with it, and
// follows the document's view state: a new step, "Display Previous Step"
// and every change of the document redraw it at once; a click on a load
// marks that load for every window of the document.
class BandPlotWindow : public QWidget {
    Q_OBJECT
  public:
    // The plot of `view`'s document; `owner` is the document window, whose
    // title it follows.
    BandPlotWindow(DocumentView& view, QWidget& owner);

    // The owner's band plot, made on first use, shown and raised.
    static BandPlotWindow* ShowFor(QWidget& owner, DocumentView& view);

    BandPlotCanvas* Canvas() const { return canvas_; }
    // Brings the labels and the plot up to date.
    void Refresh();

  private:
    void FollowTitle();
    void QuantityChanged();

    DocumentView& view_;
    QWidget& owner_;
    BandPlotCanvas* canvas_ = nullptr;
    QComboBox* quantityPopup_ = nullptr;
    QCheckBox* logCheckBox_ = nullptr;
    QCheckBox* limitCheckBox_ = nullptr;
    // The Bode-Fano limit of the view's band limit as of the last Refresh;
    // NaN for none.
    double limitGamma_ = 0;
    QLabel* readout_ = nullptr;
    QLabel* summary_ = nullptr;
};
