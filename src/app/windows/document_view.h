#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "band/response_plot.h"
#include "chart/chart_geometry.h"
#include "chart/chart_modes.h"
#include "chart/painter.h"

namespace vantorel {
class DataSetStore;
class Document;
}  // namespace vantorel

// What one document window shows of its document: the selected step, the
// chart and value kind, the marked point (the results table's row), whether
// the previous step is drawn too, a preview drawn over the steps, and the
// marker frequencies. Every window of the document (chart, results table,
// band plot, match dialog) reads it and follows its signals instead of
// reaching into each other's widgets.
//
// It is the only listener of the core document's hooks and re-emits them as
// signals any number of objects can receive; the core stays free of Qt.
struct BandSearchMemory;

class DocumentView : public QObject {
    Q_OBJECT
  public:
    // A set drawn over the document's steps, below the SWR circle (the
    // matching assistant's proposal). `store` belongs to whoever shows it.
    struct Preview {
        const vantorel::DataSetStore* store = nullptr;
        int set = 0;
        vantorel::Rgb color{};
    };

    explicit DocumentView(vantorel::Document& document, QObject* parent = nullptr);
    ~DocumentView() override;

    // How many point-steps (loads times elements) the document evaluates
    // between two turns of the event loop: about 10 ms, so a wheel step on a
    // document of a gigabyte of results is answered at once and the chart
    // follows when the chain is evaluated.
    static constexpr uint64_t kEvaluationSlice = 1'000'000;

    vantorel::Document& doc() { return document_; }
    const vantorel::Document& doc() const { return document_; }
    // Counts the document's changes of results: what was found at one
    // count holds for the document as long as the count stays.
    unsigned generation() const { return generation_; }

    // The last band search of Tools > Match and how its page was set, so
    // that the dialog opened again shows it (while the generation it was
    // found at lasts).
    const std::shared_ptr<const BandSearchMemory>& bandSearch() const { return bandSearch_; }
    void setBandSearch(std::shared_ptr<const BandSearchMemory> memory) {
        bandSearch_ = std::move(memory);
    }

    // The step the chart draws in red and the results table lists.
    int selectedStep() const { return selectedStep_; }
    void setSelectedStep(int step);

    vantorel::ChartType chartType() const { return chartType_; }
    void setChartType(vantorel::ChartType type);
    vantorel::ValueType valueType() const { return valueType_; }
    void setValueType(vantorel::ValueType type);

    // The load (results-table row) ringed on the chart; -1 for none.
    int markedPoint() const { return markedPoint_; }
    void setMarkedPoint(int point);
    // A load chosen in another window of the document (a click in the band
    // plot): it becomes the marked point, and loadPicked asks the chart to
    // ring it at the selected step. A load the document does not hold is
    // ignored.
    void pickLoad(int load);

    // The chart's reading aids as the application's settings give them,
    // with the marked point filled in.
    const vantorel::ChartOptions& chartOptions() const { return options_; }
    // The aids of `aids`; its markedPoint is not taken.
    void setReadingAids(const vantorel::ChartOptions& aids);

    bool displayPrevious() const { return displayPrevious_; }
    void setDisplayPrevious(bool on);

    const Preview& preview() const { return preview_; }
    // Shows `preview`; called again with the same store when what the store
    // holds changed.
    void setPreview(const Preview& preview);
    // Removes the preview, only when it still shows `store`: a preview that
    // another owner has put up since stays.
    void clearPreview(const vantorel::DataSetStore* store);

    // The bands of a band search (the matching assistant's) over which the
    // band plot draws the Bode-Fano limit of the loads of `step`, computed
    // from the document as it is at each drawing; `owner` is whoever put it
    // up (the view itself once a network of the search was appended).
    struct BandLimit {
        const void* owner = nullptr;
        int step = 0;
        std::vector<vantorel::PlotSpan> spans;
    };
    const BandLimit& bandLimit() const { return bandLimit_; }
    void setBandLimit(const BandLimit& limit);
    // Removes the limit, only when `owner` put it up.
    void clearBandLimit(const void* owner);

    // The spread of the last tolerance analysis (Tools > Tolerance...): per
    // load of `step`, the SWR that 5 % and 95 % of the draws stay below; the
    // band plot draws it behind the step's curve while the loads are the
    // ones it was drawn over. Cleared by the analysis' window.
    struct ToleranceSpread {
        int step = -1;
        std::vector<double> freqs;  // the loads' frequencies, to tell them apart
        std::vector<double> low;
        std::vector<double> high;
        // The transducer loss's, in dB.
        std::vector<double> lossLowDb;
        std::vector<double> lossHighDb;
    };
    const ToleranceSpread& toleranceSpread() const { return toleranceSpread_; }
    void setToleranceSpread(ToleranceSpread spread);

    // Marker frequencies (MHz), in the order they were placed. They belong
    // to the document (saved with it, undoable); changing them here is one
    // undo step named `undoName`. False when the document refuses them
    // (more than kMaxMarkers, or a frequency not finite and above 0).
    const std::vector<double>& markers() const;
    bool setMarkers(const std::vector<double>& fMHz,
                    const std::string& undoName = "Change Markers");
    // Places a marker at fMHz ("Add Marker"); false when there are already
    // kMaxMarkers or the frequency is no frequency.
    bool addMarker(double fMHz);
    // Removes marker `index` ("Remove Marker"); false for none.
    bool removeMarker(int index);

    // The marker chosen in the marker table (Show Path draws at its
    // frequency); -1 for none. Follows the markers as they are removed.
    int selectedMarker() const { return selectedMarker_; }
    void setSelectedMarker(int index);

  signals:
    void selectedStepChanged(int step);
    void chartTypeChanged(vantorel::ChartType type);
    void valueTypeChanged(vantorel::ValueType type);
    void markedPointChanged(int point);
    void loadPicked(int load);
    // The aids or the marked point changed.
    void chartOptionsChanged();
    void displayPreviousChanged(bool on);
    void previewChanged();
    void bandLimitChanged();
    void toleranceSpreadChanged();
    void markersChanged();
    void selectedMarkerChanged(int index);

    // The document's hooks, in the order the document calls them: the chain
    // was rebuilt, the results changed, the chart must be redrawn (after
    // every change, the SWR circle's included).
    void chainChanged();
    void resultsChanged();
    void repaint();
    // A slice of a long evaluation was computed (Document::EvaluationProgress
    // tells how far it is); resultsChanged and repaint follow its end.
    void evaluationProgressed();

  private:
    // Goes on with a pending evaluation while the document has one.
    void followEvaluation();
    void continueEvaluation();

    static constexpr int kProgressIntervalMs = 250;

    vantorel::Document& document_;
    QTimer evaluationTimer_;
    QElapsedTimer progressShown_;
    unsigned generation_ = 0;
    std::shared_ptr<const BandSearchMemory> bandSearch_;
    int selectedStep_ = 0;
    vantorel::ChartType chartType_ = vantorel::ChartType::Impedance;
    vantorel::ValueType valueType_ = vantorel::ValueType::Absolute;
    int markedPoint_ = -1;
    vantorel::ChartOptions options_;
    bool displayPrevious_ = false;
    Preview preview_;
    BandLimit bandLimit_;
    ToleranceSpread toleranceSpread_;
    int selectedMarker_ = -1;
};
