#pragma once

#include <QMainWindow>
#include <vector>

#include "document/document.h"
#include "shell/command_target.h"

class MenuBar1;
class PointsTableModel;
class PointsTableView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class SmithChartClass;

// The document window: the chart, the results table, the transformation list
// and the chart settings of one document. The document itself (loads, chain,
// Z0, SWR circle, changed flags) lives in vantorel::Document; this class
// forwards user actions to it and connects its hooks to the widgets.
class Window1 : public QMainWindow, public CommandTarget {
    Q_OBJECT
  public:
    explicit Window1(QWidget* parent = nullptr);
    ~Window1() override;

    vantorel::Document& Doc() { return document_; }
    const vantorel::Document& Doc() const { return document_; }
    SmithChartClass* Canvas() const { return canvas_; }
    QListWidget* TransformationsList() const { return transformationsList_; }
    MenuBar1* Menus() const { return menuBar_; }

    // --- document operations (the editors write back through these) -----
    void UpdatePoints(std::vector<double>& freqs, std::vector<double>& resistances,
                      std::vector<double>& reactances);
    void UpdateAllTransformations();
    int UpdateTransformation(int index, int type, double value, double value2);
    bool GetTransformationInfo(int index, int& type, double& value, double& value2) const;
    // The same with the cable of a line element (ideal for the other kinds).
    int UpdateTransformationWithCable(int index, const vantorel::Element& element);
    bool GetTransformationCable(int index, vantorel::LineProperties& line) const;
    void DeleteTransformation(int row);
    void SetTestFreq(int index, double freq);

    // --- results table and transformation list -------------------------
    // Refills the table for `step`; a step the store does not hold shows the
    // loads and selects the load row.
    void UpdatePointsListbox(int step);
    void UpdateHeadings();
    void ClearPointsListbox();
    void UpdateTransformationsListbox();
    // The transformation list's selected row, -1 when none.
    int TransformationsSelection() const;

    // --- menu commands -------------------------------------------------
    bool _EditClear_Action();
    bool _EditClearAllFrequencies_Action();
    bool _EditClearAlltransformations_Action();
    void Event_EnableMenuItems(MenuBar1& bar) override;

    // --- document lifecycle (document_lifecycle.cpp) --------------------
    // The file the document was last read from or saved to; empty for a new
    // document.
    QString ourDataFile;
    bool _FileSave_Action();
    bool _FileSaveAs_Action();
    bool _FileClose_Action();
    // Asks for a file, always proposing "Untitled.vtdc", and saves there.
    // True when the document was saved.
    bool DoSaveAs();
    // The save prompt; true means the close is called off.
    bool TryToSaveDirtyFile();
    bool IsUntouchedWindow() const;
    // A close request (close box, or the application quitting); true keeps
    // the window open.
    bool Event_CancelClose(bool appQuitting);
    // The window is closing: its editors go with it.
    void Event_Close();
    // Replace the document with the file's. A file that cannot be read is
    // reported and the document stays as it was; returns false then.
    bool ReadDataFile(const QString& file);
    // Writes the document to `file`; a failure is reported, the document
    // stays changed and the former file is kept. Returns true when saved.
    bool SaveDataFile(const QString& file);
    // ReadDataFile / SaveDataFile, then the window belongs to that file:
    // ourDataFile and the title follow it.
    bool OpenFile(const QString& file);
    bool SaveToFile(const QString& file);
    // Raises the window and records it as the front document window.
    void BringToFront();
    // Larger for a window that was in front more recently.
    quint64 FrontOrder() const { return frontOrder_; }
    // --- printing and the chart picture --------------------------------
    bool _FilePrint_Action();
    bool _EditCopyGraph_Action();

    // The pointer readout and the "-" button's state; runs every 100 ms.
    void Timer1_Action();

    // The readout line for the chart's current pointer values.
    QString ReadoutText() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closing a document window closes the editors that write into it.
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void BuildControls();
    void ConnectControls();
    void ConnectDocument();
    void AddMenuHandlers();
    void AddLifecycleMenuHandlers();
    void NoteInFront();
    void AddPrintMenuHandlers();
    void LayoutControls(int width, int height);
    void RefillForSelection();

    void Event_Open();
    void PointsListbox_Open();
    void TransformationsListbox_Open();
    bool PointsListbox_SortColumn(int column);
    bool TransformationsListbox_CellClick(int row);
    void ChartTypePopup_Change();
    void ResTypePopup_Change();
    void CharImpedanceTextField_TextChange();
    void SWRCircleTextField_TextChange();
    void CheckBox1_Action();

    vantorel::Document document_;
    // "Close" has already asked; the close that follows must not ask again.
    bool closeConfirmed_ = false;
    quint64 frontOrder_ = 0;

    MenuBar1* menuBar_ = nullptr;
    QWidget* content_ = nullptr;
    SmithChartClass* canvas_ = nullptr;
    QLabel* staticText1_ = nullptr;
    QTimer* timer1_ = nullptr;
    PointsTableView* pointsListbox_ = nullptr;
    PointsTableModel* pointsModel_ = nullptr;
    QListWidget* transformationsList_ = nullptr;
    QComboBox* chartTypePopup_ = nullptr;
    QLineEdit* swrCircleField_ = nullptr;
    QLabel* staticText3_ = nullptr;
    QComboBox* resTypePopup_ = nullptr;
    QLabel* staticText4_ = nullptr;
    QLineEdit* charImpedanceField_ = nullptr;
    QCheckBox* checkBox1_ = nullptr;
    QPushButton* bevelButton1_ = nullptr;
    QPushButton* bevelButton2_ = nullptr;
};
