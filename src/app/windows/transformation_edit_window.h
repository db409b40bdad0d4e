#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "commands/command_target.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class CableGroup;
class LossGroup;
class EditorHost;
class MenuBar1;
class TuningStrip;
class ValueTuner;
namespace vantorel {
struct Element;
struct LineProperties;
struct PartLoss;
}  // namespace vantorel

// Adds one element to a document's chain or changes one, showing what the
// element amounts to at a test frequency while the user types. Writes back
// only through its document window; stays open after Apply so the element
// can be tuned: the wheel or the Up and Down keys on a value field change
// the value and apply it at once. Of the menu commands it handles only Undo
// and Redo (the document's), but it carries the application's menu bar, so
// New, Open, Quit and the other application commands work while it is in
// front.
class TransformationEditWindow : public QWidget, public CommandTarget {
    Q_OBJECT

  public:
    explicit TransformationEditWindow(QWidget* parent = nullptr);
    ~TransformationEditWindow() override;

    // Sets the editor up for element `index` of `owner` (-1: a new element),
    // with the document's Z0 and the element's test frequency (MHz; shown
    // only when positive), and shows the window.
    void init(EditorHost* owner, double characteristicImpedance, double testFrequency, int index);
    void UpdateFields();
    void CalcValues();
    // The element moved to another index of the chain (-1: none; the
    // editor then adds a new element on its next write).
    void ChangeTransitionNumber(int index);
    // The element left the chain through the change with serial `change`
    // (an undo, a redo, Clear All): the editor edits no element until the
    // reverse of that same change brings its element back (Reattach).
    void Detach(std::uint64_t change);
    // The change that took the element out (0: none), and where it was.
    std::uint64_t DetachedBy() const { return detachedBy_; }
    int DetachedIndex() const { return detachedIndex_; }
    // The element is back at `index`: edit it again, showing its values.
    void Reattach(int index);
    // Shows the element's values as the document now has them.
    void ShowElement();
    // One tuning step of TextField1 or TextField2 (`notches` up, or down
    // when negative, each `scale` times the chosen step), applied at once.
    void TuneField(QLineEdit* field, int notches, double scale);
    void Event_EnableMenuItems(MenuBar1& bar) override;
    // The tuning sliders under the controls (off unless the user shows
    // them: the window is then as designed).
    void ShowTuningSliders(bool shown);

    void PopupMenu1_Change();
    void PushButton1_Action();
    void PushButton2_Action();

    // The document window; null once that window is destroyed.
    EditorHost* Host() const { return hostLifetime_ ? host_ : nullptr; }
    int transNumber = -1;
    // Z0 when the editor was set up; later changes of the document's Z0 do
    // not reach an open editor.
    double characteristic = 50;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Writes the fields into the document as Apply does; a tuning step
    // joins the burst in progress. False when nothing was written.
    bool WriteElement(bool tuning);
    void EndTuning();
    // Puts `value` into `field` and applies it as a tuning step; a refused
    // step leaves the field as it was.
    void SetTunedValue(QLineEdit* field, double value);
    // Shows the kind, values and cable of `element`.
    void ShowValues(const vantorel::Element& element);

    EditorHost* host_ = nullptr;
    MenuBar1* menuBar_ = nullptr;
    std::uint64_t detachedBy_ = 0;
    int detachedIndex_ = -1;
    QPointer<QObject> hostLifetime_;
    QComboBox* PopupMenu1 = nullptr;
    QLineEdit* TextField1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLineEdit* TextField2 = nullptr;
    QLabel* StaticText2 = nullptr;
    QLabel* StaticText3 = nullptr;
    QLineEdit* TextField3 = nullptr;
    QLabel* StaticText4 = nullptr;
    QLabel* StaticText5 = nullptr;
    QLabel* StaticText6 = nullptr;
    QLabel* StaticText7 = nullptr;
    QPushButton* PushButton1 = nullptr;
    QPushButton* PushButton2 = nullptr;
    TuningStrip* tuningStrip_ = nullptr;
    std::vector<ValueTuner*> tuners_;
    // Under the value fields: how they tune. Beside the first: the tuning
    // step of the wheel and keys, shown only when it is not the plain 1 %.
    QLabel* tuningHint_ = nullptr;
    QLabel* tuningStepLabel_ = nullptr;
    void ShowTuningStep();
    // The line under the fields says how to tune.
    void ShowTuningHint();
    // Below the designed controls, for the line kinds only.
    CableGroup* cableGroup_ = nullptr;
    // The cable section's values while a line kind is chosen, else the
    // ideal line: only the line kinds carry a cable.
    vantorel::LineProperties ChosenLine() const;
    // Below the designed controls, for the capacitors and inductors only,
    // while the "Losses" button in the free place beside the kind menu is
    // on: the window keeps its designed size for ideal parts.
    LossGroup* lossGroup_ = nullptr;
    QPushButton* lossesButton_ = nullptr;
    // The "Losses" section's values while a capacitor or inductor is
    // chosen and the section is on, else the ideal part.
    vantorel::PartLoss ChosenLoss() const;
};
