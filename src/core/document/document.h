#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "band/band_summary.h"
#include "calc/constants.h"
#include "calc/data_set_store.h"
#include "calc/element.h"
#include "calc/step_budget.h"
#include "document/document_history.h"
#include "document/marker_block.h"

namespace vantorel {

// The Z0 a document read from a file runs with. Every program opens a file
// with the same one (ChooseDocumentZ0), and says so when it is not the file's.
struct DocumentZ0 {
    double z0 = kDefaultImpedanceOhms;
    // The file's value could not be used; `reason` says why, for the user.
    bool substituted = false;
    std::string reason;
};

// The file's Z0, as its text field reads it back, when it is usable: finite,
// not 0, and such that the loads (ohms) survive being held normalised to it
// (a Z0 of 1e-320 turns 50 ohms into infinity). Otherwise 50 ohms, the
// design's default impedance, or 1 ohm for loads that do not survive 50
// either (dividing by 1 keeps every value). The same file thus reads the same
// in the application and the command-line tool, whatever the preferences.
DocumentZ0 ChooseDocumentZ0(double fileZ0, const DataSet& loadsOhms);

// The state of one document and every operation that changes it: loads (set
// 0 of the store), the chain, Z0, the SWR circle and the changed flags. The
// document window only forwards user actions here and connects the hooks to
// its widgets, so every rule is testable without a window.
//
// One user action re-evaluates the chain once and then calls each hook at
// most once, in the order onChainChanged, onResultsChanged, onRepaint:
// - chain rebuilt, results, repaint: UpdateTransformation, AppendElements,
//   DeleteTransformation (a row that exists), ClearAllTransformations,
//   ClearAllFrequencies, LoadFromFile;
// - results and repaint only: UpdatePoints, MoveTransformation (the list
//   has moved its row itself), SetCharacteristicImpedance (when accepted),
//   SetSwrCircle;
// - none: refused calls, ClearTransformations, SetTestFreq, EnsureTestFreqs.
// TuneTransformation, Undo and Redo rebuild the chain, results and repaint.
//
// Every change the user makes (loads, elements, Z0, SWR circle) is recorded
// for Undo and Redo; reading a file starts a new history. A re-evaluation
// starts at the first element a change reaches: the steps before it keep
// their values, which are those a full evaluation would give.
class Document {
  public:
    Document();

    // --- hooks the window connects -------------------------------------
    // The chart must be redrawn.
    std::function<void()> onRepaint;
    // The results table must be refilled for the list's current selection.
    std::function<void()> onResultsChanged;
    // The chain changed: the transformation list must be rebuilt.
    std::function<void()> onChainChanged;
    // The markers changed (placed, removed, undone, read from a file); the
    // chart is asked to repaint after it.
    std::function<void()> onMarkersChanged;

    // --- state ---------------------------------------------------------
    // The results, every step evaluated: an evaluation still running in
    // slices (see SetEvaluationSlice) is finished first.
    const DataSetStore& Store() const {
        FinishEvaluation();
        return store_;
    }
    // The results as they are: while an evaluation runs in slices the steps
    // from PendingStep() on still hold what they held before the change.
    // For drawing only, which must not wait for the whole chain.
    const DataSetStore& StoreAsShown() const { return store_; }
    const std::vector<Element>& Chain() const { return chain_; }
    int ElementCount() const { return static_cast<int>(chain_.size()); }
    const std::vector<double>& TestFreqs() const { return testFreqs_; }
    // How every step does over the band, one entry per set of the store, as
    // the store and SWR circle are now. Computed when first asked for after
    // a change, not by every evaluation: a window without a band view (and
    // every tuning step) pays nothing for them.
    const std::vector<BandSummary>& BandSummaries() const;

    double CharacteristicImpedance() const { return z0_; }
    double SwrCircle() const { return swrCircle_; }

    bool IsDirty() const { return isDirty_; }
    bool WasDirty() const { return wasDirty_; }
    bool IsUntouched() const { return !isDirty_ && !wasDirty_; }
    void SetDirty(bool dirty) { isDirty_ = dirty; }
    // A document read from or written to a file: clears isDirty, sets wasDirty.
    // Undoing or redoing back to this state clears isDirty again.
    void MarkSaved();

    // --- undo and redo ---------------------------------------------------
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    // What Undo or Redo would change ("Delete Shunt Capacitor"); empty when
    // there is nothing to undo or redo.
    std::string UndoName() const;
    // The serial of the change Undo would take back (0: none).
    std::uint64_t UndoSerial() const;
    std::string RedoName() const;
    // Takes back the last change (or makes the last undone one again),
    // re-evaluates, notifies, and sets isDirty unless the document is then
    // as last saved or read. Nothing (no value) when there was nothing to do.
    std::optional<ChainEffect> Undo();
    std::optional<ChainEffect> Redo();
    // The tuning burst or field edit in progress ends: the next change is
    // a step of its own.
    void EndBurst() { history_.EndBurst(); }
    // Forgets every change (a new window's own settings, a file read).
    void ForgetHistory() { history_.Clear(); }
    // Memory the history holds, in bytes.
    size_t HistoryBytes() const { return history_.HeldBytes(); }

    // --- loads -----------------------------------------------------------
    // Sorts the three lists together by frequency (in place, stable; a NaN
    // frequency goes last; resistances and reactances are cut or padded with
    // 0 to the number of frequencies), stores
    // them as set 0, re-evaluates, notifies, marks changed. Loads whose
    // results through the chain would not fit the step budget are refused
    // before anything is allocated (false, nothing changed); callers that
    // can tell the user check StepBudgetProblem first.
    bool UpdatePoints(std::vector<double>& freqs, std::vector<double>& resistances,
                      std::vector<double>& reactances);
    // Loads in ohms (set 0).
    DataSet Loads() const;
    // Removes every load and step; the chain stays. Marks changed.
    void ClearAllFrequencies();

    // --- chain -----------------------------------------------------------
    // index -1 (or any index outside the chain) appends; returns the index
    // written. Re-evaluates, notifies, marks changed. An append whose
    // results would not fit the step budget is refused: -1, nothing changed.
    // An element rewritten here keeps its cable (LineProperties).
    int UpdateTransformation(int index, int type, double value, double value2);
    // The same with the whole element, cable included; a kind that is no
    // line, or a cable out of range (IsValidLineProperties), is stored with
    // an ideal cable.
    int UpdateTransformation(int index, Element element);
    // Appends every element of `network` in order as one change: one undo
    // step named "Append " + networkName, one evaluation, one notification.
    // Returns the index of the last element, or -1 (nothing changed) for an
    // empty network or one whose results would not fit the step budget.
    int AppendElements(const std::vector<Element>& network, const std::string& networkName);
    // Inserts `element` as element `index` (0 to ElementCount(); those from
    // there move up) as one undo step. Returns the index, or -1 when the
    // index is out of range or the element does not fit the step budget.
    int InsertTransformation(int index, Element element);
    // False (and the outputs untouched) for an index outside the chain.
    bool GetTransformationInfo(int index, int& type, double& value, double& value2) const;
    // One tuning step: as UpdateTransformation, but the steps of one burst
    // on one element (until EndBurst or any other change) are one undo
    // step. An index that names no element appends, once.
    int TuneTransformation(int index, int type, double value, double value2);
    int TuneTransformation(int index, Element element);
    // Removes element row - 1; rows outside 1..ElementCount() do nothing.
    void DeleteTransformation(int row);
    // Empties the chain only: no evaluation, no flags.
    void ClearTransformations();
    // Empties the chain, re-evaluates (dropping the former steps), notifies,
    // marks changed.
    void ClearAllTransformations();
    // Moves the element of list row `fromRow` to list row `toRow` (both >= 1).
    // Returns false (nothing changed) when refused. On success `indexMap`
    // maps every old element index to its new one; the test frequencies move
    // with their elements; the chain is re-evaluated and the document marked
    // changed.
    bool MoveTransformation(int fromRow, int toRow, std::vector<int>& indexMap);
    void SetTestFreq(int index, double freq);
    // Test frequency of chain position index, 0 when none was stored.
    double TestFreq(int index) const;
    // Extends the test-frequency list to at least `count` entries.
    void EnsureTestFreqs(int count);

    // --- markers ---------------------------------------------------------
    // Frequencies (MHz) the user reads every step at, in the order placed;
    // at most kMaxMarkers, each finite and above 0. They are saved with the
    // document.
    const std::vector<double>& Markers() const { return markers_; }
    // Replaces the markers as one undo step named `name` ("Add Marker");
    // marks the document changed. A list that is too long or holds an
    // unusable frequency is refused (false, nothing changed); the same list
    // again changes nothing.
    bool SetMarkers(const std::vector<double>& markersMHz, const std::string& name);

    // --- size limit ------------------------------------------------------
    // Why `loads` loads through the chain, or the loads through the chain and
    // one more element, would not fit the step budget; empty when they fit.
    // Callers that can tell the user ask before they change the document.
    std::string LoadsBudgetProblem(size_t loads) const;
    std::string AppendBudgetProblem() const;
    // The step budget in bytes: kStepDataBudgetBytes unless set smaller.
    void SetStepBudget(uint64_t bytes) { stepBudget_ = bytes; }

    // --- Z0 and SWR circle ---------------------------------------------
    // Reads set 0 in ohms with the old Z0, sets the new one, clears the store,
    // writes the ohms back, re-evaluates, marks changed. A Z0 that is 0 or not
    // finite, or that the loads could not be held normalised to without
    // overflowing or flushing to zero, is refused (returns false; the Z0 in
    // force stays).
    bool SetCharacteristicImpedance(double z0);
    // Sets the SWR circle and marks changed.
    void SetSwrCircle(double swr);

    // --- evaluation ------------------------------------------------------
    // Re-evaluates every step from set 0; with an empty chain the steps of a
    // former chain are dropped.
    void UpdateAllTransformations() { EvaluateFrom(0); }
    // Re-evaluates the steps of element `first` and after; the sets up to
    // set `first` must already hold what the chain before it gives.
    void EvaluateFrom(int first);

    // --- evaluation in slices ---------------------------------------------
    // A window that must answer every key and wheel step at once sets how
    // many point-steps (loads times elements) it evaluates in one go. A
    // change that reaches more is then left pending: the steps keep their
    // former values, ContinueEvaluation computes the next slice, and Store()
    // (every reader but drawing) finishes the rest first. A change of the
    // chain's length is always evaluated at once. 0, the default, evaluates
    // every change at once.
    void SetEvaluationSlice(uint64_t pointSteps) { evaluationSlice_ = pointSteps; }
    bool EvaluationPending() const { return pendingFrom_ >= 0; }
    // The first element whose step is not yet evaluated; -1 when none is.
    int PendingStep() const { return pendingFrom_; }
    // How much of the pending evaluation is done, 0 to 1 (1 when none).
    double EvaluationProgress() const;
    // Evaluates one more slice; true while more remains.
    bool ContinueEvaluation();

    // --- file ------------------------------------------------------------
    // Replaces Z0 (as ChooseDocumentZ0 says), SWR circle, loads (unsorted),
    // chain and markers in one go and evaluates once, as reading a file does; marks
    // the document saved. A document beyond the step budget is refused
    // (false, nothing changed).
    bool LoadFromFile(double z0, double swrCircle, const DataSet& loadsOhms,
                      const std::vector<Element>& chain,
                      const std::vector<double>& markersMHz = {});

  private:
    void Notify(bool chainChanged);
    // Records `change` as a new undo step.
    void Record(DocumentChange change);
    // Records a typed field value (Z0, SWR circle) changed from `former`.
    void RecordTypedValue(ChangeKind kind, const char* name, double former);
    // The document's loads and whether it has a set 0 at all, and setting
    // them back as they were.
    DocumentChange LoadsRecord(ChangeKind kind, const char* name) const;
    void RestoreLoads(DataSet& loads, bool& hasLoadSet);
    // Sets an element in place without recording; re-evaluates from it.
    void WriteElement(int index, const Element& element);
    int AppendElement(const Element& element);
    // `element` with the cable element `index` has (none: as it is).
    Element WithCable(int index, Element element) const;
    static void StorableCable(Element& element);
    void RemoveElement(size_t index);
    void InsertElement(size_t index, const Element& element, double testFreq);
    void MoveElement(int from, int to);
    bool ApplyZ0(double z0);
    // Exchanges the document's state with what the record holds: undo and
    // redo alike.
    ChainEffect Exchange(DocumentChange& change);
    // Undo or redo of `change` (none: nothing to do), then the flags and hooks.
    std::optional<ChainEffect> Revisit(DocumentChange* change);

    // Evaluates at most `pointSteps` more of the pending evaluation (at
    // least one step); true while more remains. Const for Store(): a reader
    // may finish what the window left pending.
    bool EvaluateSlice(uint64_t pointSteps) const;
    void FinishEvaluation() const;

    // The results; mutable so that Store() can finish a pending evaluation.
    mutable DataSetStore store_;
    // The first element not yet evaluated (-1: none) and the one the pending
    // evaluation started at.
    mutable int pendingFrom_ = -1;
    int pendingStart_ = 0;
    uint64_t evaluationSlice_ = 0;
    std::vector<Element> chain_;
    std::vector<double> testFreqs_;
    std::vector<double> markers_;
    // The band summaries of the last evaluation; stale after any change of
    // the store, Z0 or SWR circle until BandSummaries() asks for them. The
    // document belongs to one thread at a time, so a const read may fill
    // this cache.
    mutable std::vector<BandSummary> bandSummaries_;
    mutable bool summariesStale_ = true;
    double z0_ = kDefaultImpedanceOhms;
    double swrCircle_ = 0;
    bool isDirty_ = false;
    bool wasDirty_ = false;
    uint64_t stepBudget_ = kStepDataBudgetBytes;
    DocumentHistory history_;
};

}  // namespace vantorel
