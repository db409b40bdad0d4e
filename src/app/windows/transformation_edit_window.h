#pragma once

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class CableGroup;
class EditorHost;
class MenuBar1;
namespace vantorel {
struct LineProperties;
}

// Adds one element to a document's chain or changes one, showing what the
// element amounts to at a test frequency while the user types. Writes back
// only through its document window; stays open after Apply so the element
// can be tuned. It handles no menu commands itself but carries the
// application's menu bar, so New, Open, Quit and the other application
// commands work while it is in front.
class TransformationEditWindow : public QWidget {
    Q_OBJECT

  public:
    explicit TransformationEditWindow(QWidget* parent = nullptr);

    // Sets the editor up for element `index` of `owner` (-1: a new element),
    // with the document's Z0 and the element's test frequency (MHz; shown
    // only when positive), and shows the window.
    void init(EditorHost* owner, double characteristicImpedance, double testFrequency, int index);
    void UpdateFields();
    void CalcValues();
    // The element moved to another index of the chain.
    void ChangeTransitionNumber(int index);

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
    EditorHost* host_ = nullptr;
    MenuBar1* menuBar_ = nullptr;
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
    // Below the designed controls, for the line kinds only.
    CableGroup* cableGroup_ = nullptr;
    // The cable section's values while a line kind is chosen, else the
    // ideal line: only the line kinds carry a cable.
    vantorel::LineProperties ChosenLine() const;
};
