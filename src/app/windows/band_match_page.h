#pragma once

#include <QFutureWatcher>
#include <QPointer>
#include <QWidget>
#include <stop_token>

#include "calc/data_set_store.h"
#include "match/band_optimizer.h"
#include "match/bode_fano.h"

class DocumentView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

// What a band search found and how the page was set for it, kept in the
// document's view state when the dialog closes.
struct BandSearchMemory {
    unsigned generation = 0;  // the document's, when the search was made
    vantorel::BandOptimizeResult result;
    vantorel::BandBound bound;
    std::vector<vantorel::FrequencyBand> bands;
    QString low, high;
    int parts = 0;
    int series = 0;
    bool ladders = true, lines = false, stubs = false;
    int objective = 0;
    int selectedRow = -1;
};

// The matching assistant's "Band" page: the best ladders over a band of the
// last step's loads, searched off the user-interface thread, each listed
// with its parts, its worst SWR and how far that is from the Bode-Fano
// limit of the loads. The selected network is previewed on the chart and in
// the band plot (through the document's view state), the limit is drawn in
// the band plot; the dialog appends the selected network.
class BandMatchPage : public QWidget {
    Q_OBJECT
  public:
    BandMatchPage(DocumentView& view, QWidget* parent);
    // Stops a search still running and waits for it (a few milliseconds).
    ~BandMatchPage() override;

    // What the last finished search found, and the limit of its band.
    const vantorel::BandOptimizeResult& Result() const { return result_; }
    const vantorel::BandBound& Bound() const { return bound_; }
    // The network chosen in the list; null when none is.
    const vantorel::BandSolution* Selected() const;
    // The step the networks start from: the last, the only one that can be
    // extended.
    int StartStep() const;
    // From Optimise until its results (or its cancellation) are shown.
    bool Searching() const { return searching_; }

    // Starts a search with the page's settings (a running one is stopped
    // first), or shows why it cannot.
    void Optimise();
    // Asks a running search to stop; it finishes with no networks.
    void Cancel();
    // Puts the page's preview and limit up again (the page became visible),
    // or takes them down.
    void ShowOnChart(bool shown);
    // The selected network is being appended: the limit of its band stays
    // in the band plot, no longer the page's.
    void KeepLimit();
    // The dialog closes: what the last search found is kept in the
    // document's view state for the next time it opens.
    void Remember() const;

  signals:
    void selectionChanged();
    void searchFinished();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Job {
        vantorel::BandOptimizeResult result;
        vantorel::BandBound bound;
    };

    void BuildControls();
    void PrefillBand();
    void Finished();
    // Shows what a search found (or said).
    void ShowFound(Job job);
    // The page as the last search of the document left it, when the
    // document has not changed since; a search's memory when it closes.
    void Recall();
    void FillTable();
    void SelectionChanged();
    void ShowPreview();
    void ShowLimit();
    void ClearChart();
    void SetSearching(bool searching);
    double BoundSwr() const;

    QPointer<DocumentView> view_;
    vantorel::BandOptimizeResult result_;
    vantorel::BandBound bound_;
    std::vector<vantorel::FrequencyBand> bands_;
    unsigned searchedAt_ = 0;  // the document's generation at the search
    vantorel::DataSetStore preview_;
    bool shown_ = true;
    bool searching_ = false;

    QFutureWatcher<Job> watcher_;
    std::stop_source stop_;

    QLineEdit* lowField_ = nullptr;
    QLineEdit* highField_ = nullptr;
    QSpinBox* partsSpin_ = nullptr;
    QComboBox* seriesPopup_ = nullptr;
    QCheckBox* ladderCheck_ = nullptr;
    QCheckBox* lineCheck_ = nullptr;
    QCheckBox* stubCheck_ = nullptr;
    QComboBox* objectivePopup_ = nullptr;
    QPushButton* optimiseButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* limitLabel_ = nullptr;
    QLabel* problemLabel_ = nullptr;
    QTableWidget* table_ = nullptr;
};
