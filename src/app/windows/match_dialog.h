#pragma once

#include <QDialog>
#include <QPointer>

#include "calc/data_set_store.h"
#include "chart/painter.h"
#include "match/match_assistant.h"
#include "windows/preview_color.h"

class BandMatchPage;
class DocumentView;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTabWidget;

// The matching assistant of one document window: proposes networks for a
// step at one of the load frequencies, lists them with their figures over
// every load, previews the selected one on the chart (through the
// document's view state) and appends it to the chain. Its "Band" page
// searches the best ladders over a band instead (BandMatchPage). Modal, so
// the document cannot change under the proposals; the document itself
// changes only through Append to Chain.
class MatchDialog : public QDialog {
    Q_OBJECT
  public:
    static constexpr vantorel::Rgb kPreviewColor = kProposalPreviewColor;

    // Tools > Match...: shows the assistant of `view`'s document, a child of
    // the document window `owner` (creating it when none is open). Returns
    // true: the command is always handled.
    static bool Open(QWidget& owner, DocumentView& view);
    // Only a document with loads has anything to match.
    static bool CanOpen(const DocumentView& view);

    MatchDialog(DocumentView& view, QWidget* owner);
    ~MatchDialog() override;

    const vantorel::MatchResult& Result() const { return result_; }
    BandMatchPage* BandPage() const { return bandPage_; }
    // The step the proposals start from.
    int StartStep() const;

    void done(int result) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();
    void FillSteps();
    void FillFrequencies();
    void Recompute();
    void SelectionChanged();
    void ClearPreview();
    void AppendToChain();
    void PageChanged();
    void UpdateAppendButton();
    // The load nearest to the frequency typed into the design-frequency
    // field becomes the design frequency; the note says which it is.
    void ChooseTypedFrequency();

    QPointer<DocumentView> view_;
    vantorel::MatchResult result_;
    vantorel::DataSetStore preview_;

    QTabWidget* pages_ = nullptr;
    BandMatchPage* bandPage_ = nullptr;
    QComboBox* stepPopup_ = nullptr;
    QLabel* freqNote_ = nullptr;
    QComboBox* freqPopup_ = nullptr;
    QCheckBox* lCheck_ = nullptr;
    QCheckBox* stubCheck_ = nullptr;
    QCheckBox* qwCheck_ = nullptr;
    QComboBox* seriesPopup_ = nullptr;
    QComboBox* cablePopup_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* problemsLabel_ = nullptr;
    QLabel* appendNote_ = nullptr;
    QPushButton* appendButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};
