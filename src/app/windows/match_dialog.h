#pragma once

#include <QDialog>
#include <QPointer>

#include "calc/data_set_store.h"
#include "chart/painter.h"
#include "match/match_assistant.h"

class DocumentView;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The matching assistant of one document window: proposes networks for a
// step at one of the load frequencies, lists them with their figures over
// every load, previews the selected one on the chart (through the
// document's view state) and appends it to the chain. Modal, so the document
// cannot change under the proposals; the document itself changes only
// through Append to Chain.
class MatchDialog : public QDialog {
    Q_OBJECT
  public:
    // The colour of a previewed proposal: neither the selected step's red
    // nor the previous step's blue.
    static constexpr vantorel::Rgb kPreviewColor{230, 120, 0};

    // Tools > Match...: shows the assistant of `view`'s document, a child of
    // the document window `owner` (creating it when none is open). Returns
    // true: the command is always handled.
    static bool Open(QWidget& owner, DocumentView& view);
    // Only a document with loads has anything to match.
    static bool CanOpen(const DocumentView& view);

    MatchDialog(DocumentView& view, QWidget* owner);
    ~MatchDialog() override;

    const vantorel::MatchResult& Result() const { return result_; }
    // The step the proposals start from.
    int StartStep() const;

    void done(int result) override;

  private:
    void BuildControls();
    void FillSteps();
    void FillFrequencies();
    void Recompute();
    void SelectionChanged();
    void ClearPreview();
    void AppendToChain();

    QPointer<DocumentView> view_;
    vantorel::MatchResult result_;
    vantorel::DataSetStore preview_;

    QComboBox* stepPopup_ = nullptr;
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
