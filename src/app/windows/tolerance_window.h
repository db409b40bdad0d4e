#pragma once

#include <QFutureWatcher>
#include <QPointer>
#include <QWidget>
#include <stop_token>
#include <vector>

#include "band/tolerance.h"

class DocumentView;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The worst SWRs of a tolerance analysis as a histogram, with the limit as a
// line: bars of draws that pass in green, the others in red.
class ToleranceHistogram : public QWidget {
    Q_OBJECT
  public:
    explicit ToleranceHistogram(QWidget* parent);
    void Show(const std::vector<double>& worstSwr, double limit);
    // No bars: no run, or one that was refused or cancelled.
    void Clear();
    // Draws in each bar (for the tests): bins of equal width from the
    // smallest to the largest finite worst SWR; draws without one in the last.
    const std::vector<int>& Bins() const { return bins_; }
    double Low() const { return low_; }
    double High() const { return high_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<int> bins_;
    double low_ = 1, high_ = 2, limit_ = 2;
};

// Tools > Tolerance...: the yield of the document's design when every
// capacitor and inductor is off by up to a percentage (band, tolerance,
// draws, seed and SWR limit as vantorel-cli tolerance takes them). The draws
// run off the user-interface thread with a progress bar and Cancel; the
// result is the yield, the worst-SWR figures and their histogram, and the
// band plot draws the 5 % to 95 % spread of the SWR behind the analysed
// step. One per document window; it follows the document's view state (the
// selected step is the one analysed).
class ToleranceWindow : public QWidget {
    Q_OBJECT
  public:
    ToleranceWindow(DocumentView& view, QWidget& owner);
    ~ToleranceWindow() override;

    // The owner's tolerance window, made on first use, shown and raised.
    static ToleranceWindow* ShowFor(QWidget& owner, DocumentView& view);

    void Run();
    void Cancel();
    bool Running() const { return watcher_.isRunning(); }

  private:
    void Finished();
    // Takes away the last run's figures, histogram and spread and empties
    // the progress bar: what stays on view is never an older run's.
    void ClearResults();
    void PrefillBand();
    void FollowTitle();

    DocumentView& view_;
    // The view outlives the window except while its document window is
    // taken apart: the destructor only touches it while it is there.
    QPointer<DocumentView> viewAlive_;
    QWidget& owner_;
    QLineEdit* lowField_ = nullptr;
    QLineEdit* highField_ = nullptr;
    QLineEdit* tolField_ = nullptr;
    QLineEdit* samplesField_ = nullptr;
    QLineEdit* seedField_ = nullptr;
    QLineEdit* limitField_ = nullptr;
    QPushButton* runButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* resultLabel_ = nullptr;
    ToleranceHistogram* histogram_ = nullptr;
    std::stop_source stop_;
    QFutureWatcher<vantorel::ToleranceResult> watcher_;
    vantorel::ToleranceRequest request_;
};
