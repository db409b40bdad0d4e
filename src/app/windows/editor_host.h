#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "calc/element.h"

class AppSettings;
class CommandRouter;
class QObject;
class QWidget;

// What an editor may do to the document window it was opened from: read an
// element, change or append one, set an element's test frequency, replace
// the loads. Editors know nothing else of the window.
class EditorHost {
  public:
    virtual ~EditorHost() = default;

    // The whole element record, a line's cable included; false when `index`
    // names no element.
    virtual bool GetTransformationInfo(int index, vantorel::Element& element) const = 0;
    // Changes element `index`, or appends one when `index` names none;
    // returns the index the element has now.
    virtual int UpdateTransformation(int index, const vantorel::Element& element) = 0;
    // One tuning step: as UpdateTransformation, but the steps until
    // EndTuning are one undo step.
    virtual int TuneTransformation(int index, const vantorel::Element& element) = 0;
    virtual void EndTuning() = 0;
    // Takes back the document's last change (redo: makes the last undone
    // one again); false when there is none. The name says what it would
    // change, empty when nothing.
    virtual bool UndoChange(bool redo) = 0;
    virtual std::string ChangeName(bool redo) const = 0;
    virtual void SetTestFreq(int index, double freq) = 0;
    // The loads (MHz, ohms, ohms), sorted by frequency into the document.
    virtual void UpdatePoints(std::vector<double>& freqs, std::vector<double>& resistances,
                              std::vector<double>& reactances) = 0;
    // Why the document could not hold the results of `rows` loads, or of
    // one element more; empty when it can.
    virtual std::string LoadsBudgetProblem(size_t rows) const = 0;
    virtual std::string AppendBudgetProblem() const = 0;
    // The router of the window's application, for an editor's own menu bar.
    virtual const CommandRouter& Commands() const = 0;
    // The application's settings (the tuning step, the tuning sliders).
    virtual AppSettings& Settings() = 0;
    // The editor now writes into this host: it closes when the host closes.
    virtual void TrackEditor(QWidget* editor) = 0;
    // The object whose destruction ends the host; an editor stops writing
    // once it is gone.
    virtual QObject* HostLifetime() = 0;
};
