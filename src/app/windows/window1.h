#pragma once

#include <QMainWindow>
#include <vector>

#include "chart/chart_modes.h"
#include "chart/match_path.h"
#include "commands/command_target.h"
#include "document/document.h"
#include "windows/document_editors.h"
#include "windows/document_view.h"
#include "windows/editor_host.h"
#include "windows/transformation_list_controller.h"

class DocumentHost;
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
// forwards user actions to it and connects its hooks to the widgets. What it
// needs of the application comes through `DocumentHost`; its editors reach
// it only through `EditorHost`.
class Window1 : public QMainWindow, public CommandTarget, public EditorHost {
    Q_OBJECT
  public:
    // A window of `host`'s application; without one, of no application
    // (DocumentHost::Standalone()).
    explicit Window1(DocumentHost* host = nullptr, QWidget* parent = nullptr);
    ~Window1() override;

    vantorel::Document& Doc() { return document_; }
    const vantorel::Document& Doc() const { return document_; }
    // What the window shows of its document; its other windows (band plot,
    // match dialog) follow it.
    DocumentView& View() { return view_; }
    const DocumentView& View() const { return view_; }
    SmithChartClass* Canvas() const { return canvas_; }
    QListWidget* TransformationsList() const { return transformationsList_; }
    MenuBar1* Menus() const { return menuBar_; }
    // The editors that write into this window.
    const DocumentEditors& Editors() const { return editors_; }
    // The transformation list's operations on this window's document and
    // editors.
    TransformationListController ListController();

    // --- document operations (the editors write back through these) -----
    void UpdatePoints(std::vector<double>& freqs, std::vector<double>& resistances,
                      std::vector<double>& reactances) override;
    void UpdateAllTransformations();
    // By kind and values alone; an element rewritten so keeps its cable.
    int UpdateTransformation(int index, int type, double value, double value2);
    bool GetTransformationInfo(int index, int& type, double& value, double& value2) const;
    int UpdateTransformation(int index, const vantorel::Element& element) override;
    bool GetTransformationInfo(int index, vantorel::Element& element) const override;
    int TuneTransformation(int index, const vantorel::Element& element) override;
    void EndTuning() override { document_.EndBurst(); }
    // Edit > Undo and Redo of the document: the editors, the Z0 and SWR
    // fields and the changed mark follow.
    bool UndoChange(bool redo) override;
    std::string ChangeName(bool redo) const override;
    void DeleteTransformation(int row);
    void SetTestFreq(int index, double freq) override;
    const CommandRouter& Commands() const override;
    AppSettings& Settings() override;
    void TrackEditor(QWidget* editor) override;
    QObject* HostLifetime() override { return this; }
    std::string LoadsBudgetProblem(size_t rows) const override {
        return document_.LoadsBudgetProblem(rows);
    }
    std::string AppendBudgetProblem() const override { return document_.AppendBudgetProblem(); }

    // --- results table and transformation list -------------------------
    // Refills the table for `step`; a step the store does not hold shows the
    // loads and selects the load row.
    void UpdatePointsListbox(int step);
    void UpdateHeadings();
    void ClearPointsListbox();
    void UpdateTransformationsListbox();
    // The transformation list's selected row, -1 when none.
    int TransformationsSelection() const;
    // What the popups ChartTypePopup and ResTypePopup select.
    vantorel::ChartType ShownChartType() const;
    vantorel::ValueType ShownValueType() const;

    // --- menu commands -------------------------------------------------
    // Handlers of the items EditClear, EditClearAllFrequencies and
    // EditClearAlltransformations.
    bool EditClear_Action();
    bool EditClearAllFrequencies_Action();
    bool EditClearAlltransformations_Action();
    // View > Band Plot: the window's band plot (band_plot_window.cpp).
    bool ViewBandPlot_Action();
    // Opens at the size the last such window closed at (when larger than
    // the designed one) and, when closed, leaves its own size for the next
    // (AppSettings::documentWindowSize). The application's windows do;
    // a window made on its own keeps the designed size.
    void RememberSize();
    // Places a marker at the load of results-table row `row` (none for a
    // row the table does not have); a menu handler, so always true.
    bool AddMarkerAtRow(int row);
    void Event_EnableMenuItems(MenuBar1& bar) override;

    // --- file commands (window1_file_commands.cpp) ----------------------
    // The file the document was last read from or saved to; empty for a new
    // document.
    const QString& DataFile() const { return ourDataFile_; }
    // The window belongs to `file` (absolute): title and file path follow.
    void SetDataFile(const QString& file);
    bool FileSave_Action();
    bool FileSaveAs_Action();
    bool FileClose_Action();
    // Asks for a file and saves there. True when the document was saved.
    // A document read from a file proposes that file; one made from a file
    // of loads proposes the loads' folder and name with ".vtdc"; any other
    // proposes "Untitled.vtdc".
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
    // DataFile() and the title follow it.
    bool OpenFile(const QString& file);
    bool SaveToFile(const QString& file);
    // Raises the window and records it as the front document window.
    void BringToFront();
    // Larger for a window that was in front more recently.
    quint64 FrontOrder() const { return frontOrder_; }
    // --- printing and the chart picture --------------------------------
    bool FilePrint_Action();
    // File > Print Summary...: one page with the chart, the band plot, the
    // chain and the band summary of the selected step.
    bool FilePrintSummary_Action();
    bool EditCopyGraph_Action();
    // The document's name as printouts carry it: its file's name, or
    // "Untitled".
    QString DocumentName() const;

    // --- measured loads in, results out (window_load_exchange.cpp) -------
    bool FileImportLoads_Action();
    bool FileExportTouchstone_Action();
    // File > Export Network as Touchstone...: the whole chain as a two-port
    // at the load frequencies, as `vantorel-cli export --network` writes it.
    bool FileExportNetwork_Action();
    // --- measured two-ports and fixtures (window_two_port.cpp) ----------
    // Tools > Add Two-Port...: a two-port from a Touchstone .s2p file, put
    // after the selected step as one undo step.
    bool ToolsAddTwoPort_Action();
    // Tools > Remove Fixture...: the loads moved to the far side of a
    // fixture (its .s2p file or a length of line), as one undo step.
    bool ToolsRemoveFixture_Action();
    bool FileExportTableCsv_Action();
    bool EditCopyTable_Action();
    // Reads a file of loads, shows what it holds and, on OK, replaces the
    // loads as the load editor does. True when the loads were replaced.
    bool ImportLoadsFile(const QString& file);
    // What the first save of a document without a file proposes.
    QString SaveProposal() const;
    // The shown results table as tab-separated text with its headings.
    QString TableAsText() const;

    // The pointer readout and the "-" button's state. Timer1 runs it every
    // 100 ms; the signals that change either state update it at once, so
    // nothing waits for the tick.
    void Timer1_Action();

    // The readout line for the chart's current pointer values.
    QString ReadoutText() const;
    // The second line: reflection coefficient, losses, Q and the reactance's
    // equivalent at the selected row's frequency, for the pixel under the
    // pointer (window1_chart_view.cpp).
    QString PointerDetailsText() const;
    // The results table's selected row, -1 when none.
    int SelectedTableRow() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closing a document window closes the editors that write into it.
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A file of loads dropped on the window is imported.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void BuildControls();
    void ConnectControls();
    // Keys of the transformation list and the tab order (keyboard_access.cpp).
    void InstallKeyboardAccess();
    void ConnectDocument();
    void AddMenuHandlers();
    void AddFileMenuHandlers();
    void NoteInFront();
    void LayoutControls(QSize size);
    void AddLoadExchangeMenuHandlers();
    void AddTwoPortMenuHandlers();
    void RefillForSelection();
    // The title bar's changed mark follows the document.
    void ShowModified();
    // The Z0 and SWR fields show the document's values (after an undo).
    void ShowSettingFields();
    // When the user leaves the Z0 or SWR circle field with a value that the
    // document refuses: says what is allowed and shows the value in force.
    void RefuseBadSetting(QLineEdit* field);
    void UpdateReadout();
    void FollowReadout();
    void UpdateDeleteButton();
    // --- chart reading aids and zoom (window1_chart_view.cpp) -----------
    void BuildChartViewControls();
    void AddChartViewMenuHandlers();
    // The view state takes the application's reading aids and the table's
    // row.
    void ApplyChartOptions();
    // The table selects the view state's marked point.
    void ShowMarkedPoint(int point);
    // The list and the table show the view state's step.
    void FollowSelectedStep(int step);
    void EnableChartViewItems(MenuBar1& bar);
    bool ToggleChartAid(int aid);
    // View > Show Path: the path of the match at the selected table row's
    // frequency, recomputed whenever the row or the results change.
    bool ViewShowPath_Action();
    void UpdatePath();
    bool ViewQValues_Action();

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

    DocumentHost& host_;
    vantorel::Document document_;
    // After the document: it lets go of the document's hooks first.
    DocumentView view_{document_};
    QSize designedSize_;
    bool remembersSize_ = false;
    DocumentEditors editors_;
    QString ourDataFile_;
    // The file of loads last imported while the document had no file of its
    // own: its first save is proposed beside it.
    QString sweepFile_;
    // "Close" has already asked; the close that follows must not ask again.
    bool closeConfirmed_ = false;
    quint64 frontOrder_ = 0;

    MenuBar1* menuBar_ = nullptr;
    QWidget* content_ = nullptr;
    SmithChartClass* canvas_ = nullptr;
    QLabel* staticText1_ = nullptr;
    QLabel* pointerDetails_ = nullptr;
    bool showPath_ = false;
    std::vector<vantorel::PathArc> path_;
    QTimer* timer1_ = nullptr;
    PointsTableView* pointsListbox_ = nullptr;
    PointsTableModel* pointsModel_ = nullptr;
    TransformationsListWidget* transformationsList_ = nullptr;
    // The chain the list rows were last written from.
    std::vector<vantorel::Element> listedChain_;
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
