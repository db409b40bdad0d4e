#pragma once

#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "commands/command_target.h"

class CommandRouter;
class MenuBar1;
class QPushButton;
class QTableView;
class LoadTableModel;
class EditorHost;

// Edits a working copy of one document's loads; the document changes only
// when OK hands the rows back through the window's UpdatePoints.
//
// Handles the menu item EditClear ("&Delete") for its rows, so it carries the
// application's menu bar above its controls.
class LoadDataWindow : public QWidget, public CommandTarget {
    Q_OBJECT

  public:
    explicit LoadDataWindow(QWidget* parent = nullptr);
    ~LoadDataWindow() override;

    // Sets the owner, fills the rows with the loads (MHz, ohms, ohms) and
    // shows the window.
    void init(EditorHost* owner, const std::vector<double>& freqs,
              const std::vector<double>& resistances, const std::vector<double>& reactances);
    // Replaces every row. A list shorter than `freqs` reads as 0 where it
    // has no entry.
    void PopulateWindow(const std::vector<double>& freqs, const std::vector<double>& resistances,
                        const std::vector<double>& reactances);

    void PushButton1_Action();  // OK
    void PushButton2_Action();  // Cancel
    void PushButton3_Action();  // Add Entry
    void PushButton4_Action();  // Import
    // Refuses the list's own sorting for every column.
    bool Listbox1_SortColumn(int column) const;
    // Menu item EditClear ("&Delete"): removes the selected row.
    bool EditClear_Action();
    // Disables EditClear while no row is selected.
    void Event_EnableMenuItems(MenuBar1& bar) override;

    // Why `rows` loads could not be handed to the document (their results
    // would not fit in memory); empty when they can, or without a document.
    std::string LoadsBudgetProblem(size_t rows) const;

    // Index of the selected row, -1 when none.
    int SelectedRow() const;
    LoadTableModel& Model() const { return *model_; }

    // The document window; null once that window is destroyed.
    EditorHost* Host() const { return hostLifetime_ ? host_ : nullptr; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // Delete on the rows and the tab order (keyboard_access.cpp).
    void InstallKeyboardAccess();

    void AddMenuBar(const CommandRouter& router);

    EditorHost* host_ = nullptr;
    QPointer<QObject> hostLifetime_;
    MenuBar1* menuBar_ = nullptr;
    QTableView* Listbox1 = nullptr;
    LoadTableModel* model_ = nullptr;
    QPushButton* PushButton1 = nullptr;
    QPushButton* PushButton2 = nullptr;
    QPushButton* PushButton3 = nullptr;
    QPushButton* PushButton4 = nullptr;
};
